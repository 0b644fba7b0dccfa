// The plug-in's menu actions: which are enabled and checked before a menu shows, and what each one does. They lead
// to the interface helper, to the model through the facade, or to the active selection's suite.
#include "gui/actions/ActionResources.h"
#include "gui/actions/LoadStyles.h"
#include "gui/dialogs/IEditPellixStyleData.h"
#include "gui/helper/VessaGUIHelper.h"
#include "gui/panel/SliderRange.h"
#include "gui/plugin/GuiIDs.h"
#include "gui/prefs/PreferenceValues.h"
#include "gui/widgets/UIHelper.h"

#include "model/interfaces/ICorvaneFacade.h"
#include "model/interfaces/IPellixPreferences.h"
#include "model/interfaces/IPellixRuleRunner.h"
#include "model/interfaces/IVessaFitTypeSuite.h"
#include "model/interfaces/IVessaStyle.h"
#include "model/interfaces/IVessaStyleNameTable.h"

#include "app/IFrontViewUtils.h"
#include "app/ISession.h"
#include "cmd/ICommand.h"
#include "db/IDocument.h"
#include "db/IWorkspace.h"
#include "objmodel/Utils.h"
#include "select/ISelection.h"
#include "ui/CAlert.h"
#include "ui/IActionComponent.h"
#include "ui/IActiveContext.h"
#include "ui/IDialog.h"
#include "ui/IControlView.h"
#include "ui/IPanelMgr.h"
#include "ui/IWidgetData.h"
#include "ui/SystemServices.h"

namespace corvane::gui {
namespace {

using larchmoss::Key;
using Scope = IPellixRuleRunner::Scope;
using Direction = IPellixRuleRunner::Direction;

// The six preferences a menu item switches on and off, with the checkmark that shows the preference.
struct Toggle {
    ActionID action;
    bool16 (IPellixPreferences::*get)() const;
};
constexpr Toggle kToggles[] = {
    {kIncludeMasterPagesActionID, &IPellixPreferences::getStatusOfIncludeMasterPages},
    {kIncludeFootnotesActionID, &IPellixPreferences::getStatusOfIncludeFootNotes},
    {kIncludeTablesActionID, &IPellixPreferences::getStatusOfIsIncludeTables},
    {kToggleShowChangesActionID, &IPellixPreferences::GetShouldShowPellixChanges},
    {kToggleShowRiversActionID, &IPellixPreferences::GetShouldHilightWhitespaceRivers},
    {kToggleShowKeepViolationsActionID, &IPellixPreferences::GetShouldHilightKeepViolations},
};

const Toggle* FindToggle(ActionID action) {
    for (const Toggle& t : kToggles)
        if (t.action == action) return &t;
    return nullptr;
}

// The actions that need nothing but a document with its runner.
bool AlwaysEnabled(ActionID action) {
    for (ActionID a : {kNewStyleActionID, kDuplicateStyleActionID, kDeleteStyleActionID, kEditStyleActionID,
                       kRemoveChangesActionID, kLoadStylesActionID})
        if (a == action) return true;
    return false;
}

IPellixPreferences* PreferencesOf(IActiveContext* context) {
    InterfacePtr<IPellixPreferences> prefs(context ? context->GetContextWorkspace() : nullptr, UseDefaultIID());
    return prefs.get();  // the workspace holds it
}

// Clicks the fitting panel's button `button` when the panel is shown and the button enabled; whether it did. The
// menu's Find All and Fix All are then the panel's: one road, which shows and counts what is left as the panel does.
bool ClickShownPanelButton(WidgetID button) {
    Utils<IPanelMgr> panels;
    if (!panels || !panels->IsPanelWithWidgetIDShown(VessaWidgets::kPanel)) return false;
    IPanelControlData* panel = panels->GetPanelControlData(VessaWidgets::kPanel);
    IControlView* view = panel ? panel->FindWidget(button) : nullptr;
    InterfacePtr<IButtonState> state(view, IID_IBUTTONSTATE);
    if (!state || !view->IsEnabled()) return false;
    state->Click(kTrue);
    return true;
}

IVessaFitTypeSuite* SuiteOf(IActiveContext* context) {
    InterfacePtr<IVessaFitTypeSuite> suite(context ? context->GetContextSelection() : nullptr, UseDefaultIID());
    return suite.get();  // the selection holds it
}

// The style chosen in the fitting panel's drop-down; false, after telling the user, when none is.
bool ChosenStyleName(PMString& name) {
    if (VessaGUIHelper().GetSelection(VessaWidgets::kPanel, VessaWidgets::kStyleDropDown, name) == 0) return true;
    CAlert::InformationAlert(Key("0x10BA00kVessaGuiNoStyleSelectedWarningKey"));
    return false;
}

class VessaActionComponent final : public CActionComponent {
public:
    explicit VessaActionComponent(IPMUnknown* boss) : CActionComponent(boss) {}

    void UpdateActionStates(IActiveContext* context, IActionStateList* list, const SysPoint&, IPMUnknown*) override {
        IPellixPreferences* prefs = PreferencesOf(context);
        if (!prefs || !list) return;
        const Scope scope = prefs->GetSearchScope();
        IVessaFitTypeSuite* suite = SuiteOf(context);
        const bool canFindAll = suite && suite->CanFindAllRuleViolations(scope);
        IDocument* document = context->GetContextDocument();
        const bool searching = scope == IPellixRuleRunner::kDocumentScope ? document != nullptr : canFindAll;
        InterfacePtr<IPellixRuleRunner> runner(document, UseDefaultIID());
        if (!runner) return;

        const int16 searchState = searching ? IActionStateList::kEnabled : IActionStateList::kDisabled;
        const bool inDocument = scope == IPellixRuleRunner::kDocumentScope;
        InterfacePtr<IActionManager> actions(GetExecutionContextSession(), UseDefaultIID());
        for (int32 i = 0; i < list->Length(); ++i) {
            const ActionID action = list->GetNthAction(i);
            if (!IsVessaAction(action)) continue;
            int16 state = searchState;
            if (AlwaysEnabled(action)) {
                state = IActionStateList::kEnabled;
            } else if (const Toggle* toggle = FindToggle(action); toggle && searching) {
                if ((prefs->*toggle->get)() == 1) state |= IActionStateList::kSelected;
            } else if (action == kFindAllActionID && actions) {
                actions->SetActionName(action, Key(inDocument ? "0x10BA00kVessaGuiFindAllInDocMenuItemKey"
                                                              : "0x10BA00kVessaGuiFindAllInStoryMenuItemKey"));
            } else if (action == kFixAllActionID && actions) {
                actions->SetActionName(action, Key(inDocument ? "0x10BA00kVessaGuiFixAllInDocMenuItemKey"
                                                              : "0x10BA00kVessaGuiFixAllInStoryMenuItemKey"));
            }
            list->SetNthActionState(i, state);
        }
    }

    void DoAction(IActiveContext* context, ActionID action, const SysPoint&, IPMUnknown*) override {
        IPellixPreferences* prefs = PreferencesOf(context);
        if (!prefs) return;
        if (action == kNewStyleActionID) {
            DoNew(context);
        } else if (action == kEditStyleActionID) {
            DoEditOrDuplicate(context, IEditPellixStyleData::kEditStyle);
        } else if (action == kDuplicateStyleActionID) {
            DoEditOrDuplicate(context, IEditPellixStyleData::kDuplicateStyle);
        } else if (action == kDeleteStyleActionID) {
            DoDelete();
        } else if (action == kRemoveChangesActionID || action == kRemoveDocumentChangesActionID) {
            DoRemovePellixChanges(context, action == kRemoveDocumentChangesActionID);
        } else if (FindToggle(action)) {
            DoToggle(context, *prefs, action);
        } else if (action == kLoadStylesActionID) {
            DoLoad(context);
        } else if (const char* address = HelpPageAddress(action)) {
            (void)SystemServices::OpenURL(PMString(address));  // an address that cannot open opens nothing
        } else if (action == kTightenOneStepActionID || action == kTightenTwoStepsActionID ||
                   action == kLoosenOneStepActionID || action == kLoosenTwoStepsActionID) {
            DoAdjustText(context, action);
        } else if (action == kNextRuntActionID || action == kNextOversetActionID) {
            DoFindNext(action);
        } else if (action == kPreferencesActionID || action == kPreferencesPanelActionID) {
            DoCorvanePreferences();
        } else if (action == kFindAllActionID || action == kFixAllActionID) {
            DoFindFixAll(context, *prefs, action == kFixAllActionID);
        } else if (action == kFindNextActionID || action == kFindPreviousActionID || action == kFixFindNextActionID ||
                   action == kFixFindPreviousActionID) {
            DoFindFixRuleViolation(context, *prefs, action);
        } else if (action == kFixFoundActionID) {
            DoFixCurrentRuleViolations(context);
        }
    }

private:
    // ---- Styles ----

    void DoNew(IActiveContext* context) { OpenStyleDialog(context->GetContextWorkspace(), IEditPellixStyleData::kNewStyle, nullptr); }

    void DoEditOrDuplicate(IActiveContext* context, IEditPellixStyleData::DialogMode mode) {
        PMString name;
        if (!ChosenStyleName(name)) return;
        IWorkspace* workspace = context->GetContextWorkspace();
        Utils<ICorvaneFacade> facade;
        UID style = kInvalidUID;
        if (!facade || facade->GetStyleUIDFromWorkSpace(name, style, workspace) != kSuccess || style == kInvalidUID) {
            CAlert::InformationAlert(Key("0xBA400kVessaSelectedStyleNotFoundWarningKey"));
            return;
        }
        const UIDRef ref(::GetDataBase(workspace), style);
        OpenStyleDialog(workspace, mode, &ref);
    }

    void OpenStyleDialog(IWorkspace* workspace, IEditPellixStyleData::DialogMode mode, const UIDRef* style) {
        // The dialog applies what the user confirms and says why the model refused it.
        (void)VessaGUIHelper().OpenEditPellixStyleDialog(VessaWidgets::kEditStyleFirstPanel, workspace,
                                                         static_cast<int32>(mode), style);
    }

    void DoDelete() {
        PMString name;
        if (!ChosenStyleName(name)) return;
        Utils<IFrontViewUtils> front;
        InterfacePtr<IWorkspace> workspace(front ? front->QueryActiveWorkspace() : nullptr);
        Utils<ICorvaneFacade> facade;
        if (!workspace || !facade) return;
        UID style = kInvalidUID;
        if (facade->GetStyleUIDFromWorkSpace(name, style, workspace.get()) != kSuccess) {
            CAlert::ErrorAlert(Key("0x10BA00kVessaGuiStyleNameErrorKey"));
            return;
        }
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
        const ErrorCode result = facade->DeletePellixStyle(UIDRef(::GetDataBase(workspace.get()), style), workspace.get());
        // A command that failed with its own code has said why (the default style cannot go, for one).
        if (result == kFailure && ErrorUtils::PMGetGlobalErrorCode() == kSuccess)
            CAlert::ErrorAlert(Key("0xBA400kErrorFailedDeleteVessaCmdKey"));
    }

    // ---- Preferences ----

    // Every preference is handed on as it stands but the one switched. The include switches are switched on the
    // preferences themselves first (their setters store the inverse of what they are given).
    void DoToggle(IActiveContext* context, IPellixPreferences& prefs, ActionID action) {
        if (action == kIncludeMasterPagesActionID) prefs.setIncludeMasterPages(prefs.getStatusOfIncludeMasterPages());
        if (action == kIncludeFootnotesActionID) prefs.setIncludeFootNotes(prefs.getStatusOfIncludeFootNotes());
        if (action == kIncludeTablesActionID) prefs.setIsIncludeTables(prefs.getStatusOfIsIncludeTables());
        PreferenceValues values = PreferenceValues::Of(prefs);
        const auto flip = [](int16 flag) { return static_cast<int16>(flag == 1 ? 0 : 1); };
        if (action == kToggleShowChangesActionID) values.showChanges = flip(values.showChanges);
        if (action == kToggleShowRiversActionID) values.highlightRivers = flip(values.highlightRivers);
        if (action == kToggleShowKeepViolationsActionID)
            values.highlightKeepViolations = flip(values.highlightKeepViolations);
        if (const ErrorCode result = values.ApplyTo(context->GetContextWorkspace()); result != kSuccess)
            ShowModelError(result);
    }

    void DoCorvanePreferences() {
        InterfacePtr<IDialog> dialog(larchmoss::UIHelper().CreateSelectableDialog(
            kPreferencesDialogBoss, kPreferencePanelService, kPreferencesSwitcherWidgetID, PrefsWidgets::kPanel));
        if (dialog) (void)dialog->Open();  // the panel's controller makes the change
    }

    // ---- Copy-fit steps ----

    void DoAdjustText(IActiveContext* context, ActionID action) {
        IVessaFitTypeSuite* suite = SuiteOf(context);
        InterfacePtr<IVessaStyleNameTable> table(context->GetContextWorkspace(), UseDefaultIID());
        InterfacePtr<IVessaStyle> style(::GetDataBase(context->GetContextWorkspace()),
                                        table ? table->GetCurrentStyle() : kInvalidUID, UseDefaultIID());
        if (!style) {
            CAlert::ErrorAlert(Key("0x10BA00kVessaGuiNoStyleSelectedWarningKey"));
            return;
        }
        if (!suite) return;
        bool16 hasText = kFalse;
        PMReal value = 0;
        suite->GetTextSelectionInformation(&hasText, nullptr, nullptr, nullptr, &value);
        if (!hasText) {
            CAlert::InformationAlert(Key("0x10BA00kInvalidSelectionStringKey"));
            return;
        }
        PMReal next = value;
        if (action == kTightenOneStepActionID) next = value - 1;
        if (action == kTightenTwoStepsActionID) next = value - 2;
        if (action == kLoosenOneStepActionID) next = value + 1;
        if (action == kLoosenTwoStepsActionID) next = value + 2;
        const PMReal limit = style->GetCopyfitSliderLimit();
        if (!IsWithinSliderLimit(next, limit)) {
            ShowSliderRangeAlert(limit);  // the text keeps its copy-fit
            return;
        }
        // Taking the old copy-fit off and putting the new one on are one change, undone under the action's name;
        // a refused fit rolls both back, so that the text keeps the copy-fit it had.
        ErrorCode result = kSuccess;
        {
            CmdUtils::AbortableSequence sequence{PMString(ActionNameKey(action))};
            ErrorUtils::PMSetGlobalErrorCode(kSuccess);
            result = suite->RestoreTextStyle();
            const auto element =
                next.Get() > PMReal::kTolerance ? IVessaStyle::kDesiredAndMaximum : IVessaStyle::kMinimumAndDesired;
            if (result == kSuccess) result = suite->FitType(style, element, next);
            if (result == kSuccess) result = sequence.End();
        }
        if (result != kSuccess) ShowModelError(result);
    }

    // ---- Find and fix ----

    void DoFindFixRuleViolation(IActiveContext* context, const IPellixPreferences& prefs, ActionID action) {
        InterfacePtr<IVessaStyle> style(VessaGUIHelper().QueryCurrentPellixStyle());
        if (!style) return;
        const Direction direction = action == kFindPreviousActionID || action == kFixFindPreviousActionID
                                        ? IPellixRuleRunner::kBackward
                                        : IPellixRuleRunner::kForward;
        const int16 fix = action == kFixFindNextActionID || action == kFixFindPreviousActionID;
        const ErrorCode result = VessaGUIHelper().FindFixNextRuleViolation(
            context->GetContextSelection(), prefs.GetSearchScope(), style, direction, fix);
        if (result == kVessaActionNotAvailable) CAlert::ErrorAlert(Key("0x10BA00kActionNotAvailableStringKey"));
    }

    void DoFixCurrentRuleViolations(IActiveContext* context) {
        InterfacePtr<IVessaStyle> style(VessaGUIHelper().QueryCurrentPellixStyle());
        if (!style) return;
        IVessaFitTypeSuite* suite = SuiteOf(context);
        if (!suite || !suite->CanFixFoundRuleViolations()) {
            CAlert::ErrorAlert(Key("0x10BA00kActionNotAvailableStringKey"));
            return;
        }
        (void)VessaGUIHelper().FixFoundRuleViolations(suite, style);  // the runner's notification shows what is left
    }

    // With the panel shown, its Find All and Fix All buttons. Otherwise find all steps to the first violation of
    // the scope; fix all fixes the whole scope, as the panel's fix all does, through the selection's suite. Without
    // a suite both act on the whole document through its runner.
    void DoFindFixAll(IActiveContext* context, const IPellixPreferences& prefs, bool fix) {
        InterfacePtr<IVessaStyle> style(VessaGUIHelper().QueryCurrentPellixStyle());
        if (!style || !context->GetContextDocument()) return;
        if (ClickShownPanelButton(fix ? VessaWidgets::kFixAll : VessaWidgets::kFindAll)) return;
        const Scope scope = prefs.GetSearchScope();
        bool unfixed = false;
        if (fix) {
            // As the panel's Fix All does: the fix, then what is left shown as Find All shows it, then the warning
            // when something could not be fixed.
            VessaGUIHelper().FindFixAllRuleViolations(scope, style, 1);
            InterfacePtr<IPellixRuleRunner> runner(context->GetContextDocument(), UseDefaultIID());
            unfixed = VessaGUIHelper::HasUnfixed(runner.get());
        }
        FindAll(context, scope, style.get());
        if (unfixed) VessaGUIHelper::WarnCannotFix();
    }

    // Find All without the panel: the first violation of the scope selected, as Find > selects it.
    void FindAll(IActiveContext* context, Scope scope, IVessaStyle* style) {
        IVessaFitTypeSuite* suite = SuiteOf(context);
        if (suite) {
            if (suite->CanFindAllRuleViolations(scope))
                (void)VessaGUIHelper().FindFixNextRuleViolation(context->GetContextSelection(), scope, style,
                                                                IPellixRuleRunner::kForward, 0);
            return;
        }
        // The find-next road goes through the suite; without one the document's runner finds them all.
        VessaGUIHelper().FindFixAllRuleViolations(scope, style, 0);
    }

    void DoFindNext(ActionID action) {
        if (action == kNextOversetActionID) {
            (void)VessaGUIHelper().SelectNextOversetInDocument();  // it tells the user what it found
            return;
        }
        InterfacePtr<IVessaStyle> style(VessaGUIHelper().QueryCurrentPellixStyle());
        if (style) (void)VessaGUIHelper().SelectNextOrphanInDocument(kRuntSearchCharacters);
    }

    // ---- Other actions ----

    // Remove Changes takes the selected text's changes back (the document's when no text is selected); Remove
    // Changes in Document, the document's whatever is selected.
    void DoRemovePellixChanges(IActiveContext* context, bool wholeDocument) {
        IVessaFitTypeSuite* suite = SuiteOf(context);
        if (!suite) return;
        const Scope scope = !wholeDocument && suite->CanFitType() ? IPellixRuleRunner::kSelectionScope
                                                                  : IPellixRuleRunner::kDocumentScope;
        (void)VessaGUIHelper().RemovePellixChanges(scope);  // it asks, and tells the user what went wrong
    }

    // The most characters a runt line has for the next-runt search.
    static constexpr int32 kRuntSearchCharacters = 6;
};

}  // namespace
}  // namespace corvane::gui

CREATE_PMINTERFACE(corvane::gui::VessaActionComponent, kVessaActionComponentImpl);
