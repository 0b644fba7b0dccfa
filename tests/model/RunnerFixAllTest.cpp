// Fixing every violation with the rule runner, driven by probe rules whose repairs a test scripts: a story
// rule asked once per story, each attempt judged by a fresh test of what became of it, repairs that move a
// problem next door refused, and one fix-all leaving nothing that a second would fix.
#include "RunnerTestSupport.h"
#include "support/GeneratedDocument.h"

#include "layout/ILayoutUtils.h"
#include "layout/IParcel.h"
#include "layout/ITextFrame.h"
#include "layout/LayoutInternal.h"
#include "layout/StoryLayout.h"
#include "layout/Wax.h"
#include "model/interfaces/ICorvaneFacade.h"
#include "model/interfaces/IPellixRuleData.h"
#include "objmodel/Utils.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <tuple>

namespace {

using namespace corvane::test;
using Range = Host::TextRange;

// One story "s" of `paragraphs` one-line paragraphs ("lorem ipsum dolor sit", 22 characters with the mark)
// in a two-column frame of nine lines a column, with a footnote in its first paragraph and a table after
// the last when `notes` is set.
// With `pages`, the frame goes on over that many pages (two pages: four columns, starting at 0, 198, 396 and 594).
std::string Doc(int32 paragraphs, bool notes = false, int32 pages = 1) {
    std::string list;
    for (int32 i = 0; i < paragraphs; ++i) list += std::string(i ? "," : "") + "\"lorem ipsum dolor sit\"";
    if (notes) list = R"({"runs": ["lorem", {"footnote": ["The note."]}, "."]},)" + list +
                      R"(,{"table": {"rows": [["a", "b"], ["c", "d"]]}})";
    const std::string count = std::to_string(pages);
    return R"({"page": {"width": 240, "height": 150, "margins": 20}, "pages": )" + count + R"(,
               "paragraphStyles": {"Body": {"size": 10, "leading": 12}}, "defaultStyle": "Body",
               "frames": [{"pages": [1, )" + count + R"(], "columns": 2, "gutter": 10, "story": "s"}],
               "stories": {"s": [)" + list + "]}}";
}

class RunnerFixAll : public RunnerTest {
public:
    // The fix results as (start, fixed, reason key).
    std::vector<std::tuple<TextIndex, int16, std::string>> Results() const {
        std::vector<std::tuple<TextIndex, int16, std::string>> out;
        for (int32 i = 0; i < GetRunner()->GetFixResultCount(); ++i)
            out.emplace_back(FixResult(i).range.Start(), FixResult(i).fixed,
                             GetRunner()->GetFixResultReason(i).GetKey());
        return out;
    }
    InterfacePtr<IVessaStyle> TradingRepairs(const std::vector<TextIndex>& turns, int32 pages = 2);
};

// A story rule judges the story as a whole: one entry for the story, however many footnote and cell threads
// it has, in a check and in a fix-all, and both scopes of a check agree.
TEST_F(RunnerFixAll, AStoryRuleIsAskedOnceAStoryAboutItsPrimaryText) {
    Load(Doc(4, true));
    auto style = ProbeStyle({IPellixRule::kStoryRule});
    for (TextIndex at = 0; at < Model()->TotalLength(); ++at) Probe().failing.insert(at);
    Probe().fixes = false;
    auto runner = GetRunner();
    ASSERT_EQ(runner->FindAllRuleViolationsInDocument(style, kFalse), kSuccess);
    ASSERT_EQ(runner->GetAllRuleViolationCount(), 1);
    EXPECT_EQ(Violation(0).range.Start(), 0);
    Range story = Span(0, 0);
    ASSERT_EQ(runner->FindRuleViolationsInRange(style, Runner::kStoryScope, story), kSuccess);
    EXPECT_EQ(runner->GetAllRuleViolationCount(), 1);
    ASSERT_EQ(runner->FindAndFixAllRuleViolationsInDocument(style, kFalse), kSuccess);
    EXPECT_EQ(runner->GetFixResultCount(), 1);
    EXPECT_EQ(Probe().executed.size(), 1u);
}

// An attempt is reported by what became of its violation: a rule that says "fixed" while the violation is
// still there, or whose repair makes a new violation of its own rule in a column it changed, is rolled back
// and reported not fixed with its reason; a new violation past the repaired paragraph is left to the search,
// which comes to it next.
TEST_F(RunnerFixAll, AnAttemptIsJudgedByAFreshTestOfWhatBecameOfIt) {
    struct Case {
        const char* name;
        bool removes;
        std::set<TextIndex> makes;
        int16 fixed;
        const char* reason;
    };
    // Paragraph 2 (character 44) fails.
    for (const Case& c : {Case{"said_fixed_but_still_there", false, {}, 0, "0xBA400kRepairLeftTheViolationReasonKey"},
                          Case{"a_new_violation_before_it", true, {22}, 0, "0xBA400kRepairMadeNewViolationsReasonKey"},
                          Case{"a_new_violation_after_it", true, {66}, 1, ""}, Case{"a_clean_repair", true, {}, 1, ""}}) {
        SCOPED_TRACE(c.name);
        Load(Doc(6));
        auto style = ProbeStyle({IPellixRule::kParagraphRule});
        Probe().failing = {44};
        Probe().removes = c.removes;
        Probe().makes = c.makes;
        const std::string before = Runs();
        auto runner = GetRunner();
        ASSERT_EQ(runner->FindAllRuleViolationsInRange(ParagraphRange(44), style, kFalse), kSuccess);
        runner->SetViolationIndex(0);
        runner->FixCurrentViolation();
        ASSERT_EQ(runner->GetFixResultCount(), 1);
        EXPECT_EQ(FixResult(0).range.Start(), 44);
        EXPECT_EQ(FixResult(0).fixed != 0, c.fixed != 0);
        EXPECT_EQ(runner->GetFixResultReason(0).GetKey(), c.reason);
        EXPECT_EQ(runner->GetRuleOfFixResult(0), ::GetUID(fProbes[0]));
        if (!c.fixed) {
            EXPECT_EQ(Runs(), before) << "a failed attempt leaves the text as it was";
        }
    }
}

// A violation two rules found and neither fixed is told by the reason that says most, whichever rule gave it: a
// repair that removed it and was refused (here for a violation it made behind it) over a rule that could not
// remove it; the line names the first rule, as a check does.
TEST_F(RunnerFixAll, AViolationTriedRuleByRuleIsToldByTheReasonThatSaysMost) {
    for (const bool refusedFirst : {true, false}) {
        SCOPED_TRACE(refusedFirst ? "refused repair first" : "refused repair second");
        Load(Doc(6));
        auto style = ProbeStyle({IPellixRule::kParagraphRule, IPellixRule::kParagraphRule});
        ProbeRule &refused = Probe(refusedFirst ? 0 : 1), &failing = Probe(refusedFirst ? 1 : 0);
        refused.failing = failing.failing = {44};
        refused.makes = {22};
        refused.alsoFixes = &failing;  // removed for both rules, but for the violation it makes
        failing.fixes = false;
        auto runner = GetRunner();
        ASSERT_EQ(runner->FindAllRuleViolationsInRange(ParagraphRange(44), style, kFalse), kSuccess);
        ASSERT_EQ(runner->GetAllRuleViolationCount(), 1);
        runner->SetViolationIndex(0);
        runner->FixCurrentViolation();
        ASSERT_EQ(runner->GetFixResultCount(), 1);
        EXPECT_EQ(FixResult(0).fixed, 0);
        EXPECT_EQ(runner->GetFixResultReason(0).GetKey(), "0xBA400kRepairMadeNewViolationsReasonKey");
        EXPECT_EQ(runner->GetRuleOfFixResult(0), ::GetUID(fProbes[0]));
    }
}

// Kept lines longer than a column tell why no repair keeps them together, whichever rule of the violation found
// that and whatever the other rule's repair did: seven lines kept together (a line that keeps with the next two,
// then a paragraph kept whole) in columns of six, with two keep rules, in both orders.
TEST_F(RunnerFixAll, KeptLinesLongerThanAColumnAreTheReasonWhateverTheOtherRuleDid) {
    for (const bool trackingFirst : {true, false}) {
        SCOPED_TRACE(trackingFirst ? "tracking rule first" : "word spacing and leading rule first");
        const std::string tracking = R"({"kind": "keepViolations", "attributes": ["tracking"]})";
        const std::string spacing = R"({"kind": "keepViolations", "attributes": ["wordSpacing", "leading"]})";
        const std::string kept = "Lead widow table word table table river widow river. Row binding column binding "
                                 "letter fount galley board letter. Letter page leading ink.";
        Load(R"({"page": {"width": 432, "height": 648, "margins": 36}, "pages": 1,
            "paragraphStyles": {"Body": {"font": "Liberation Serif", "size": 10, "leading": 12, "align": "justify",
                                         "hyphenate": false}},
            "defaultStyle": "Body",
            "stories": {"s": [{"text": "Type over letter.", "attrs": {"keepWithNext": 2}},
                {"text": ")" + kept + R"(", "attrs": {"keepLines": "all"}}]},
            "frames": [{"page": 1, "bounds": [36, 40, 360, 72], "columns": 3, "gutter": 12, "story": "s"}],
            "fittingStyles": {"K": {"rules": [)" +
             (trackingFirst ? tracking + "," + spacing : spacing + "," + tracking) + "]}}}");
        InterfacePtr<IDocument> document(fBuilt.document, UseDefaultIID());
        InterfacePtr<IWorkspace> workspace(document->GetDocWorkSpace(), UseDefaultIID());
        InterfacePtr<IVessaStyle> style(Utils<ICorvaneFacade>()->QueryStyleByName(PMString("K"), workspace));
        ASSERT_TRUE(style);
        auto runner = GetRunner();
        ASSERT_EQ(runner->FindAndFixAllRuleViolationsInDocument(style, kFalse), kSuccess);
        ASSERT_EQ(runner->GetFixResultCount(), 1);
        EXPECT_EQ(FixResult(0).fixed, 0);
        EXPECT_EQ(runner->GetFixResultReason(0).GetKey(), "0xBA400kKeepLongerThanAColumnReasonKey");
    }
}

// A repair that trades its violation for another rule's where the search has been is refused as well, so that
// two repairs cannot undo each other look after look; a violation it makes further on is left to the search.
// Twelve paragraphs: the first nine fill column 1 (0-197), the last three stand in column 2 (198 on).
TEST_F(RunnerFixAll, ARepairThatTradesItsViolationForAnotherRulesIsRefused) {
    struct Case {
        const char* name;
        size_t repaired;  // 0: the paragraph probe, 1: the column probe
        TextIndex at;
        TextIndex makes;  // where the other probe fails after the repair
        bool kept;
    };
    for (const Case& c : {Case{"column_repair_makes_a_paragraph_violation_in_its_column", 1, 0, 22, false},
                          Case{"paragraph_repair_makes_a_hole_in_its_column", 0, 220, 198, false},
                          Case{"paragraph_repair_makes_a_hole_in_the_column_before", 0, 220, 0, false},
                          Case{"paragraph_repair_makes_a_hole_in_a_later_column", 0, 44, 198, true},
                          Case{"column_repair_makes_a_paragraph_violation_further_on", 1, 0, 220, true}}) {
        SCOPED_TRACE(c.name);
        Load(Doc(12));
        auto style = ProbeStyle({IPellixRule::kParagraphRule, IPellixRule::kColumnRule});
        ProbeRule &repaired = Probe(c.repaired), &other = Probe(1 - c.repaired);
        repaired.failing = {c.at};
        repaired.makes = {c.makes};
        repaired.makesIn = &other;
        const std::string before = Runs();
        auto runner = GetRunner();
        ASSERT_EQ(runner->FindAllRuleViolationsInDocument(style, kFalse), kSuccess);
        ASSERT_EQ(runner->GetAllRuleViolationCount(), 1);
        ASSERT_EQ(Violation(0).range.Start(), c.at);
        runner->SetViolationIndex(0);
        runner->FixCurrentViolation();
        ASSERT_EQ(runner->GetFixResultCount(), 1);
        EXPECT_EQ(FixResult(0).fixed != 0, c.kept);
        if (!c.kept) {
            EXPECT_EQ(runner->GetFixResultReason(0).GetKey(), "0xBA400kRepairMadeNewViolationsReasonKey");
            EXPECT_EQ(Runs(), before) << "a refused repair leaves the text as it was";
        }
    }
}

// Of two rules of one kind, the one whose repair held is named; the first, which failed, is not.
TEST_F(RunnerFixAll, TheRuleThatFixedItIsNamed) {
    Load(Doc(4));
    auto style = ProbeStyle({IPellixRule::kParagraphRule, IPellixRule::kParagraphRule});
    Probe(0).failing = Probe(1).failing = {22};
    Probe(0).fixes = false;
    Probe(1).alsoFixes = &Probe(0);
    auto runner = GetRunner();
    ASSERT_EQ(runner->FindAllRuleViolationsInDocument(style, kFalse), kSuccess);
    ASSERT_EQ(runner->GetAllRuleViolationCount(), 1);
    EXPECT_EQ(runner->GetRuleOfViolation(0), ::GetUID(fProbes[0]));
    ASSERT_EQ(runner->FindAndFixAllRuleViolationsInDocument(style, kFalse), kSuccess);
    ASSERT_EQ(runner->GetFixResultCount(), 1);
    EXPECT_NE(FixResult(0).fixed, 0);
    EXPECT_EQ(runner->GetRuleOfFixResult(0), ::GetUID(fProbes[1]));
    EXPECT_EQ(runner->GetFixResultReason(0), PMString());
}

// A repair that brings back what the run fixed before it in the same look is refused, also a paragraph rule's
// repair whose own rules look no further than its paragraph, and also where the style's other rules do not look
// (a footnote of the story, walked before its text); but only for what it can have changed: a violation fixed
// before the column ahead of the repaired one, which composes as it did, is not its doing. Whether the repair
// was kept shows in the text it tracked.
TEST_F(RunnerFixAll, ARepairIsRefusedForWhatItBringsBackWithinItsReach) {
    struct Case {
        const char* name;
        int32 paragraphs, pages;
        bool notes;
        std::vector<IPellixRule::RuleCategory> categories;
        TextIndex first;     // where the first probe fails, which it fixes first in the look (-1: the footnote)
        TextIndex repaired;  // where the second (a paragraph probe) then fails; its repair makes `first` fail
        bool kept;
    };
    for (const Case& c :
         {Case{"the_column_before_it", 12, 1, false, {IPellixRule::kColumnRule, IPellixRule::kParagraphRule}, 0, 220,
               false},
          Case{"a_footnote_of_the_story", 6, 1, true, {IPellixRule::kParagraphRule, IPellixRule::kParagraphRule}, -1,
               50, false},
          Case{"a_paragraph_three_columns_back", 34, 2, false,
               {IPellixRule::kParagraphRule, IPellixRule::kParagraphRule}, 0, 660, true}}) {
        SCOPED_TRACE(c.name);
        Load(Doc(c.paragraphs, c.notes, c.pages));
        auto style = ProbeStyle(c.categories);
        ProbeRule &first = Probe(0), &paragraph = Probe(1);
        const TextIndex firstAt = c.first >= 0 ? c.first : Model()->GetPrimaryStoryThreadSpan();
        first.failing.insert(firstAt);
        paragraph.failing.insert(c.repaired);
        paragraph.makes = {firstAt};
        paragraph.makesIn = &first;
        ASSERT_EQ(GetRunner()->FindAndFixAllRuleViolationsInDocument(style, kFalse), kSuccess);
        EXPECT_EQ(Tracked(c.repaired, kCharAttrStrandBoss, kRuleFix).empty(), !c.kept);
        EXPECT_FALSE(Tracked(firstAt, kCharAttrStrandBoss, kRuleFix).empty()) << "the first repair is kept";
    }
}

// A column repair changes the paragraph that runs into its column from before it as well, so its reach starts
// where that paragraph starts: a repair of the column where a long first paragraph ends that brings back what a
// repair of the paragraph's first column fixed in the same look is refused (its rules would otherwise undo each
// other look after look).
TEST_F(RunnerFixAll, AColumnRepairReachesBackToWhereItsFirstParagraphStarts) {
    std::string lines;
    for (int32 i = 0; i < 20; ++i) lines += "lorem ipsum dolor sit ";
    Load(R"({"page": {"width": 240, "height": 150, "margins": 20}, "pages": 2,
             "paragraphStyles": {"Body": {"size": 10, "leading": 12}}, "defaultStyle": "Body",
             "frames": [{"pages": [1, 2], "columns": 2, "gutter": 10, "story": "s"}],
             "stories": {"s": [")" + lines + R"(", "lorem", "ipsum", "dolor"]}})");
    InterfacePtr<ITextParcelList> list(LayoutUtils::QueryTextParcelList(Model(), 0));
    ASSERT_TRUE(list);
    const ParcelKey last = list->GetParcelContaining(static_cast<TextIndex>(lines.size()) - 1);
    const TextIndex ending = list->GetParcelTextRange(last).Start();
    ASSERT_GT(list->GetParcelTextRange(list->GetPreviousParcelKey(last)).Start(), 0)
        << "the first paragraph runs over three columns at least";
    auto style = ProbeStyle({IPellixRule::kColumnRule});
    Probe().failing = {0, ending};
    Probe().makesInTurn = {-1, 0};  // the first repair makes nothing (no range starts at -1)
    ASSERT_EQ(GetRunner()->FindAndFixAllRuleViolationsInDocument(style, kFalse), kSuccess);
    EXPECT_TRUE(Tracked(ending, kCharAttrStrandBoss, kRuleFix).empty()) << "the repair that brought it back is refused";
    EXPECT_FALSE(Tracked(0, kCharAttrStrandBoss, kRuleFix).empty()) << "the first repair is kept";
}

// A column violation follows its column's text: when a later repair moves text into the column and its violation
// goes, the repair is credited with it, and the result tells where the column's text now starts. Twelve
// paragraphs; column 2's repair fails in the first look, whose repair of paragraph 11 (character 242) makes
// paragraph 2 fail; the second look's repair of paragraph 2 (a wide tracking) makes it three lines, so that
// column 2 starts at 154.
TEST_F(RunnerFixAll, AColumnResultFollowsItsColumn) {
    Load(Doc(34, false, 2));
    auto style = ProbeStyle({IPellixRule::kColumnRule, IPellixRule::kParagraphRule});
    ProbeRule &column = Probe(0), &paragraph = Probe(1);
    column.failing = {198};
    column.fixes = false;
    paragraph.failing = {638};
    paragraph.makesInTurn = {44};
    paragraph.value = 0.5;
    auto runner = GetRunner();
    ASSERT_EQ(runner->FindAndFixAllRuleViolationsInDocument(style, kFalse), kSuccess);
    ASSERT_EQ(Results(),
              (std::vector<std::tuple<TextIndex, int16, std::string>>{{154, 1, ""}, {638, 1, ""}, {44, 1, ""}}));
    EXPECT_EQ(runner->GetRuleOfFixResult(0), ::GetUID(fProbes[1])) << "removed by the paragraph's repair";
}

// A fix-all walks a story's paragraphs and columns together, in reading order, so that what a repair makes
// further on is still ahead of the walk whichever kind of rule finds it: a column repair that makes a paragraph
// fail in the next column is followed there in the same look. Walked one kind after the other, the paragraph
// walk would have passed it (in a long story, every column repair leaves such violations to the next look, and
// the looks need not settle). Two pages of four columns (0, 198, 396, 594): column 1 fails, its repair makes
// paragraph 220 (column 2) fail, whose repair makes column 3 fail, whose repair makes paragraph 616 fail; the
// paragraph at 660 fails from the start.
TEST_F(RunnerFixAll, ParagraphsAndColumnsAreRepairedInReadingOrder) {
    using Categories = std::vector<IPellixRule::RuleCategory>;
    for (const Categories& categories : {Categories{IPellixRule::kColumnRule, IPellixRule::kParagraphRule},
                                         Categories{IPellixRule::kParagraphRule, IPellixRule::kColumnRule}}) {
        SCOPED_TRACE(categories.front() == IPellixRule::kColumnRule ? "columns named first" : "paragraphs named first");
        Load(Doc(34, false, 2));
        auto style = ProbeStyle(categories);
        const bool columnsFirst = categories.front() == IPellixRule::kColumnRule;
        ProbeRule &column = Probe(columnsFirst ? 0 : 1), &paragraph = Probe(columnsFirst ? 1 : 0);
        column.failing = {0};
        column.makesIn = &paragraph;
        column.makesInTurn = {220, 616};
        paragraph.failing = {660};
        paragraph.makesIn = &column;
        paragraph.makesInTurn = {396};
        auto runner = GetRunner();
        ASSERT_EQ(runner->FindAndFixAllRuleViolationsInDocument(style, kFalse), kSuccess);
        EXPECT_EQ(Results(), (std::vector<std::tuple<TextIndex, int16, std::string>>{
                                 {0, 1, ""}, {220, 1, ""}, {396, 1, ""}, {616, 1, ""}, {660, 1, ""}}));
        ASSERT_EQ(runner->FindAndFixAllRuleViolationsInDocument(style, kFalse), kSuccess);
        EXPECT_EQ(runner->GetFixResultCount(), 0) << "the second fix-all finds nothing";
    }
}

// A column that holds no text at the end (a repair made its text too wide for it) is told where it stands in the
// text, an empty range there, not at its old text, which has moved on to the next column and is that column's
// violation now. A wide column on page 1, a column 20 points wide on page 2, a wide one on page 3: column 2 fails
// and cannot be fixed; the repair of its first paragraph (two ems of tracking) leaves it no character it can hold.
TEST_F(RunnerFixAll, AColumnLeftEmptyIsToldWhereItStands) {
    std::string list;
    for (int32 i = 0; i < 12; ++i) list += std::string(i ? "," : "") + "\"lorem ipsum dolor sit\"";
    Load(R"({"page": {"width": 240, "height": 150, "margins": 20}, "pages": 3,
             "paragraphStyles": {"Body": {"size": 10, "leading": 12}}, "defaultStyle": "Body",
             "frames": [{"page": 1, "story": "s"}, {"page": 2, "story": "s", "bounds": [20, 20, 20, 110]},
                        {"page": 3, "story": "s"}],
             "stories": {"s": [)" + list + "]}}");
    InterfacePtr<ITextParcelList> flow(LayoutUtils::QueryTextParcelList(Model(), 0));
    ASSERT_TRUE(flow);
    const ParcelKey narrow = flow->GetNextParcelKey(flow->GetFirstParcelKey());
    ASSERT_EQ(flow->GetParcelTextRange(narrow).Start(), 198);
    auto style = ProbeStyle({IPellixRule::kColumnRule, IPellixRule::kParagraphRule});
    ProbeRule &column = Probe(0), &paragraph = Probe(1);
    column.failing = {198};
    column.fixes = false;
    paragraph.failing = {198};
    paragraph.value = 2;
    auto runner = GetRunner();
    ASSERT_EQ(runner->FindAndFixAllRuleViolationsInDocument(style, kFalse), kSuccess);
    ASSERT_EQ(flow->GetParcelTextRange(narrow).Length(), 0) << "the narrow column holds nothing";
    std::vector<std::tuple<TextIndex, TextIndex, int16>> results;
    for (int32 i = 0; i < runner->GetFixResultCount(); ++i)
        results.emplace_back(FixResult(i).range.Start(), FixResult(i).range.End(), FixResult(i).fixed);
    const TextIndex next = flow->GetParcelTextRange(flow->GetNextParcelKey(narrow)).Start();
    EXPECT_EQ(next, 198) << "its old text is the next column's";
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[0], std::make_tuple(TextIndex{198}, TextIndex{198}, int16{1})) << "the narrow column, empty";
    EXPECT_EQ(std::get<0>(results[2]), next) << "the next column, where the probe fails now";
    EXPECT_EQ(std::get<2>(results[2]), 0);
}

// Two rules of a kind find one violation. A repair of the first that the run refuses (here for a violation it
// makes behind it) is rolled back before the second rule tries, and is not kept along with the second rule's
// repair: the text ends as the second rule's repair alone leaves it.
TEST_F(RunnerFixAll, ARefusedRepairOfOneRuleIsNotKeptWithTheNextRulesRepair) {
    // The text after a fix-all of a style whose probes fail at the paragraph 220; with `refused`, a first probe
    // sets the paragraph's point size and makes a violation behind it; the last one fixes it by tracking.
    const auto fixedRuns = [&](bool refused) {
        Load(Doc(12));
        std::vector<IPellixRule::RuleCategory> rules(refused ? 2 : 1, IPellixRule::kParagraphRule);
        auto style = ProbeStyle(rules);
        for (size_t i = 0; i < rules.size(); ++i) Probe(i).failing = {220};
        ProbeRule& kept = Probe(rules.size() - 1);
        kept.value = 0.25;
        if (refused) {
            Probe(0).attribute = kTextAttrPointSizeBoss;
            Probe(0).value = 12;
            Probe(0).removes = false;
            Probe(0).makesFleeting = {198};
            kept.alsoFixes = &Probe(0);  // the violation is gone for both rules
        }
        auto runner = GetRunner();
        EXPECT_EQ(runner->FindAndFixAllRuleViolationsInDocument(style, kFalse), kSuccess);
        EXPECT_EQ(Probe(0).executed.size(), 1u);
        EXPECT_EQ(Results(), (std::vector<std::tuple<TextIndex, int16, std::string>>{{220, 1, ""}}));
        EXPECT_EQ(runner->GetRuleOfFixResult(0), ::GetUID(fProbes.back())) << "fixed by the last rule";
        return Runs();
    };
    EXPECT_EQ(fixedRuns(true), fixedRuns(false));
}

// Two rules of a kind find one violation, and the second rule's repair satisfies only itself: the violation is
// still there (the first rule finds it), so the repair is no fix and is rolled back. Kept as a fix, it would stand
// as a violation "fixed" in this look, and every later repair within its reach would be refused for bringing it
// back.
TEST_F(RunnerFixAll, ARepairThatSatisfiesOnlyOneOfTheViolationsRulesIsNoFix) {
    Load(Doc(12));
    auto style = ProbeStyle({IPellixRule::kParagraphRule, IPellixRule::kParagraphRule});
    ProbeRule &strict = Probe(0), &lenient = Probe(1);
    strict.failing = {44};
    strict.fixes = false;
    lenient.failing = {44, 88};
    auto runner = GetRunner();
    ASSERT_EQ(runner->FindAndFixAllRuleViolationsInDocument(style, kFalse), kSuccess);
    const auto results = Results();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(std::get<0>(results[0]), 44);
    EXPECT_EQ(std::get<1>(results[0]), 0);
    EXPECT_NE(std::get<2>(results[0]), "0xBA400kLaterRepairBroughtItBackReasonKey") << "no repair brought it back";
    EXPECT_EQ(results[1], std::make_tuple(TextIndex(88), int16(1), std::string()));
    EXPECT_TRUE(Tracked(50, kCharAttrStrandBoss, kRuleFix).empty()) << "the refused repair is rolled back";
    EXPECT_FALSE(Tracked(94, kCharAttrStrandBoss, kRuleFix).empty()) << "the next repair is kept";
}

// A column violation is judged where its column's text now is. One paragraph kept whole, longer than a column of
// a three-column frame, found by two keep rules: the second rule's repair moves the column's text, so that the
// character the violation was judged at lies in the next column, which breaks no keep; the column still does.
// The repair is no fix, and both rules' changes go with the attempt.
TEST_F(RunnerFixAll, AColumnViolationIsJudgedWhereItsColumnNowIs) {
    const std::string note =
        "The reader is asked to note the corrections below before using the tables of this handbook. They were found "
        "after the sheets had been printed, and the printer preferred a page of errata to a second impression. The "
        "note is kept in one piece, as the custom of the river shops required, though it runs longer than a column "
        "and so cannot be kept whole by any setting of the frame.";
    Load(R"({"page": {"width": 432, "height": 648, "margins": 42}, "pages": 1,
        "paragraphStyles": {"Body": {"font": "Liberation Serif", "size": 8, "leading": 10, "align": "justify"}},
        "defaultStyle": "Body", "stories": {"s": [{"text": ")" + note + R"(", "attrs": {"keepLines": "all"}}]},
        "frames": [{"page": 1, "bounds": [42, 476, 348, 118], "columns": 3, "gutter": 12, "story": "s"}],
        "fittingStyles": {"K": {"rules": [{"kind": "keepViolations", "attributes": ["wordSpacing"]},
                                          {"kind": "keepViolations", "attributes": ["leading"]}]}}})");
    InterfacePtr<IDocument> document(fBuilt.document, UseDefaultIID());
    InterfacePtr<IWorkspace> workspace(document->GetDocWorkSpace(), UseDefaultIID());
    InterfacePtr<IVessaStyle> style(Utils<ICorvaneFacade>()->QueryStyleByName(PMString("K"), workspace));
    ASSERT_TRUE(style);
    const std::string before = Runs();
    auto runner = GetRunner();
    ASSERT_EQ(runner->FindAndFixAllRuleViolationsInDocument(style, kFalse), kSuccess);
    ASSERT_EQ(runner->GetFixResultCount(), 1);
    EXPECT_EQ(FixResult(0).fixed, 0);
    EXPECT_EQ(Runs(), before) << "an attempt that fixed nothing leaves the text as it was";
}

// A result is what the text holds at the end: a failed attempt whose violation a later repair removed from
// outside that repair's reach (so that the repair is not credited with it) is fixed all the same.
TEST_F(RunnerFixAll, AFailedAttemptWhoseViolationIsGoneAtTheEndIsFixed) {
    Load(Doc(34, false, 2));
    auto style = ProbeStyle({IPellixRule::kParagraphRule, IPellixRule::kParagraphRule});
    ProbeRule &failing = Probe(0), &late = Probe(1);
    failing.failing = {0};
    failing.fixes = false;
    late.failing = {660};
    late.clearsIn = &failing;
    late.clears = 0;
    auto runner = GetRunner();
    ASSERT_EQ(runner->FindAndFixAllRuleViolationsInDocument(style, kFalse), kSuccess);
    EXPECT_EQ(Results(), (std::vector<std::tuple<TextIndex, int16, std::string>>{{0, 1, ""}, {660, 1, ""}}));
    EXPECT_EQ(runner->GetRuleOfFixResult(0), ::GetUID(fProbes[0])) << "the rule that tried: no repair reached it";
}

// A violation fixed in one look that a later repair out of its reach brings back, and that its rule cannot fix
// again, is left as brought back by a later repair, not as one its rule could not remove: the text keeps the first
// repair, which was one when it was made.
TEST_F(RunnerFixAll, AViolationFixedThenBroughtBackAndNotFixedAgainIsToldAsBroughtBack) {
    Load(Doc(34, false, 2));
    auto style = ProbeStyle({IPellixRule::kParagraphRule, IPellixRule::kParagraphRule});
    ProbeRule &early = Probe(0), &late = Probe(1);
    early.failing = {44};
    early.fixesAtMost = 1;
    late.failing = {660};
    late.makesIn = &early;
    late.makes = {44};
    auto runner = GetRunner();
    ASSERT_EQ(runner->FindAndFixAllRuleViolationsInDocument(style, kFalse), kSuccess);
    EXPECT_EQ(Results(), (std::vector<std::tuple<TextIndex, int16, std::string>>{
                             {44, 0, "0xBA400kLaterRepairBroughtItBackReasonKey"}, {660, 1, ""}}));
    EXPECT_FALSE(Tracked(50, kCharAttrStrandBoss, kRuleFix).empty()) << "the first repair stays";
}

// Two pages (four columns): the repair of paragraph 31 (660, in column 4) makes a violation of the other probe
// in one of the first columns, out of its reach, a new one each time (`turns` of them, then none); that one's
// repair makes 660 fail again. The style of it, its probes set up. With more pages the repaired paragraph is
// the one before the last column's last two (the frame's columns full but for two lines).
InterfacePtr<IVessaStyle> RunnerFixAll::TradingRepairs(const std::vector<TextIndex>& turns, int32 pages) {
    const int32 paragraphs = 18 * pages - 2;
    Load(Doc(paragraphs, false, pages));
    const TextIndex repaired = 22 * (paragraphs - 4);
    auto style = ProbeStyle({IPellixRule::kParagraphRule, IPellixRule::kParagraphRule});
    ProbeRule &late = Probe(0), &early = Probe(1);
    late.failing = {repaired};
    late.makesIn = &early;
    late.makesInTurn = turns;
    early.makes = {repaired};
    early.makesIn = &late;
    return style;
}

const std::vector<TextIndex> kTenTurns = {0, 22, 44, 66, 88, 110, 132, 154, 176, 198};

// Repairs that make a new violation where the search has been, look after look, for longer than a few looks:
// the fix-all goes on until a look keeps no repair, so that it fixes everything and a second finds nothing, also
// when that takes fifty looks.
TEST_F(RunnerFixAll, LooksGoOnWhileRepairsMakeNewViolationsBehindTheSearch) {
    struct Case {
        int32 turns;
        int32 pages;
    };
    for (const Case c : {Case{10, 2}, Case{50, 8}}) {
        SCOPED_TRACE(c.turns);
        std::vector<TextIndex> turns;
        for (int32 n = 0; n < c.turns; ++n) turns.push_back(22 * n);
        auto style = TradingRepairs(turns, c.pages);
        auto runner = GetRunner();
        ASSERT_EQ(runner->FindAndFixAllRuleViolationsInDocument(style, kFalse), kSuccess);
        EXPECT_EQ(runner->GetFixResultCount(), c.turns + 1) << "the paragraph, and the violations its repairs made";
        for (int32 i = 0; i < runner->GetFixResultCount(); ++i)
            EXPECT_TRUE(FixResult(i).fixed)
                << FixResult(i).range.Start() << ": " << runner->GetFixResultReason(i).GetKey();
        ASSERT_EQ(runner->FindAndFixAllRuleViolationsInDocument(style, kFalse), kSuccess);
        EXPECT_EQ(runner->GetFixResultCount(), 0) << "the second fix-all finds nothing";
    }
}

// Repairs that undo each other look after look without end (the same violations, over and over): the looks
// stop once they go round, and the results are what the text then holds: what the last look's repair made again
// is there as brought back by a later repair, and every result not fixed is what a check finds. The search that
// finds what the last look left leaves the violation shown and the viewed list as they were.
TEST_F(RunnerFixAll, ARunThatEndsItsLooksUnsettledReportsWhatItLeaves) {
    std::vector<TextIndex> endless;
    for (int32 round = 0; round < 20; ++round) endless.insert(endless.end(), kTenTurns.begin(), kTenTurns.end());
    auto style = TradingRepairs(endless);
    auto runner = GetRunner();
    ASSERT_EQ(runner->FindAllRuleViolationsInDocument(style, kFalse), kSuccess);
    Range shown = Span(660, 660);
    ASSERT_EQ(runner->SetTextSelectionForViolations(Runner::kStoryScope, shown, Runner::kForward), kSuccess);
    ASSERT_EQ(runner->GetViewedRuleViolationCount(), 1);

    ASSERT_EQ(runner->FindAndFixAllRuleViolationsInRange(Span(0, Model()->GetPrimaryStoryThreadSpan() - 1), style,
                                                         kFalse),
              kSuccess);
    EXPECT_EQ(runner->GetViewedRuleViolationCount(), 1);
    EXPECT_EQ(Violation(runner->GetViolationIndex()).range.Start(), 660);
    EXPECT_LT(Probe(0).madeInTurn, 2 * kTenTurns.size()) << "the looks stop when they go round";
    std::multiset<TextIndex> notFixed, broughtBack;
    for (int32 i = 0; i < runner->GetFixResultCount(); ++i) {
        if (!FixResult(i).fixed) notFixed.insert(FixResult(i).range.Start());
        if (runner->GetFixResultReason(i).GetKey() == "0xBA400kLaterRepairBroughtItBackReasonKey")
            broughtBack.insert(FixResult(i).range.Start());
    }
    EXPECT_EQ(broughtBack.size(), 1u);
    ASSERT_EQ(runner->FindAllRuleViolationsInDocument(style, kFalse), kSuccess);
    std::multiset<TextIndex> left;
    for (int32 i = 0; i < runner->GetAllRuleViolationCount(); ++i) left.insert(Violation(i).range.Start());
    EXPECT_EQ(notFixed, left);
    EXPECT_EQ(broughtBack, left);
}

// A document fix-all tells what a search of the text it leaves finds, as that search lists it: from its last look
// when that look kept no repair (it walked the text as it stays), else from the search that settles its results
// when the looks go round.
TEST_F(RunnerFixAll, ADocumentFixAllTellsWhatASearchOfTheTextItLeavesFinds) {
    struct Case {
        const char* name;
        bool goesRound;
        size_t left;
    };
    for (const Case c : {Case{"settled", false, 2}, Case{"going round", true, 1}}) {
        SCOPED_TRACE(c.name);
        std::vector<TextIndex> endless;
        for (int32 round = 0; round < 20; ++round) endless.insert(endless.end(), kTenTurns.begin(), kTenTurns.end());
        InterfacePtr<IVessaStyle> style;
        if (c.goesRound) {
            style = TradingRepairs(endless);
        } else {
            Load(Doc(4));
            style = ProbeStyle({IPellixRule::kParagraphRule});
            Probe().failing = {22, 66};
            Probe().fixes = false;
        }
        auto runner = GetRunner();
        ASSERT_EQ(runner->FindAndFixAllRuleViolationsInDocument(style, kFalse), kSuccess);
        using Listed = std::tuple<TextIndex, uint32, UID>;
        std::vector<Listed> left, found;
        for (int32 i = 0; i < runner->GetViolationsLeftCount(); ++i) {
            const IPellixRuleRunner::ViolationInfo v = runner->GetViolationLeft(i);
            left.emplace_back(v.range.Start(), v.ruleClass.Get(), v.rule);
        }
        EXPECT_EQ(runner->GetViolationLeft(runner->GetViolationsLeftCount()).rule, kInvalidUID);
        ASSERT_EQ(runner->FindAllRuleViolationsInDocument(style, kFalse), kSuccess);
        for (int32 i = 0; i < runner->GetAllRuleViolationCount(); ++i)
            found.emplace_back(Violation(i).range.Start(), Violation(i).kind.Get(), runner->GetRuleOfViolation(i));
        EXPECT_EQ(left.size(), c.left);
        EXPECT_EQ(left, found);
    }
}

// What a document fix-all leaves is what its settled fix results hold not fixed, and what a check then finds, also
// when its last look found a violation that was gone when its turn came with no repair between: a failed attempt
// on paragraph 0 leaves paragraph 1 failing for one question (a line count read from a composition the roll-back
// left to compose again). Removed on the way by a repair of the first look, it is fixed and not left; never
// attempted, it is neither.
TEST_F(RunnerFixAll, WhatIsLeftIsWhatTheSettledResultsHoldNotFixed) {
    struct Case {
        const char* name;
        bool removedByARepair;
        std::vector<std::tuple<TextIndex, int16, std::string>> results;
    };
    const std::string noRecord = "0xBA400kNoAttributeRecordActsReasonKey";
    for (const Case& c : {Case{"removed by a later repair", true, {{0, 0, noRecord}, {22, 1, ""}, {44, 1, ""}}},
                          Case{"never attempted", false, {{0, 0, noRecord}}}}) {
        SCOPED_TRACE(c.name);
        Load(Doc(4));
        auto style =
            ProbeStyle({IPellixRule::kParagraphRule, IPellixRule::kParagraphRule, IPellixRule::kParagraphRule});
        ProbeRule &before = Probe(0), &fleeting = Probe(1), &later = Probe(2);
        before.failing = {0};
        before.fixes = false;
        before.makesIn = &fleeting;
        before.makesFleeting = {22};
        if (c.removedByARepair) {
            fleeting.failing = {22};
            fleeting.fixes = false;
            later.failing = {44};
            later.clearsIn = &fleeting;
            later.clears = 22;
        }
        auto runner = GetRunner();
        ASSERT_EQ(runner->FindAndFixAllRuleViolationsInDocument(style, kFalse), kSuccess);
        EXPECT_EQ(Results(), c.results);
        std::vector<TextIndex> notFixed, left, found;
        for (int32 i = 0; i < runner->GetFixResultCount(); ++i)
            if (!FixResult(i).fixed) notFixed.push_back(FixResult(i).range.Start());
        for (int32 i = 0; i < runner->GetViolationsLeftCount(); ++i)
            left.push_back(runner->GetViolationLeft(i).range.Start());
        ASSERT_EQ(runner->FindAllRuleViolationsInDocument(style, kFalse), kSuccess);
        for (int32 i = 0; i < runner->GetAllRuleViolationCount(); ++i) found.push_back(Violation(i).range.Start());
        EXPECT_EQ(left, notFixed);
        EXPECT_EQ(left, found);
        EXPECT_EQ(left, std::vector<TextIndex>{0});
    }
}

// A repair that leaves a violation where the search has been already (the story repair after the paragraph
// pass) is followed by another look, so that a second fix-all finds nothing; a failed attempt whose violation a
// later repair removed is not reported; repairs that keep undoing each other stop after a few looks.
TEST_F(RunnerFixAll, OneFixAllLeavesNothingASecondWouldFix) {
    Load(Doc(4));
    auto style = ProbeStyle({IPellixRule::kParagraphRule, IPellixRule::kStoryRule});
    ProbeRule &paragraph = Probe(0), &story = Probe(1);
    story.failing = {0};
    story.makes = {22};
    story.makesIn = &paragraph;
    paragraph.failing = {44};
    auto runner = GetRunner();
    // The story repair makes paragraph 1 fail; the paragraph rule fixes it in the next look.
    ASSERT_EQ(runner->FindAndFixAllRuleViolationsInDocument(style, kFalse), kSuccess);
    EXPECT_EQ(Results(), (std::vector<std::tuple<TextIndex, int16, std::string>>{{44, 1, ""}, {0, 1, ""}, {22, 1, ""}}));
    ASSERT_EQ(runner->FindAndFixAllRuleViolationsInDocument(style, kFalse), kSuccess);
    EXPECT_EQ(runner->GetFixResultCount(), 0) << "the second fix-all finds nothing";

    // A failure that a later repair removed on the way counts as fixed, by that repair.
    Load(Doc(4));
    style = ProbeStyle({IPellixRule::kParagraphRule, IPellixRule::kStoryRule});
    Probe(0).failing = {0};
    Probe(0).fixes = false;
    Probe(1).failing = {0};
    Probe(1).alsoFixes = &Probe(0);
    runner = GetRunner();
    ASSERT_EQ(runner->FindAndFixAllRuleViolationsInDocument(style, kFalse), kSuccess);
    EXPECT_EQ(Results(), (std::vector<std::tuple<TextIndex, int16, std::string>>{{0, 1, ""}, {0, 1, ""}}));
    ASSERT_EQ(runner->GetFixResultCount(), 2);
    EXPECT_EQ(FixResult(0).kind, kProbeRuleBoss);
    EXPECT_EQ(runner->GetRuleOfFixResult(0), ::GetUID(fProbes[1])) << "fixed by the story rule's repair";

    // Two repairs that make each other's violation again: a bounded number of looks.
    Load(Doc(4));
    style = ProbeStyle({IPellixRule::kParagraphRule, IPellixRule::kStoryRule});
    Probe(0).failing = {0};
    Probe(0).makes = {0};
    Probe(0).makesIn = &Probe(1);
    Probe(1).makes = {0};
    Probe(1).makesIn = &Probe(0);
    runner = GetRunner();
    ASSERT_EQ(runner->FindAndFixAllRuleViolationsInDocument(style, kFalse), kSuccess);
    EXPECT_LE(Probe(0).executed.size(), 8u);
    EXPECT_GE(Probe(0).executed.size(), 2u);
}

// A story repair changes every paragraph of its story: a fix-all makes it once, after a look that walked the
// text without keeping a repair, whether it fails or holds (here bringing back a paragraph violation fixed
// before it, which the next look fixes again), and never again on the text a failed one left.
TEST_F(RunnerFixAll, AStoryRepairIsMadeOnceOnSettledText) {
    struct Case {
        const char* name;
        bool fixes;
        std::set<TextIndex> makes;  // paragraph violations the story repair brings back
    };
    for (const Case& c : {Case{"fails", false, {}}, Case{"brings_back_a_fixed_paragraph_violation", true, {22}}}) {
        SCOPED_TRACE(c.name);
        Load(Doc(4));
        auto style = ProbeStyle({IPellixRule::kParagraphRule, IPellixRule::kStoryRule});
        ProbeRule &paragraph = Probe(0), &story = Probe(1);
        paragraph.failing = {22, 44};
        story.failing = {0};
        story.fixes = c.fixes;
        story.makes = c.makes;
        story.makesIn = &paragraph;
        auto runner = GetRunner();
        ASSERT_EQ(runner->FindAndFixAllRuleViolationsInDocument(style, kFalse), kSuccess);
        EXPECT_EQ(story.executed.size(), 1u) << "the story repair was made on text still changing";
        ASSERT_EQ(runner->GetFixResultCount(), 3);
        EXPECT_EQ(FixResult(0).range.Start(), 22);
        EXPECT_EQ(FixResult(1).range.Start(), 44);
        EXPECT_TRUE(FixResult(0).fixed && FixResult(1).fixed);
        EXPECT_EQ(FixResult(2).kind, kProbeStoryRuleBoss);
        EXPECT_EQ(FixResult(2).fixed != 0, c.fixes);
        EXPECT_EQ(runner->GetFixResultReason(2).IsEmpty(), c.fixes);
    }
}

// The last paragraph of a thread (a table cell's or the story's own) is repaired with the mark that ends the
// thread, whichever road finds it and whichever repair makes the change (the stepping passes or the line-count
// search): the document's fix walks each thread without its end, a story's fix takes the story whole, and both
// leave the same values on every run. A mark left at its old size or leading would keep the repaired paragraph's
// last line at its old height.
TEST_F(RunnerFixAll, AThreadsLastParagraphIsRepairedWithItsMarkOnEveryRoad) {
    struct Case {
        const char* name;
        std::string doc;
        ClassID rule;
        AttributeInfo record;
        int32 repairs;  // one in every thread's last paragraph
        int32 lineCount = -1;  // the rule's line count, when it has one
    };
    // Ten characters a line in the story, nine in the cell: each paragraph leaves a one-character runt on a third
    // line that a smaller size pulls up (the repair changes the paragraph).
    const std::string kRunts = R"({"page": {"width": 101, "height": 200, "margins": 20},
        "paragraphStyles": {"Mono": {"font": "Liberation Mono", "size": 10}}, "defaultStyle": "Mono",
        "frames": [{"story": "s"}],
        "stories": {"s": [{"table": {"rows": [["aaaaaaa bbbbbbb c"]]}}, "aaaaaaaaa bbbbbbbbb c"]}})";
    const std::vector<Case> cases{
        {"runts_of_a_cell_and_the_story_by_size", kRunts, kPellixRuleFixParagraphWidowsBoss, Record(IPellixRule::FontSize, 10, -2, 0), 2},
        // The story's last paragraph leaves its last line alone at the top of the second column: the repair
        // tightens the leading of the text from the first column's start through it.
        {"a_widow_of_the_story_by_leading",
         R"({"page": {"width": 300, "height": 150, "margins": 20},
             "paragraphStyles": {"Body": {"font": "Liberation Serif", "size": 10, "leading": 12, "align": "justify"}},
             "defaultStyle": "Body", "frames": [{"page": 1, "columns": 2, "gutter": 12, "story": "s"}],
             "stories": {"s": [
               "A widow is the last line of a paragraph left alone at the top of a column; an orphan is its first line left alone at the bottom of one.",
               "Both catch the eye of a careful reader, and a typesetter nudges the spacing of the text around them, a step at a time, until the lines move together again."]}})",
         kPellixRuleFixParagraphWidowsOrphansBoss, Record(IPellixRule::Leading, 10, -2, 2), 1},
        // The same cell and paragraph of three lines each, fitted to two by the line-count repair's own search.
        {"line_counts_of_a_cell_and_the_story_by_size", kRunts, kPellixRuleFitParagraphToMaxLineCountBoss,
         Record(IPellixRule::FontSize, 10, -2, 0), 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::map<std::string, std::string> runsByRoad;
        for (const bool wholeStory : {false, true}) {
            SCOPED_TRACE(wholeStory ? "story" : "document");
            Load(c.doc);
            auto style = NewStyle({c.rule}, {c.record});
            if (c.lineCount >= 0) {
                InterfacePtr<IPellixRule> rule(style->QueryNthPellixRule(0));
                InterfacePtr<IPellixRuleData> data(rule, UseDefaultIID());
                data->SetData(PMString("line_count"), ScriptData::FromInt32(c.lineCount));
            }
            auto runner = GetRunner();
            ASSERT_EQ(wholeStory ? runner->FindAndFixAllRuleViolationsInRange(Span(0, Model()->TotalLength()),
                                                                              style, kFalse)
                                 : runner->FindAndFixAllRuleViolationsInDocument(style, kFalse),
                      kSuccess);
            ASSERT_EQ(runner->GetFixResultCount(), c.repairs);
            for (int32 i = 0; i < c.repairs; ++i) EXPECT_TRUE(FixResult(i).fixed);
            // Every thread's end carries the change of the character before it.
            for (TextIndex end = Model()->TotalLength(); end > 0;) {
                StoryThreadInfo thread;
                ASSERT_TRUE(Model()->FindStoryThread(end - 1, &thread));
                ASSERT_GT(thread.Span(), 1);
                const Entries last = Tracked(thread.end - 2, kCharAttrStrandBoss, kRuleFix);
                EXPECT_FALSE(last.empty()) << "the paragraph before " << thread.end - 1 << " was repaired";
                EXPECT_TRUE(SameEntries(Tracked(thread.end - 1, kCharAttrStrandBoss, kRuleFix), last))
                    << "the mark at " << thread.end - 1;
                end = thread.start;
            }
            runsByRoad[wholeStory ? "story" : "document"] = Runs();
        }
        EXPECT_EQ(runsByRoad["document"], runsByRoad["story"]);
    }
}

}  // namespace

namespace {

using namespace corvane::test;

// The sample book (footnotes, tables, several paragraph styles) with a style holding runt, widow and orphan,
// column-hole and overset rules: what a fix-all could not fix is what a check then finds, a story is listed at
// most once by its story rule, and a second fix-all fixes nothing.
TEST_F(RunnerFixAll, OnTheSampleBookWhatIsLeftIsWhatACheckFinds) {
    std::ifstream file(std::string(CORVANE_SOURCE_DIR) + "/examples/sample-book.json");
    std::stringstream book;
    book << file.rdbuf();
    Load(book.str());
    auto style = NewStyle({kPellixRuleFixParagraphWidowsBoss, kPellixRuleFixParagraphWidowsOrphansBoss,
                           kPellixRuleFillColumnHolesBoss, kPellixRuleFixStoryOversetsBoss},
                          {Record(IPellixRule::Tracking, 10, -20, 20), Record(IPellixRule::WordSpacing, 5, -10, 10)});
    auto runner = GetRunner();
    using Place = std::tuple<UID, TextIndex, ClassID>;
    const auto placeOf = [](const Entry& e) { return Place{::GetUID(e.range.GetModel()), e.range.Start(), e.kind}; };
    ASSERT_EQ(runner->FindAndFixAllRuleViolationsInDocument(style, kFalse), kSuccess);
    std::multiset<Place> notFixed;
    int32 fixed = 0;
    for (int32 i = 0; i < runner->GetFixResultCount(); ++i) {
        if (FixResult(i).fixed)
            ++fixed;
        else
            notFixed.insert(placeOf(FixResult(i)));
    }
    EXPECT_GT(fixed, 0);
    ASSERT_EQ(runner->FindAllRuleViolationsInDocument(style, kFalse), kSuccess);
    std::multiset<Place> left;
    std::map<UID, int32> storyEntries;
    for (int32 i = 0; i < runner->GetAllRuleViolationCount(); ++i) {
        left.insert(placeOf(Violation(i)));
        if (Violation(i).kind == kPellixRuleFixStoryOversetsBoss) ++storyEntries[::GetUID(Violation(i).range.GetModel())];
    }
    for (const Place& place : notFixed) EXPECT_EQ(left.count(place), 1u) << "reported not fixed, yet gone";
    for (const auto& [story, entries] : storyEntries) EXPECT_EQ(entries, 1) << "story " << story.Get();

    // One fix-all did all that can be done: a second one fixes nothing.
    ASSERT_EQ(runner->FindAndFixAllRuleViolationsInDocument(style, kFalse), kSuccess);
    for (int32 i = 0; i < runner->GetFixResultCount(); ++i) {
        const Entry again = FixResult(i);
        EXPECT_FALSE(again.fixed) << "fixed by a second fix-all: " << std::hex << again.kind.Get() << std::dec
                                  << " in story " << ::GetUID(again.range.GetModel()).Get() << " at "
                                  << again.range.Start() << "-" << again.range.End() << ": "
                                  << again.violation.GetPlatformString();
    }
}

}  // namespace

namespace {

using namespace corvane::test;
using host::layout::StoryLayout;

// The lines of a story layout's primary text, column by column (composing what is left to compose): where each
// starts, what it holds and how deep it stands.
std::string ComposedLines(StoryLayout& layout) {
    layout.ComposeEverything();
    std::ostringstream out;
    for (const auto& parcel : layout.Primary()->parcels) {
        out << "column [" << parcel->start << "," << parcel->start + parcel->span << "):";
        for (const auto& line : parcel->lines)
            out << " " << line->TextOrigin() << "+" << line->GetTextSpan() << "@" << line->GetYPosition().Get();
        out << "\n";
    }
    return out.str();
}

// Generated documents (a few seeds, three pages each) with a style holding a rule of every kind: what a fix-all
// reports as not fixed is what a check of the fixed document finds, and what it reports fixed is gone, so
// that its report describes the text it leaves; a second fix-all then fixes nothing. The attempts and roll-backs
// leave every story composed as a composition from scratch would. In seed 3 a keep repair changes text two columns
// before its own: it is judged from there, or it and a column-hole repair undo each other look after look.
TEST_F(RunnerFixAll, OnGeneratedDocumentsTheReportIsTheEndState) {
    using Place = std::tuple<UID, TextIndex, ClassID>;
    const auto placeOf = [](const Entry& e) { return Place{::GetUID(e.range.GetModel()), e.range.Start(), e.kind}; };
    int32 fixedInAll = 0;
    for (uint32 seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u}) {
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        Load(GeneratedDocument(seed).Description());
        auto style = EveryKindStyle();
        auto runner = GetRunner();
        ASSERT_EQ(runner->FindAndFixAllRuleViolationsInDocument(style, kFalse), kSuccess);
        // The repairs' attempts and roll-backs leave each story composed as a composition from scratch would.
        for (const auto& [name, uid] : fBuilt.stories) {
            InterfacePtr<ITextModel> model(fDB, uid, UseDefaultIID());
            InterfacePtr<IFrameList> frames(LayoutUtils::QueryFrameList(model));
            StoryLayout fresh(fDB, ::GetUID(frames));
            EXPECT_EQ(ComposedLines(*host::layout::GetStoryLayout(model)), ComposedLines(fresh)) << "story " << name;
        }
        std::multiset<Place> fixed, notFixed;
        for (int32 i = 0; i < runner->GetFixResultCount(); ++i)
            (FixResult(i).fixed ? fixed : notFixed).insert(placeOf(FixResult(i)));
        fixedInAll += static_cast<int32>(fixed.size());
        ASSERT_EQ(runner->FindAllRuleViolationsInDocument(style, kFalse), kSuccess);
        std::multiset<Place> left;
        for (int32 i = 0; i < runner->GetAllRuleViolationCount(); ++i) left.insert(placeOf(Violation(i)));
        for (const Place& place : notFixed)
            EXPECT_EQ(left.count(place), 1u) << "reported not fixed, yet gone: " << std::hex << std::get<2>(place).Get()
                                             << std::dec << " at " << std::get<1>(place);
        for (const Place& place : left)
            EXPECT_EQ(notFixed.count(place), 1u)
                << "there at the end, not reported: " << std::hex << std::get<2>(place).Get() << std::dec << " at "
                << std::get<1>(place) << (fixed.count(place) ? " (reported fixed)" : "");

        ASSERT_EQ(runner->FindAndFixAllRuleViolationsInDocument(style, kFalse), kSuccess);
        for (int32 i = 0; i < runner->GetFixResultCount(); ++i)
            EXPECT_FALSE(FixResult(i).fixed)
                << "fixed by a second fix-all: " << std::hex << FixResult(i).kind.Get() << std::dec << " at "
                << FixResult(i).range.Start() << ": " << FixResult(i).violation.GetPlatformString();
    }
    EXPECT_GT(fixedInAll, 0) << "the documents give the style something to fix";
}

}  // namespace
