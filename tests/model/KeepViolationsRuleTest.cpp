// The keep-violation rule on real composition: a column whose first line breaks a keep is found, and the
// paragraphs before it are loosened until the kept lines can move on together.
#include "RuleKindTestSupport.h"

namespace {

using namespace corvane::test;

// Frame A (thirteen lines) is filled by thirteen one-line paragraphs; a heading kept with the next paragraph
// and a paragraph of eight lines kept together follow. Frame B holds five lines only, so the pair starts
// there and cannot be kept: frame C's first line breaks the keep. Loosening the paragraphs of frame A pushes
// a line into frame B, before the heading, and the pair moves on to frame C whole.
std::string KeptPairInAShortFrame(const std::string& fillerAttrs = "") {
    std::string paragraphs;
    for (int32 i = 0; i < 13; ++i)
        paragraphs +=
            fillerAttrs.empty() || i != 5 ? R"("line", )" : R"({"text": "line", "attrs": )" + fillerAttrs + "}, ";
    // The baseline grid lies just below the lines of frame A, so aligning a paragraph to it moves nothing.
    return MonoBook(
        R"("pages": 3, "baselineGrid": {"start": 28.33, "increment": 12}, "frames": [{"page": 1, "bounds": [20, 20, 61, 160], "story": "s"},
                      {"page": 2, "bounds": [20, 20, 61, 64], "story": "s"},
                      {"page": 3, "bounds": [20, 20, 61, 160], "story": "s"}],
                     "stories": {"s": [)" +
        paragraphs + R"({"text": "heading", "attrs": {"keepWithNext": 2}},
                     {"text": "keptlines keptlines keptlines keptlines keptlines keptlines keptlines keptlines", "attrs": {"keepLines": "all"}}, "tail"]})");
}

class KeepViolationsRule : public RuleKindTest {};

TEST_F(KeepViolationsRule, ReportsAColumnWhoseFirstLineBreaksAKeep) {
    Load(KeptPairInAShortFrame());
    ASSERT_EQ(LinesPerParcel(), (std::vector<int32>{13, 5, 5}));
    auto rule = NewRule(kPellixRuleFixKeepViolationsBoss);
    EXPECT_TRUE(rule->IsRangeValid(ColumnRange(2)));
    EXPECT_TRUE(Ask(rule, ColumnRange(1)).fixed);
    const Answer answer = Ask(rule, ColumnRange(2));
    EXPECT_FALSE(answer.fixed);
    EXPECT_EQ(answer.found, "The first line of this column breaks a keep option.");
}

TEST_F(KeepViolationsRule, LooseningTheParagraphsBeforeLetsTheKeptLinesMoveOn) {
    Load(KeptPairInAShortFrame());
    auto rule = NewRule(kPellixRuleFixKeepViolationsBoss,
                        {Record(IPellixRule::VerticalScale, 10, 0, 50), Record(IPellixRule::Leading, 2, 0, 12)});
    const Host::TextRange column = ColumnRange(2);
    EXPECT_TRUE(Repair(rule, column));
    EXPECT_TRUE(Ask(rule, column).fixed);
    EXPECT_EQ(LinesPerParcel(), (std::vector<int32>{12, 1, 10}));
    // Vertical scale changes nothing here; leading went up by 6 pt on the first paragraphs, one at a time,
    // until a line left frame A.
    EXPECT_NEAR(Value(ParagraphStart(1), kTextAttrLeadingBoss), 18, 1e-9);
    EXPECT_NEAR(Value(ParagraphStart(12), kTextAttrLeadingBoss), 12, 1e-9) << "later paragraphs stay";
    EXPECT_NEAR(Value(ParagraphStart(1), kTextAttrYGlyphScaleBoss), 1, 1e-9);
}

TEST_F(KeepViolationsRule, OnlyParagraphsFromTheLastGridAlignedOneAreAdjusted) {
    Load(KeptPairInAShortFrame(R"({"grid": "baseline"})"));
    auto rule = NewRule(kPellixRuleFixKeepViolationsBoss, {Record(IPellixRule::Leading, 2, 0, 12)});
    const Host::TextRange column = ColumnRange(2);
    ASSERT_FALSE(Ask(rule, column).fixed);
    EXPECT_TRUE(Repair(rule, column));
    for (int32 i = 0; i < 5; ++i) EXPECT_NEAR(Value(ParagraphStart(i), kTextAttrLeadingBoss), 12, 1e-9) << i;
    // The aligned paragraph is the first to be loosened; its line moves down to the next grid line.
    EXPECT_NEAR(Value(ParagraphStart(5), kTextAttrLeadingBoss), 18, 1e-9);
}

TEST_F(KeepViolationsRule, EmptyColumnsAndFootnotesAreNotChecked) {
    Load(MonoBook(R"("frames": [{"page": 1, "bounds": [20, 20, 61, 160], "story": "s"}],
                     "stories": {"s": [{"runs": ["x", {"footnote": ["note"]}]}]})"));
    auto rule = NewRule(kPellixRuleFixKeepViolationsBoss);
    const TextIndex note = Model()->GetPrimaryStoryThreadSpan();
    EXPECT_FALSE(rule->IsRangeValid(Range(note, note + 5)));
    Load(MonoBook(R"("frames": [{"story": "s"}], "stories": {"s": [""]})"));
    rule = NewRule(kPellixRuleFixKeepViolationsBoss);
    EXPECT_TRUE(Ask(rule, Range(0, 1)).fixed);
}

}  // namespace
