// The short-last-column rule on real composition: a story whose last column holds too few lines is found
// and loosened until enough lines run into it, never by pushing text into overset.
#include "RuleKindTestSupport.h"

namespace {

using namespace corvane::test;

// `count` one-line paragraphs in a frame of two 61 pt columns, 160 pt deep (thirteen lines a column).
std::string TwoColumns(int32 count) {
    std::string paragraphs;
    for (int32 i = 0; i < count; ++i) paragraphs += std::string(i ? ", " : "") + R"("line")";
    return MonoBook(
        R"("frames": [{"page": 1, "columns": 2, "gutter": 10, "story": "s"}], "stories": {"s": [)" + paragraphs + "]}",
        172, 200);
}

class ShortLastColumnRule : public RuleKindTest {
protected:
    Host::TextRange Story() const { return Range(0, Model()->GetPrimaryStoryThreadSpan()); }
};

TEST_F(ShortLastColumnRule, ReportsALastColumnWithTooFewLines) {
    Load(TwoColumns(18));
    auto rule = NewRule(kPellixRuleAdjustLastColumnBoss);
    ASSERT_EQ(LinesPerParcel(), (std::vector<int32>{13, 5}));
    EXPECT_TRUE(rule->IsRangeValid(Story()));
    const Answer answer = Ask(rule, Story());
    EXPECT_FALSE(answer.fixed);
    EXPECT_EQ(answer.found, "The last column holds 5 lines; it should hold at least 6 lines.");
    Load(TwoColumns(19));
    rule = NewRule(kPellixRuleAdjustLastColumnBoss);
    EXPECT_TRUE(Ask(rule, Story()).fixed) << "six lines are enough";
    SetOption(rule, "min_line_count_in_last_column", ScriptData::FromInt32(7));
    EXPECT_FALSE(Ask(rule, Story()).fixed);
}

TEST_F(ShortLastColumnRule, StoriesInOneColumnOrOversetAreNotChecked) {
    Load(TwoColumns(10));
    auto rule = NewRule(kPellixRuleAdjustLastColumnBoss);
    ASSERT_EQ(LinesPerParcel(), (std::vector<int32>{10, 0}));
    EXPECT_FALSE(rule->IsRangeValid(Story())) << "the text runs over one column only";
    EXPECT_TRUE(Ask(rule, Story()).fixed);
    Load(TwoColumns(30));
    rule = NewRule(kPellixRuleAdjustLastColumnBoss);
    ASSERT_TRUE(Overset());
    EXPECT_FALSE(rule->IsRangeValid(Story()));
    EXPECT_TRUE(Ask(rule, Story()).fixed);
    EXPECT_FALSE(rule->IsRangeValid(Range(Model()->GetPrimaryStoryThreadSpan(), Model()->TotalLength())));
}

TEST_F(ShortLastColumnRule, LooseningRunsMoreLinesIntoTheLastColumn) {
    Load(TwoColumns(16));
    auto rule = NewRule(kPellixRuleAdjustLastColumnBoss, {Record(IPellixRule::Leading, 10, 0, 8)});
    ASSERT_FALSE(Ask(rule, Story()).fixed);
    EXPECT_TRUE(Repair(rule, Story()));
    EXPECT_GE(LinesPerParcel().at(1), 6);
    EXPECT_FALSE(Overset());
    EXPECT_GT(Value(0, kTextAttrLeadingBoss), 12.7);
}

TEST_F(ShortLastColumnRule, TextPushedIntoOversetIsNoRepair) {
    // Nine lines in the last column need more leading than the two columns can take for sixteen lines.
    Load(TwoColumns(16));
    const std::string before = Runs();
    auto rule = NewRule(kPellixRuleAdjustLastColumnBoss, {Record(IPellixRule::Leading, 10, 0, 40)});
    SetOption(rule, "min_line_count_in_last_column", ScriptData::FromInt32(9));
    EXPECT_FALSE(Repair(rule, Story()));
    EXPECT_EQ(Runs(), before);
    EXPECT_FALSE(Overset());
}

TEST_F(ShortLastColumnRule, TextPulledIntoOneColumnIsNoRepair) {
    // A record whose step is negative tightens: 14 lines at 11.2 pt leading all fit the first column, and a
    // story in one column has no last column to judge.
    Load(TwoColumns(14));
    const std::string before = Runs();
    auto rule = NewRule(kPellixRuleAdjustLastColumnBoss, {Record(IPellixRule::Leading, 10, 0, -8)});
    ASSERT_FALSE(Ask(rule, Story()).fixed);
    EXPECT_FALSE(Repair(rule, Story()));
    EXPECT_EQ(Runs(), before);
    EXPECT_EQ(LinesPerParcel(), (std::vector<int32>{13, 1}));
}

TEST_F(ShortLastColumnRule, KeepOptionsAreSetOnceAndEdgeSpacingIsLeftOut) {
    Load(TwoColumns(16));
    Info keep = Record(IPellixRule::KeepOptions, 10, 0, 0);
    keep.keepOptionsSecond = kTrue;
    keep.keepOptionsValue = 2;
    auto rule = NewRule(kPellixRuleAdjustLastColumnBoss,
                        {keep, Record(IPellixRule::SpaceAfter, 10, 0, 20), Record(IPellixRule::Leading, 10, 0, 8)});
    EXPECT_TRUE(Repair(rule, Story()));
    EXPECT_EQ(Value(0, kTextAttrKeepWithNextBoss), 2);
    EXPECT_EQ(Value(ParagraphStart(15), kTextAttrKeepWithNextBoss), 2);
    EXPECT_GT(Value(0, kTextAttrSpaceAfterBoss), 0);
    EXPECT_EQ(Value(ParagraphStart(15), kTextAttrSpaceAfterBoss), 0) << "the story's last paragraph";
}

}  // namespace
