// Copy-fit of a text range: the justification settings and the tracking move by the style's copy-fit
// steps within the attributes' limits, every change tracked as a copy-fit change; a change that would leave
// a limit or put a triple out of order is told in an alert and nothing changes.
#include "TextLayerTestSupport.h"

#include "model/interfaces/IVessaStyle.h"

#include "support/CaseName.h"
#include "support/ScriptedAlerts.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace corvane::test;

// The copy-fit spans handed to Style: each span is split evenly around zero, so a span of 20 gives
// a minimum of -10 and a maximum of 10. The cases below expect one slider step to move a value by
// span / (2 × sliderLimit); with a span of 20 and a limit of 5 that is 2 percent, or 0.02.
struct Increments {
    double sliderLimit = 5;
    double word = 0;      // the copy-fit span of word spacing (maximum - minimum), percent
    double tracking = 0;  // the copy-fit span of tracking, thousandths of an em
};

struct CopyFitCase {
    const char* name;
    const char* body;  // the paragraph style's attributes
    Increments increments;
    IVessaStyle::PellixStyleElement element;
    double factor;
    // When set, the fit must fail with kFailure, raise this error alert and leave every run as it
    // was.
    const char* alert;  // the alert's text, nil for none
    // Word spacing minimum, desired, maximum and tracking afterwards.
    double minimum, desired, maximum, tracking;
    friend void PrintTo(const CopyFitCase& c, std::ostream* os) { *os << c.name; }
};

class CopyFit : public TextLayerTest, public ::testing::WithParamInterface<CopyFitCase> {
public:
    // Builds a fresh in-memory style for each fit. The letter-spacing and glyph-scaling spans are
    // set to zero, so only word spacing and tracking can move.
    InterfacePtr<IVessaStyle> Style(const Increments& inc) {
        InterfacePtr<IVessaStyle> style(
            static_cast<IVessaStyle*>(CreateObject(kVessaStyleInMemoryBoss, IID_IVESSASTYLE)));
        style->SetCopyfitSliderLimit(inc.sliderLimit);
        style->SetCopyfitMinimumWordSpacing(-inc.word / 2);
        style->SetCopyfitMaximumWordSpacing(inc.word / 2);
        style->SetCopyfitMinimumTracking(-inc.tracking / 2);
        style->SetCopyfitMaximumTracking(inc.tracking / 2);
        // Member-function pointers let one loop zero all four unused limits; the call goes through
        // get() because ->* needs a raw pointer.
        for (auto set : {&IVessaStyle::SetCopyfitMinimumLetterSpacing, &IVessaStyle::SetCopyfitMaximumLetterSpacing,
                         &IVessaStyle::SetCopyfitMinimumGlyphScaling, &IVessaStyle::SetCopyfitMaximumGlyphScaling})
            (style.get()->*set)(0);
        return style;
    }
    // Runs the helper on the loaded model; the range and factor pass straight through, with the
    // factor counted in slider steps.
    ErrorCode Fit(IVessaStyle* style, IVessaStyle::PellixStyleElement element, RangeData range, double factor) {
        return VessaTextStyleHelper().FitTextStyle(style, element, Model(), range, factor);
    }
};

TEST_P(CopyFit, MovesTheValuesOrRefusesWithAnAlert) {
    const CopyFitCase& c = GetParam();
    // "Some words to fit." is 18 characters plus its paragraph mark, so RangeData(0, 19) covers
    // exactly the first paragraph, and index 20 falls inside the second.
    Load(std::string(R"({"paragraphStyles": {"Body": )") + c.body +
         R"(}, "defaultStyle": "Body", "frames": [{"page": 1, "story": "s"}],
             "stories": {"s": ["Some words to fit.", "More words."]}})");
    // The alert is registered before the fit runs, so an alert that is raised but not expected, or
    // expected but never raised, fails the test.
    ScriptedAlerts alerts;
    if (c.alert) alerts.Expect(CAlert::kError, c.alert);
    // Snapshot of every run, compared afterwards to show that a refused fit applies no part of its
    // change.
    const std::string before = Runs();
    const ErrorCode result = Fit(Style(c.increments), c.element, RangeData(0, 19), c.factor);
    EXPECT_EQ(result, c.alert ? kFailure : kSuccess);
    EXPECT_NEAR(Value(0, kTextAttrWordSpaceMinBoss), c.minimum, 1e-9);
    EXPECT_NEAR(Value(0, kTextAttrWordSpaceDesiredBoss), c.desired, 1e-9);
    EXPECT_NEAR(Value(0, kTextAttrWordSpaceMaxBoss), c.maximum, 1e-9);
    EXPECT_NEAR(Value(0, kTextAttrTrackingBoss), c.tracking, 1e-9);
    if (c.alert) {
        EXPECT_EQ(Runs(), before) << "nothing half applied";
        EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kFailure);
    }
    // The second paragraph keeps the default desired word spacing of 1.0 whether or not the fit
    // succeeds.
    EXPECT_EQ(Value(20, kTextAttrWordSpaceDesiredBoss), 1.0) << "the next paragraph is outside the range";
}

// Worked case: desired_and_maximum_loosen moves 3 steps of 0.02 = 0.06, so desired goes from 1 to
// 1.06 and maximum from 1.33 to 1.39, while minimum stays at 0.8. Tightening by -2 steps moves
// minimum and desired down 0.04. Tracking with a span of 40 and a limit of 1 moves 0.02 per step.
// The refused cases would carry the maximum to 10.05, the desired to 1.4 (above the maximum of
// 1.33), or the tracking to 10.01; each expects its alert and unchanged values. A factor of zero
// changes nothing and raises no alert.
INSTANTIATE_TEST_SUITE_P(CopyFitCases, CopyFit,
                         ::testing::Values(CopyFitCase{"desired_and_maximum_loosen",
                                                       R"({"wordSpacing": [0.8, 1, 1.33]})",
                                                       {5, 20, 0},
                                                       IVessaStyle::kDesiredAndMaximum,
                                                       3,
                                                       nullptr,
                                                       0.8,
                                                       1.06,
                                                       1.39,
                                                       0},
                                           CopyFitCase{"minimum_and_desired_tighten",
                                                       R"({"wordSpacing": [0.8, 1, 1.33]})",
                                                       {5, 20, 0},
                                                       IVessaStyle::kMinimumAndDesired,
                                                       -2,
                                                       nullptr,
                                                       0.76,
                                                       0.96,
                                                       1.33,
                                                       0},
                                           CopyFitCase{"tracking_in_thousandths",
                                                       R"({"tracking": 0.01})",
                                                       {1, 0, 40},
                                                       IVessaStyle::kDesiredAndMaximum,
                                                       -1,
                                                       nullptr,
                                                       0.8,
                                                       1,
                                                       1.33,
                                                       -0.01},
                                           CopyFitCase{"maximum_word_spacing_beyond_its_range",
                                                       R"({"wordSpacing": [0.8, 1, 9.95]})",
                                                       {5, 20, 0},
                                                       IVessaStyle::kDesiredAndMaximum,
                                                       5,
                                                       "0xBA400kVessaAttrWordKey",
                                                       0.8,
                                                       1,
                                                       9.95,
                                                       0},
                                           CopyFitCase{"desired_pushed_above_the_maximum",
                                                       R"({"wordSpacing": [0.8, 1, 1.33]})",
                                                       {5, 20, 0},
                                                       IVessaStyle::kMinimumAndDesired,
                                                       20,
                                                       "0xBA400kVessaWordSpacingErrorKey",
                                                       0.8,
                                                       1,
                                                       1.33,
                                                       0},
                                           CopyFitCase{"tracking_beyond_its_range_changes_nothing",
                                                       R"({"tracking": 9.99})",
                                                       {1, 4, 40},
                                                       IVessaStyle::kDesiredAndMaximum,
                                                       1,
                                                       "0xBA400kVessaTrackingValueErrorKey",
                                                       0.8,
                                                       1,
                                                       1.33,
                                                       9.99},
                                           CopyFitCase{"factor_zero",
                                                       R"({"wordSpacing": [0.8, 1, 1.33]})",
                                                       {5, 20, 40},
                                                       IVessaStyle::kDesiredAndMaximum,
                                                       0,
                                                       nullptr,
                                                       0.8,
                                                       1,
                                                       1.33,
                                                       0}),
                         CaseName());

// Three steps of 0.02 are recorded as two copy-fit entries of 0.06 each, one for desired and one
// for maximum, and none under kRuleFix. Fitting -3 steps with the same style brings both back to
// zero, and the test expects the entries to disappear rather than stay as zero values.
TEST_F(CopyFit, TheChangesAreTrackedAsCopyFitAndAddUp) {
    Load(R"({"paragraphStyles": {"Body": {"wordSpacing": [0.8, 1, 1.33]}}, "defaultStyle": "Body",
             "frames": [{"page": 1, "story": "s"}], "stories": {"s": ["Some words to fit."]}})");
    auto style = Style({5, 20, 0});
    ASSERT_EQ(Fit(style, IVessaStyle::kDesiredAndMaximum, RangeData(0, 19), 3), kSuccess);
    EXPECT_TRUE(SameEntries(Tracked(0, kParaAttrStrandBoss, kCopyfit),
                            {{kTextAttrWordSpaceDesiredBoss.Get(), 0.06}, {kTextAttrWordSpaceMaxBoss.Get(), 0.06}}));
    EXPECT_TRUE(Tracked(0, kParaAttrStrandBoss, kRuleFix).empty());
    // Going back to slider position 0 cancels them out.
    ASSERT_EQ(Fit(style, IVessaStyle::kDesiredAndMaximum, RangeData(0, 19), -3), kSuccess);
    EXPECT_TRUE(Tracked(0, kParaAttrStrandBoss, kCopyfit).empty());
}

// A caret is widened to its whole paragraph, mark included. "First paragraph." is 16 characters
// plus its mark, so caret 5 becomes RangeData(0, 17). The mark at 16 gets the 0.02 of one tracking
// step, and index 17, the second paragraph, stays at 0.
TEST_F(CopyFit, AnInsertionPointFitsItsWholeParagraph) {
    Load(R"({"frames": [{"page": 1, "story": "s"}], "stories": {"s": ["First paragraph.", "Second."]}})");
    RangeData caret(5, 5);
    ASSERT_EQ(
        VessaTextStyleHelper().FitTextStyle(Style({1, 0, 40}), IVessaStyle::kDesiredAndMaximum, Model(), caret, 1),
        kSuccess);
    EXPECT_EQ(caret, RangeData(0, 17)) << "the paragraph with its mark";
    EXPECT_NEAR(Value(16, kTextAttrTrackingBoss), 0.02, 1e-9);
    EXPECT_EQ(Value(17, kTextAttrTrackingBoss), 0);
    // Before the story's closing mark the caret stands in the last paragraph; behind it, in none: nothing to
    // fit, and the call says so.
    caret = RangeData(24, 24);
    ASSERT_EQ(
        VessaTextStyleHelper().FitTextStyle(Style({1, 0, 40}), IVessaStyle::kDesiredAndMaximum, Model(), caret, 1),
        kSuccess);
    EXPECT_NEAR(Value(17, kTextAttrTrackingBoss), 0.02, 1e-9);
    const std::string before = Runs();
    // At TotalLength the caret lies past the story's closing mark, so it falls in no paragraph:
    // the call returns kPellixNoTextSelectionError and changes no run.
    caret = RangeData(Model()->TotalLength(), Model()->TotalLength());
    EXPECT_EQ(
        VessaTextStyleHelper().FitTextStyle(Style({1, 0, 40}), IVessaStyle::kDesiredAndMaximum, Model(), caret, 1),
        kPellixNoTextSelectionError);
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kPellixNoTextSelectionError);
    // The global error code persists across calls, so it is reset here to keep the error from
    // leaking into later tests.
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    EXPECT_EQ(Runs(), before);
}

}  // namespace
