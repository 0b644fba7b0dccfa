// The attribute reports of the tracked-change and marker attributes: what they tell the text model and
// which adornment they ask composition to draw.
#include "TextLayerTestSupport.h"

#include "model/interfaces/ModelIDs.h"

#include "objmodel/ObjectModel.h"
#include "support/CaseName.h"
#include "text/IAttrReport.h"
#include "text/IStyles.h"

#include <vector>

namespace {

using namespace corvane::test;

// One attribute change fed to a tracker: its class, its signed delta and whether it counts as a
// rule fix or a copyfit change.
struct Delta {
    ClassID attr;
    double delta;
    Type type;
};

// A rule-fix change of a frame's height.
struct FrameDelta {
    // Signed change of a frame's height: above zero the frame grew, below zero it shrank.
    double delta;
};

// A tracker's changes and the adornment expected from it; most cases leave `frames` at its empty
// default and give only attribute changes.
struct HighlightCase {
    const char* name;
    std::vector<Delta> deltas;
    ClassID adornment;
    std::vector<FrameDelta> frames = {};
    friend void PrintTo(const HighlightCase& c, std::ostream* os) { *os << c.name; }
};

class ChangeHighlight : public TextLayerTest, public ::testing::WithParamInterface<HighlightCase> {};

// The same changes go into the character and the paragraph tracker, and both must pick the same
// adornment, so the choice depends only on the recorded entries and not on the strand.
TEST_P(ChangeHighlight, FollowsTheSignOfTheDeciding) {
    for (ClassID cls : {kPellixCharChangesAttrBoss, kPellixParaChangesAttrBoss}) {
        InterfacePtr<IPellixChangesTracker> tracker(
            static_cast<IPellixChangesTracker*>(CreateObject(cls, IID_IPELLIXCHANGESTRACKER)));
        ASSERT_TRUE(tracker);
        // Deltas are fed in the order the case lists them, since the zero-entry cases expect a
        // different adornment depending on what follows the zero entry.
        for (const Delta& d : GetParam().deltas) tracker->IncrementAttributeChange(d.attr, d.delta, d.type);
        for (const FrameDelta& f : GetParam().frames)
            tracker->IncrementLayoutChange({IPellixChangesTracker::kFrameHeight, UID(40), 0}, 100, f.delta, kRuleFix);
        // Streaming `cls` names which of the two tracker classes failed.
        EXPECT_EQ(AttrReportUtils::GetAdornmentClass(tracker), GetParam().adornment) << cls;
    }
}

// Worked cases: tracking at -0.02 (copyfit) alone tightens. A +0.5 rule-fix point size loosens
// even beside a -0.3 copyfit tracking change, so rule fixes rank above copyfit. A -0.5 rule-fix
// point size beside a +0.3 rule-fix tracking change tightens. A -0.5 attribute change outranks a
// +9.6 frame change.
INSTANTIATE_TEST_SUITE_P(
    TextLayer, ChangeHighlight,
    ::testing::Values(
        HighlightCase{"no_changes", {}, kInvalidClass},
        HighlightCase{
            "copyfit_tightened", {{kTextAttrTrackingBoss, -0.02, kCopyfit}}, kPellixTightenedChangesAdornmentBoss},
        HighlightCase{
            "copyfit_loosened", {{kTextAttrWordSpaceMaxBoss, 0.01, kCopyfit}}, kPellixLoosenedChangesAdornmentBoss},
        HighlightCase{"rule_fix_decides_over_copyfit",
                      {{kTextAttrPointSizeBoss, 0.5, kRuleFix}, {kTextAttrTrackingBoss, -0.3, kCopyfit}},
                      kPellixLoosenedChangesAdornmentBoss},
        HighlightCase{"smallest_class_decides",
                      {{kTextAttrPointSizeBoss, -0.5, kRuleFix}, {kTextAttrTrackingBoss, 0.3, kRuleFix}},
                      kPellixTightenedChangesAdornmentBoss},
        HighlightCase{"zero_rule_fix_entry_leaves_it_to_copyfit",
                      {{kTextAttrPointSizeBoss, 0, kRuleFix}, {kTextAttrTrackingBoss, 0.2, kCopyfit}},
                      kPellixLoosenedChangesAdornmentBoss},
        HighlightCase{
            "zero_rule_fix_entry_alone", {{kTextAttrPointSizeBoss, 0, kRuleFix}}, kPellixTightenedChangesAdornmentBoss},
        HighlightCase{"zero_rule_fix_entry_then_a_later_one",
                      {{kTextAttrPointSizeBoss, 0, kRuleFix}, {kTextAttrTrackingBoss, 0.2, kRuleFix}},
                      kPellixLoosenedChangesAdornmentBoss},
        // A change of a frame's height alone: a taller frame loosens, a shorter one tightens.
        HighlightCase{"taller_frame", {}, kPellixLoosenedChangesAdornmentBoss, {{9.6}}},
        HighlightCase{"shorter_frame", {}, kPellixTightenedChangesAdornmentBoss, {{-9.6}}},
        HighlightCase{"attribute_decides_over_frame",
                      {{kTextAttrPointSizeBoss, -0.5, kRuleFix}},
                      kPellixTightenedChangesAdornmentBoss,
                      {{9.6}}}),
    CaseName());

// What each report tells the text model.
struct ReportCase {
    const char* name;
    ClassID cls;
    bool16 paragraph, lastsThroughStyleChange, continues, inStyle;
    // Expected result of `RequiresRecomposition`: 0 for both trackers, 2 for both markers.
    int16 recomposition;
    ClassID adornment;
    friend void PrintTo(const ReportCase& c, std::ostream* os) { *os << c.name; }
};

class AttributeReports : public TextLayerTest, public ::testing::WithParamInterface<ReportCase> {};

// Beyond the per-class answers, every report must survive a replace, and the strand it lives on
// must agree with its paragraph flag.
TEST_P(AttributeReports, Answers) {
    const ReportCase& c = GetParam();
    InterfacePtr<IAttrReport> report(static_cast<IAttrReport*>(CreateObject(c.cls, IID_IATTRREPORT)));
    ASSERT_TRUE(report);
    EXPECT_EQ(report->IsParagraphAttribute(), c.paragraph);
    EXPECT_EQ(report->LastsThroughStyleChange(), c.lastsThroughStyleChange);
    EXPECT_EQ(report->AutomaticContinuation(), c.continues);
    EXPECT_EQ(report->CanBeInStyle(), c.inStyle);
    EXPECT_EQ(report->RequiresRecomposition(), c.recomposition);
    EXPECT_EQ(report->SurvivesReplace(), kTrue);
    EXPECT_EQ(AttrReportUtils::GetAdornmentClass(report), c.adornment);
    EXPECT_EQ(TextAttr::GetStrandOf(c.cls), c.paragraph ? kParaAttrStrandBoss : kCharAttrStrandBoss);
}

INSTANTIATE_TEST_SUITE_P(
    TextLayer, AttributeReports,
    ::testing::Values(
        ReportCase{"character_changes", kPellixCharChangesAttrBoss, kFalse, kTrue, kTrue, kFalse, 0, kInvalidClass},
        ReportCase{"paragraph_changes", kPellixParaChangesAttrBoss, kTrue, kTrue, kTrue, kFalse, 0, kInvalidClass},
        ReportCase{"keep_violations_marker", kPellixKeepViolationsMarkerAttrBoss, kFalse, kFalse, kTrue, kTrue, 2,
                   kPellixKeepOptionOverridesAdornmentBoss},
        ReportCase{"whitespace_river_marker", kPellixWhitespaceRiverMarkerAttrBoss, kFalse, kFalse, kTrue, kTrue, 2,
                   kPellixWhitespaceRiverAdornmentBoss}),
    CaseName());

// The paragraph tracker reports that it cannot be in a style, yet the defaults and the root
// paragraph style still take it. The named style Body refuses it but takes the marker, whose
// report allows styles.
TEST_F(TextLayerTest, TrackersGoIntoTheRootStyleAndDefaultsButNoNamedStyle) {
    Load(R"({"paragraphStyles": {"Body": {}}, "stories": {"s": ["x"]}})");
    InterfacePtr<IPMUnknown> tracker(TextAttr::Create(kPellixParaChangesAttrBoss));
    InterfacePtr<IPMUnknown> marker(TextAttr::Create(kPellixKeepViolationsMarkerAttrBoss));
    InterfacePtr<ITextAttributes> defaults(StyleUtils::QueryDefaultTextAttributes(fDB));
    InterfacePtr<ITextAttributes> root(fDB, StyleUtils::GetRootParagraphStyle(fDB), UseDefaultIID());
    InterfacePtr<IStyleGroupManager> styles(StyleUtils::QueryStyleManager(fDB, IStyleInfo::kParagraphStyle));
    InterfacePtr<ITextAttributes> body(fDB, styles->FindByName(PMString("Body")), UseDefaultIID());
    ASSERT_TRUE(tracker && marker && defaults && root && body);
    EXPECT_TRUE(defaults->ApplyAttribute(tracker));
    EXPECT_TRUE(root->ApplyAttribute(tracker));
    EXPECT_FALSE(body->ApplyAttribute(tracker));
    EXPECT_TRUE(body->ApplyAttribute(marker));
}

TEST_F(TextLayerTest, ChangedRunsAskForTheirHighlight) {
    Load(
        R"({"page": {"width": 300, "height": 300, "margins": 20}, "frames": [{"story": "s"}], "stories": {"s": ["Loose and tight."]}})");
    // Word-space maximum of 1.5 over 0 to 5 on the paragraph strand. The paragraph tracker is
    // later found at index 12 too, so its run reaches past the range it was applied to.
    ASSERT_EQ(ApplyTracked({Change(kTextAttrWordSpaceMaxBoss, kParaAttrStrandBoss, 1.5)}, kParaAttrStrandBoss, 0, 5),
              kSuccess);
    // Tracking of -0.02 over 10 to 15 on the character strand, giving a copyfit-free rule-fix
    // tightening.
    ASSERT_EQ(ApplyTracked({Change(kTextAttrTrackingBoss, kCharAttrStrandBoss, -0.02)}, kCharAttrStrandBoss, 10, 15),
              kSuccess);
    InterfacePtr<IComposeScanner> scanner(Model(), UseDefaultIID());
    // Looks for just the two tracker classes over a one-character range at `at` and turns them
    // into (attribute, adornment) pairs.
    auto adornments = [&](TextIndex at) {
        AttributeBossList attrs;
        scanner->QueryAttributesInRange(at, at + 1, {kPellixParaChangesAttrBoss, kPellixCharChangesAttrBoss}, &attrs);
        return AttrReportUtils::CollectAdornments(attrs);
    };
    using Pairs = std::vector<std::pair<ClassID, ClassID>>;
    // At index 2 only the paragraph change applies, and its positive delta asks for the loosened
    // highlight.
    EXPECT_EQ(adornments(2), (Pairs{{kPellixParaChangesAttrBoss, kPellixLoosenedChangesAdornmentBoss}}));
    // At index 12 both trackers apply, each asking for its own highlight, with the paragraph pair
    // listed first.
    EXPECT_EQ(adornments(12), (Pairs{{kPellixParaChangesAttrBoss, kPellixLoosenedChangesAdornmentBoss},
                                     {kPellixCharChangesAttrBoss, kPellixTightenedChangesAdornmentBoss}}));
}

}  // namespace
