// The preferences panel in the host's preferences dialog: what it shows, the increments it writes as values are
// committed, the choices it enables, and what it and OK change or refuse.
#include "PanelTestSupport.h"

#include "base/LocaleSetting.h"
#include "cmd/ICommand.h"
#include "objmodel/IDataBase.h"
#include "text/TextIDs.h"
#include "ui/IDialog.h"
#include "ui/Robot.h"

#include <functional>

namespace corvane::test {
namespace {

namespace P = PrefsWidgets;

// Every test loads kOneRunt first, so a document and its workspace preferences exist before the
// dialog opens.
class PreferencesPanelTest : public PanelTest {
public:
    void SetUp() override { Load(kOneRunt); }

    // Opens the preferences from the menu and runs `steps` in the dialog, which close it.
    void InPreferences(const std::function<void()>& steps) {
        // The dialog handler is put in place before the menu action, so it is ready when the
        // dialog opens. Checks after InPreferences run once the dialog has closed.
        robot.ExpectDialog([&](IDialog*) { steps(); });
        ASSERT_TRUE(robot.MenuAction(kPreferencesActionID));
    }
    // The whole text at once, committed.
    void Enter(WidgetID field, const char* text) {
        InterfacePtr<ITextControlData> data(robot.Find(field), UseDefaultIID());
        // A missing field ends only this helper. Its gtest failure still marks the test as failed.
        ASSERT_TRUE(data);
        data->SetString(PMString(text), kTrue, kTrue);
    }
    std::string Shown(WidgetID id) const { return robot.ShownText(id); }
    bool IsEnabled(WidgetID id) const { return robot.Find(id) && robot.Find(id)->IsEnabled(); }
    bool IsChecked(WidgetID id) const {
        InterfacePtr<ITriStateControlData> state(robot.Find(id), UseDefaultIID());
        // False when the widget has no tri-state data, as well as when it is unchecked.
        return state && state->IsSelected();
    }

    // Each problem the robot finds becomes a non-fatal gtest failure, so one test can report
    // several problems.
    host::ui::Robot robot{[](const std::string& problem) { ADD_FAILURE() << problem; }};
};

// Only the runt characters and the index check box are changed before opening. Each other expected
// value is what the document starts with.
TEST_F(PreferencesPanelTest, OpeningShowsThePreferencesAndTheirIncrements) {
    Prefs()->SetCharactesForRunt(4);
    Prefs()->SetWidowsAndOrphansIndexesEnabled(kFalse);
    InPreferences([&] {
        EXPECT_EQ(Shown(P::kSliderLimit), "10");
        EXPECT_EQ(Shown(P::kWordSpacingMinimum), "-20");
        EXPECT_EQ(Shown(P::kWordSpacingMaximum), "20");
        EXPECT_EQ(Shown(P::kLetterSpacingMaximum), "3");
        // Each increment is (maximum − minimum) / (2 × slider limit). For word spacing that is (20
        // − (−20)) / (2 × 10) = 2.
        EXPECT_EQ(Shown(P::kWordSpacingIncrement), "\u00B12%");
        EXPECT_EQ(Shown(P::kLetterSpacingIncrement), "\u00B10.3%");
        EXPECT_EQ(Shown(P::kGlyphScalingIncrement), "\u00B10.5%");
        EXPECT_EQ(Shown(P::kTrackingIncrement), "\u00B10");
        EXPECT_EQ(Shown(P::kRuntCharacters), "4");
        EXPECT_EQ(Shown(P::kRuntPercent), "15");
        EXPECT_EQ(Shown(P::kMinimumRiverLength), "3");
        EXPECT_TRUE(IsChecked(P::kRuntsInCharacters));
        EXPECT_FALSE(IsChecked(P::kRuntsInPercent));
        EXPECT_TRUE(IsChecked(P::kWidowsOrphansParagraphs));
        EXPECT_FALSE(IsChecked(P::kWidowsOrphansIndexes));
        robot.Cancel();
    });
}

// Each case opens and cancels its own dialog, so every entry is judged against the starting
// values. Worked examples: maximum 30 gives (30 + 20) / 20 = 2.5. A slider limit of 8 gives 40 /
// 16 = 2.5 for word spacing and 10 / 16 ≈ 0.63 for glyph scaling.
TEST_F(PreferencesPanelTest, IncrementsFollowTheLimitsAndTheSliderLimit) {
    struct Case {
        WidgetID field;
        const char* text;
        WidgetID increment;
        const char* shown;
    } const cases[] = {
        {P::kWordSpacingMaximum, "30", P::kWordSpacingIncrement, "\u00B12.5%"},
        {P::kWordSpacingMinimum, "20", P::kWordSpacingIncrement, "\u00B10%"},  // equal limits
        {P::kLetterSpacingMinimum, "-1", P::kLetterSpacingIncrement, "\u00B10.2%"},
        {P::kTrackingMaximum, "7", P::kTrackingIncrement, "\u00B10.35"},  // no percent sign
        {P::kSliderLimit, "8", P::kWordSpacingIncrement, "\u00B12.5%"},
        {P::kSliderLimit, "8", P::kGlyphScalingIncrement, "\u00B10.63%"},  // rounded to hundredths
        {P::kSliderLimit, "0.5", P::kWordSpacingIncrement, "\u00B140%"},   // the smallest limit
    };
    for (const Case& c : cases) {
        // Labels any failure with the entered text and the expected increment, since all cases
        // share one assertion.
        SCOPED_TRACE(std::string(c.text) + " -> " + c.shown);
        InPreferences([&] {
            Enter(c.field, c.text);
            EXPECT_EQ(Shown(c.increment), c.shown);
            robot.Cancel();
        });
    }
}

// The allowed range of each limit is bounded by its partner's last accepted value. The maximum
// must be at least −20, the minimum. The minimum must be at most 10, the maximum just accepted.
// Each alert is expected before the entry that raises it.
TEST_F(PreferencesPanelTest, AMinimumAboveItsMaximumReturnsToTheLastValueAccepted) {
    InPreferences([&] {
        Enter(P::kWordSpacingMaximum, "10");  // accepted: it is the value to return to from now on
        // (10 − (−20)) / (2 × 10) = 1.5.
        EXPECT_EQ(Shown(P::kWordSpacingIncrement), "\u00B11.5%");
        robot.ExpectAlert(CAlert::kInformation, "Word spacing maximum: enter a number from -20 to 2147483647.");
        Enter(P::kWordSpacingMaximum, "-30");
        EXPECT_EQ(Shown(P::kWordSpacingMaximum), "10");
        robot.ExpectAlert(CAlert::kInformation, "Word spacing minimum: enter a number from -2147483647 to 10.");
        Enter(P::kWordSpacingMinimum, "15");
        EXPECT_EQ(Shown(P::kWordSpacingMinimum), "-20");
        robot.ExpectAlert(CAlert::kInformation, "Tracking minimum: enter a number from -2147483647 to 0.");
        Enter(P::kTrackingMinimum, "1");
        // Tracking's maximum is 0, so a minimum of 1 is refused and the field returns to 0.
        EXPECT_EQ(Shown(P::kTrackingMinimum), "0");
        EXPECT_TRUE(robot.OK());
    });
    // OK stores the accepted maximum. The refused minimum leaves −20 in place.
    EXPECT_EQ(Prefs()->GetCopyfitMaximumWordSpacing(), 10);
    EXPECT_EQ(Prefs()->GetCopyfitMinimumWordSpacing(), -20);
}

// Short lines are switched off in the preferences, yet the runt characters field starts enabled.
TEST_F(PreferencesPanelTest, RuntAndWidowChoicesAreEnabledWithTheirCheckBoxOnly) {
    Prefs()->SetShortLineLessThanEnabled(kFalse);
    InPreferences([&] {
        // Opening applies no dependency.
        EXPECT_TRUE(IsEnabled(P::kRuntCharacters));
        const WidgetID runts[] = {P::kRuntsInCharacters, P::kRuntCharacters, P::kRuntsInPercent, P::kRuntPercent};
        const WidgetID widows[] = {P::kWidowsOrphansParagraphs, P::kWidowsOrphansNumberedLists,
                                   P::kWidowsOrphansContents, P::kWidowsOrphansIndexes, P::kWidowsOrphansTables};
        // Short lines must be turned on before the percent measure can be chosen. Choosing it
        // clears the characters measure.
        EXPECT_TRUE(robot.SetChecked(P::kShortLine, true));
        EXPECT_TRUE(robot.SetChecked(P::kRuntsInPercent, true));
        EXPECT_FALSE(IsChecked(P::kRuntsInCharacters)) << "the measures exclude each other";
        // Turning short lines off disables all four runt widgets, whichever measure is chosen.
        EXPECT_TRUE(robot.SetChecked(P::kShortLine, false));
        for (WidgetID w : runts) EXPECT_FALSE(IsEnabled(w)) << w;
        EXPECT_TRUE(robot.SetChecked(P::kWidowsOrphans, false));
        for (WidgetID w : widows) EXPECT_FALSE(IsEnabled(w)) << w;
        EXPECT_TRUE(robot.SetChecked(P::kWidowsOrphans, true));
        for (WidgetID w : widows) EXPECT_TRUE(IsEnabled(w)) << w;
        Enter(P::kRuntCharacters, "5");  // still read while disabled
        EXPECT_TRUE(robot.OK());
    });
    // OK stores the check-box states and the runt count typed while the field was disabled.
    EXPECT_FALSE(Prefs()->GetShortLineLessThanEnabled());
    EXPECT_FALSE(Prefs()->GetChartersForRuntsEnabled());
    EXPECT_EQ(Prefs()->GetCharactesForRunt(), 5);
}

TEST_F(PreferencesPanelTest, OKChangesThePreferencesInOneUndoableStep) {
    // The current loosened colour is recorded so the test can pick a different swatch and later
    // check that undo restores it.
    const UID loosened = Prefs()->GetLoosenedBackgroundColor();
    InPreferences([&] {
        Enter(P::kSliderLimit, "6");
        Enter(P::kWordSpacingMinimum, "-10");
        Enter(P::kGlyphScalingMaximum, "4");
        EXPECT_TRUE(robot.SetChecked(P::kOverset, false));
        EXPECT_TRUE(robot.SetChecked(P::kWidowsOrphansTables, false));
        Enter(P::kMinimumRiverLength, "4");
        InterfacePtr<IColorListControlData> colors(robot.Find(P::kLoosenedColor), UseDefaultIID());
        ASSERT_GE(colors->GetSwatches().Length(), 2);
        // Takes the first swatch that differs from the current colour, which is why at least two
        // swatches are required.
        const UID other = colors->GetSwatches()[0] == loosened ? colors->GetSwatches()[1] : colors->GetSwatches()[0];
        EXPECT_TRUE(robot.ChooseSwatch(P::kLoosenedColor, other));
        EXPECT_TRUE(robot.OK());
    });
    EXPECT_EQ(Prefs()->GetCopyfitSliderLimit(), 6);
    EXPECT_EQ(Prefs()->GetCopyfitMinimumWordSpacing(), -10);
    EXPECT_EQ(Prefs()->GetCopyfitMaximumGlyphScaling(), 4);
    EXPECT_FALSE(Prefs()->GetOversetTextEnabled());
    EXPECT_FALSE(Prefs()->GetWidowsAndOrphansTablesEnabled());
    EXPECT_EQ(Prefs()->GetMinimumRiverLength(), 4);
    EXPECT_NE(Prefs()->GetLoosenedBackgroundColor(), loosened);
    // A single undo must revert every change made by OK, from the slider limit back to the colour.
    ASSERT_EQ(CmdUtils::Undo(), kSuccess);
    EXPECT_EQ(Prefs()->GetCopyfitSliderLimit(), 10);
    EXPECT_TRUE(Prefs()->GetOversetTextEnabled());
    EXPECT_EQ(Prefs()->GetLoosenedBackgroundColor(), loosened);
}

// OK with nothing changed changes nothing: the document is not marked as modified and no undo step is added,
// with the panel shown to hear of any change.
TEST_F(PreferencesPanelTest, OKWithNothingChangedLeavesTheDocumentUnmodified) {
    ShowPanel();
    // The modified flag is cleared and the undo depth recorded first, so any change afterwards can
    // only come from OK.
    fDB->SetModified(kFalse);
    const int32 steps = CmdUtils::GetUndoDepth();
    InPreferences([&] { EXPECT_TRUE(robot.OK()); });
    EXPECT_FALSE(fDB->IsModified());
    EXPECT_EQ(CmdUtils::GetUndoDepth(), steps);
}

// A count is a whole number: anything else, a fraction included, is refused with the field and its range, and
// the preference stays as it was.
TEST_F(PreferencesPanelTest, CountsAreWholeNumbersAndAnythingElseIsRefusedNamingTheField) {
    constexpr const char* kRunts = "Runts fewer than (characters): enter a whole number from 0 to 2147483647.";
    constexpr const char* kPercent = "Runts shorter than (% of the line): enter a whole number from 0 to 2147483647.";
    constexpr const char* kRivers = "Shortest river (lines): enter a whole number from 0 to 2147483647.";
    struct Case {
        WidgetID field;
        const char* text;
        // Accepted cases store their value. "0" and "2147483647" mark the ends of the accepted
        // range. "2147483648" and "1e12" lie beyond it, and "" is refused like a non-number.
        int32 stored;  // -1: refused with `alert`, and nothing changes
        const char* alert = "";
    } const cases[] = {
        {P::kRuntCharacters, "2.5", -1, kRunts},   {P::kRuntCharacters, "6.9", -1, kRunts},
        {P::kRuntCharacters, "0", 0},              {P::kRuntCharacters, "-3", -1, kRunts},
        {P::kRuntCharacters, "abc", -1, kRunts},   {P::kRuntCharacters, "", -1, kRunts},
        {P::kRuntCharacters, "2147483648", -1, kRunts}, {P::kRuntCharacters, "1e12", -1, kRunts},
        {P::kRuntPercent, "33.3", -1, kPercent},   {P::kRuntPercent, "-1", -1, kPercent},
        {P::kRuntPercent, "40", 40},               {P::kMinimumRiverLength, "2.5", -1, kRivers},
        {P::kMinimumRiverLength, "-3", -1, kRivers}, {P::kMinimumRiverLength, "2147483647", 2147483647},
    };
    // Chooses the preference getter that matches the field under test.
    const auto stored = [this](WidgetID field) {
        return field == P::kRuntCharacters ? Prefs()->GetCharactesForRunt()
               : field == P::kRuntPercent  ? Prefs()->GetLineLengthPrecentageForRunt()
                                           : Prefs()->GetMinimumRiverLength();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        // Read again for each case, because an earlier accepted case, "0" for instance, changes
        // the stored value.
        const int32 before = stored(c.field);
        InPreferences([&] {
            Enter(c.field, c.text);
            if (c.stored < 0) {
                // The count is refused at OK, not on entry, so the alert is expected after Enter
                // and before OK. Cancel then closes the dialog that stayed open.
                robot.ExpectAlert(CAlert::kError, c.alert);
                EXPECT_TRUE(robot.OK());
                ASSERT_TRUE(robot.TopDialog()) << "a refused value keeps the dialog open";
                robot.Cancel();
            } else {
                EXPECT_TRUE(robot.OK());
            }
        });
        EXPECT_EQ(stored(c.field), c.stored < 0 ? before : c.stored);
    }
}

// Refused when committed, as the style panels refuse them: the field returns to the value it had and OK applies
// that.
TEST_F(PreferencesPanelTest, ASliderLimitTooSmallForAStepOrANonNumberIsRefused) {
    struct Case {
        WidgetID field;
        const char* text;
        CAlert::AlertKind kind;
        const char* alert;
        const char* shown;
    } const cases[] = {
        {P::kSliderLimit, "0", CAlert::kError, "Slider limit: enter a number from 0.5 to 2147483647.", "10"},
        {P::kSliderLimit, "-2", CAlert::kError, "Slider limit: enter a number from 0.5", "10"},
        {P::kSliderLimit, "five", CAlert::kError, "Slider limit: enter a number from 0.5", "10"},
        {P::kTrackingMaximum, "", CAlert::kInformation, "Tracking maximum: enter a number from 0 to 2147483647.", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        InPreferences([&] {
            robot.ExpectAlert(c.kind, c.alert);
            Enter(c.field, c.text);
            EXPECT_EQ(Shown(c.field), c.shown);
            EXPECT_TRUE(robot.OK());
        });
        // After OK applies the restored field values, both preferences keep their starting values.
        EXPECT_EQ(Prefs()->GetCopyfitSliderLimit(), 10);
        EXPECT_EQ(Prefs()->GetCopyfitMaximumTracking(), 0);
    }
}

TEST_F(PreferencesPanelTest, AColourThePreferencesLackIsShownAsASwatchSoOKStillApplies) {
    // Leaves the preferences with no tightened colour to show.
    Prefs()->SetTightenedBackgroundColor(kInvalidUID);
    InPreferences([&] {
        Enter(P::kMinimumRiverLength, "5");
        EXPECT_TRUE(robot.OK());
    });
    // OK stores a valid colour in place of the invalid one and applies the river length with it.
    EXPECT_NE(Prefs()->GetTightenedBackgroundColor(), kInvalidUID);
    EXPECT_EQ(Prefs()->GetMinimumRiverLength(), 5);
}

TEST_F(PreferencesPanelTest, AChangeTheModelRefusesIsShownAndKeepsTheDialogOpen) {
    InPreferences([&] {
        Enter(P::kMinimumRiverLength, "5");
        // A colour list with no swatches to choose from: the model refuses a change without its colour.
        InterfacePtr<IColorListControlData> colors(robot.Find(P::kRiverColor), UseDefaultIID());
        // An empty UIDRef leaves the river colour list with no swatches, so the change sent at OK
        // carries no colour.
        colors->Setup(UIDRef(), IID_ISWATCHLIST, 0, kInvalidUID);
        robot.ExpectAlert(CAlert::kError, "The operation failed");
        EXPECT_TRUE(robot.OK());
        ASSERT_TRUE(robot.TopDialog()) << "the user can mend it or cancel";
        robot.Cancel();
    });
    // The river length keeps its starting value of 3, because the refused change was never applied
    // and the dialog was cancelled.
    EXPECT_EQ(Prefs()->GetMinimumRiverLength(), 3);
}

// In Japanese the caption of the runt percentage stands before its field and the percent sign after it; other
// languages keep the layout as it is.
TEST_F(PreferencesPanelTest, TheRuntPercentageIsLaidOutForTheLanguage) {
    struct Case {
        int32 language;
        // English and German share one layout; in Japanese the caption, the field and the sign are
        // moved.
        PMReal caption, field, sign;  // left edges
    } const cases[] = {
        {LocaleLanguage::kJapanese, 464, 544, 598},
        {LocaleLanguage::kEnglish, 534, 464, 518},
        {LocaleLanguage::kGerman, 534, 464, 518},
    };
    // The current locale is saved so it can be restored after the cases.
    const int32 before = MLocaleSetting::GetLocale();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // The locale is set before the dialog opens, so the dialog is laid out for that language.
        ASSERT_TRUE(MLocaleSetting::SetLocale(MLocaleSetting::Make(c.language, 0)));
        InPreferences([&] {
            EXPECT_EQ(robot.Find(P::kRuntPercentCaption)->GetFrame().Left(), c.caption);
            EXPECT_EQ(robot.Find(P::kRuntPercent)->GetFrame().Left(), c.field);
            EXPECT_EQ(robot.Find(P::kRuntPercentLabel)->GetFrame().Left(), c.sign);
            robot.Cancel();
        });
    }
    EXPECT_TRUE(MLocaleSetting::SetLocale(before));
}

}  // namespace
}  // namespace corvane::test
