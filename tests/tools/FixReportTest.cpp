// What a fix reports, as the runner's settled results tell it: each violation once, at its own place and under
// the rule that found it, naming another rule whose repair removed it; found and made add up to fixed
// and left; what could not be fixed is what a check of the fixed document finds; and a second fix of a document
// whose stories fit their frames finds nothing it can fix.
#include "FittingJob.h"

#include "model/interfaces/IPellixRunnerProgress.h"
#include "model/interfaces/IVessaStyle.h"
#include "support/DescribedDocumentTest.h"
#include "support/EveryKindStyle.h"
#include "support/GeneratedDocument.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using corvane::tools::Finding;
using corvane::tools::FixOutcome;

std::vector<std::string> Described(std::vector<Finding> findings) {
    std::vector<std::string> lines;
    for (Finding& f : findings) {
        f.reason.clear();  // a failed attempt is told as a check tells what it finds
        lines.push_back(corvane::tools::DescribeFinding(f));
    }
    return lines;
}

class FixReport : public DescribedDocumentTest<HostSession::kPlugIns> {
public:
    // Fixes the document and checks it afterwards, expecting the report to add up: found + made = fixed + left,
    // no violation twice and none both fixed and left, and what could not be fixed, and what is listed as left,
    // is what the check finds.
    FixOutcome FixAndCheck(IVessaStyle* style) {
        FixOutcome outcome;
        std::string error;
        EXPECT_TRUE(corvane::tools::FixDocument(fDB, style, nullptr, &outcome, &error)) << error;
        std::vector<Finding> found;
        EXPECT_TRUE(
            corvane::tools::CheckDocument(fDB, style, corvane::tools::CheckScope::kDocument, nullptr, &found, &error))
            << error;
        const std::vector<std::string> fixed = Described(outcome.fixed), failed = Described(outcome.failed),
                                       check = Described(found);
        const std::string summary = corvane::tools::SummarizeFix(outcome);
        EXPECT_EQ(outcome.found + outcome.madeByRepairs, outcome.fixed.size() + outcome.failed.size()) << summary;
        EXPECT_EQ(failed, check) << summary << ": what could not be fixed, in the order a check lists it";
        EXPECT_EQ(Described(outcome.left), check);
        const std::set<std::string> distinct(fixed.begin(), fixed.end());
        EXPECT_EQ(distinct.size(), fixed.size()) << "a violation fixed twice";
        for (const std::string& line : check) EXPECT_EQ(distinct.count(line), 0u) << "fixed and left: " << line;
        return outcome;
    }
};

// Runts and a widow-or-orphan that their own rules cannot repair (they may only scale glyphs, which the limits do
// not allow), and a story a little too long for its frames: the overset repair tightens the whole story and
// removes them on the way. Each stays at its own paragraph, under its own rule, saying that rule 2 fixed it.
TEST_F(FixReport, AViolationAnotherRuleRemovedKeepsItsPlaceAndRule) {
    Load(R"({"page": {"width": 300, "height": 160, "margins": 20}, "pages": 2,
        "paragraphStyles": {"Body": {"font": "Liberation Serif", "size": 10, "leading": 12, "align": "justify"}},
        "defaultStyle": "Body",
        "frames": [{"pages": [1, 2], "columns": 2, "gutter": 10, "story": "s"}],
        "stories": {"s": [
            "dusk over oaks hill the land owls",
            "dark dusk cold deep tall deep land amid over deep the hill dusk nest nest owls owls ink oaks nest dark over ink press press",
            "cold high nest over land ink over hill dark amid high hill when land owls nest upon tall river fell when amid land upon over",
            "moor moor owls upon over amid",
            "river upon owls cold amid press river the deep hill nest fell ink dusk press woke woke amid from tall from hill ink owls when",
            "deep river tall dusk moor ink deep",
            "dark from woke owls amid amid owls oaks hill hill deep press moor woke from over the river",
            "dark over high nest upon over from",
            "hill land upon hill moor hill amid the over dark tall dusk dusk ink high hill amid upon from moor owls tall oaks river oaks deep dusk hill owls moor high press amid owls nest ink the",
            "oaks deep hill tall cold oaks oaks land river over cold press press", "", "",
            "press upon amid over ink hill high"]},
        "fittingStyles": {"Three": {"rules": [
            {"kind": "runts", "attributes": ["glyphScaling"]},
            {"kind": "storyOverset", "attributes": ["tracking", "wordSpacing"]},
            {"kind": "widowsOrOrphans", "attributes": ["glyphScaling"]}]}}})");
    std::string error;
    InterfacePtr<IVessaStyle> style(corvane::tools::QueryDocumentStyle(fDB, "Three", &error));
    ASSERT_TRUE(style) << error;
    const FixOutcome outcome = FixAndCheck(style);
    std::vector<std::string> byTheStoryRule;
    for (const Finding& f : outcome.fixed)
        if (f.fixedBy == 2) byTheStoryRule.push_back(corvane::tools::DescribeFinding(f).substr(0, 50));
    EXPECT_EQ(
        byTheStoryRule,
        (std::vector<std::string>{
            "page 1, story 1, character 0, rule 1 (Paragraph Ru", "page 1, story 1, character 34, rule 1 (Paragraph R",
            "page 1, story 1, character 158, rule 1 (Paragraph ", "page 1, story 1, character 283, rule 1 (Paragraph ",
            "page 1, story 1, character 439, rule 3 (Paragraph ", "page 2, story 1, character 600, rule 1 (Paragraph ",
            "page 2, story 1, character 783, rule 1 (Paragraph "}));
    EXPECT_NE(corvane::tools::DescribeFinding(outcome.fixed.front()).find(" -- fixed by rule 2"), std::string::npos);
}

// A violation fixed is listed as the check before the fix found it: where it stood then and under the rule that
// found it. Here the repair of the first paragraph pulls the second one's runt back from page 2 to page 1, and the
// report still names page 2, where the user saw it; and when two rules of one kind find a story too long for its
// frames, the first (which may only tighten the leading of two paragraphs, too little) is the one the check names
// and the second, whose repair makes it fit, is named as the one that fixed it.
TEST_F(FixReport, AFixedViolationIsToldWhereAndByWhatRuleTheCheckFoundIt) {
    std::string words;
    for (int i = 0; i < 132; ++i) words += " word";
    struct Case {
        std::string document;
        const char* style;
        size_t found;
        const char* fixedBy;  // appended to each line the check wrote
    };
    const Case cases[] = {
        {R"({"page": {"width": 300, "height": 200, "margins": 20}, "pages": 2,
            "paragraphStyles": {"Body": {"font": "Liberation Serif", "size": 10, "leading": 12, "align": "justify"}},
            "defaultStyle": "Body",
            "frames": [{"pages": [1, 2], "story": "s"}],
            "stories": {"s": ["Alpha)" + words + R"( x.", "Beta more more more more more more more more more more more more y."]},
            "fittingStyles": {"R": {"rules": [{"kind": "runts", "attributes": ["tracking"],
                "options": {"runts_based_on_characters": false, "runts_line_length": 30}}]}}})",
         "R", 2, ""},
        {R"({"page": {"width": 300, "height": 220, "margins": 20},
            "paragraphStyles": {"Body": {"size": 10, "leading": 12, "align": "left"},
                                "Other": {"size": 10, "leading": 12, "align": "left"}},
            "defaultStyle": "Body",
            "frames": [{"page": 1, "columns": 2, "gutter": 10, "story": "s"}],
            "stories": {"s": [
                {"text": "Body text runs on so the story fills its columns and a bit more than that ok. ", "repeat": 9},
                {"style": "Other", "text": "Body text runs on so the story fills its columns and a bit more than that ok. ",
                 "repeat": 2}]},
            "fittingStyles": {"Two": {"rules": [
                {"kind": "storyOverset", "styles": ["Other"],
                 "attributes": [{"kind": "leading", "minimum": -0.5, "maximum": 0, "steps": 2}]},
                {"kind": "storyOverset", "styles": ["Body"],
                 "attributes": [{"kind": "leading", "minimum": -2, "maximum": 0, "steps": 1}]}]}}})",
         "Two", 1, " -- fixed by rule 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        Load(c.document);
        std::string error;
        InterfacePtr<IVessaStyle> style(corvane::tools::QueryDocumentStyle(fDB, c.style, &error));
        ASSERT_TRUE(style) << error;
        std::vector<Finding> found;
        ASSERT_TRUE(
            corvane::tools::CheckDocument(fDB, style, corvane::tools::CheckScope::kDocument, nullptr, &found, &error));
        ASSERT_EQ(found.size(), c.found);
        if (c.found == 2) ASSERT_EQ(found.back().page, 2) << "the second runt stands on page 2 before the fix";
        std::vector<std::string> expected = Described(found);
        for (std::string& line : expected) line += c.fixedBy;
        const FixOutcome outcome = FixAndCheck(style);
        EXPECT_EQ(Described(outcome.fixed), expected);
    }
}

// Generated documents with a style of every kind: the report adds up and is what a check then finds, it lists what
// was fixed in the check's order, and a second fix, of a text that fits its frames but for a note too long for its frame, fixes nothing.
TEST_F(FixReport, OnGeneratedDocumentsTheReportAddsUp) {
    for (uint32 seed : {2u, 3u, 7u}) {
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        Load(corvane::test::GeneratedDocument(seed).Description());
        InterfacePtr<IVessaStyle> style = corvane::test::NewEveryKindStyle(fDB);
        std::vector<Finding> before;
        std::string error;
        ASSERT_TRUE(
            corvane::tools::CheckDocument(fDB, style, corvane::tools::CheckScope::kDocument, nullptr, &before, &error));
        const FixOutcome first = FixAndCheck(style);
        EXPECT_GT(first.fixed.size(), 0u);
        // What was fixed reads in the check's order: the check's lines that were fixed, then what repairs made.
        std::vector<std::string> fixed = Described(first.fixed);
        const std::vector<std::string> checked = Described(before);
        for (std::string& line : fixed)  // as the check wrote it
            if (const size_t by = line.find(" -- fixed by rule "); by != std::string::npos) line.erase(by);
        std::vector<std::string> fixedAsChecked;
        for (const std::string& line : checked)
            if (std::find(fixed.begin(), fixed.end(), line) != fixed.end()) fixedAsChecked.push_back(line);
        ASSERT_LE(fixedAsChecked.size(), fixed.size());
        EXPECT_EQ(std::vector<std::string>(fixed.begin(), fixed.begin() + static_cast<std::ptrdiff_t>(fixedAsChecked.size())),
                  fixedAsChecked);
        const FixOutcome second = FixAndCheck(style);
        EXPECT_EQ(second.fixed.size(), 0u) << corvane::tools::SummarizeFix(second);
        EXPECT_EQ(second.found, first.failed.size());
    }
}

// A fix searches the document for its report before the fix-all and not again after it: what is left is what the
// fix-all's last looks found on the text it leaves (FixAndCheck holds it to a check made afterwards).
TEST_F(FixReport, AFixSearchesTheDocumentOnlyBeforeItsFixAll) {
    Load(corvane::test::GeneratedDocument(3).Description());
    InterfacePtr<IVessaStyle> style = corvane::test::NewEveryKindStyle(fDB);
    InterfacePtr<IPellixRunnerProgress> progress(fDB, fDB->GetRootUID(), UseDefaultIID());
    ASSERT_TRUE(progress);
    int32 searches = 0;
    progress->SetObserver([&](int32 done, int32) { searches += done == 0 ? 1 : 0; });
    const FixOutcome outcome = FixAndCheck(style);
    progress->SetObserver(nullptr);
    EXPECT_GT(outcome.fixed.size(), 0u);
    EXPECT_EQ(searches, 3) << "the check before the fix, the fix-all, and FixAndCheck's own check";
}

}  // namespace
