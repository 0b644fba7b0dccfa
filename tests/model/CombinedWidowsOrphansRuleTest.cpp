// The combined widow or orphan rule on real composition: its four tests (paragraph lines, table rows,
// contents entries, index entries), each switched on by its own preference, with the texts of the part that
// found the violation.
#include "RuleKindTestSupport.h"

#include "support/CaseName.h"

namespace {

using namespace corvane::test;

// `lines` one-line paragraphs, then `split` (ten characters a line) and a tail, in one column a page on two
// pages of thirteen lines: by default a paragraph of three lines whose first line ends the first page.
std::string SplitParagraph(int32 lines = 12, const std::string& split = "aaaaaaaaa bbbbbbbbb ccccccccc") {
    std::string paragraphs;
    for (int32 i = 0; i < lines; ++i) paragraphs += R"("line", )";
    return MonoBook(R"("pages": 2, "frames": [{"pages": [1, 2], "story": "s"}], "stories": {"s": [)" + paragraphs +
                    "\"" + split + R"(", "tail"]})");
}

const char* kOneTwoTwo =
    R"({"style": "Head", "text": "A"}, {"style": "Sub", "text": "B"}, {"style": "Sub", "text": "C"})";
const char* kTwoTwoOne =
    R"({"style": "Sub", "text": "A"}, {"style": "Sub", "text": "B"}, {"style": "Head", "text": "C"})";

enum Part : int { kParagraphs = 1, kTables = 2, kContents = 4, kIndexes = 8, kAll = 15 };

struct CombinedCase {
    const char* name;
    std::string description;
    const char* story;
    int32 paragraph;
    int parts;          // the parts switched on
    const char* found;  // empty: no violation
    friend void PrintTo(const CombinedCase& c, std::ostream* os) { *os << c.name; }
};

class CombinedParts : public RuleKindTest, public ::testing::WithParamInterface<CombinedCase> {};

TEST_P(CombinedParts, ReportWhatTheirPartFinds) {
    const CombinedCase& c = GetParam();
    Load(c.description);
    InterfacePtr<IPellixPreferences> preferences = Preferences();
    preferences->SetWidowsAndOrphansParagraphsEnabled((c.parts & kParagraphs) ? kTrue : kFalse);
    preferences->SetWidowsAndOrphansTablesEnabled((c.parts & kTables) ? kTrue : kFalse);
    preferences->SetWidowsAndOrphansTableOfContentEnabled((c.parts & kContents) ? kTrue : kFalse);
    preferences->SetWidowsAndOrphansIndexesEnabled((c.parts & kIndexes) ? kTrue : kFalse);
    auto rule = NewRule(kPellixRuleFixWidowsOrOrphansBoss);
    const Answer answer = Ask(rule, ParagraphRange(ParagraphStart(c.paragraph, c.story), c.story));
    EXPECT_EQ(answer.fixed, std::string(c.found).empty());
    EXPECT_EQ(answer.found, c.found);
}

const char* kOrphanedLine = "The paragraph's first line stands alone at the bottom of a page.";
const char* kOrphanedLines = "The paragraph's first two lines stand alone at the bottom of a page.";
const char* kWidowedLine = "The paragraph's last line stands alone at the top of a page.";
const char* kWidowedLines = "The paragraph's last two lines stand alone at the top of a page.";
const char* kFourLines = "aaaaaaaaa bbbbbbbbb ccccccccc ddddddddd";
const char* kFiveLines = "aaaaaaaaa bbbbbbbbb ccccccccc ddddddddd eeeeeeeee";
const char* kOrphanedRow = "A single row of the table is left at a frame's end.";
const char* kWidowedEntry = "A contents entry stands alone at the top of a column, away from its group.";
const char* kWidowedTopic = "An index entry stands alone at the top of a column, away from its topic.";
const char* kSubentries = R"([{"name": "apples", "sub": ["red", "green"]}, "avocado"])";

INSTANTIATE_TEST_SUITE_P(
    RuleKinds, CombinedParts,
    ::testing::Values(
        CombinedCase{"paragraph_line", SplitParagraph(), "s", 12, kAll, kOrphanedLine},
        CombinedCase{"paragraph_line_switched_off", SplitParagraph(), "s", 12, kAll & ~kParagraphs, ""},
        // The texts say how many lines a page break leaves alone, and at which end.
        CombinedCase{"paragraph_two_first_lines", SplitParagraph(11), "s", 11, kAll, kOrphanedLines},
        CombinedCase{"paragraph_last_line", SplitParagraph(10, kFourLines), "s", 10, kAll, kWidowedLine},
        CombinedCase{"paragraph_two_last_lines", SplitParagraph(10, kFiveLines), "s", 10, kAll, kWidowedLines},
        // The line test passes a table's anchor over; the table part reports it.
        CombinedCase{"table_row", TableBook(11, 4), "s", 11, kAll, kOrphanedRow},
        CombinedCase{"table_row_switched_off", TableBook(11, 4), "s", 11, kAll & ~kTables, ""},
        // Title, 2 | 2, 1: the last entry of a level-2 run starts the column before a level-1 entry.
        CombinedCase{"contents_entry_before_an_earlier_style", ContentsBook(kTwoTwoOne, 2), "toc", 2, kAll,
                     kWidowedEntry},
        CombinedCase{"contents_entry_switched_off", ContentsBook(kTwoTwoOne, 2), "toc", 2, kAll & ~kContents, ""},
        // Title, 1 | 2, 2: the entry is followed by one of its own style.
        CombinedCase{"contents_entry_before_its_own_style", ContentsBook(kOneTwoTwo, 2), "toc", 2, kAll, ""},
        // A, apples, red | green, avocado.
        CombinedCase{"index_subentry", IndexBook(kSubentries, 3), "idx", 3, kAll, kWidowedTopic},
        CombinedCase{"index_subentry_switched_off", IndexBook(kSubentries, 3), "idx", 3, kAll & ~kIndexes, ""},
        // A | apples, avocado: a section heading is no entry of this rule.
        CombinedCase{"index_topic_after_a_section_heading", IndexBook(R"(["apples", "avocado"])", 1), "idx", 1, kAll,
                     ""}),
    CaseName());

class CombinedWidowsOrphansRule : public RuleKindTest {};

TEST_F(CombinedWidowsOrphansRule, WithOnlyTheParagraphPartItAnswersAsTheParagraphKind) {
    Load(SplitParagraph());
    InterfacePtr<IPellixPreferences> preferences = Preferences();
    preferences->SetWidowsAndOrphansTablesEnabled(kFalse);
    preferences->SetWidowsAndOrphansTableOfContentEnabled(kFalse);
    preferences->SetWidowsAndOrphansIndexesEnabled(kFalse);
    auto combined = NewRule(kPellixRuleFixWidowsOrOrphansBoss);
    auto paragraphs = NewRule(kPellixRuleFixParagraphWidowsOrphansBoss);
    for (int32 n : {0, 11, 12, 13}) {
        const Answer a = Ask(combined, ParagraphRange(ParagraphStart(n)));
        const Answer b = Ask(paragraphs, ParagraphRange(ParagraphStart(n)));
        EXPECT_EQ(a.fixed, b.fixed) << n;
        EXPECT_EQ(a.found, b.found) << n;
        EXPECT_EQ(a.recommended, b.recommended) << n;
    }
}

TEST_F(CombinedWidowsOrphansRule, SwitchedOffItReportsNothing) {
    Load(SplitParagraph());
    InterfacePtr<IPellixPreferences> preferences = Preferences();
    auto rule = NewRule(kPellixRuleFixWidowsOrOrphansBoss);
    const Host::TextRange range = ParagraphRange(ParagraphStart(12));
    preferences->SetWidowsAndOrphansParagraphsEnabled(kFalse);
    preferences->SetWidowsAndOrphansTablesEnabled(kFalse);
    preferences->SetWidowsAndOrphansTableOfContentEnabled(kFalse);
    preferences->SetWidowsAndOrphansIndexesEnabled(kFalse);
    PMString found("untouched"), recommended("untouched");
    EXPECT_TRUE(rule->IsFixed(range, &found, &recommended, nullptr));
    EXPECT_EQ(found, PMString()) << "every part off: empty texts";
    EXPECT_EQ(recommended, PMString());
    preferences->SetWidowsAndOrphansParagraphsEnabled(kTrue);
    preferences->SetWidowsAndOrphansEnabled(kFalse);
    found = PMString("untouched");
    EXPECT_TRUE(rule->IsFixed(range, &found, &recommended, nullptr));
    EXPECT_EQ(found, PMString("untouched")) << "nothing written while widows and orphans are off";
}

// Facing pages of 101 pt and a frame of two ten-character columns, three lines deep, whose gutter holds the
// spine: its first column is on page 1, its second on page 2. A paragraph that breaks between the columns breaks
// at a page, as it would between two frames on the two pages.
std::string AcrossTheSpine(const std::string& paragraphs, bool oneFrame) {
    const std::string frames =
        oneFrame ? R"([{"page": 1, "bounds": [20, 20, 162, 40], "columns": 2, "gutter": 40, "story": "s"}])"
                 : R"([{"page": 1, "bounds": [20, 20, 61, 40], "story": "s"},
                      {"page": 2, "bounds": [20, 20, 61, 40], "story": "s"}])";
    return MonoBook(R"("pages": 2, "pagesPerSpread": 2, "frames": )" + frames + R"(, "stories": {"s": [)" +
                    paragraphs + "]}");
}

TEST_F(CombinedWidowsOrphansRule, ABreakBetweenTheColumnsOfAFrameAcrossTheSpineIsAPageBreak) {
    const struct {
        const char* paragraphs;
        int32 split;
        const char* found;
    } cases[] = {
        {R"("line", "line", "aaaaaaaaa bbbbbbbbb ccccccccc")", 2, kOrphanedLine},
        {R"("aaaaaaaaa bbbbbbbbb ccccccccc ddddddddd eeeeeeeee")", 0, kWidowedLines},
    };
    for (const auto& c : cases) {
        for (const bool oneFrame : {false, true}) {
            SCOPED_TRACE(std::string(c.found) + (oneFrame ? ", one frame" : ", two frames"));
            Load(AcrossTheSpine(c.paragraphs, oneFrame));
            auto rule = NewRule(kPellixRuleFixParagraphWidowsOrphansBoss);
            const Answer answer = Ask(rule, ParagraphRange(ParagraphStart(c.split)));
            EXPECT_FALSE(answer.fixed);
            EXPECT_EQ(answer.found, c.found);
        }
    }
}

}  // namespace
