// The keep-violation rule on real composition: a column whose first line breaks a keep is found, and the
// paragraphs before it are loosened until the kept lines can move on together.
#include "RuleKindTestSupport.h"

#include "model/interfaces/IPellixRuleRunner.h"

namespace {

using namespace corvane::test;

// Frame A (thirteen lines) is filled by thirteen one-line paragraphs; a heading kept with the next paragraph
// and a paragraph of eight lines kept together follow. Frame B holds five lines only, so the pair starts
// there and cannot be kept: frame C's first line breaks the keep. Loosening the paragraphs of frame A pushes
// a line into frame B, before the heading, and the pair moves on to frame C whole.
// With `framesBefore`, that many full frames come first, on pages of their own; `lastBottom` is frame C's bottom.
std::string KeptPairInAShortFrame(const std::string& fillerAttrs = "", int32 framesBefore = 0,
                                  int32 lastBottom = 160) {
    std::string paragraphs, frames;
    for (int32 i = 0; i < 13 * (framesBefore + 1); ++i)
        paragraphs +=
            fillerAttrs.empty() || i != 5 ? R"("line", )" : R"({"text": "line", "attrs": )" + fillerAttrs + "}, ";
    for (int32 page = 1; page <= framesBefore + 1; ++page)
        frames += R"({"page": )" + std::to_string(page) + R"(, "bounds": [20, 20, 61, 160], "story": "s"}, )";
    const std::string short_ = std::to_string(framesBefore + 2), last = std::to_string(framesBefore + 3);
    // The baseline grid lies just below the lines of frame A, so aligning a paragraph to it moves nothing.
    return MonoBook(R"("pages": )" + last + R"(, "baselineGrid": {"start": 28.33, "increment": 12}, "frames": [)" +
                    frames + R"({"page": )" + short_ + R"(, "bounds": [20, 20, 61, 64], "story": "s"},
                      {"page": )" +
                    last + R"(, "bounds": [20, 20, 61, )" + std::to_string(lastBottom) + R"(], "story": "s"}],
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

// The repair works from the column before the kept text on: a frame of text before it stays as it was.
TEST_F(KeepViolationsRule, TextBeforeTheColumnThatGivesTheLineStaysAsItWas) {
    Load(KeptPairInAShortFrame("", 1));
    ASSERT_EQ(LinesPerParcel(), (std::vector<int32>{13, 13, 5, 5}));
    auto rule = NewRule(kPellixRuleFixKeepViolationsBoss, {Record(IPellixRule::Leading, 2, 0, 12)});
    const Host::TextRange column = ColumnRange(3);
    EXPECT_TRUE(Repair(rule, column));
    EXPECT_TRUE(Ask(rule, ColumnRange(3)).fixed);
    for (int32 i = 0; i < 13; ++i) {
        EXPECT_NEAR(Value(ParagraphStart(i), kTextAttrLeadingBoss), 12, 1e-9) << i;
        EXPECT_TRUE(Tracked(ParagraphStart(i), kCharAttrStrandBoss, kRuleFix).empty()) << i;
    }
    EXPECT_NEAR(Value(ParagraphStart(13), kTextAttrLeadingBoss), 18, 1e-9) << "the column that gives the line";
}

// The style's limits hold for every paragraph, whatever the record's steps: leading may grow by 2 pt.
TEST_F(KeepViolationsRule, TheStyleLimitsEachParagraphsChange) {
    Load(KeptPairInAShortFrame());
    auto rule = NewRule(kPellixRuleFixKeepViolationsBoss, {Record(IPellixRule::Leading, 4, 0, 12)});
    InterfacePtr<IVessaStyle>(fStyle, UseDefaultIID())->SetMaximumLeadingAdjustment(2);
    EXPECT_TRUE(Repair(rule, ColumnRange(2)));
    for (int32 i = 0; i < 13; ++i) {
        EXPECT_LE(Value(ParagraphStart(i), kTextAttrLeadingBoss), 14 + 1e-9) << i;
        const Entries tracked = Tracked(ParagraphStart(i), kCharAttrStrandBoss, kRuleFix);
        if (!tracked.empty()) {
            EXPECT_LE(tracked.at(kTextAttrLeadingBoss.Get()), 2 + 1e-9) << i;
        }
    }
    EXPECT_NEAR(Value(ParagraphStart(0), kTextAttrLeadingBoss), 14, 1e-9);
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


// A fix-all that cannot repair a keep violation says why: kept lines longer than any column they could stand
// in, apart from kept lines that a taller column would hold but that no step within the limits moves there.
// Tracking moves no line of these one-word lines.
TEST_F(KeepViolationsRule, AFailedRepairSaysWhetherTheKeptLinesAreLongerThanAColumn) {
    struct Case {
        const char* name;
        std::string book;
        const char* reason;
    };
    // The heading kept with the next two lines and the paragraph of eight lines kept together open the story,
    // in two frames of five lines each: the nine lines tied together stand in neither.
    const std::string longer = MonoBook(
        R"("pages": 2, "frames": [{"page": 1, "bounds": [20, 20, 61, 64], "story": "s"},
                                 {"page": 2, "bounds": [20, 20, 61, 64], "story": "s"}],
           "stories": {"s": [{"text": "heading", "attrs": {"keepWithNext": 2}},
             {"text": "keptlines keptlines keptlines keptlines keptlines keptlines keptlines keptlines",
              "attrs": {"keepLines": "all"}}, "tail"]})");
    // The same lines with a tall frame after the two short ones: a repair could move them on into it.
    const std::string tallerLater = MonoBook(
        R"("pages": 3, "frames": [{"page": 1, "bounds": [20, 20, 61, 64], "story": "s"},
                                 {"page": 2, "bounds": [20, 20, 61, 64], "story": "s"},
                                 {"page": 3, "bounds": [20, 20, 61, 160], "story": "s"}],
           "stories": {"s": [{"text": "heading", "attrs": {"keepWithNext": 2}},
             {"text": "keptlines keptlines keptlines keptlines keptlines keptlines keptlines keptlines",
              "attrs": {"keepLines": "all"}}, "tail"]})");
    for (const Case& c : {Case{"longer_than_every_column", longer, "0xBA400kKeepLongerThanAColumnReasonKey"},
                          Case{"held_by_a_taller_column_further_on", tallerLater,
                               "0xBA400kNoStepWithinTheLimitsReasonKey"},
                          Case{"held_by_the_taller_next_column", KeptPairInAShortFrame(),
                               "0xBA400kNoStepWithinTheLimitsReasonKey"}}) {
        SCOPED_TRACE(c.name);
        fStyle = UIDRef();
        Load(c.book);
        auto rule = NewRule(kPellixRuleFixKeepViolationsBoss, {Record(IPellixRule::Tracking, 2, -10, 10)});
        auto runner = FixAllWith(rule);
        ASSERT_EQ(runner->GetFixResultCount(), 1);
        EXPECT_EQ(runner->GetFixResultReason(0).GetKey(), c.reason);
    }
}

// A repair that honours the keep by pushing the story's last lines out of its frames is refused, and the text
// stays as it was; where the last frame holds the moved lines, the same repair is kept.
TEST_F(KeepViolationsRule, ARepairThatMakesTheStoryOversetIsRefused) {
    struct Case {
        const char* name;
        int32 lastBottom;  // frame C holds ten lines at 160, nine at 112
        bool fixed;
        const char* reason;
    };
    for (const Case& c : {Case{"the_last_frame_holds_the_moved_lines", 160, true, ""},
                          Case{"the_moved_lines_overflow_the_last_frame", 112, false,
                               "0xBA400kRepairMadeTheStoryOversetReasonKey"}}) {
        SCOPED_TRACE(c.name);
        fStyle = UIDRef();
        Load(KeptPairInAShortFrame("", 0, c.lastBottom));
        ASSERT_FALSE(Overset());
        auto rule = NewRule(kPellixRuleFixKeepViolationsBoss, {Record(IPellixRule::Leading, 2, 0, 12)});
        auto runner = FixAllWith(rule);
        ASSERT_EQ(runner->GetFixResultCount(), 1);
        ClassID kind;
        PMString violation, recommendation;
        Host::TextRange range;
        int16 fixed = 0;
        runner->GetFixResultInfo(0, kind, violation, recommendation, range, fixed);
        EXPECT_EQ(fixed != 0, c.fixed);
        EXPECT_EQ(runner->GetFixResultReason(0).GetKey(), c.reason);
        EXPECT_FALSE(Overset());
        EXPECT_NEAR(Value(ParagraphStart(1), kTextAttrLeadingBoss), c.fixed ? 18 : 12, 1e-9);
    }
}

}  // namespace
