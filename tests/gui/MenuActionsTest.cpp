// The plug-in's menu actions through the host's action manager: which are enabled and checked over the scope,
// the selection and the document, and what each one does.
#include "PanelTestSupport.h"

#include "gui/dialogs/DialogIDs.h"
#include "gui/dialogs/IEditPellixStyleData.h"

#include "model/interfaces/IVessaFitTypeSuite.h"
#include "model/interfaces/IVessaStyleNameTable.h"

#include "app/ISession.h"
#include "cmd/ICommand.h"
#include "objmodel/HostClasses.h"
#include "select/SelectIDs.h"
#include "ui/IActionComponent.h"
#include "ui/IActiveContext.h"
#include "ui/IDialog.h"
#include "ui/Robot.h"
#include "ui/SelectableDialogs.h"

namespace corvane::test {
namespace {

// Fixture that drives the plug-in's actions. State asks the action manager for an action's state
// as a menu would. Run calls the action component directly, whatever that state is. robot expects
// alerts and dialogs and reports each problem it finds as a test failure.
class MenuActionsTest : public PanelTest {
public:
    // The session's active context is passed to both state updates and actions, so both see the
    // same front document and selection.
    static IActiveContext* Context() { return GetExecutionContextSession()->GetActiveContext(); }
    // The state the action manager gives the action now.
    static int16 State(ActionID action) {
        // A fresh state list holding this one action is filled in by UpdateActionStates; the value
        // returned combines flags such as kEnabled and kSelected.
        InterfacePtr<IActionStateList> list(CreateObject2<IActionStateList>(kActionStateListBoss));
        list->AddAction(action);
        InterfacePtr<IActionManager> manager(GetExecutionContextSession(), UseDefaultIID());
        manager->UpdateActionStates(Context(), list);
        return list->GetActionState(action);
    }
    // The manager's current name for the action; FindAllAndFixAllAreNamedAfterTheScope updates the
    // states first so that the name follows the scope just set.
    static PMString Name(ActionID action) {
        InterfacePtr<IActionManager> manager(GetExecutionContextSession(), UseDefaultIID());
        return manager->GetActionName(action);
    }
    // Runs the action whatever its state, as a menu whose state is out of date would.
    static void Run(ActionID action) {
        // A new action component is made for each call and DoAction is called with an empty point
        // and no widget, so only the action's own checks decide what happens.
        InterfacePtr<IActionComponent> component(CreateObject2<IActionComponent>(kVessaActionComponentBoss));
        component->DoAction(Context(), action, SysPoint(), nullptr);
    }
    // A full search with the current style runs first, so the count returned describes the text as
    // it is now and not an earlier search.
    int32 ViolationsNow() const {
        (void)Runner()->FindAllRuleViolationsInDocument(CurrentStyle().get(), 0);
        return Runner()->GetAllRuleViolationCount();
    }
    // Only the copy-fit steps of the selection are wanted; the suite's other outputs are passed as
    // nullptr.
    PMReal SelectionSteps() const {
        InterfacePtr<IVessaFitTypeSuite> suite(Selection(), UseDefaultIID());
        bool16 hasText = kFalse;
        PMReal steps = 0;  // text without copy-fit stands at 0
        suite->GetTextSelectionInformation(&hasText, nullptr, nullptr, nullptr, &steps);
        return steps;
    }
    // A name missing from the drop-down is first added to it, so a style the workspace lacks
    // ("Gone") can still be chosen; the name is then selected by its index.
    void ChooseStyleInPanel(const char* name) const {
        InterfacePtr<IStringListControlData> list(Widget(W::kStyleDropDown), UseDefaultIID());
        if (list->GetIndex(PMString(name)) < 0) list->AddString(PMString(name), IStringListControlData::kEnd, kTrue, kFalse);
        InterfacePtr<IDropDownListController> styles(Widget(W::kStyleDropDown), UseDefaultIID());
        styles->Select(list->GetIndex(PMString(name)), kTrue, kFalse);
    }
    // The style is looked up by name in the front document's workspace; the query returns null
    // when no style has that name.
    bool HasStyle(const char* name) const {
        InterfacePtr<IVessaStyle> style(Facade()->QueryStyleByName(PMString(name), DocWorkspace().get()));
        return style != nullptr;
    }

    // Each problem the robot reports becomes a non-fatal failure through ADD_FAILURE, so a test
    // goes on and reports every mismatch.
    host::ui::Robot robot{[](const std::string& problem) { ADD_FAILURE() << problem; }};
};

// The states compared: kOff is disabled, kOn enabled, and kChecked enabled with the selected flag,
// the state of a toggle that is on.
constexpr int16 kOff = IActionStateList::kDisabled;
constexpr int16 kOn = IActionStateList::kEnabled;
constexpr int16 kChecked = IActionStateList::kEnabled | IActionStateList::kSelected;

// Actions on fitting styles; with a document open they are enabled in every scope, whatever is
// selected.
const ActionID kStyleActions[] = {kNewStyleActionID, kDuplicateStyleActionID, kDeleteStyleActionID,
                                  kEditStyleActionID, kRemoveChangesActionID, kLoadStylesActionID};
// Actions that need something to search, plus the preference and help items; they follow the
// search scope and are disabled without a document.
const ActionID kSearchActions[] = {
    kFindNextActionID,       kFindPreviousActionID,   kFixFindNextActionID,    kFixFindPreviousActionID,
    kFixFoundActionID,       kFindAllActionID,        kFixAllActionID,         kNextRuntActionID,
    kNextOversetActionID,    kTightenOneStepActionID, kTightenTwoStepsActionID, kLoosenOneStepActionID,
    kLoosenTwoStepsActionID, kRemoveDocumentChangesActionID, kPreferencesActionID, kPreferencesPanelActionID,
    kWhatsNewActionID,       kSupportPageActionID,    kAskForHelpActionID};

TEST_F(MenuActionsTest, StatesFollowTheScopeTheSelectionAndTheDocument) {
    // Without a document nothing is enabled, not even a new style.
    for (ActionID action : kStyleActions) EXPECT_EQ(State(action), kOff) << action;
    for (ActionID action : kSearchActions) EXPECT_EQ(State(action), kOff) << action;

    Load(kOneRunt);
    Prefs()->SetShouldShowPellixChanges(kTrue);  // one toggle on, the others off or as new preferences hold them
    struct Case {
        const char* name;
        IPellixRuleRunner::Scope scope;
        bool caret;
        int16 search;
    } const cases[] = {
        {"the document, nothing selected", IPellixRuleRunner::kDocumentScope, false, kOn},
        {"the story, nothing selected", IPellixRuleRunner::kStoryScope, false, kOff},
        {"the selection, nothing selected", IPellixRuleRunner::kSelectionScope, false, kOff},
        {"the story, a caret in it", IPellixRuleRunner::kStoryScope, true, kOn},
    };
    // Each case sets the scope and maybe a caret. The show-changes toggle (turned on above) and
    // the include switches read kChecked where searching is possible and kOff elsewhere; the
    // rivers and keep-violations toggles, which are off, read kOn or kOff.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prefs()->SetSearchScope(c.scope);
        // Only the last case places a caret, so the earlier cases run with nothing selected.
        if (c.caret) SelectText(RangeData(0));
        for (ActionID action : kStyleActions) EXPECT_EQ(State(action), kOn) << action;
        for (ActionID action : kSearchActions) EXPECT_EQ(State(action), c.search) << action;
        // A disabled toggle reads plain kOff, without the selected flag, even when its preference
        // is on.
        const int16 on = c.search == kOn ? kChecked : kOff;
        EXPECT_EQ(State(kToggleShowChangesActionID), on);
        EXPECT_EQ(State(kToggleShowRiversActionID), c.search);
        EXPECT_EQ(State(kToggleShowKeepViolationsActionID), c.search);
        EXPECT_EQ(State(kIncludeMasterPagesActionID), on);  // every include switch starts on
        EXPECT_EQ(State(kIncludeFootnotesActionID), on);
        EXPECT_EQ(State(kIncludeTablesActionID), on);
    }
}

// With a caret in the text, Find All and Fix All take the story key in story scope and the
// document key in document scope; the names are compared by string key.
TEST_F(MenuActionsTest, FindAllAndFixAllAreNamedAfterTheScope) {
    Load(kOneRunt);
    SelectText(RangeData(0));
    for (auto [scope, find, fix] :
         {std::tuple{IPellixRuleRunner::kStoryScope, "0x10BA00kVessaGuiFindAllInStoryMenuItemKey",
                     "0x10BA00kVessaGuiFixAllInStoryMenuItemKey"},
          std::tuple{IPellixRuleRunner::kDocumentScope, "0x10BA00kVessaGuiFindAllInDocMenuItemKey",
                     "0x10BA00kVessaGuiFixAllInDocMenuItemKey"}}) {
        Prefs()->SetSearchScope(scope);
        (void)State(kFindAllActionID);
        (void)State(kFixAllActionID);
        EXPECT_EQ(Name(kFindAllActionID).GetKey(), find);
        EXPECT_EQ(Name(kFixAllActionID).GetKey(), fix);
    }
}

// Each toggle action flips its preference; afterwards the action reads kChecked if the preference
// is now on and kOn if it is off, and a second run restores both the preference and the state.
TEST_F(MenuActionsTest, EachToggleFlipsItsPreferenceAndTwiceLeavesItAsItWas) {
    Load(kOneRunt);
    struct Case {
        ActionID action;
        // A pointer to the preference's getter, called through ->* before and after each action.
        bool16 (IPellixPreferences::*get)() const;
    } const cases[] = {
        {kIncludeMasterPagesActionID, &IPellixPreferences::getStatusOfIncludeMasterPages},
        {kIncludeFootnotesActionID, &IPellixPreferences::getStatusOfIncludeFootNotes},
        {kIncludeTablesActionID, &IPellixPreferences::getStatusOfIsIncludeTables},
        {kToggleShowChangesActionID, &IPellixPreferences::GetShouldShowPellixChanges},
        {kToggleShowRiversActionID, &IPellixPreferences::GetShouldHilightWhitespaceRivers},
        {kToggleShowKeepViolationsActionID, &IPellixPreferences::GetShouldHilightKeepViolations},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action.Get());
        const bool16 before = (Prefs().get()->*c.get)();
        ASSERT_TRUE(robot.MenuAction(c.action));
        EXPECT_NE((Prefs().get()->*c.get)(), before);
        // When the preference started on, the first run turns it off, so the action reads kOn;
        // when it started off, it reads kChecked.
        EXPECT_EQ(State(c.action), before ? kOn : kChecked);
        ASSERT_TRUE(robot.MenuAction(c.action));
        EXPECT_EQ((Prefs().get()->*c.get)(), before);
        EXPECT_EQ(State(c.action), before ? kChecked : kOn);
    }
}

// Include Tables starts on and is turned off; Show Rivers is turned on. The single Undo takes back
// the rivers toggle, nothing is left to undo, and Include Tables stays off.
TEST_F(MenuActionsTest, IncludeSwitchesAreWrittenOnThePreferencesThemselvesSoUndoLeavesThem) {
    Load(kOneRunt);
    ASSERT_TRUE(robot.MenuAction(kIncludeTablesActionID));
    ASSERT_TRUE(robot.MenuAction(kToggleShowRiversActionID));
    ASSERT_EQ(CmdUtils::Undo(), kSuccess);
    EXPECT_FALSE(Prefs()->GetShouldHilightWhitespaceRivers());
    // The switch was written outside any command: there is no step that takes it back.
    EXPECT_FALSE(CmdUtils::CanUndo());
    EXPECT_FALSE(Prefs()->getStatusOfIsIncludeTables());
}

// With nothing chosen in the drop-down, edit, duplicate and delete each show the no-style
// information alert. With a name the workspace lacks, edit and duplicate show an information
// alert, and delete shows an error alert.
TEST_F(MenuActionsTest, StyleActionsNeedAStyleChosenInThePanelThatTheWorkspaceHas) {
    Load(kOneRunt);
    ShowPanel();
    InterfacePtr<IDropDownListController> styles(Widget(W::kStyleDropDown), UseDefaultIID());
    // kNoSelection clears the drop-down's selection without removing its items.
    styles->Select(IDropDownListController::kNoSelection, kTrue, kFalse);
    for (ActionID action : {kEditStyleActionID, kDuplicateStyleActionID, kDeleteStyleActionID}) {
        robot.ExpectAlert(CAlert::kInformation, "0x10BA00kVessaGuiNoStyleSelectedWarningKey");
        ASSERT_TRUE(robot.MenuAction(action));
    }
    // "Gone" is added to the drop-down only and has no style in the workspace.
    ChooseStyleInPanel("Gone");
    for (ActionID action : {kEditStyleActionID, kDuplicateStyleActionID}) {
        robot.ExpectAlert(CAlert::kInformation, "0xBA400kVessaSelectedStyleNotFoundWarningKey");
        ASSERT_TRUE(robot.MenuAction(action));
    }
    robot.ExpectAlert(CAlert::kError, "0x10BA00kVessaGuiStyleNameErrorKey");
    ASSERT_TRUE(robot.MenuAction(kDeleteStyleActionID));
}

// Each action opens the edit-style dialog; the data on its switcher widget holds the mode and the
// style to modify: none for new, Fix Runts for edit and duplicate.
TEST_F(MenuActionsTest, NewEditAndDuplicateOpenTheEditStyleDialogInTheirMode) {
    Load(kOneRunt);
    ShowPanel();
    ChooseStyleInPanel(kFixRunts);
    // The UID of Fix Runts from the name table, compared with the style the dialog holds.
    const UID runts = InterfacePtr<IVessaStyleNameTable>(DocWorkspace(), UseDefaultIID())->FindByName(PMString(kFixRunts));
    struct Case {
        ActionID action;
        IEditPellixStyleData::DialogMode mode;
        UID style;
    } const cases[] = {{kNewStyleActionID, IEditPellixStyleData::kNewStyle, kInvalidUID},
                       {kEditStyleActionID, IEditPellixStyleData::kEditStyle, runts},
                       {kDuplicateStyleActionID, IEditPellixStyleData::kDuplicateStyle, runts}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // The dialog is modal and opens inside MenuAction, so its expectation is registered first.
        robot.ExpectDialog([&](IDialog* dialog) {
            InterfacePtr<IEditPellixStyleData> data(dialog->GetDialogPanel()->FindWidget(EditStyleWidgets::kSwitcher),
                                                    UseDefaultIID());
            ASSERT_TRUE(data);
            EXPECT_EQ(data->GetDialogMode(), c.mode);
            EXPECT_EQ(data->GetStyleToModify().GetUID(), c.style);
            EXPECT_TRUE(robot.Cancel());
        });
        ASSERT_TRUE(robot.MenuAction(c.action));
    }
}

// Delete removes the chosen style without a confirmation alert; [Default] is refused and stays,
// and no alert is expected.
TEST_F(MenuActionsTest, DeleteRemovesTheChosenStyleWithoutAskingAndTheDefaultStyleStays) {
    Load(kOneRunt);
    ShowPanel();
    ChooseStyleInPanel(kFixRunts);
    ASSERT_TRUE(robot.MenuAction(kDeleteStyleActionID));
    EXPECT_FALSE(HasStyle(kFixRunts));
    // The model refuses the default style with its own code: no alert of the action's.
    ChooseStyleInPanel("[Default]");
    ASSERT_TRUE(robot.MenuAction(kDeleteStyleActionID));
    EXPECT_TRUE(HasStyle("[Default]"));
}

// In story scope with a caret, Find Next selects the violation it finds as text, and Fix Found
// fixes it, leaving no violations. A second Fix Found has nothing to fix and shows the
// not-available error.
TEST_F(MenuActionsTest, FindNextFixFoundAndFixAllWorkInTheScopeOfThePreferences) {
    Load(kOneRunt);
    Prefs()->SetSearchScope(IPellixRuleRunner::kStoryScope);
    SelectText(RangeData(0));
    ASSERT_TRUE(robot.MenuAction(kFindNextActionID));
    EXPECT_EQ(Selection()->GetSelectionKind(), ISelectionManager::kTextSelected);
    ASSERT_TRUE(robot.MenuAction(kFixFoundActionID));
    EXPECT_EQ(ViolationsNow(), 0);
    // Nothing found is left to fix.
    robot.ExpectAlert(CAlert::kError, "0x10BA00kActionNotAvailableStringKey");
    ASSERT_TRUE(robot.MenuAction(kFixFoundActionID));
}

// With the panel hidden, the menu's Fix All does what the panel's does: it fixes the whole scope, shows what is
// left as Find All shows it (here nothing: the search says it is finished) and warns when something could not be
// fixed (a widow that one step of tracking cannot move).
TEST_F(MenuActionsTest, FixAllFixesTheWholeScopeShowsWhatIsLeftAndWarnsOfWhatItCouldNotFix) {
    // In both scopes the single violation in kOneRunt is fixed, and the finished-searching alert
    // of that scope is shown.
    for (bool caret : {true, false}) {
        SCOPED_TRACE(caret ? "story scope, caret" : "document scope, nothing selected");
        Load(kOneRunt);
        Prefs()->SetSearchScope(caret ? IPellixRuleRunner::kStoryScope : IPellixRuleRunner::kDocumentScope);
        if (caret) SelectText(RangeData(0));
        ASSERT_EQ(ViolationsNow(), 1);
        robot.ExpectAlert(CAlert::kInformation, caret ? "0x10BA00kFinishedSearchingStoryStringKey"
                                                      : "0x10BA00kFinishedSearchingDocumentStringKey");
        ASSERT_TRUE(robot.MenuAction(kFixAllActionID));
        EXPECT_EQ(ViolationsNow(), 0);
    }
    // Tiny's only rule targets widows and orphans, and its only attribute allows tracking from -1
    // to 0 in a single step.
    Load(R"({"page": {"width": 300, "height": 150, "margins": 20},
        "paragraphStyles": {"Body": {"font": "Liberation Serif", "size": 10, "leading": 12, "align": "justify"}},
        "defaultStyle": "Body", "frames": [{"page": 1, "columns": 2, "gutter": 12, "story": "s"}],
        "stories": {"s": ["A widow is the last line of a paragraph left alone at the top of a column; an orphan is its first line left alone at the bottom of one.",
                          "Both catch the eye of a careful reader, and a typesetter nudges the spacing of the text around them, a step at a time, until the lines move together again."]},
        "fittingStyles": {"Tiny": {"rules": [{"kind": "paragraphWidowsOrphans",
            "attributes": [{"kind": "tracking", "minimum": -1, "maximum": 0, "steps": 1}]}]}}})");
    InterfacePtr<IVessaStyle> tiny(Facade()->QueryStyleByName(PMString("Tiny"), DocWorkspace().get()));
    ASSERT_TRUE(tiny);
    // Makes Tiny the current style of the workspace before the search and the fix.
    InterfacePtr<IVessaStyleNameTable>(DocWorkspace().get(), UseDefaultIID())->SetCurrentStyle(::GetUID(tiny.get()));
    Prefs()->SetSearchScope(IPellixRuleRunner::kDocumentScope);
    SelectText(RangeData(0));
    ASSERT_EQ(ViolationsNow(), 1);
    robot.ExpectAlert(CAlert::kWarning, "0xBA400kErrorCannotFixWarningStringKey");
    ASSERT_TRUE(robot.MenuAction(kFixAllActionID));
    // The one violation is still there after Fix All, and it is left selected.
    EXPECT_EQ(ViolationsNow(), 1);
    EXPECT_EQ(Selection()->GetSelectionKind(), ISelectionManager::kTextSelected) << "the widow left, selected";
}

// While it lives, selections are made without the model's suite: an interface whose implementation is not
// registered is absent from the objects made.
class WithoutSelectionSuite {
public:
    // Registers, owned by this object, an add-in that maps the suite's interface on
    // kAbstractSelectionBoss to kInvalidImpl. The destructor unregisters everything this object
    // owns, so the suite is hidden for exactly this object's lifetime. Copying is deleted so that
    // the registration has a single owner and is removed once.
    WithoutSelectionSuite() {
        PluginResources resources;
        resources.addIns.push_back({kAbstractSelectionBoss, {{IID_IVESSAFITTYPESUITE, kInvalidImpl}}});
        host::objmodel::RegisterResources(resources, this);
    }
    ~WithoutSelectionSuite() { host::objmodel::UnregisterOwner(this); }
    WithoutSelectionSuite(const WithoutSelectionSuite&) = delete;
    WithoutSelectionSuite& operator=(const WithoutSelectionSuite&) = delete;
};

// Without a selection suite, find all and fix all act on the whole document through its runner in document
// scope, and do nothing in the other scopes, where they are disabled.
TEST_F(MenuActionsTest, FindAllAndFixAllWithoutASelectionSuite) {
    struct Case {
        const char* name;
        IPellixRuleRunner::Scope scope;
        ActionID action;
        int16 state;
        int32 foundAfter, leftAfter;  // what the runner's last search found (after a fix, what is left); left
    } const cases[] = {
        {"find all, document", IPellixRuleRunner::kDocumentScope, kFindAllActionID, kOn, 1, 1},
        {"fix all, document", IPellixRuleRunner::kDocumentScope, kFixAllActionID, kOn, 0, 0},
        {"find all, story", IPellixRuleRunner::kStoryScope, kFindAllActionID, kOff, 0, 1},
        {"fix all, story", IPellixRuleRunner::kStoryScope, kFixAllActionID, kOff, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made before Load so that the document's selection objects are created without the suite;
        // it is destroyed at the end of each iteration.
        WithoutSelectionSuite hidden;
        Load(kOneRunt);
        ASSERT_FALSE(InterfacePtr<IVessaFitTypeSuite>(Selection(), UseDefaultIID())) << "the suite is hidden";
        Prefs()->SetSearchScope(c.scope);
        EXPECT_EQ(State(c.action), c.state);
        Run(c.action);
        // In document scope, Find All leaves the runner's count at 1 and Fix All leaves it at 0.
        // In story scope the runner's count is 0 and the violation is still there, because the
        // action does nothing even when Run calls it directly.
        EXPECT_EQ(Runner()->GetAllRuleViolationCount(), c.foundAfter);
        EXPECT_EQ(ViolationsNow(), c.leftAfter);
        // None of these cases shows an alert.
        EXPECT_TRUE(robot.ShownAlerts().empty());
    }
}

// In story scope with nothing selected, Find Next and Fix Find Previous are run past their state,
// and each shows the not-available error.
TEST_F(MenuActionsTest, AStepTheSuiteRefusesSaysSo) {
    Load(kOneRunt);
    Prefs()->SetSearchScope(IPellixRuleRunner::kStoryScope);  // and nothing selected
    for (ActionID action : {kFindNextActionID, kFixFindPreviousActionID}) {
        robot.ExpectAlert(CAlert::kError, "0x10BA00kActionNotAvailableStringKey");
        Run(action);
    }
}

// Steps on 20 characters: one step moves the copy-fit by 1 and two steps by 2, so 0 goes to -1,
// -3, -1, 0, 2, 4 and 5. A further loosen is refused at the style's limit of 5.
TEST_F(MenuActionsTest, CopyFitStepsStayWithinTheStylesSliderLimit) {
    Load(kOneRunt);
    const TextIndex start = ParagraphStart(1);
    SelectText(RangeData(start, start + 20));
    const PMReal limit = CurrentStyle()->GetCopyfitSliderLimit();
    ASSERT_EQ(limit, 5);
    struct Step {
        ActionID action;
        PMReal steps;
    } const steps[] = {{kTightenOneStepActionID, -1}, {kTightenTwoStepsActionID, -3}, {kLoosenTwoStepsActionID, -1},
                       {kLoosenOneStepActionID, 0},   {kLoosenTwoStepsActionID, 2},   {kLoosenTwoStepsActionID, 4},
                       {kLoosenOneStepActionID, 5}};
    for (const Step& s : steps) {
        ASSERT_TRUE(robot.MenuAction(s.action));
        EXPECT_EQ(SelectionSteps(), s.steps);
    }
    // Beyond the limit: the warning, and the text keeps its copy-fit.
    robot.ExpectAlert(CAlert::kWarning, "Copy-fit steps go from -5 to 5.");
    ASSERT_TRUE(robot.MenuAction(kLoosenOneStepActionID));
    EXPECT_EQ(SelectionSteps(), 5);

    // With no current style, tightening shows the no-style error and leaves the steps at 5; the
    // current style is then restored.
    InterfacePtr<IVessaStyleNameTable> table(DocWorkspace(), UseDefaultIID());
    const UID current = table->GetCurrentStyle();
    table->SetCurrentStyle(kInvalidUID);
    robot.ExpectAlert(CAlert::kError, "0x10BA00kVessaGuiNoStyleSelectedWarningKey");
    ASSERT_TRUE(robot.MenuAction(kTightenOneStepActionID));
    table->SetCurrentStyle(current);
    EXPECT_EQ(SelectionSteps(), 5);

    // Without text there is nothing to step, and the user is told so.
    Selection()->DeselectAll();
    robot.ExpectAlert(CAlert::kInformation, "0x10BA00kInvalidSelectionStringKey");
    ASSERT_TRUE(robot.MenuAction(kTightenOneStepActionID));
}

// Next Runt selects the runt. Next Overset then asks whether to go on from the document's start,
// is answered with 1, and reports that there are no more oversets.
TEST_F(MenuActionsTest, NextRuntAndNextOversetSearchTheFrontDocument) {
    Load(kOneRunt);
    ASSERT_TRUE(robot.MenuAction(kNextRuntActionID));
    EXPECT_EQ(Selection()->GetSelectionKind(), ISelectionManager::kTextSelected);
    // The overset search starts behind the runt and may go round from the document's start.
    robot.ExpectAlert(CAlert::kQuestion, "0xBA400kVessaContinueSearchStringKey", 1);
    robot.ExpectAlert(CAlert::kInformation, "0x10BA00kNoMoreOversetsStringKey");
    ASSERT_TRUE(robot.MenuAction(kNextOversetActionID));
}

// Next Overset goes through the pages the window shows; when the only text that does not fit stands on a master
// page, it says so instead of saying that no story is overset.
TEST_F(MenuActionsTest, NextOversetSaysWhenTheTextThatDoesNotFitIsOnAMasterPage) {
    // Each case builds a one-page document whose master A holds the running head in a short frame:
    // the long head does not fit and gets the on-pages alert, while the short head gets the plain
    // no-more-oversets alert.
    const struct {
        const char* name;
        const char* head;
        const char* said;
    } cases[] = {
        {"a running head that does not fit", "A running head long enough to need a second line in its short frame.",
         "0x10BA00kNoMoreOversetsOnPagesStringKey"},
        {"a running head that fits", "Head.", "0x10BA00kNoMoreOversetsStringKey"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The head text is spliced between two raw-string pieces of JSON; neither head contains a
        // quote, so the JSON stays well formed.
        Load(std::string(R"({"page": {"width": 300, "height": 200, "margins": 20}, "pages": {"count": 1, "master": "A"},
            "masters": [{"name": "A", "frames": [{"page": 1, "bounds": [20, 2, 200, 16], "story": "head"}]}],
            "frames": [{"page": 1, "story": "s"}],
            "stories": {"s": ["Body text that fits."], "head": [")") + c.head + R"("]}})");
        robot.ExpectAlert(CAlert::kInformation, c.said);
        ASSERT_TRUE(robot.MenuAction(kNextOversetActionID));
    }
}

// Remove Changes in Document takes the document's changes back also while text is selected (the other Remove
// Changes item then takes the selection's).
TEST_F(MenuActionsTest, RemoveChangesAsksThenTakesTheDocumentsChangesBack) {
    // Fix All first leaves changes to remove. Confirming the warning takes them back, and the
    // runt's violation returns, with or without a caret.
    for (bool caret : {false, true}) {
        SCOPED_TRACE(caret ? "with a caret in the text" : "with nothing selected");
        Load(kOneRunt);
        robot.ExpectAlert(CAlert::kInformation, "0x10BA00kFinishedSearchingDocumentStringKey");
        ASSERT_TRUE(robot.MenuAction(kFixAllActionID));
        ASSERT_EQ(ViolationsNow(), 0);
        if (caret) SelectText(RangeData(0));
        // kConfirmed answers the warning so that the removal goes ahead.
        robot.ExpectAlert(CAlert::kWarning, "0x10BA00kShouldRemovePellixChangesFromDocKey", CAlert::kConfirmed);
        ASSERT_TRUE(robot.MenuAction(kRemoveDocumentChangesActionID));
        EXPECT_EQ(ViolationsNow(), 1);
    }
}

// Each help item asks the host's opener for its page; the robot records the pages in the order the
// actions ran.
TEST_F(MenuActionsTest, HelpItemsOpenTheirPagesThroughTheHostsOpener) {
    Load(kOneRunt);
    for (ActionID action : {kWhatsNewActionID, kSupportPageActionID, kAskForHelpActionID})
        ASSERT_TRUE(robot.MenuAction(action));
    EXPECT_EQ(robot.OpenedURLs(), (std::vector<std::string>{"https://corvane.example/whats-new",
                                                           "https://corvane.example/support",
                                                           "https://corvane.example/ask"}));
}

// Both preference actions open the host's preferences dialog with the plug-in's panel shown; shown
// stays false if the dialog has no switcher.
TEST_F(MenuActionsTest, PreferencesOpenTheHostsDialogOnTheCopyFittingPanel) {
    Load(kOneRunt);
    for (ActionID action : {kPreferencesActionID, kPreferencesPanelActionID}) {
        bool shown = false;
        robot.ExpectDialog([&](IDialog* dialog) {
            InterfacePtr<ISelectableDialogSwitcher> switcher(
                dialog->GetDialogPanel()->FindWidget(kPreferencesSwitcherWidgetID), UseDefaultIID());
            shown = switcher && switcher->GetNthPanelWidgetID(switcher->GetShownPanelIndex()) == PrefsWidgets::kPanel;
            robot.Cancel();
        });
        ASSERT_TRUE(robot.MenuAction(action));
        EXPECT_TRUE(shown);
    }
}

}  // namespace
}  // namespace corvane::test
