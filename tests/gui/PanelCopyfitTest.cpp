// The fitting panel's copy-fit slider, its edit box and the value boxes beside them.
#include "PanelTestSupport.h"

#include "model/interfaces/IVessaFitTypeSuite.h"

#include "ui/IActionComponent.h"

#include <functional>

namespace corvane::test {
namespace {

// A paragraph set with its own spacing and tracking.
constexpr const char* kSpaced = R"({"page": {"width": 300, "height": 300, "margins": 20}, "pages": 1,
 "frames": [{"page": 1, "bounds": [0, 0, 260, 260], "story": "s"}],
 "paragraphStyles": {"Spaced": {"wordSpacing": [0.8, 0.9, 1.33], "letterSpacing": [-0.05, 0, 0.1],
                                "glyphScaling": [0.97, 1, 1.03], "tracking": 0.02}},
 "stories": {"s": [{"style": "Spaced", "text": "A paragraph of ordinary words that runs over two lines of the frame."},
                   "Another paragraph."]}})";

class PanelCopyfitTest : public PanelTest {
public:
    void SetUp() override {
        Load(kSpaced);
        ShowPanel();
        ASSERT_TRUE(Click(W::kUpperExpand));
    }
    // The copy-fit steps the selected text carries.
    PMReal SelectionSteps() const {
        InterfacePtr<IVessaFitTypeSuite> suite(Selection(), UseDefaultIID());
        bool16 hasText = kFalse;
        PMReal steps = -999;
        suite->GetTextSelectionInformation(&hasText, nullptr, nullptr, nullptr, &steps);
        return steps;
    }
    // A value entered in the edit box: erased, typed and committed with Return.
    static bool Enter(IControlView* box, const char* text) {
        return host::ui::UserInput::Clear(box) && host::ui::UserInput::Type(box, PMString(text)) &&
               host::ui::UserInput::KeyDown(box, VirtualKeys::kReturn);
    }
    static std::vector<std::string> ValueBoxes() {
        std::vector<std::string> texts;
        for (int32 i = 0; i < W::kValueBoxCount; ++i) texts.push_back(Text(W::ValueBox(i)));
        return texts;
    }
};

TEST_F(PanelCopyfitTest, TheMouseSetsWholeStepsAndTheEndsWithinOneStepOfTheEdges) {
    ASSERT_EQ(CurrentStyle()->GetCopyfitSliderLimit(), 5);
    SelectText(RangeData(2, 20));
    // The slider spans 178 points: one step is 17.8.
    const PMRect frame = host::ui::UserInput::WindowFrame(Widget(W::kSlider));
    const std::pair<double, double> cases[] = {{0, -5},  {17.3, -5}, {18.3, -4}, {40, -3}, {89.4, 0},
                                               {160, 4}, {161, 5},   {177.5, 5}};
    for (auto [offset, value] : cases) {
        SCOPED_TRACE(offset);
        const PMPoint where(frame.Left() + offset, (frame.Top() + frame.Bottom()) / 2);
        EXPECT_TRUE(host::ui::UserInput::MouseDown(Widget(W::kSlider), where));
        EXPECT_EQ(SliderValue(), value);
        EXPECT_EQ(Text(W::kSliderEditBox), value > 0 ? "+" + std::to_string(int(value)) : std::to_string(int(value)));
    }
}

TEST_F(PanelCopyfitTest, TheArrowKeysStepWithinTheRangeAndAreAlwaysTaken) {
    SelectText(RangeData(2, 20));
    IControlView* slider = Widget(W::kSlider);
    EXPECT_TRUE(host::ui::UserInput::KeyDown(slider, VirtualKeys::kUpArrow));
    EXPECT_EQ(SliderValue(), 1);
    EXPECT_TRUE(host::ui::UserInput::KeyDown(slider, VirtualKeys::kLeftArrow));
    EXPECT_EQ(SliderValue(), 0);
    InterfacePtr<ISliderControlData> data(slider, UseDefaultIID());
    data->SetValue(5, kTrue, kTrue);
    EXPECT_TRUE(host::ui::UserInput::KeyDown(slider, VirtualKeys::kRightArrow));
    EXPECT_EQ(SliderValue(), 5);
    EXPECT_FALSE(host::ui::UserInput::KeyDown(slider, 'a'));
}

TEST_F(PanelCopyfitTest, TheEditBoxAndTheSliderShowOneValue) {
    SelectText(RangeData(2, 20));
    IControlView* box = Widget(W::kSliderEditBox);
    ASSERT_TRUE(Enter(box, "2"));
    EXPECT_EQ(SliderValue(), 2);
    EXPECT_EQ(Text(W::kSliderEditBox), "+2");
    EXPECT_EQ(SelectionSteps(), 2);

    ASSERT_TRUE(Enter(box, "-1"));
    EXPECT_EQ(SliderValue(), -1);
    EXPECT_EQ(Text(W::kSliderEditBox), "-1");

    // Beyond the limit: refused with the range, and the box shows the slider's value again.
    ScriptedAlerts alerts;
    alerts.Expect(CAlert::kWarning, "Copy-fit steps go from -5 to 5.");
    ASSERT_TRUE(Enter(box, "7"));
    EXPECT_EQ(SliderValue(), -1);
    EXPECT_EQ(Text(W::kSliderEditBox), "-1");
    EXPECT_EQ(SelectionSteps(), -1);
}

// What the edit box shows is read back as the same value: a leading "+" is the box's own sign of a positive
// value, and typed with it the value is applied as without it.
TEST_F(PanelCopyfitTest, TheEditBoxReadsBackWhatItShows) {
    SelectText(RangeData(2, 20));
    IControlView* box = Widget(W::kSliderEditBox);
    struct Case {
        const char* typed;
        const char* shown;
        double value;
    };
    const Case cases[] = {{"+3", "+3", 3}, {"+0", "0", 0}, {"-2", "-2", -2}, {"+5", "+5", 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ASSERT_TRUE(Enter(box, c.typed));
        EXPECT_EQ(SliderValue(), c.value);
        if (c.value != 0) {
            EXPECT_EQ(SelectionSteps(), c.value);  // at 0 the text carries no copy-fit at all
        }
        EXPECT_EQ(Text(W::kSliderEditBox), c.shown);
        // Retyping what the box shows changes nothing.
        const std::string shown = Text(W::kSliderEditBox);
        ASSERT_TRUE(Enter(box, shown.c_str()));
        EXPECT_EQ(SliderValue(), c.value);
        EXPECT_EQ(Text(W::kSliderEditBox), c.shown);
        if (c.value != 0) {
            EXPECT_EQ(SelectionSteps(), c.value);
        }
    }
}

// After Remove Changes the slider shows what the text still holds: the document's removal takes out the rule fixes
// and leaves the copy-fit, the story's takes out both; the undo step says which.
TEST_F(PanelCopyfitTest, AfterARemovalTheSliderShowsTheCopyfitLeft) {
    SelectText(RangeData(2, 20));
    ASSERT_TRUE(Enter(Widget(W::kSliderEditBox), "-2"));
    ASSERT_EQ(SelectionSteps(), -2);
    struct Case {
        int32 scopeItem;
        const char* question;
        double left;
        const char* undoName;  // the step that is undone next: the removal's, which says what it took out
    };
    const Case cases[] = {
        // No rule fix to take out: no step of its own.
        {0, "0x10BA00kShouldRemovePellixChangesFromDocKey", -2, "Copy-Fit to a Typed Value"},
        {1, "0x10BA00kShouldRemovePellixChangesFromStoryKey", 0, "Remove Fitting Changes"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.question);
        ASSERT_TRUE(Choose(W::kScopeDropDown, c.scopeItem));
        ScriptedAlerts alerts;
        alerts.Expect(CAlert::kWarning, c.question, CAlert::kConfirmed);
        ASSERT_TRUE(Click(W::kRemoveChanges));
        EXPECT_EQ(SliderValue(), c.left);
        EXPECT_EQ(Text(W::kSliderEditBox), c.left == 0 ? "0" : "-2");
        PMString undo = CmdUtils::GetUndoName();
        undo.Translate();
        EXPECT_EQ(undo.GetString(), c.undoName);
    }
}

TEST_F(PanelCopyfitTest, TheSliderNeverFitsBeyondTheStylesLimit) {
    SelectText(RangeData(2, 20));
    InterfacePtr<ISliderControlData> slider(Widget(W::kSlider), UseDefaultIID());
    slider->SetMaximum(10, kTrue, kFalse);
    slider->SetValue(8, kTrue, kTrue);
    EXPECT_EQ(SelectionSteps(), 5);
    // The slider is put back to the style's range, the edit box shows what was applied.
    EXPECT_EQ(SliderValue(), 5);
    EXPECT_EQ(slider->GetMaximum(), 5);
    EXPECT_EQ(Text(W::kSliderEditBox), "+5");
}

TEST_F(PanelCopyfitTest, TheValueBoxesShowTheSelectedParagraphAndTheDefaultsWithoutText) {
    SelectText(RangeData(2, 20));
    EXPECT_EQ(ValueBoxes(), (std::vector<std::string>{"80.0%", "90.0%", "133.0%", "-5.0%", "0.0%", "10.0%", "97.0%",
                                                      "100.0%", "103.0%", "20"}));
    // Removing the document's changes refreshes them: still the selection's values.
    ScriptedAlerts alerts;
    alerts.Expect(CAlert::kWarning, "0x10BA00kShouldRemovePellixChangesFromDocKey");
    ASSERT_TRUE(Choose(W::kScopeDropDown, 0));
    ASSERT_TRUE(Click(W::kRemoveChanges));
    EXPECT_EQ(Text(W::ValueBox(1)), "90.0%");
    EXPECT_EQ(Text(W::kTrackingBox), "20");
    EXPECT_EQ(SliderValue(), 0);

    // Without text, the document's defaults.
    Selection()->DeselectAll();
    alerts.Expect(CAlert::kWarning, "0x10BA00kShouldRemovePellixChangesFromDocKey");
    ASSERT_TRUE(Click(W::kRemoveChanges));
    EXPECT_EQ(ValueBoxes(), (std::vector<std::string>{"80.0%", "100.0%", "133.0%", "0.0%", "0.0%", "0.0%", "100.0%",
                                                      "100.0%", "100.0%", "0"}));
}

// One slider move or one typed value is one undo step, named for what the user did: taking the old copy-fit off
// and putting the new one on are one change. Undoing it gives the text back its copy-fit value as it was.
// A slider move, a typed value and each menu step is one undo step, undone under its own name.
TEST_F(PanelCopyfitTest, EachCopyfitChangeIsOneUndoStepUnderItsName) {
    struct Case {
        const char* name;
        std::function<bool()> act;
        const char* undoName;
        double steps;
    };
    const Case cases[] = {
        {"a slider move",
         [] { return host::ui::UserInput::KeyDown(Widget(W::kSlider), VirtualKeys::kUpArrow); },
         "0x10BA00kCopyfitBySliderUndoKey", 4},
        {"a typed value", [] { return Enter(Widget(W::kSliderEditBox), "-3"); }, "0x10BA00kCopyfitByValueUndoKey",
         -3},
        {"Tighten by One Step", [] { return host::ui::UserInput::DoAction(kTightenOneStepActionID); },
         "0x10BA00kVessaGuiTightenOneMenuItemKey", 2},
        {"Tighten by Two Steps", [] { return host::ui::UserInput::DoAction(kTightenTwoStepsActionID); },
         "0x10BA00kVessaGuiTightenTwoMenuItemKey", 1},
        {"Loosen by One Step", [] { return host::ui::UserInput::DoAction(kLoosenOneStepActionID); },
         "0x10BA00kVessaGuiLoosenOneMenuItemKey", 4},
        {"Loosen by Two Steps", [] { return host::ui::UserInput::DoAction(kLoosenTwoStepsActionID); },
         "0x10BA00kVessaGuiLoosenTwoMenuItemKey", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SelectText(RangeData(2, 20));
        ASSERT_TRUE(Enter(Widget(W::kSliderEditBox), "3"));
        ASSERT_EQ(SelectionSteps(), 3);
        const int32 depth = CmdUtils::GetUndoDepth();
        ASSERT_TRUE(c.act());
        EXPECT_EQ(SelectionSteps(), c.steps);
        EXPECT_EQ(CmdUtils::GetUndoDepth(), depth + 1);
        EXPECT_EQ(CmdUtils::GetUndoName().GetKey(), c.undoName);
        ASSERT_EQ(CmdUtils::Undo(), kSuccess);
        EXPECT_EQ(SelectionSteps(), 3);
    }
}

}  // namespace
}  // namespace corvane::test
