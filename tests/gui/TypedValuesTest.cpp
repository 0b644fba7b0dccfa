// Numbers typed into the dialogs and the fitting panel one keystroke at a time, as the window sends them, and
// committed as a person commits them (Tab, Return, OK): the field shows what is typed until then, and what is
// stored is the value typed, or, refused with one alert naming the field and its range, the value before.
#include "DialogTestSupport.h"

#include "gui/dialogs/IntNodeID.h"
#include "gui/dialogs/StylePanelFields.h"

#include "model/interfaces/IPellixStyleCmdData.h"

#include "cmd/ICommand.h"
#include "ui/UserInput.h"

namespace corvane::test {
namespace {

using gui::CopyfitFields;
using gui::LimitFields;
using Mode = IEditPellixStyleData::DialogMode;
using Info = IPellixRule::PellixAttributeInfo;
namespace EW = EditRuleWidgets;
namespace P = PrefsWidgets;

// Where the field is.
enum class Place { kCopyfitSettings, kRuleLimits, kPreferences, kRuleDetails, kFittingPanel };
// How the user commits what was typed, or, with Escape, drops it.
enum class Commit { kTab, kReturn, kOK, kEscape };

constexpr int32 kCopyfitRow = 0, kRulesRow = 1, kLimitsRow = 2;

class TypedValuesTest : public DialogTest {
public:
    struct Case {
        const char* name;
        Place place;
        WidgetID field;
        const char* typed;
        Commit commit;
        double (*stored)(const TypedValuesTest&);
        double expected;
        CAlert::AlertKind alertKind = CAlert::kError;
        const char* alert = "";  // the one alert of a refused value; empty when the value is taken
    };

    // "Loose", current: word spacing 5 .. 10, letter spacing -5 .. -3, slider limit 20, font size in 10 steps of
    // 2 .. 4, and one rule whose attribute keeps 2 lines at the start and 3 at the end together. The preferences'
    // word spacing minimum is 5.
    void Prepare() {
        Load(kOneRunt);
        const UIDRef loose = AddStyle("Loose");
        InterfacePtr<ICommand> cmd(Facade()->CreateModifyPellixStyleCmd(loose));
        InterfacePtr<IPellixStyleCmdData> data(cmd, UseDefaultIID());
        data->SetCopyfitMinimumWordSpacing(5);
        data->SetCopyfitMaximumWordSpacing(10);
        data->SetCopyfitMinimumLetterSpacing(-5);
        data->SetCopyfitMaximumLetterSpacing(-3);
        data->SetCopyfitSliderLimit(20);
        data->SetStepsFontSizeAdjustment(10);
        data->SetMinimumFontSizeAdjustment(2);
        data->SetMaximumFontSizeAdjustment(4);
        ASSERT_EQ(CmdUtils::ProcessCommand(cmd.get()), kSuccess);
        Info keep;
        keep.kind = IPellixRule::KeepLinesTogether;
        keep.keepLinesStart = 2;
        keep.keepLinesEnd = 3;
        UIDRef rule;
        ASSERT_EQ(Facade()->CreatePellixRule(loose, rule, kPellixRuleFixParagraphWidowsBoss, UIDList(fDB), 1, {keep}),
                  kSuccess);
        fKeepRule = Loose()->GetPellixRuleCount() - 1;
        ASSERT_EQ(Facade()->SetCurrentStyle(UIDRef(fDB, ::GetUID(DocWorkspace().get())), loose.GetUID()), kSuccess);
        Prefs()->SetCopyfitMinimumWordSpacing(5);
    }

    void Run(const Case& c) {
        switch (c.place) {
        case Place::kCopyfitSettings:
        case Place::kRuleLimits:
            OpenStyleDialog(Mode::kEditStyle, StyleNamed("Loose"), [&](IDialog*) {
                ShowRow(c.place == Place::kRuleLimits ? kLimitsRow : kCopyfitRow);
                TypeAndCommit(c);
            });
            break;
        case Place::kPreferences:
            fRobot.ExpectDialog([&](IDialog*) { TypeAndCommit(c); });
            ASSERT_TRUE(fRobot.MenuAction(kPreferencesActionID));
            break;
        case Place::kRuleDetails:
            OpenStyleDialog(Mode::kEditStyle, StyleNamed("Loose"), [&](IDialog*) {
                ShowRow(kRulesRow);
                ASSERT_TRUE(fRobot.SelectRow(RulesPanelWidgets::kRuleList, IntNodeID::Create(fKeepRule)));
                fRobot.ExpectDialog([&](IDialog*) { TypeAndCommit(c); });
                fRobot.Click(RulesPanelWidgets::kEditRule);
                CloseWithOK();
            });
            break;
        case Place::kFittingPanel:
            ShowPanel();
            if (Visible(VessaWidgets::kUpperExpand)) {
                ASSERT_TRUE(Click(VessaWidgets::kUpperExpand));  // the copy-fit section
            }
            SelectText(RangeData(2, 20));
            TypeAndCommit(c);
            break;
        }
    }

    // Erases the field, types `c.typed` key by key, each key shown as typed and none judged, then commits it (or
    // drops it with Escape): a value refused or dropped gives way to the one the field showed before. Then the
    // user turns elsewhere: a dialog is closed with OK (after the alert of a refused value, the second time), the
    // fitting panel is left for a menu.
    void TypeAndCommit(const Case& c) {
        const std::string before = fRobot.ShownText(c.field);
        ASSERT_TRUE(host::ui::UserInput::Clear(fRobot.Find(c.field)));
        std::string shown;
        for (char key : std::string(c.typed)) {
            shown += key;
            ASSERT_TRUE(fRobot.Type(c.field, PMString(std::string(1, key))));
            EXPECT_EQ(fRobot.ShownText(c.field), shown) << "the field is never rewritten while the user types";
        }
        const size_t alerts = fRobot.ShownAlerts().size();
        if (*c.alert) fRobot.ExpectAlert(c.alertKind, c.alert);
        if (c.commit == Commit::kEscape) {
            EXPECT_TRUE(fRobot.Key(c.field, VirtualKeys::kEscape));
            EXPECT_EQ(fRobot.ShownText(c.field), before) << "Escape gives the field back what it showed";
        } else if (c.commit != Commit::kOK) {
            EXPECT_TRUE(fRobot.Key(c.field, c.commit == Commit::kTab ? VirtualKeys::kTab : VirtualKeys::kReturn));
            if (*c.alert) {
                EXPECT_EQ(fRobot.ShownText(c.field), before) << "a refused value gives way";
            }
        }
        if (c.place != Place::kFittingPanel) CloseWithOK();
        else EXPECT_TRUE(host::ui::UserInput::LeaveField(nullptr));
        EXPECT_EQ(fRobot.ShownAlerts().size() - alerts, *c.alert ? 1u : 0u) << "one alert, once committed";
    }

    // OK, and OK again when the first one committed a value that was refused.
    void CloseWithOK() {
        IDialog* dialog = fRobot.TopDialog();
        if (!fRobot.OK()) {
            EXPECT_TRUE(fRobot.OK());
        }
        EXPECT_FALSE(dialog->IsOpen());
    }
    void ShowRow(int32 row) {
        ASSERT_TRUE(fRobot.SelectRow(kSelectableDialogListWidgetID, IntListNodeID::Create(row)));
    }

    InterfacePtr<IVessaStyle> Loose() const { return InterfacePtr<IVessaStyle>(StyleNamed("Loose"), UseDefaultIID()); }
    static double WordSpacingMaximum(const TypedValuesTest& t) {
        return t.Loose()->GetCopyfitMaximumWordSpacing().Get();
    }
    static double LetterSpacingMinimum(const TypedValuesTest& t) {
        return t.Loose()->GetCopyfitMinimumLetterSpacing().Get();
    }
    static double TrackingMaximum(const TypedValuesTest& t) { return t.Loose()->GetCopyfitMaximumTracking().Get(); }
    static double SliderLimit(const TypedValuesTest& t) { return t.Loose()->GetCopyfitSliderLimit().Get(); }
    static double FontSizeMinimum(const TypedValuesTest& t) { return t.Loose()->GetMinimumFontSizeAdjustment().Get(); }
    static double FontSizeMaximum(const TypedValuesTest& t) { return t.Loose()->GetMaximumFontSizeAdjustment().Get(); }
    static double FontSizeSteps(const TypedValuesTest& t) { return t.Loose()->GetStepsFontSizeAdjustment().Get(); }
    static double KeptLinesAtStart(const TypedValuesTest& t) {
        InterfacePtr<IPellixRule> rule(t.Loose()->QueryNthPellixRule(t.fKeepRule));
        return rule ? rule->GetAttributesToAdjust()[0].keepLinesStart : -999;
    }
    static double PrefsWordSpacingMaximum(const TypedValuesTest& t) {
        return t.Prefs()->GetCopyfitMaximumWordSpacing().Get();
    }
    static double PrefsTrackingMaximum(const TypedValuesTest& t) {
        return t.Prefs()->GetCopyfitMaximumTracking().Get();
    }
    static double PrefsSliderLimit(const TypedValuesTest& t) { return t.Prefs()->GetCopyfitSliderLimit().Get(); }
    static double CopyfitSteps(const TypedValuesTest&) { return SliderValue().Get(); }

    int32 fKeepRule = -1;  // the rule of "Loose" with the keep attribute
};

TEST_F(TypedValuesTest, AValueIsJudgedAndStoredWhenItIsCommittedNeverWhileItIsTyped) {
    const CopyfitFields& word = gui::CopyfitSettingFields()[0];
    const CopyfitFields& letter = gui::CopyfitSettingFields()[1];
    const CopyfitFields& tracking = gui::CopyfitSettingFields()[3];
    const LimitFields& font = gui::RuleLimitFields()[0];
    using T = TypedValuesTest;
    const Case cases[] = {
        {"a copy-fit maximum of 40 over a minimum of 5", Place::kCopyfitSettings, word.maximum, "40", Commit::kTab,
         &T::WordSpacingMaximum, 40},
        {"a copy-fit minimum of -10 under a maximum of -3", Place::kCopyfitSettings, letter.minimum, "-10",
         Commit::kReturn, &T::LetterSpacingMinimum, -10},
        {"a copy-fit maximum below its minimum, then OK", Place::kCopyfitSettings, word.maximum, "4", Commit::kOK,
         &T::WordSpacingMaximum, 10, CAlert::kInformation,
         "Word spacing maximum: enter a number from 5 to 2147483647."},
        {"a copy-fit maximum beyond what a field holds", Place::kCopyfitSettings, tracking.maximum, "1e12",
         Commit::kTab, &T::TrackingMaximum, 0, CAlert::kInformation,
         "Tracking maximum: enter a number from 0 to 2147483647."},
        {"a slider limit of 1e3", Place::kCopyfitSettings, gui::kCopyfitSliderLimitField, "1e3", Commit::kTab,
         &T::SliderLimit, 1000},
        {"a slider limit of 0.001", Place::kCopyfitSettings, gui::kCopyfitSliderLimitField, "0.001", Commit::kReturn,
         &T::SliderLimit, 20, CAlert::kInformation, "Slider limit: enter a number from 0.5 to 2147483647."},
        {"a rule limit maximum of 12 over a minimum of 2", Place::kRuleLimits, font.maximum, "12", Commit::kTab,
         &T::FontSizeMaximum, 12},
        {"1.5 steps", Place::kRuleLimits, font.steps, "1.5", Commit::kOK, &T::FontSizeSteps, 1.5},
        {"a rule limit minimum above its maximum", Place::kRuleLimits, font.minimum, "5", Commit::kTab,
         &T::FontSizeMinimum, 2, CAlert::kError, "Font size, minimum: enter a number from -2147483647 to 4."},
        {"the preferences' maximum of 40 over a minimum of 5", Place::kPreferences, P::kWordSpacingMaximum, "40",
         Commit::kOK, &T::PrefsWordSpacingMaximum, 40},
        {"the preferences' tracking maximum of 1e12", Place::kPreferences, P::kTrackingMaximum, "1e12", Commit::kTab,
         &T::PrefsTrackingMaximum, 0, CAlert::kInformation, "Tracking maximum: enter a number from 0 to 2147483647."},
        {"the preferences' slider limit of 0.001", Place::kPreferences, P::kSliderLimit, "0.001", Commit::kOK,
         &T::PrefsSliderLimit, 10, CAlert::kError, "Slider limit: enter a number from 0.5 to 2147483647."},
        {"a keep count of 2.6 lines", Place::kRuleDetails, EW::kKeepLinesFirst, "2.6", Commit::kTab,
         &T::KeptLinesAtStart, 2, CAlert::kError, "Lines at start: enter a whole number from 1 to 50."},
        {"a keep count of 4 lines", Place::kRuleDetails, EW::kKeepLinesFirst, "4", Commit::kReturn,
         &T::KeptLinesAtStart, 4},
        {"a keep count of -3 lines", Place::kRuleDetails, EW::kKeepLinesFirst, "-3", Commit::kOK, &T::KeptLinesAtStart,
         2, CAlert::kError, "Lines at start: enter a whole number from 1 to 50."},
        {"12 copy-fit steps", Place::kFittingPanel, VessaWidgets::kSliderEditBox, "12", Commit::kReturn,
         &T::CopyfitSteps, 12},
        {"40 copy-fit steps, beyond the limit of 20", Place::kFittingPanel, VessaWidgets::kSliderEditBox, "40",
         Commit::kReturn, &T::CopyfitSteps, 0, CAlert::kWarning, "Copy-fit steps go from -20 to 20."},
        {"abc in the copy-fit box", Place::kFittingPanel, VessaWidgets::kSliderEditBox, "abc", Commit::kReturn,
         &T::CopyfitSteps, 0, CAlert::kWarning, "Copy-fit steps go from -20 to 20."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prepare();
        Run(c);
        EXPECT_DOUBLE_EQ(c.stored(*this), c.expected);
    }
}

// Escape drops what was typed, in every place a value is typed: the field shows its value again, nothing is
// stored, no alert comes, and turning elsewhere afterwards (OK, a menu) commits nothing.
TEST_F(TypedValuesTest, EscapeDropsWhatWasTyped) {
    const LimitFields& font = gui::RuleLimitFields()[0];
    using T = TypedValuesTest;
    const Case cases[] = {
        {"the copy-fit box", Place::kFittingPanel, VessaWidgets::kSliderEditBox, "3", Commit::kEscape,
         &T::CopyfitSteps, 0},
        {"a slider limit", Place::kCopyfitSettings, gui::kCopyfitSliderLimitField, "7", Commit::kEscape,
         &T::SliderLimit, 20},
        {"a rule limit", Place::kRuleLimits, font.maximum, "12", Commit::kEscape, &T::FontSizeMaximum, 4},
        {"a preference", Place::kPreferences, P::kTrackingMaximum, "40", Commit::kEscape, &T::PrefsTrackingMaximum,
         0},
        {"a keep count", Place::kRuleDetails, EW::kKeepLinesFirst, "5", Commit::kEscape, &T::KeptLinesAtStart, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prepare();
        const int32 depth = CmdUtils::GetUndoDepth();
        Run(c);
        EXPECT_DOUBLE_EQ(c.stored(*this), c.expected);
        if (c.place == Place::kFittingPanel) {
            EXPECT_EQ(CmdUtils::GetUndoDepth(), depth) << "no copy-fit applied";
        }
    }
}

// A dialog judges what the user typed, not what it was given: values a script stored beyond what the dialogs
// take show as they are and stay as they are on OK, while another field is changed beside them.
TEST_F(TypedValuesTest, ValuesTheUserLeftAloneAreKeptAsGiven) {
    // Slider limits of 0.001 and tracking maxima of 1e12, as a script may set them.
    const auto given = [this] {
        Prepare();
        InterfacePtr<ICommand> cmd(Facade()->CreateModifyPellixStyleCmd(StyleNamed("Loose")));
        InterfacePtr<IPellixStyleCmdData> data(cmd, UseDefaultIID());
        data->SetCopyfitSliderLimit(0.001);
        data->SetCopyfitMaximumTracking(1e12);
        ASSERT_EQ(CmdUtils::ProcessCommand(cmd.get()), kSuccess);
        Prefs()->SetCopyfitSliderLimit(0.001);
        Prefs()->SetCopyfitMaximumTracking(1e12);
        Prefs()->SetMinimumRiverLength(7);
    };
    const CopyfitFields& word = gui::CopyfitSettingFields()[0];
    const auto styleKept = [this] {
        EXPECT_DOUBLE_EQ(SliderLimit(*this), 0.001);
        EXPECT_DOUBLE_EQ(TrackingMaximum(*this), 1e12);
        EXPECT_DOUBLE_EQ(WordSpacingMaximum(*this), 12);
    };
    const auto prefsKept = [this] {
        EXPECT_DOUBLE_EQ(PrefsSliderLimit(*this), 0.001);
        EXPECT_DOUBLE_EQ(PrefsTrackingMaximum(*this), 1e12);
        EXPECT_EQ(Prefs()->GetMinimumRiverLength(), 9);
    };
    {
        SCOPED_TRACE("the style dialog");
        given();
        OpenStyleDialog(Mode::kEditStyle, StyleNamed("Loose"), [&](IDialog* dialog) {
            ShowRow(kCopyfitRow);
            EXPECT_EQ(fRobot.ShownText(gui::kCopyfitSliderLimitField), "0.001");
            EXPECT_TRUE(fRobot.Retype(word.maximum, "12"));
            EXPECT_TRUE(fRobot.OK());
            EXPECT_FALSE(dialog->IsOpen());
        });
        styleKept();
    }
    {
        SCOPED_TRACE("the preferences");
        given();
        fRobot.ExpectDialog([&](IDialog* dialog) {
            EXPECT_EQ(fRobot.ShownText(P::kTrackingMaximum), "1000000000000");
            EXPECT_TRUE(fRobot.Retype(P::kMinimumRiverLength, "9"));
            EXPECT_TRUE(fRobot.OK());
            EXPECT_FALSE(dialog->IsOpen());
        });
        ASSERT_TRUE(fRobot.MenuAction(kPreferencesActionID));
        prefsKept();
    }
    EXPECT_TRUE(fRobot.ShownAlerts().empty());
}

// Options a script stored as fractions where the edit-rule dialog takes whole numbers: left alone they pass OK
// and stay as stored; typed, they are refused.
TEST_F(TypedValuesTest, ARulesOptionsLeftAloneAreKeptAsGiven) {
    Prepare();
    InterfacePtr<IPellixRule> rule(Loose()->QueryNthPellixRule(fKeepRule));
    InterfacePtr<IPellixRuleData> options(rule, UseDefaultIID());
    ASSERT_TRUE(options);
    options->SetData(PMString("runts_characters"), ScriptData::FromReal(6.9));
    OpenStyleDialog(Mode::kEditStyle, StyleNamed("Loose"), [&](IDialog*) {
        ShowRow(kRulesRow);
        ASSERT_TRUE(fRobot.SelectRow(RulesPanelWidgets::kRuleList, IntNodeID::Create(fKeepRule)));
        fRobot.ExpectDialog([&](IDialog* dialog) {
            EXPECT_EQ(fRobot.ShownText(EW::kRuntCharacters), "6.9");
            EXPECT_TRUE(fRobot.OK());
            EXPECT_FALSE(dialog->IsOpen()) << "the untouched 6.9 is no reason to refuse";
        });
        fRobot.Click(RulesPanelWidgets::kEditRule);
        InterfacePtr<IPellixRule> edited(Working()->QueryNthPellixRule(fKeepRule));
        InterfacePtr<IPellixRuleData> kept(edited, UseDefaultIID());
        ScriptData value;
        kept->GetData(PMString("runts_characters"), ScriptData(), value, nullptr);
        PMReal characters = 0;
        EXPECT_EQ(value.GetPMReal(&characters), kSuccess);
        EXPECT_DOUBLE_EQ(characters.Get(), 6.9);
        fRobot.ExpectDialog([&](IDialog* dialog) {
            EXPECT_TRUE(fRobot.Retype(EW::kRuntCharacters, "7.5"));
            fRobot.ExpectAlert(CAlert::kError, "Shorter than (characters): enter a whole number from 1 to 2147483647.");
            EXPECT_TRUE(fRobot.OK());
            EXPECT_TRUE(dialog->IsOpen()) << "a fraction typed is refused";
            fRobot.Cancel();
        });
        fRobot.Click(RulesPanelWidgets::kEditRule);
        fRobot.Cancel();
    });
}

}  // namespace
}  // namespace corvane::test
