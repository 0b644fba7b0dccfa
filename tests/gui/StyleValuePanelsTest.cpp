// The edit-style dialog's panels of values: the rule limits and the copy-fit slider settings, entered into the
// working copy, with what they refuse.
#include "DialogTestSupport.h"

#include "gui/dialogs/StylePanelFields.h"

#include "model/interfaces/IPellixStyleCmdData.h"

#include "cmd/ICommand.h"
#include "ui/HostRequests.h"

#include <algorithm>

namespace corvane::test {
namespace {

using Mode = IEditPellixStyleData::DialogMode;
using corvane::gui::kCopyfitSliderLimitField;

// Places in the dialog's panel list: the copy-fit settings panel at 0, the rule limits panel at 2.
constexpr int32 kCopyfitRow = 0, kLimitsRow = 2;

class StyleValuePanelsTest : public DialogTest {
public:
    StyleValuePanelsTest() { Load(kOneRunt); }
    // Uses EXPECT rather than ASSERT, so a test goes on even when the row cannot be selected.
    void ShowPanelRow(int32 row) { EXPECT_TRUE(fRobot.SelectRow(kSelectableDialogListWidgetID, IntListNodeID::Create(row))); }
    // std::stod throws when the field's text does not begin with a number.
    double Shown(WidgetID field) const { return std::stod(fRobot.ShownText(field)); }
    // Opens the edit dialog on a style whose values the test sets first.
    void EditLoose(const std::function<void(IVessaStyle*)>& values, const std::function<void(IDialog*)>& steps) {
        const UIDRef loose = AddStyle("Loose");
        InterfacePtr<ICommand> cmd(Facade()->CreateModifyPellixStyleCmd(loose));
        InterfacePtr<IVessaStyle> scratch(CreateObject2<IVessaStyle>(kVessaStyleInMemoryBoss));
        ASSERT_EQ(Utils<IPellixPrivateUtils>()->CopyCmdDataToPellixStyle(
                      InterfacePtr<IPellixStyleCmdData>(cmd, UseDefaultIID()).get(), scratch.get()),
                  kSuccess);
        values(scratch.get());
        ASSERT_EQ(Utils<IPellixPrivateUtils>()->CopyPellixStyleToCmdData(
                      scratch.get(), InterfacePtr<IPellixStyleCmdData>(cmd, UseDefaultIID()).get()),
                  kSuccess);
        // The command runs before the dialog opens, so the dialog's working copy starts from the
        // values just set.
        ASSERT_EQ(CmdUtils::ProcessCommand(cmd.get()), kSuccess);
        OpenStyleDialog(Mode::kEditStyle, loose, steps);
    }
};

TEST_F(StyleValuePanelsTest, OpeningThePanelsShowsTheWorkingCopyAndChangesNothing) {
    OpenStyleDialog(Mode::kEditStyle, StyleNamed("[Default]"), [&](IDialog*) {
        // State of the working copy taken before either panel is shown; showing the panels must
        // leave it unchanged and raise no alert.
        const std::string before = StyleState(Working().get());
        ShowPanelRow(kLimitsRow);
        for (const auto& row : corvane::gui::RuleLimitFields()) {
            SCOPED_TRACE(row.label);
            // Each row holds member-function pointers to the working copy's getters, called
            // through ->* so every field is compared with the value it shows.
            EXPECT_DOUBLE_EQ(Shown(row.minimum), (Working().get()->*row.getMinimum)().Get());
            EXPECT_DOUBLE_EQ(Shown(row.maximum), (Working().get()->*row.getMaximum)().Get());
            EXPECT_DOUBLE_EQ(Shown(row.steps), (Working().get()->*row.getSteps)().Get());
        }
        ShowPanelRow(kCopyfitRow);
        for (const auto& row : corvane::gui::CopyfitSettingFields()) {
            EXPECT_DOUBLE_EQ(Shown(row.minimum), (Working().get()->*row.getMinimum)().Get());
            EXPECT_DOUBLE_EQ(Shown(row.maximum), (Working().get()->*row.getMaximum)().Get());
        }
        // The slider limit is a single field outside the per-setting rows.
        EXPECT_DOUBLE_EQ(Shown(kCopyfitSliderLimitField), Working()->GetCopyfitSliderLimit().Get());
        EXPECT_EQ(StyleState(Working().get()), before);
        EXPECT_TRUE(fRobot.ShownAlerts().empty());
        fRobot.Cancel();
    });
}

// Font size starts at steps 10, -2 .. 2.
TEST_F(StyleValuePanelsTest, RuleLimitsTakeAValidRowAndRestoreARefusedOne) {
    // steps, minimum and maximum are the working copy's values after typing; increment is the
    // shown step, which in every case equals (maximum - minimum) / steps, e.g. (2 - -2) / 10 =
    // 0.4, and (2 - 1) / 10 = 0.1 once the minimum is raised to 1.
    struct Case {
        const char* name;
        WidgetID field;
        const char* typed;
        const char* alert;  // empty: accepted
        double steps, minimum, maximum, increment;
    };
    // The case data assume that the first row of RuleLimitFields is font size.
    const auto& font = corvane::gui::RuleLimitFields()[0];
    const Case cases[] = {
        {"minimum raised", font.minimum, "1", "", 10, 1, 2, 0.1},
        {"minimum equal to the maximum", font.minimum, "2", "", 10, 2, 2, 0},
        {"minimum above the maximum", font.minimum, "3", "Font size, minimum: enter a number from -2147483647 to 2.",
         10, -2, 2, 0.4},
        {"only the steps", font.steps, "4", "", 4, -2, 2, 1},
        {"no steps", font.steps, "0", "Font size, steps: enter a number of steps from 1 to 2147483647.", 10, -2, 2,
         0.4},
        {"negative steps", font.steps, "-3", "Font size, steps: enter a number of steps from 1", 10, -2, 2, 0.4},
        {"not a number", font.maximum, "x", "Font size, maximum: enter a number from -2 to 2147483647.", 10, -2, 2,
         0.4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reloaded for each case, so AddStyle("Loose") runs on a fresh document.
        Load(kOneRunt);
        EditLoose(
            [](IVessaStyle* s) {
                s->SetStepsFontSizeAdjustment(10);
                s->SetMinimumFontSizeAdjustment(-2);
                s->SetMaximumFontSizeAdjustment(2);
            },
            [&](IDialog*) {
                ShowPanelRow(kLimitsRow);
                // The alert is expected before the retype because the refusal comes up during it;
                // an empty alert string means the value is accepted.
                if (*c.alert) fRobot.ExpectAlert(CAlert::kError, c.alert);
                fRobot.Retype(c.field, PMString(c.typed));
                InterfacePtr<IVessaStyle> working = Working();
                EXPECT_DOUBLE_EQ(working->GetStepsFontSizeAdjustment().Get(), c.steps);
                EXPECT_DOUBLE_EQ(working->GetMinimumFontSizeAdjustment().Get(), c.minimum);
                EXPECT_DOUBLE_EQ(working->GetMaximumFontSizeAdjustment().Get(), c.maximum);
                // Exact comparisons: after a refusal, every field of the row must again show the
                // working copy's values.
                EXPECT_EQ(Shown(font.steps), c.steps) << "the whole row shows the working copy";
                EXPECT_EQ(Shown(font.minimum), c.minimum);
                EXPECT_EQ(Shown(font.maximum), c.maximum);
                EXPECT_NEAR(Shown(font.increment), c.increment, 1e-9);
                fRobot.Cancel();
            });
        // After Cancel, the stored "Loose" keeps the minimum of -2 set before the dialog opened.
        EXPECT_DOUBLE_EQ(InterfacePtr<IVessaStyle>(StyleNamed("Loose"), UseDefaultIID())->GetMinimumFontSizeAdjustment().Get(),
                         -2)
            << "cancel drops the working copy";
    }
}

// The shown word-spacing step fits (maximum - minimum) / (2 * slider limit): (0.5 - -1) / 12 =
// 0.125, then 6 / 12 = 0.5, then 0 / 12 = 0, and 6 / 1 = 6 once the limit is 0.5.
TEST_F(StyleValuePanelsTest, CopyfitStepsAreShownRoundedHalfUpAndFollowEveryAcceptedChange) {
    const auto& word = corvane::gui::CopyfitSettingFields()[0];
    EditLoose(
        [](IVessaStyle* s) {
            s->SetCopyfitSliderLimit(6);
            s->SetCopyfitMinimumWordSpacing(-1);
            s->SetCopyfitMaximumWordSpacing(0.5);
        },
        [&](IDialog*) {
            // 0.125 is shown with two decimals and rounded half up, giving 0.13.
            EXPECT_EQ(fRobot.ShownText(word.increment), "\u00B10.13%") << "0.125 rounds up";
            fRobot.Retype(word.maximum, "5");
            EXPECT_DOUBLE_EQ(Working()->GetCopyfitMaximumWordSpacing().Get(), 5);
            EXPECT_EQ(fRobot.ShownText(word.increment), "\u00B10.5%");
            fRobot.Retype(word.minimum, "5");
            EXPECT_EQ(fRobot.ShownText(word.increment), "\u00B10%") << "a minimum equal to the maximum is taken";
            // Here the refusal is an information alert, whereas the rule limits panel uses error
            // alerts.
            fRobot.ExpectAlert(CAlert::kInformation, "Word spacing minimum: enter a number from -2147483647 to 5.");
            // 6 is above the maximum of 5, so it is refused and the minimum stays 5.
            fRobot.Retype(word.minimum, "6");
            EXPECT_DOUBLE_EQ(Working()->GetCopyfitMinimumWordSpacing().Get(), 5);
            EXPECT_EQ(fRobot.ShownText(word.minimum), "5") << "the field returns to the working copy's minimum";
            fRobot.Retype(kCopyfitSliderLimitField, "0.5");
            EXPECT_DOUBLE_EQ(Working()->GetCopyfitSliderLimit().Get(), 0.5);
            fRobot.Retype(word.minimum, "-1");
            EXPECT_EQ(fRobot.ShownText(word.increment), "\u00B16%") << "the limit changes every step";
            fRobot.Cancel();
        });
}

// A limit of 0 or less would divide by zero, one below half a step leaves the slider none: refused when typed. A
// limit the style brings (a script may store any) is the user's to change, not a reason to refuse OK.
TEST_F(StyleValuePanelsTest, ASliderLimitTooSmallForAStepIsRefusedWhenTyped) {
    // -2, 0 and 0.4 all fall below the lower bound of 0.5; each is refused, and both the working
    // copy and the field keep 5.
    EditLoose([](IVessaStyle* s) { s->SetCopyfitSliderLimit(5); },
              [&](IDialog*) {
                  for (const char* typed : {"-2", "0", "0.4"}) {
                      SCOPED_TRACE(typed);
                      fRobot.ExpectAlert(CAlert::kInformation, "Slider limit: enter a number from 0.5 to 2147483647.");
                      fRobot.Retype(kCopyfitSliderLimitField, typed);
                      EXPECT_DOUBLE_EQ(Working()->GetCopyfitSliderLimit().Get(), 5);
                      EXPECT_EQ(fRobot.ShownText(kCopyfitSliderLimitField), "5");
                  }
                  // After the refusals, OK still stores 5.
                  fRobot.OK();
              });
    EXPECT_DOUBLE_EQ(InterfacePtr<IVessaStyle>(StyleNamed("Loose"), UseDefaultIID())->GetCopyfitSliderLimit().Get(), 5);
    Load(kOneRunt);
    // A stored limit of 0 lies below what typing accepts, yet OK closes the dialog and keeps that
    // 0.
    EditLoose([](IVessaStyle* s) { s->SetCopyfitSliderLimit(0); },
              [&](IDialog* dialog) {
                  ShowPanelRow(kLimitsRow);
                  fRobot.OK();
                  EXPECT_FALSE(dialog->IsOpen());
              });
    EXPECT_DOUBLE_EQ(InterfacePtr<IVessaStyle>(StyleNamed("Loose"), UseDefaultIID())->GetCopyfitSliderLimit().Get(), 0);
}

// The fitting panel's slider follows the limit when the current style is applied, and only then.
TEST_F(StyleValuePanelsTest, TheFittingPanelsSliderFollowsAnAppliedLimitOfTheCurrentStyle) {
    // The panel is shown first so that its slider widget exists to be read and reset.
    ShowPanel();
    struct Case {
        const char* name;
        bool current, ok;
        double maximum;
    };
    // maximum is the slider's expected upper end after the dialog; only the current style closed
    // with OK moves it to 3.
    const Case cases[] = {{"current, OK", true, true, 3}, {"current, cancelled", true, false, 5},
                          {"another style, OK", false, true, 5}};
    const UIDRef current = StyleNamed("[Default]");
    const UIDRef other = AddStyle("Other");
    // Makes "[Default]" the current style, so "another style" cases edit a style that is not
    // current.
    ASSERT_EQ(Facade()->SetCurrentStyle(UIDRef(::GetDataBase(DocWorkspace().get()), ::GetUID(DocWorkspace().get())),
                                        current.GetUID()),
              kSuccess);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InterfacePtr<ISliderControlData> slider(Widget(W::kSlider), UseDefaultIID());
        // Reset to -5 .. 5 before every case, because the earlier OK case left [Default] with a
        // limit of 3.
        slider->SetMinimum(-5, kTrue, kFalse);
        slider->SetMaximum(5, kTrue, kFalse);
        OpenStyleDialog(Mode::kEditStyle, c.current ? current : other, [&](IDialog*) {
            fRobot.Retype(kCopyfitSliderLimitField, "3");
            EXPECT_DOUBLE_EQ(slider->GetMaximum().Get(), 5) << "typing alone leaves the slider";
            if (c.ok) fRobot.OK();
            else fRobot.Cancel();
        });
        EXPECT_DOUBLE_EQ(slider->GetMaximum().Get(), c.maximum);
        // The slider range stays symmetric: its minimum is always the negated maximum.
        EXPECT_DOUBLE_EQ(slider->GetMinimum().Get(), -c.maximum);
    }
}

// The copy-fit settings panel tells the host of its view once it listens; the rule limits panel does not.
TEST_F(StyleValuePanelsTest, TheCopyfitPanelTellsTheHostOfItsView) {
    Utils<IViewHostRequests> views;
    ASSERT_TRUE(views);
    // Counts how often `panel` appears among the views the host reports as attached.
    const auto told = [&](WidgetID panel) {
        const K2Vector<WidgetID> attached = views->GetAttachedViews();
        return std::count(attached.begin(), attached.end(), panel);
    };
    // Baselines are taken before the dialog opens, so views attached earlier do not count.
    const auto copyfitBefore = told(SW::kCopyfitPanel), limitsBefore = told(SW::kLimitsPanel);
    OpenStyleDialog(Mode::kEditStyle, StyleNamed("[Default]"), [&](IDialog*) {
        ShowPanelRow(kLimitsRow);
        // The copy-fit panel is shown after the limits panel; only its count must grow.
        ShowPanelRow(kCopyfitRow);
        EXPECT_GT(told(SW::kCopyfitPanel), copyfitBefore);
        EXPECT_EQ(told(SW::kLimitsPanel), limitsBefore);
        fRobot.Cancel();
    });
}

}  // namespace
}  // namespace corvane::test
