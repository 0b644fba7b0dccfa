// The paragraph line-count rules on real composition: the three comparisons, their texts, and a repair by
// the model's step search.
#include "RuleKindTestSupport.h"

#include "support/CaseName.h"

#include "layout/IHierarchy.h"

namespace {

using namespace corvane::test;

// A paragraph of `lines` one-word lines in a 61 pt column.
std::string OneWordLines(int32 lines) {
    std::string text;
    for (int32 i = 0; i < lines; ++i) text += std::string(i ? " " : "") + "wordsword";
    return MonoBook(R"("frames": [{"story": "s"}], "stories": {"s": [")" + text + R"(", "tail"]})");
}

struct LineCountCase {
    const char* name;
    ClassID kind;
    int32 lines;
    bool fixed;
    friend void PrintTo(const LineCountCase& c, std::ostream* os) { *os << c.name; }
};

class LineCountDetection : public RuleKindTest, public ::testing::WithParamInterface<LineCountCase> {};

// With no "line_count" stored the target is four lines.
TEST_P(LineCountDetection, ComparesWithTheTarget) {
    const LineCountCase& c = GetParam();
    Load(OneWordLines(c.lines));
    auto rule = NewRule(c.kind);
    EXPECT_EQ(Ask(rule, ParagraphRange(0)).fixed, c.fixed);
}

INSTANTIATE_TEST_SUITE_P(
    LineCountRules, LineCountDetection,
    ::testing::Values(LineCountCase{"at_least_3", kPellixRuleFitParagraphToMinLineCountBoss, 3, false},
                      LineCountCase{"at_least_4", kPellixRuleFitParagraphToMinLineCountBoss, 4, true},
                      LineCountCase{"at_most_5", kPellixRuleFitParagraphToMaxLineCountBoss, 5, false},
                      LineCountCase{"at_most_4", kPellixRuleFitParagraphToMaxLineCountBoss, 4, true},
                      LineCountCase{"exactly_3", kPellixRuleFitParagraphToExactLineCountBoss, 3, false},
                      LineCountCase{"exactly_4", kPellixRuleFitParagraphToExactLineCountBoss, 4, true},
                      LineCountCase{"exactly_5", kPellixRuleFitParagraphToExactLineCountBoss, 5, false}),
    CaseName());

class LineCountRules : public RuleKindTest {};

TEST_F(LineCountRules, TextsNameTheTargetAndTheLines) {
    struct Case {
        int32 lines;
        ClassID kind;
        int32 target;
        const char* found;
    };
    for (const Case& c :
         {Case{6, kPellixRuleFitParagraphToExactLineCountBoss, 4, "The paragraph has 6 lines; it should have exactly 4 lines."},
          Case{1, kPellixRuleFitParagraphToMinLineCountBoss, 4, "The paragraph has 1 line; it should have at least 4 lines."},
          Case{6, kPellixRuleFitParagraphToMaxLineCountBoss, 1, "The paragraph has 6 lines; it should have at most 1 line."}}) {
        Load(OneWordLines(c.lines));
        auto rule = NewRule(c.kind);
        SetOption(rule, "line_count", ScriptData::FromInt32(c.target));
        EXPECT_EQ(Ask(rule, ParagraphRange(0)).found, c.found);
    }
    Load(OneWordLines(6));
    auto rule = NewRule(kPellixRuleFitParagraphToExactLineCountBoss);
    SetOption(rule, "line_count", ScriptData::FromInt32(6));
    EXPECT_TRUE(Ask(rule, ParagraphRange(0)).fixed);
}

TEST_F(LineCountRules, ParagraphsOutsideTheRuleStylesAreNotChecked) {
    Load(OneWordLines(6));
    auto rule = NewRule(kPellixRuleFitParagraphToMaxLineCountBoss);
    rule->SetAllParaSelected(kFalse);
    rule->SetStyles(UIDList(fDB));
    EXPECT_TRUE(Ask(rule, ParagraphRange(0)).fixed);
}

TEST_F(LineCountRules, TheStepSearchLoosensToMoreLines) {
    // Two four-letter words share a line up to 11.296 pt; above it every word takes a line of its own.
    Load(MonoBook(R"("frames": [{"story": "s"}], "stories": {"s": ["aaaa bbbb cccc dddd eeee ffff", "tail"]})"));
    auto rule = NewRule(kPellixRuleFitParagraphToMinLineCountBoss, {Record(IPellixRule::FontSize, 10, -2, 2)});
    ASSERT_EQ(LinesOfParagraph(0), 3);
    EXPECT_TRUE(Repair(rule, ParagraphRange(0)));
    EXPECT_GE(LinesOfParagraph(0), 4);
    EXPECT_GT(Value(0, kTextAttrPointSizeBoss), 11.296);
}

// The at-least rule by the frame's height: twelve lines and a paragraph of three with one line in a frame
// whose bottom is at 180 pt; it needs 24 pt more. The frame grows inside its page, and within what the style
// allows, or the violation is not fixed and the frame stays as it was.
struct FrameRoomCase {
    const char* name;
    double pageHeight;
    double styleMaximum;  // of the style's frame-height limits, in points
    bool fixed;
    friend void PrintTo(const FrameRoomCase& c, std::ostream* os) { *os << c.name; }
};

class FrameRoom : public LineCountRules, public ::testing::WithParamInterface<FrameRoomCase> {};

TEST_P(FrameRoom, TheFrameGrowsOnlyInsideItsPage) {
    const FrameRoomCase& c = GetParam();
    std::string lines;
    for (int32 i = 0; i < 12; ++i) lines += R"("line", )";
    Load(MonoBook(R"("frames": [{"page": 1, "bounds": [20, 20, 61, 160], "story": "s"}], "stories": {"s": [)" + lines +
                      R"("aaaaaaaaa bbbbbbbbb ccccccccc"]})",
                  101, c.pageHeight));
    auto rule = NewRule(kPellixRuleFitParagraphToMinLineCountBoss, {Record(IPellixRule::TextFrameHeight, 10, 0, 60)});
    SetOption(rule, "line_count", ScriptData::FromInt32(3));
    InterfacePtr<IVessaStyle>(fStyle, UseDefaultIID())->SetMaximumTextFrameHeightAdjustment(c.styleMaximum);
    InterfacePtr<IHierarchy> column(fDB, fBuilt.frames[0], UseDefaultIID());
    InterfacePtr<IGeometry> frame(fDB, column->GetParentUID(), UseDefaultIID());
    const TextIndex last = ParagraphStart(12);
    ASSERT_FALSE(Ask(rule, ParagraphRange(last)).fixed);

    EXPECT_EQ(Repair(rule, ParagraphRange(last)), c.fixed);
    const double bottom = frame->GetBounds().Bottom().Get();
    EXPECT_LE(bottom, c.pageHeight) << "the frame stays on its page";
    if (c.fixed)
        EXPECT_GT(bottom, 192) << "grown by more than a line";
    else
        EXPECT_EQ(bottom, 180) << "an unfixed violation leaves the frame as it was";
}

INSTANTIATE_TEST_SUITE_P(LineCountRules, FrameRoom,
                         ::testing::Values(FrameRoomCase{"room_on_the_page", 240, 60, true},
                                           FrameRoomCase{"the_page_ends_first", 200, 60, false},
                                           FrameRoomCase{"the_frame_ends_the_page", 180, 60, false},
                                           FrameRoomCase{"the_style_allows_less", 240, 12, false}),
                         CaseName());

TEST_F(LineCountRules, RecordsWithoutStepsGiveNoSearch) {
    Load(OneWordLines(3));
    const std::string before = Runs();
    auto rule = NewRule(kPellixRuleFitParagraphToMinLineCountBoss,
                        {Record(IPellixRule::FontSize, 0, -2, 2), Record(IPellixRule::Tracking, 0, 0, 0)});
    EXPECT_FALSE(Repair(rule, ParagraphRange(0)));
    EXPECT_EQ(Runs(), before);
}

}  // namespace
