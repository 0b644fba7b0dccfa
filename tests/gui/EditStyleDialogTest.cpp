// The edit-style dialog: the names it offers, its validation, applying (once per style, with the model's
// refusals shown and the dialog kept open), cancelling, and the panel's buttons that open it.
#include "DialogTestSupport.h"

namespace corvane::test {
namespace {

using Mode = IEditPellixStyleData::DialogMode;

// Fixture for the edit-style dialog tests: each test starts on a document built from kOneRunt, and
// the helpers read what the open dialog shows through fRobot.
class EditStyleDialogTest : public DialogTest {
public:
    // Loading in the constructor gives every test the same starting document; tests that loop over
    // cases call Load again so that each case starts fresh.
    EditStyleDialogTest() { Load(kOneRunt); }
    // The name field's text and the dialog's title while it is open.
    std::string Name() const { return fRobot.ShownText(SW::kName); }
    // Translate turns the title's string into the text the dialog shows, so tests compare the
    // title with the words the user reads.
    std::string Title() const {
        PMString title = fRobot.TopDialog()->GetTitle();
        title.Translate();
        return title.GetString();
    }
};

// New and duplicate modes both offer a name no style has yet. New numbers its names as "New
// Style1" (no space), then "New Style 2" and "New Style 3"; duplicating Loose gives "Loose copy",
// then "Loose copy 1" and "Loose copy 2". Both modes title the dialog "New" and leave the name
// field editable.
TEST_F(EditStyleDialogTest, NewAndDuplicateOfferTheFirstFreeName) {
    struct Case {
        Mode mode;
        std::vector<std::string> existing;
        const char* offered;
    };
    const Case cases[] = {
        {Mode::kNewStyle, {}, "New Style1"},
        {Mode::kNewStyle, {"New Style1"}, "New Style 2"},
        {Mode::kNewStyle, {"New Style1", "New Style 2"}, "New Style 3"},
        {Mode::kDuplicateStyle, {}, "Loose copy"},
        {Mode::kDuplicateStyle, {"Loose copy"}, "Loose copy 1"},
        {Mode::kDuplicateStyle, {"Loose copy", "Loose copy 1"}, "Loose copy 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offered);
        // Reloading drops the styles the previous case added, so the document holds only Loose and
        // the names listed in existing.
        Load(kOneRunt);
        const UIDRef loose = AddStyle("Loose");
        for (const std::string& name : c.existing) AddStyle(name);
        std::string offered, title;
        bool enabled = false;
        // The values are captured in locals inside the dialog's callback and checked after
        // OpenStyleDialog returns; Cancel closes the dialog without adding a style.
        OpenStyleDialog(c.mode, loose, [&](IDialog*) {
            offered = Name();
            title = Title();
            enabled = fRobot.Find(SW::kName)->IsEnabled();
            EXPECT_EQ(Working()->GetName().GetString(), offered) << "the working copy carries the name offered";
            fRobot.Cancel();
        });
        EXPECT_EQ(offered, c.offered);
        EXPECT_EQ(title, "New");
        EXPECT_TRUE(enabled);
    }
}

// Edit mode shows the style's own name and settings under the title "Fitting Style Options"; the
// name field is enabled for Loose and disabled for [Default], so only the default style cannot be
// renamed.
TEST_F(EditStyleDialogTest, EditingShowsTheStyleAndLocksOnlyTheDefaultStylesName) {
    AddStyle("Loose");
    for (const char* name : {"Loose", "[Default]"}) {
        SCOPED_TRACE(name);
        bool enabled = true;
        OpenStyleDialog(Mode::kEditStyle, StyleNamed(name), [&](IDialog*) {
            EXPECT_EQ(Name(), name);
            EXPECT_EQ(Title(), "Fitting Style Options");
            // StyleState of the working copy and StateOf the stored style render the same text
            // only when the dialog starts from an exact copy of the style.
            EXPECT_EQ(StyleState(Working().get()), StateOf(StyleNamed(name))) << "the working copy is the style";
            enabled = fRobot.Find(SW::kName)->IsEnabled();
            fRobot.Cancel();
        });
        EXPECT_EQ(enabled, std::string(name) == "Loose");
    }
}

// Each refused name shows its reason, keeps the dialog open with the focus on the name field and changes
// nothing; the valid name then closes the dialog and reaches the model.
TEST_F(EditStyleDialogTest, OKRefusesEmptyTakenAndBracketedNames) {
    // Loose is the style every case opens; Tight supplies a name that is already taken.
    const UIDRef loose = AddStyle("Loose");
    AddStyle("Tight");
    struct Case {
        Mode mode;
        const char* typed;
        const char* alert;  // empty: accepted
    };
    const Case cases[] = {
        {Mode::kNewStyle, "", "Enter a name"},
        {Mode::kNewStyle, "Tight", "NameExists"},
        {Mode::kNewStyle, "[Default]", "NameExists"},
        {Mode::kNewStyle, "[Mine]", "Bracketed"},
        {Mode::kDuplicateStyle, "Loose", "NameExists"},
        // Editing may keep the style's own name but not take another style's.
        {Mode::kEditStyle, "Tight", "NameExists"},
        {Mode::kEditStyle, "[Mine]", "Bracketed"},
        {Mode::kEditStyle, "Loose", ""},
        {Mode::kNewStyle, "Fresh", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " in mode " + std::to_string(c.mode));
        // Loose's state and the style count are taken before each case, so a refused case can show
        // that nothing in the model changed.
        const std::string before = StateOf(loose);
        const int32 count = StyleCount();
        bool stayedOpen = false;
        WidgetID focus;
        OpenStyleDialog(c.mode, loose, [&](IDialog* dialog) {
            fRobot.Retype(SW::kName, PMString(c.typed));
            // The expectation is registered before OK because the alert appears during OK; the
            // accepted cases register none.
            if (*c.alert) fRobot.ExpectAlert(CAlert::kError, c.alert);
            fRobot.OK();
            // A refused OK leaves the dialog open, so it is cancelled here and the next case can
            // open a new dialog.
            stayedOpen = dialog->IsOpen();
            focus = dialog->GetKeyFocus();
            if (stayedOpen) fRobot.Cancel();
        });
        // The alert is empty only in the two accepted cases, editing Loose under its own name and
        // creating Fresh.
        if (*c.alert) {
            EXPECT_TRUE(stayedOpen);
            EXPECT_EQ(focus, SW::kName);
            EXPECT_EQ(StateOf(loose), before);
            EXPECT_EQ(StyleCount(), count);
        } else {
            EXPECT_FALSE(stayedOpen);
            EXPECT_TRUE(StyleNamed(c.typed).IsValid());
        }
    }
    // Only the last case adds a style, so the count at the end also shows that none of the refused
    // cases added one.
    EXPECT_EQ(StyleCount(), 7) << "[Default] and the three starter styles, Loose, Tight and Fresh";
}

// Cancel throws away every change made to the working copy (name, slider limit, word spacing and a
// removed rule), leaving the stored style, the style count and the list of names as they were.
TEST_F(EditStyleDialogTest, CancelLeavesTheStyleAsItWasWhateverTheWorkingCopyHolds) {
    const UIDRef loose = AddStyle("Loose");
    const std::string before = StateOf(loose);
    const int32 count = StyleCount();
    OpenStyleDialog(Mode::kEditStyle, loose, [&](IDialog*) {
        fRobot.Retype(SW::kName, "Renamed");
        InterfacePtr<IVessaStyle> working = Working();
        working->SetCopyfitSliderLimit(9);
        working->SetMaximumWordSpacingAdjustment(33);
        InterfacePtr<IPellixRule> first(working->QueryNthPellixRule(0));
        // The rule is removed only if the style has one; the check after it makes sure the working
        // copy really differs before Cancel is tested.
        if (first) (void)working->RemovePellixRule(first.get());
        EXPECT_NE(StyleState(working.get()), before);
        fRobot.Cancel();
    });
    EXPECT_EQ(StateOf(loose), before);
    EXPECT_EQ(StyleCount(), count);
    EXPECT_FALSE(StyleNamed("Renamed").IsValid());
}

// Duplicating [Default] as "Twin" and editing the copy: after OK, the new style's state equals the
// working copy's state captured just before OK.
TEST_F(EditStyleDialogTest, OKCopiesTheWorkingCopyOntoTheStyleWithItsRules) {
    AddStyle("Loose");
    std::string edited;
    OpenStyleDialog(Mode::kDuplicateStyle, StyleNamed("[Default]"), [&](IDialog*) {
        fRobot.Retype(SW::kName, "Twin");
        Working()->SetCopyfitSliderLimit(7);
        Working()->SetMinimumLeadingAdjustment(-1.5);
        // Captured before OK, so the comparison is with exactly what OK applied.
        edited = StyleState(Working().get());
        fRobot.OK();
    });
    EXPECT_EQ(StateOf(StyleNamed("Twin")), edited);
    // Finding "\n rule" in the state text shows that rule entries came over with the settings.
    EXPECT_NE(StateOf(StyleNamed("Twin")).find("\n rule"), std::string::npos) << "the rules came along";
}

// In new mode the first Apply creates the style and keeps the dialog open; the second Apply
// changes that same style (the count stays at count + 1, the slider limit becomes 8) instead of
// making another. Cancel afterwards keeps what was applied.
TEST_F(EditStyleDialogTest, ApplyingTwiceInANewStyleDialogMakesOneStyleAndThenChangesIt) {
    const int32 count = StyleCount();
    // An empty UIDRef: a new style needs no source style.
    OpenStyleDialog(Mode::kNewStyle, UIDRef(), [&](IDialog* dialog) {
        fRobot.Retype(SW::kName, "Fresh");
        fRobot.Click(SW::kApply);
        EXPECT_TRUE(dialog->IsOpen());
        EXPECT_EQ(StyleCount(), count + 1);
        Working()->SetCopyfitSliderLimit(8);
        fRobot.Click(SW::kApply);
        EXPECT_EQ(StyleCount(), count + 1) << "the second apply changes the style the first made";
        InterfacePtr<IVessaStyle> fresh(StyleNamed("Fresh"), UseDefaultIID());
        EXPECT_EQ(fresh->GetCopyfitSliderLimit(), PMReal(8));
        fRobot.Cancel();
    });
    EXPECT_EQ(StyleCount(), count + 1) << "cancel keeps what was applied";
}

// What the model refuses is shown, and the dialog stays open so that nothing typed is lost.
TEST_F(EditStyleDialogTest, ARefusedApplyShowsTheModelsReasonAndKeepsTheDialogOpen) {
    AddStyle("Tight");
    const int32 count = StyleCount();
    // Apply with a taken name: the model refuses, its reason appears as an error alert, the dialog
    // stays open and no style is added.
    OpenStyleDialog(Mode::kNewStyle, UIDRef(), [&](IDialog* dialog) {
        fRobot.Retype(SW::kName, "Tight");
        fRobot.ExpectAlert(CAlert::kError, "NameExists");
        fRobot.Click(SW::kApply);
        EXPECT_TRUE(dialog->IsOpen());
        EXPECT_EQ(StyleCount(), count);
        fRobot.Cancel();
    });
    const UIDRef doomed = AddStyle("Doomed");
    OpenStyleDialog(Mode::kEditStyle, doomed, [&](IDialog* dialog) {
        // The style goes while the dialog is open: OK cannot change it.
        ASSERT_EQ(Facade()->DeletePellixStyle(doomed, DocWorkspace().get()), kSuccess);
        // Once the style is deleted, OK fails in the model; the error alert is expected, and the
        // dialog stays open with the focus on the name field.
        fRobot.ExpectAlert(CAlert::kError, "0x10BA00kPellixFailedToEditStyleStringKey");
        fRobot.OK();
        EXPECT_TRUE(dialog->IsOpen());
        EXPECT_EQ(dialog->GetKeyFocus(), SW::kName);
        fRobot.Cancel();
    });
}

// The panel's New button opens the dialog with the first free new name and a values note that is
// not empty; its Edit button opens it on the style chosen in the drop-down. Each ExpectDialog is
// registered before its Click because the click opens the modal dialog.
TEST_F(EditStyleDialogTest, ThePanelsNewAndEditButtonsOpenTheDialogOnTheCurrentStyle) {
    ShowPanel();
    // Choosing row 0 makes a known style current, and its name is what the edit dialog must show.
    fRobot.Choose(W::kStyleDropDown, 0);
    const std::string current = CurrentStyle()->GetName().GetString();
    fRobot.ExpectDialog([&](IDialog*) {
        EXPECT_EQ(Name(), "New Style1");
        EXPECT_EQ(fRobot.ShownText(SW::kValuesNote).empty(), false);
        fRobot.Cancel();
    });
    fRobot.Click(W::kNewStyle);
    fRobot.ExpectDialog([&](IDialog*) {
        EXPECT_EQ(Name(), current);
        EXPECT_EQ(Title(), "Fitting Style Options");
        fRobot.Cancel();
    });
    fRobot.Click(W::kEditStyle);
}

// Rows 0, 1 and 2 of the selectable list show the copy-fit, rules and limits panels; only one
// panel is visible at a time, and the values note is hidden only on the rules panel.
TEST_F(EditStyleDialogTest, ThePanelListShowsTheThreePanelsAndSwitchesBetweenThem) {
    OpenStyleDialog(Mode::kEditStyle, StyleNamed("[Default]"), [&](IDialog*) {
        EXPECT_TRUE(fRobot.Find(SW::kCopyfitPanel)->IsVisible()) << "the first panel shows first";
        // The rows are visited as 2, 1, 0, so each selection changes the panel and the last one
        // returns to the first.
        const std::pair<int32, WidgetID> rows[] = {{2, SW::kLimitsPanel}, {1, SW::kRulesPanel}, {0, SW::kCopyfitPanel}};
        for (const auto& [row, panel] : rows) {
            SCOPED_TRACE(row);
            EXPECT_TRUE(fRobot.SelectRow(kSelectableDialogListWidgetID, IntListNodeID::Create(row)));
            for (WidgetID p : {SW::kCopyfitPanel, SW::kRulesPanel, SW::kLimitsPanel})
                EXPECT_EQ(fRobot.Find(p)->IsVisible(), p == panel);
            EXPECT_EQ(fRobot.Find(SW::kValuesNote)->IsVisible(), row != 1) << "the note belongs to the values";
        }
        fRobot.Cancel();
    });
}

}  // namespace
}  // namespace corvane::test
