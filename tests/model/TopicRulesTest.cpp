// The contents and index widow and orphan rules on real composition: generated entries that a column break
// cuts off from their topic are found, excused when long enough, and the repair keeps a topic with its
// group.
#include "RuleKindTestSupport.h"

#include "support/CaseName.h"

#include "model/interfaces/IPellixRuleRunner.h"
#include "text/ITOCStyles.h"

namespace {

using namespace corvane::test;

const char* kOneTwoTwo =
    R"({"style": "Head", "text": "A"}, {"style": "Sub", "text": "B"}, {"style": "Sub", "text": "C"})";
const char* kTwoTwoOne =
    R"({"style": "Sub", "text": "A"}, {"style": "Sub", "text": "B"}, {"style": "Head", "text": "C"})";

class TopicRules : public RuleKindTest {
protected:
    InterfacePtr<IPellixRule> ContentsRule(const Records& records = {}) {
        auto rule = NewRule(kPellixRuleFixTocWidowsOrphansBoss, records);
        InterfacePtr<ITOCStyleList> styles(Workspace(), UseDefaultIID());
        rule->SetAllParaSelected(kFalse);
        rule->SetStyles(UIDList(fDB, styles->GetNthTOCStyle(0)));
        return rule;
    }
    Host::TextRange Entry(int32 n) const { return ParagraphRange(ParagraphStart(n, "toc"), "toc"); }
};

struct TopicCase {
    const char* name;
    const char* headings;
    int32 firstLines;  // of the contents, its title first
    int32 entry;       // paragraph of the contents story asked about
    std::vector<std::pair<const char*, ScriptData>> options;
    const char* found;  // empty: no violation
    friend void PrintTo(const TopicCase& c, std::ostream* os) { *os << c.name; }
};

class ContentsTopics : public TopicRules, public ::testing::WithParamInterface<TopicCase> {};

TEST_P(ContentsTopics, AreFoundUnlessExcused) {
    const TopicCase& c = GetParam();
    Load(ContentsBook(c.headings, c.firstLines));
    auto rule = ContentsRule();
    for (const auto& [key, value] : c.options) SetOption(rule, key, value);
    const Answer answer = Ask(rule, Entry(c.entry));
    EXPECT_EQ(answer.fixed, std::string(c.found).empty());
    if (!answer.fixed) {
        EXPECT_EQ(answer.found, c.found);
    }
}

const char* kWidowed = "A contents entry stands alone at the top of a column, away from its group.";
const char* kOrphaned = "A contents entry is left alone at the bottom of a column, away from its group.";
const ScriptData kOn = ScriptData::FromBoolean(kTrue);
const ScriptData kSameLevel = ScriptData::FromString("0x10BA00kWidowOrphanSameParaLevelStringKey");

INSTANTIATE_TEST_SUITE_P(
    TopicRules, ContentsTopics,
    ::testing::Values(
        // Title, 1 | 2, 2: the first level-2 entry is widowed, the level-1 entry orphaned (any level).
        TopicCase{"first_entry_of_a_deeper_group_widowed", kOneTwoTwo, 2, 2, {}, kWidowed},
        TopicCase{"heading_of_a_group_orphaned", kOneTwoTwo, 2, 1, {}, kOrphaned},
        TopicCase{"entry_inside_its_group", kOneTwoTwo, 2, 3, {}, ""},
        TopicCase{"the_title_is_no_topic", kOneTwoTwo, 1, 0, {}, ""},
        // Title, 2 | 2, 1: the last entry of a level-2 run starts the column (same level).
        TopicCase{"last_of_a_run_widowed", kTwoTwoOne, 2, 2, {}, kWidowed},
        // Title, 1, 2 | 2: the first of a level-2 run ends the column (same level).
        TopicCase{"first_of_a_run_orphaned", kOneTwoTwo, 3, 2, {}, kOrphaned},
        TopicCase{"excused_by_its_lines",
                  kTwoTwoOne,
                  2,
                  2,
                  {{"widow_orphan_option", kOn},
                   {"widow_orphan_para_level", kSameLevel},
                   {"widow_orphan_para_line", ScriptData::FromReal(1)}},
                  ""},
        TopicCase{"too_short_to_be_excused",
                  kTwoTwoOne,
                  2,
                  2,
                  {{"widow_orphan_option", kOn},
                   {"widow_orphan_para_level", kSameLevel},
                   {"widow_orphan_para_line", ScriptData::FromReal(2)}},
                  kWidowed},
        TopicCase{"every_topic_excused_without_a_line_count",
                  kTwoTwoOne,
                  2,
                  2,
                  {{"widow_orphan_option", kOn}, {"widow_orphan_para_level", kSameLevel}},
                  ""},
        TopicCase{"excuses_only_the_chosen_level_kind",
                  kTwoTwoOne,
                  2,
                  2,
                  {{"widow_orphan_option", kOn},
                   {"widow_orphan_para_level", ScriptData::FromString("0x10BA00kWidowOrphanAnyParaLevelStringKey")}},
                  kWidowed}),
    CaseName());

// A list that names none of the document's contents styles (paragraph styles, or nothing) leaves the rule
// examining every contents style, as a rule for all paragraphs does, instead of finding nothing.
TEST_F(TopicRules, AContentsRuleNamingNoContentsStyleExaminesEveryOne) {
    Load(ContentsBook(kOneTwoTwo, 2));
    for (const bool all : {true, false}) {
        for (const UIDList& listed : {UIDList(fDB, StyleNamed("TOC1")), UIDList(fDB)}) {
            SCOPED_TRACE(testing::Message() << "all paragraphs " << all << ", styles listed " << listed.Length());
            auto rule = NewRule(kPellixRuleFixTocWidowsOrphansBoss);
            rule->SetAllParaSelected(all);
            rule->SetStyles(listed);
            EXPECT_FALSE(Ask(rule, Entry(2)).fixed);
            EXPECT_TRUE(Ask(rule, Entry(3)).fixed);
        }
    }
}

// Tightening the contents through the orphaned heading pulls its first entry up beside it. The keep record
// of the contents kind is skipped while tightening.
TEST_F(TopicRules, TighteningPullsTheGroupUpToItsHeading) {
    Load(ContentsBook(kOneTwoTwo, 2));
    Info keep = Record(IPellixRule::KeepOptions, 0, 0, 0);
    keep.keepOptionsSecond = kTrue;
    keep.keepOptionsValue = 1;
    auto rule = ContentsRule({keep, Record(IPellixRule::Leading, 2, -8, 8)});
    ASSERT_FALSE(Ask(rule, Entry(1)).fixed);
    EXPECT_TRUE(Repair(rule, Entry(1)));
    EXPECT_EQ(LinesPerParcel("toc"), (std::vector<int32>{3, 1}));
    EXPECT_NEAR(Value(ParagraphStart(1, "toc"), kTextAttrLeadingBoss, "toc"), 4, 1e-9);
    EXPECT_NEAR(Value(ParagraphStart(2, "toc"), kTextAttrLeadingBoss, "toc"), 12, 1e-9) << "past the entry";
    EXPECT_EQ(Value(ParagraphStart(1, "toc"), kTextAttrKeepWithNextBoss, "toc"), 0);
}

// A contents rule's styles are contents styles: a repair that fails in the contents story it found the entry in
// says so by its limits, never that no paragraph there has one of the rule's paragraph styles.
TEST_F(TopicRules, AFailedContentsRepairGivesItsTrueReason) {
    Load(ContentsBook(kOneTwoTwo, 2));
    auto rule = ContentsRule({Record(IPellixRule::Leading, 1, -0.01, 0.01)});
    InterfacePtr<IVessaStyle> style(fStyle, UseDefaultIID());
    ASSERT_EQ(style->AddPellixRule(rule), kSuccess);
    InterfacePtr<IPellixRuleRunner> runner(fBuilt.document, UseDefaultIID());
    ASSERT_EQ(runner->FindAndFixAllRuleViolationsInDocument(style, kFalse), kSuccess);
    ASSERT_GT(runner->GetFixResultCount(), 0);
    for (int32 i = 0; i < runner->GetFixResultCount(); ++i)
        EXPECT_EQ(runner->GetFixResultReason(i).GetKey(), "0xBA400kNoStepWithinTheLimitsReasonKey") << i;
}

struct IndexCase {
    const char* name;
    const char* topics;
    int32 firstLines;
    int32 entry;
    const char* found;
    friend void PrintTo(const IndexCase& c, std::ostream* os) { *os << c.name; }
};

class IndexTopics : public TopicRules, public ::testing::WithParamInterface<IndexCase> {};

TEST_P(IndexTopics, AreFound) {
    const IndexCase& c = GetParam();
    Load(IndexBook(c.topics, c.firstLines));
    auto rule = NewRule(kPellixRuleFixIndexWidowsOrphansBoss);
    const Answer answer = Ask(rule, ParagraphRange(ParagraphStart(c.entry, "idx"), "idx"));
    EXPECT_EQ(answer.fixed, std::string(c.found).empty());
    if (!answer.fixed) {
        EXPECT_EQ(answer.found, c.found);
    }
}

INSTANTIATE_TEST_SUITE_P(
    TopicRules, IndexTopics,
    ::testing::Values(
        // A | apples, avocado
        IndexCase{"topic_after_its_section_heading_widowed", R"(["apples", "avocado"])", 1, 1,
                  "An index entry stands alone at the top of a column, away from its topic."},
        IndexCase{"the_section_heading_is_never_reported", R"(["apples", "avocado"])", 1, 0, ""},
        // A, apples, red | green, avocado
        IndexCase{"last_subentry_widowed", R"([{"name": "apples", "sub": ["red", "green"]}, "avocado"])", 3, 3,
                  "An index entry stands alone at the top of a column, away from its topic."},
        // A, apples | red
        IndexCase{"topic_before_its_first_subentry_orphaned", R"([{"name": "apples", "sub": ["red"]}])", 2, 1,
                  "An index entry is left alone at the bottom of a column, away from its subentries."},
        IndexCase{"subentry_inside_its_topic", R"([{"name": "apples", "sub": ["red", "green"]}])", 2, 3, ""}),
    CaseName());

TEST_F(TopicRules, AnIndexWithoutLevelStylesReportsNothing) {
    Load(MonoBook(R"("pages": 2, "frames": [{"page": 1, "story": "s"},
                      {"page": 2, "bounds": [20, 20, 61, 16], "story": "idx"},
                      {"page": 2, "bounds": [20, 60, 61, 150], "story": "idx"}],
                     "stories": {"s": ["text"]}, "index": {"story": "idx", "topics": ["apples", "avocado"]})"));
    auto rule = NewRule(kPellixRuleFixIndexWidowsOrphansBoss);
    EXPECT_TRUE(Ask(rule, ParagraphRange(ParagraphStart(1, "idx"), "idx")).fixed);
}

}  // namespace
