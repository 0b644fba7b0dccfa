// A style's limits hold per run whatever rules and passes contributed: the summed rule-fix change of an
// attribute that a run's tracker records never leaves the style's minimum and maximum for it, in the
// stepping passes of the rule kinds and in the fix engine's step search alike.
#include "TextLayerTestSupport.h"

#include "model/fixengine/FixEngine.h"
#include "model/rules/kinds/AttributeStepper.h"

#include "objmodel/IDataBase.h"

namespace {

using namespace corvane::test;
using corvane::model::Paragraphs;
using corvane::model::RecordStepMove;
using corvane::model::StepRecord;

// Paragraph 0 [0, 21), whose first word has a tracking of its own; paragraph 1 [21, 34).
const char* kText = R"({"page": {"width": 300, "height": 300, "margins": 20},
    "paragraphStyles": {"Body": {"size": 10, "wordSpacing": [0.8, 1.0, 1.33]}}, "defaultStyle": "Body",
    "frames": [{"story": "s"}],
    "stories": {"s": [{"runs": [{"text": "Some", "attrs": {"tracking": 0.01}}, " words to space."]}, "Second para."]}})";

// The style's own limits: word spacing -10 % to +10 %, glyph scaling -2 % to +3 %, tracking -50 to +50
// thousandths of an em.
class StyleLimits : public TextLayerTest {
protected:
    void SetUp() override {
        Load(kText);
        fStyle = InterfacePtr<IVessaStyle>(fDB, fDB->NewUID(kVessaStyleBoss), UseDefaultIID());
        ASSERT_EQ(fStyle->GetMinimumWordSpacingAdjustment(), -10);
        ASSERT_EQ(fStyle->GetMaximumGlyphScalingAdjustment(), 3);
        fFirst = Paragraphs{Host::TextRange(Model(), RangeData(0, 21))};
    }
    double Tracked(TextIndex at, ClassID strand, ClassID cls) const {
        const Entries entries = TextLayerTest::Tracked(at, strand, kRuleFix);
        auto it = entries.find(cls.Get());
        return it == entries.end() ? 0 : it->second;
    }

    InterfacePtr<IVessaStyle> fStyle;
    Paragraphs fFirst;
};

// Two rules' records that may each move word spacing by 8 % a step, stepped three times each: the
// paragraph's change ends at the style's -10 %, and loosening afterwards moves it back by a whole step.
TEST_F(StyleLimits, TheSumOfEveryStepOfEveryRuleStaysWithinTheStyle) {
    const auto first = Record(IPellixRule::WordSpacing, 5, -20, 20),
               second = Record(IPellixRule::WordSpacing, 2, -8, 8);
    for (int32 i = 0; i < 3; ++i) {
        (void)StepRecord(first, fStyle, -0.08, fFirst);
        (void)StepRecord(second, fStyle, -0.08, fFirst);
    }
    for (ClassID cls : {kTextAttrWordSpaceMinBoss, kTextAttrWordSpaceDesiredBoss, kTextAttrWordSpaceMaxBoss})
        EXPECT_NEAR(Tracked(3, kParaAttrStrandBoss, cls), -0.1, 1e-9) << cls.Get();
    EXPECT_NEAR(Value(3, kTextAttrWordSpaceDesiredBoss), 0.9, 1e-9);
    (void)StepRecord(first, fStyle, 0.08, fFirst);
    EXPECT_NEAR(Tracked(3, kParaAttrStrandBoss, kTextAttrWordSpaceDesiredBoss), -0.02, 1e-9);
    EXPECT_TRUE(TextLayerTest::Tracked(25, kParaAttrStrandBoss, kRuleFix).empty()) << "the other paragraph";
}

// Five tightening steps of half a percent against a minimum of -2 %: the fifth changes nothing.
TEST_F(StyleLimits, AnAsymmetricMinimumHoldsAgainstHalfTheSpan) {
    const auto glyphs = Record(IPellixRule::GlyphScaling, 10, -2, 3);
    for (int32 i = 0; i < 5; ++i) (void)StepRecord(glyphs, fStyle, -0.005, fFirst);
    EXPECT_NEAR(Tracked(3, kParaAttrStrandBoss, kTextAttrGlyphScaleDesiredBoss), -0.02, 1e-9);
}

// A record's own limits hold within the style's: one that only tightens never loosens, one narrower than the
// style stops at its own limit, and limits that share nothing with the style's allow no change. Space between
// paragraphs, whose limits no style element holds, keeps within its fixed ones (-3 to +6 points).
TEST_F(StyleLimits, ARecordsOwnLimitsHoldWithinTheStyles) {
    struct Case {
        const char* name;
        IPellixRule::PellixAttributeInfo record;
        double step;
        double expected;  // the paragraph's summed change after three steps
    };
    const Case cases[] = {
        {"tightening_only_record_loosened", Record(IPellixRule::Tracking, 5, -20, 0), 0.004, 0},
        {"tightening_only_record_tightened", Record(IPellixRule::Tracking, 5, -20, 0), -0.004, -0.012},
        {"narrower_than_the_style", Record(IPellixRule::WordSpacing, 2, -4, 4), -0.03, -0.04},
        {"wider_than_the_style", Record(IPellixRule::WordSpacing, 2, -40, 40), -0.05, -0.1},
        {"outside_the_style", Record(IPellixRule::GlyphScaling, 2, 5, 8), 0.01, 0},
        {"space_between_wider_than_its_limits", Record(IPellixRule::SpaceBetween, 1, -20, 20), 4, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const ClassID strand = c.record.kind == IPellixRule::Tracking ? kCharAttrStrandBoss : kParaAttrStrandBoss;
        const ClassID cls = c.record.kind == IPellixRule::Tracking       ? kTextAttrTrackingBoss
                            : c.record.kind == IPellixRule::WordSpacing  ? kTextAttrWordSpaceDesiredBoss
                            : c.record.kind == IPellixRule::SpaceBetween ? kTextAttrSpaceBetweenParasBoss
                                                                         : kTextAttrGlyphScaleDesiredBoss;
        for (int32 i = 0; i < 3; ++i) (void)StepRecord(c.record, fStyle, c.step, fFirst);
        EXPECT_NEAR(Tracked(8, strand, cls), c.expected, 1e-9);
    }
}

// Each run of a paragraph holds its own sum: a run tightened before has less room left than its neighbour.
TEST_F(StyleLimits, EveryRunHoldsItsOwnSum) {
    ASSERT_EQ(
        ApplyTracked({Change(kTextAttrTrackingBoss, kCharAttrStrandBoss, 0.01 - 0.03)}, kCharAttrStrandBoss, 0, 4),
        kSuccess);
    const auto tracking = Record(IPellixRule::Tracking, 2, -80, 80);
    (void)StepRecord(tracking, fStyle, -0.04, fFirst);
    EXPECT_NEAR(Tracked(1, kCharAttrStrandBoss, kTextAttrTrackingBoss), -0.05, 1e-9);
    EXPECT_NEAR(Tracked(8, kCharAttrStrandBoss, kTextAttrTrackingBoss), -0.04, 1e-9);
}

// A run changed beyond the limits before they were narrowed is not moved back against a step, nor further
// out; a step the other way moves it as far as it goes.
TEST_F(StyleLimits, ARunAlreadyOutsideIsNeitherTurnedRoundNorMovedFurther) {
    ASSERT_EQ(
        ApplyTracked({Change(kTextAttrWordSpaceDesiredBoss, kParaAttrStrandBoss, 0.86)}, kParaAttrStrandBoss, 0, 21),
        kSuccess);
    const auto spacing = Record(IPellixRule::WordSpacing, 5, -20, 20);
    (void)StepRecord(spacing, fStyle, -0.08, fFirst);
    EXPECT_NEAR(Value(3, kTextAttrWordSpaceDesiredBoss), 0.86, 1e-9);
    (void)StepRecord(spacing, fStyle, 0.08, fFirst);
    EXPECT_NEAR(Value(3, kTextAttrWordSpaceDesiredBoss), 0.94, 1e-9);
}

// Moves made together (the story repair's, between two compositions) leave the text as the same moves made
// one after the other: each run takes them in turn from what the one before left, so two rules moving one
// attribute stop at the style's limit together, glyph scaling stops at its minimum, and the word with a
// tracking of its own keeps its own sum; paragraphs of both strands alike.
TEST_F(StyleLimits, MovesMadeTogetherLeaveWhatTheyLeaveMadeInTurn) {
    const auto first = Record(IPellixRule::WordSpacing, 5, -20, 20),
               second = Record(IPellixRule::WordSpacing, 2, -8, 8),
               tracking = Record(IPellixRule::Tracking, 2, -80, 80),
               glyphs = Record(IPellixRule::GlyphScaling, 10, -2, 3);
    struct Case {
        const char* name;
        std::vector<RecordStepMove> moves;
    };
    const Case cases[] = {
        {"one_attribute_of_two_rules_to_the_limit",
         {{&first, -0.08}, {&second, -0.08}, {&first, -0.08}, {&second, -0.08}, {&first, -0.08}, {&second, -0.08}}},
        {"both_strands_and_a_minimum",
         {{&tracking, -0.04},
          {&glyphs, -0.005},
          {&first, -0.08},
          {&glyphs, -0.005},
          {&tracking, -0.04},
          {&glyphs, -0.005},
          {&glyphs, -0.005},
          {&glyphs, -0.005}}},
        {"tightened_then_loosened", {{&first, -0.08}, {&tracking, -0.04}, {&first, 0.08}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto both = [this] {
            return Paragraphs{Host::TextRange(Model(), RangeData(0, 21)), Host::TextRange(Model(), RangeData(21, 34))};
        };
        SetUp();
        for (const RecordStepMove& move : c.moves) (void)StepRecord(*move.record, fStyle, move.step, both());
        const std::string inTurn = Runs();
        SetUp();
        corvane::model::StepRecordsTogether(c.moves, fStyle, both());
        EXPECT_EQ(Runs(), inTurn);
        EXPECT_TRUE(OutsideLimits(fStyle).empty());
    }
}

// The fix engine's managers hold the same limits: a search that starts at the record's -20 % applies -10 %
// (the style's limit), and one whose record is narrower than the style holds the summed change within the
// record's limits, also when it is applied to a paragraph again (as a later look does).
TEST_F(StyleLimits, TheStepSearchHoldsThemToo) {
    struct Case {
        const char* name;
        IPellixRule::PellixAttributeInfo record;
        int32 times;  // searches made one after the other
        double expected;
    };
    const Case cases[] = {
        {"wider_than_the_style", Record(IPellixRule::WordSpacing, 5, -20, 20), 2, -0.1},
        {"narrower_than_the_style", Record(IPellixRule::WordSpacing, 5, -4, 4), 3, -0.04},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        for (int32 search = 0; search < c.times; ++search) {
            K2Vector<AttributeChangeInfoManager> managers;
            ASSERT_EQ(corvane::model::CreateAttributeChangeManagers({c.record}, managers, fStyle), kSuccess);
            managers[0].InitializeCurrentAdjustment(IPellixRule::kNeedsLessRoom);
            ASSERT_EQ(corvane::model::ApplyChangesToText(managers, fFirst), kSuccess);
        }
        EXPECT_NEAR(Tracked(3, kParaAttrStrandBoss, kTextAttrWordSpaceDesiredBoss), c.expected, 1e-9);
    }
}

}  // namespace
