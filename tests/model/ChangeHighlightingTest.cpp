// Change highlighting: the tint a highlight gets from the steps a run's changes stand for, the tightened and
// loosened highlights over changed runs, and the mark of runs on lines whose keep options were overridden.
#include "HighlightTestSupport.h"

#include "model/highlighting/CPellixChangesAdornment.h"
#include "model/interfaces/ICorvaneFacade.h"
#include "model/interfaces/IPellixChangesTracker.h"
#include "model/interfaces/IVessaStyle.h"
#include "model/interfaces/IVessaStyleNameTable.h"
#include "model/tracking/VessaTextStyleHelper.h"

#include "db/IWorkspace.h"
#include "larchmoss/TextAttributeHelper.h"

#include "layout/ILayoutUtils.h"
#include "layout/IWaxStrand.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace corvane::test {
namespace {

TEST(HighlightTint, GrowsByThirdsOfTheSliderLimit) {
    struct Case {
        double limit;
        std::vector<std::pair<double, double>> stepsAndTint;
    };
    const Case cases[] = {
        {5, {{0, 0}, {1e-9, 0}, {1, 0.3}, {2, 0.55}, {4, 0.55}, {5, 1.0}, {6, 1.0}}},
        {10, {{1, 0.3}, {3, 0.3}, {4, 0.55}, {7, 0.55}, {8, 1.0}, {10, 1.0}}},
        // A limit of 0: any step is the whole range; a rule fix (steps = limit) shows nothing.
        {0, {{1, 1.0}, {0, 0}}},
        // Limits 1 and 2 have no first third: a rule fix at the limit is tinted 0.55.
        {1, {{1, 0.55}}},
        {2, {{1, 0.55}, {2, 0.55}}},
        {3, {{1, 0.3}, {2, 0.55}, {3, 1.0}}},
    };
    for (const Case& c : cases)
        for (const auto& [steps, tint] : c.stepsAndTint)
            EXPECT_DOUBLE_EQ(CPellixChangesAdornment::getTintValue(steps, c.limit).Get(), tint)
                << "limit " << c.limit << ", steps " << steps;
}

// ---- Keep-option overrides -----------------------------------------------------------------------------------

// A paragraph that keeps all its lines together but is longer than a column: the first line of page 3 breaks
// the keep. Every line is three runs (the middle one a size smaller).
std::string KeepFixture() {
    std::string runs;
    for (int32 i = 0; i < 30; ++i)
        runs += std::string(i ? ", " : "") + R"("ppp", {"text": "ppp", "attrs": {"size": 9}}, "ppp ")";
    return R"({"page": {"width": 101, "height": 160, "margins": 20}, "pages": 3,
               "paragraphStyles": {"Mono": {"font": "Liberation Mono", "size": 10, "leading": 12}},
               "defaultStyle": "Mono", "frames": [{"pages": [1, 3], "story": "s"}],
               "stories": {"s": ["f0", {"attrs": {"keepLines": "all"}, "runs": [)" +
           runs + "]}, \"tail\"]}}";
}

class KeepOverrides : public HighlightTest {
public:
    // The run origins of the lines whose keeps were overridden.
    std::vector<double> FlaggedRunOrigins() const {
        std::vector<double> origins;
        InterfacePtr<IWaxStrand> wax(LayoutUtils::QueryWaxStrand(Model()));
        auto lines = wax->NewWaxIterator();
        for (IWaxLine* line = lines->GetFirstWaxLine(0); line; line = lines->GetNextWaxLine()) {
            if (line->GetKeepsViolated())
                for (int32 r = 0; r < line->GetRunCount(); ++r) {
                    InterfacePtr<IWaxRun> run(line->QueryRun(r));
                    origins.push_back(run->GetXPosition().Get());
                }
        }
        return origins;
    }
};

TEST_F(KeepOverrides, MarkEveryRunOfALineThatBreaksAKeep) {
    LoadMarked(KeepFixture());
    const std::vector<double> origins = FlaggedRunOrigins();
    ASSERT_EQ(origins.size(), 3u);
    // The host's own mark of such a line: a 4 pt orange square beside its column.
    auto hostMarks = [&](int32 page, const host::draw::RenderOptions& options = {}) {
        const std::vector<HighlightFill> fills = Fills(-1, page, options);
        return std::count_if(fills.begin(), fills.end(), [](const HighlightFill& f) {
            return f.rgb == std::vector<double>{1, 0.5, 0} && f.width == 4 && f.height == 4;
        });
    };
    for (int32 page : {0, 1, 2}) EXPECT_TRUE(Fills(kKeepColor, page).empty()) << "switched off, page " << page;
    EXPECT_EQ(hostMarks(2), 1) << "the host marks the line while the highlight is off";

    Preferences()->SetShouldHilightKeepViolations(kTrue);
    EXPECT_EQ(hostMarks(2), 0) << "one mark a line: the highlight's";
    EXPECT_EQ(hostMarks(2, host::draw::RenderOptions{kDrawFlagPrinting}), 1) << "printing draws no highlight";
    EXPECT_TRUE(Fills(kKeepColor, 1).empty()) << "no line of page 2 breaks a keep";
    const std::vector<HighlightFill> bars = Fills(kKeepColor, 2);
    ASSERT_EQ(bars.size(), 3u);
    for (size_t i = 0; i < bars.size(); ++i) {
        EXPECT_DOUBLE_EQ(bars[i].x + bars[i].width, origins[i]) << "bar " << i << " ends at its run";
        EXPECT_DOUBLE_EQ(bars[i].width, 6);
        EXPECT_DOUBLE_EQ(bars[i].opacity, 1);
        EXPECT_GT(bars[i].height, 9);
    }
    EXPECT_TRUE(Fills(kKeepColor, 2, host::draw::RenderOptions{kDrawFlagPrinting}).empty());
}

// ---- Tightened and loosened text ------------------------------------------------------------------------------

// One line of three words whose runs carry trackers of their own: copy-fit tracking of one step (looser), two
// steps (tighter), and a rule fix (tighter). The current style's slider limit is 5 and its tracking moves
// 2/1000 em a step.
class ChangedRuns : public HighlightTest {
public:
    void SetUp() override {
        LoadMarked(R"({"page": {"width": 300, "height": 100, "margins": 20},
            "paragraphStyles": {"Mono": {"font": "Liberation Mono", "size": 10, "leading": 12}},
            "defaultStyle": "Mono", "frames": [{"story": "s"}], "stories": {"s": ["aaaa bbbb cccc"]}})");
        InterfacePtr<IVessaStyle> style = CurrentStyle();
        ASSERT_TRUE(style);
        style->SetCopyfitSliderLimit(5);
        style->SetCopyfitMinimumTracking(-10);
        style->SetCopyfitMaximumTracking(10);
        ASSERT_NEAR(style->GetCopyfitIncrementTracking().Get(), 2, 1e-9);
        ASSERT_EQ(Track(0, 5, 0.002, IPellixChangesTracker::kCopyfitChanges), kSuccess);
        ASSERT_EQ(Track(5, 10, -0.004, IPellixChangesTracker::kCopyfitChanges), kSuccess);
        ASSERT_EQ(Track(10, 14, -0.01, IPellixChangesTracker::kRuleFixChanges), kSuccess);
    }
    ErrorCode Track(TextIndex start, TextIndex end, double tracking,
                    IPellixChangesTracker::PellixChangesType type) const {
        using Change = VessaTextStyleHelper::AttributeChangeInfo;
        return VessaTextStyleHelper().ApplyPMRealTextAttrAndAdornment(
            larchmoss::TextAttributeHelper(), {Change::Value(kTextAttrTrackingBoss, kCharAttrStrandBoss, tracking)},
            kCharAttrStrandBoss, Model(), RangeData(start, end), type);
    }
    // The workspace's current style; made when the document has none.
    InterfacePtr<IVessaStyle> CurrentStyle() const {
        InterfacePtr<IDocument> doc(fBuilt.document, UseDefaultIID());
        InterfacePtr<IVessaStyleNameTable> table(doc->GetDocWorkSpace(), UseDefaultIID());
        if (!table) return {};
        if (!InterfacePtr<IVessaStyle>(fDB, table->GetCurrentStyle(), UseDefaultIID())) {
            Utils<ICorvaneFacade> facade;
            InterfacePtr<IWorkspace> workspace(doc->GetDocWorkSpace(), UseDefaultIID());
            UIDRef made;
            if (facade->CreatePellixStyle("Tints", workspace, &made) != kSuccess) return {};
        }
        return InterfacePtr<IVessaStyle>(fDB, table->GetCurrentStyle(), UseDefaultIID());
    }
    // The x of the first glyph of the run at `at`, in line coordinates.
    double RunX(TextIndex at) const {
        InterfacePtr<IWaxStrand> wax(LayoutUtils::QueryWaxStrand(Model()));
        InterfacePtr<IWaxLine> line(wax->QueryWaxLine(at));
        for (int32 r = 0; r < line->GetRunCount(); ++r) {
            InterfacePtr<IWaxRun> run(line->QueryRun(r));
            if (run->TextOrigin() == at) return run->GetXPosition().Get();
        }
        return -1;
    }
};

// Each run is tinted by its own tracker: by the steps of its copy-fit changes against the slider limit, and in
// full for rule fixes.
TEST_F(ChangedRuns, AreTintedByTheirOwnChanges) {
    EXPECT_TRUE(Fills(-1).empty()) << "switched off";
    Preferences()->SetShouldShowPellixChanges(kTrue);
    const std::vector<HighlightFill> loosened = Fills(kLoosenedColor);
    const std::vector<HighlightFill> tightened = Fills(kTightenedColor);
    ASSERT_EQ(loosened.size(), 1u);
    ASSERT_EQ(tightened.size(), 2u);
    EXPECT_DOUBLE_EQ(loosened[0].opacity, 0.3);
    EXPECT_DOUBLE_EQ(loosened[0].x, RunX(0));
    EXPECT_DOUBLE_EQ(tightened[0].opacity, 0.55);
    EXPECT_DOUBLE_EQ(tightened[0].x, RunX(5));
    EXPECT_DOUBLE_EQ(tightened[1].opacity, 1.0);
    EXPECT_DOUBLE_EQ(tightened[1].x, RunX(10));
    // The last run ends with the paragraph mark, which draws nothing and is not highlighted.
    EXPECT_NEAR(tightened[1].width, 4 * 10.0 * 1229 / 2048 - 4 * 0.01 * 10, 1e-6);
    EXPECT_TRUE(StatesBalanced());

    EXPECT_TRUE(Fills(-1, 0, host::draw::RenderOptions{kDrawFlagPreview}).empty());
    Preferences()->SetTightenedBackgroundColor(kInvalidUID);
    EXPECT_TRUE(Fills(kTightenedColor).empty()) << "no colour";
    EXPECT_EQ(Fills(kLoosenedColor).size(), 1u);
}

// Justified lines set the space that ends them past their content and beyond the column's edge; the tint of a
// changed run stops at that edge.
TEST_F(ChangedRuns, TintsStopAtTheColumnsEdge) {
    LoadMarked(R"({"page": {"width": 150, "height": 200, "margins": 20},
        "paragraphStyles": {"Body": {"size": 10, "leading": 12, "align": "justify"}}, "defaultStyle": "Body",
        "frames": [{"story": "s"}],
        "stories": {"s": ["Wide words and narrow ones set in a justified column wrap where their spaces fall."]}})");
    ASSERT_EQ(Track(0, Model()->TotalLength() - 1, -0.01, IPellixChangesTracker::kRuleFixChanges), kSuccess);
    Preferences()->SetShouldShowPellixChanges(kTrue);
    const std::vector<HighlightFill> fills = Fills(kTightenedColor);
    ASSERT_GT(fills.size(), 2u);
    double reach = 0;
    for (const HighlightFill& f : fills) {
        const double right = f.transform.Transform(PMPoint(f.x + f.width, f.y)).X().Get();
        EXPECT_LE(right, 130 + 1e-6) << "the column ends 20 pt from the page's right edge";
        reach = std::max(reach, right);
    }
    EXPECT_NEAR(reach, 130, 1e-6) << "justified lines reach the edge";
}

}  // namespace
}  // namespace corvane::test
