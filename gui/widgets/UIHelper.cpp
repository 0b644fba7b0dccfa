/*
 * Implements the stateless widget helpers: each looks a widget up on a panel by ID, queries one
 * interface from it and performs one get or set. Results follow the header's 0/1 convention,
 * except the two dialog factories, which return a dialog or nil. The anonymous helpers
 * WidgetInterface, Done and ChooseItemWithText hold the lookup, the mapping to a result and the
 * drop-down matching, shared by larchmoss::UIHelper and BrqGUIUtils. Before creating anything, the
 * dialog factories check the alert state and the dialog manager of the execution context session.
 */
#include "gui/widgets/UIHelper.h"

#include "app/ISession.h"
#include "notify/ISubject.h"
#include "objmodel/Utils.h"
#include "ui/CAlert.h"
#include "ui/IControlView.h"
#include "ui/CDialogController.h"
#include "ui/IDialog.h"
#include "ui/IDropDownList.h"
#include "ui/IServiceRegistry.h"
#include "ui/ITreeView.h"
#include "ui/SelectableDialogs.h"
#include "ui/IWidgetData.h"

namespace {

// The interface `I` of the widget `widget` of `panel`, with a reference; nil when either is missing.
template <class I>
InterfacePtr<I> WidgetInterface(IPanelControlData* panel, WidgetID widget) {
    // A nil panel gives a nil view, and an InterfacePtr built from a nil view is nil too, so
    // callers only need to test the result.
    IControlView* view = panel ? panel->FindWidget(widget) : nullptr;
    return InterfacePtr<I>(view, UseDefaultIID());
}

// Maps success to 0 and failure to 1; for example, Done(text != nullptr) is 0 when the widget had
// the interface.
int32 Done(bool done) { return done ? 0 : 1; }

// Chooses the item of a drop-down whose text is `text`; false when the drop-down has no such item.
bool ChooseItemWithText(IControlView* dropDown, const PMString& text, bool16 invalidate, bool16 notify) {
    InterfacePtr<IStringListControlData> list(dropDown, UseDefaultIID());
    InterfacePtr<IDropDownListController> controller(dropDown, UseDefaultIID());
    // An index below 0, whether from a missing interface or from GetIndex, counts as no match, so
    // Select is only reached with a usable controller.
    const int32 index = list && controller ? list->GetIndex(text) : -1;
    if (index < 0) return false;
    controller->Select(index, invalidate, notify);
    return true;
}

}  // namespace

namespace larchmoss {

int32 UIHelper::GetStringFromWidget(IPanelControlData* panel, WidgetID widget, PMString& out) const {
    auto text = WidgetInterface<ITextControlData>(panel, widget);
    // `out` is left untouched when the widget lacks text data, so after a result of 1 it still
    // holds the caller's old value.
    if (text) out = text->GetString();
    return Done(text != nullptr);
}

int32 UIHelper::SetWidgetEnabling(IPanelControlData* panel, WidgetID widget, int16 enable) const {
    IControlView* view = panel ? panel->FindWidget(widget) : nullptr;
    // Enabling works on IControlView itself, so no interface is queried here; any nonzero `enable`
    // enables.
    if (!view) return 1;
    if (enable)
        view->Enable(kTrue);
    else
        view->Disable(kTrue);
    return 0;
}

int32 UIHelper::SetTextWidget(IPanelControlData* panel, WidgetID widget, const PMString& text, int16 invalidate,
                              int16 notify) const {
    auto data = WidgetInterface<ITextControlData>(panel, widget);
    if (data) data->SetString(text, invalidate, notify);
    return Done(data != nullptr);
}

int32 UIHelper::GetCheckBoxState(IPanelControlData* panel, WidgetID widget, int16& state) const {
    auto data = WidgetInterface<ITriStateControlData>(panel, widget);
    if (data) state = static_cast<int16>(data->GetState());
    return Done(data != nullptr);
}

int32 UIHelper::SetCheckBoxState(IPanelControlData* panel, WidgetID widget, int16 state, int16 invalidate,
                                 int16 notify) const {
    auto data = WidgetInterface<ITriStateControlData>(panel, widget);
    if (!data) return 1;
    // The current state is tested first, so no redraw or notification is sent when the widget
    // already has the wanted state.
    if (state == ITriStateControlData::kSelected) {
        if (data->IsDeselected()) data->Select(invalidate, notify);
    } else if (data->IsSelected()) {
        data->Deselect(invalidate, notify);
    }
    return 0;
}

int32 UIHelper::GetSelectedDropDownListString(IPanelControlData* panel, WidgetID widget, PMString& out) const {
    auto controller = WidgetInterface<IDropDownListController>(panel, widget);
    auto list = WidgetInterface<IStringListControlData>(panel, widget);
    // An empty list answers 1 before GetSelected is asked.
    if (!controller || !list || list->Length() == 0) return 1;
    const int32 chosen = controller->GetSelected();
    // A chosen index outside 0..Length-1, such as -1, or 3 in a three-item list, gives 1 and
    // leaves `out` unchanged.
    if (chosen < 0 || chosen >= list->Length()) return 1;
    out = list->GetString(chosen);
    return 0;
}

int32 UIHelper::SetPMRealValue(IPanelControlData* panel, WidgetID widget, const PMReal& value, int16 invalidate,
                               int16 notify) const {
    auto data = WidgetInterface<ITextValue>(panel, widget);
    if (data) data->SetTextFromValue(value, invalidate, notify);
    return Done(data != nullptr);
}

int32 UIHelper::GetPMRealValue(IPanelControlData* panel, WidgetID widget, PMReal& out) const {
    auto data = WidgetInterface<ITextValue>(panel, widget);
    if (data) out = data->GetTextAsValue();
    return Done(data != nullptr);
}

std::vector<int32> UIHelper::GetSelectedItemsOfRoot(IControlView* treeView) const {
    std::vector<int32> indexes;
    InterfacePtr<ITreeViewController> controller(treeView, UseDefaultIID());
    InterfacePtr<ITreeViewHierarchyAdapter> adapter(treeView, UseDefaultIID());
    if (!controller || !adapter) return indexes;
    NodeIDList selected;
    controller->GetSelectedItems(selected);
    for (const NodeID& node : selected) {
        // Each node's position among the root's children; a negative answer is dropped, so three
        // selected nodes can yield fewer than three indexes.
        const int32 index = adapter->GetChildIndex(adapter->GetRootNode(), node);
        if (index >= 0) indexes.push_back(index);
    }
    return indexes;
}

int32 UIHelper::SetDropDownText(IPanelControlData* panel, WidgetID widget, const PMString& text, int16 invalidate,
                                int16 notify) const {
    // A nil panel passes a nil view on, which ChooseItemWithText reports as false, giving 1.
    return Done(ChooseItemWithText(panel ? panel->FindWidget(widget) : nullptr, text, invalidate, notify));
}

int32 UIHelper::SetScrollBarEnabling(IPanelControlData* panel, WidgetID widget) const {
    auto data = WidgetInterface<IScrollBarData>(panel, widget);
    if (data) data->SetScrollBarMode(IScrollBarData::kShownWhenNeeded);
    return Done(data != nullptr);
}

int32 UIHelper::AttachObserverToWidget(IPanelControlData* panel, WidgetID widget, IObserver* observer,
                                       PMIID protocol) const {
    auto subject = WidgetInterface<ISubject>(panel, widget);
    // Testing IsAttached first keeps an observer from being attached twice on the same protocol; a
    // repeated call answers 1 and changes nothing.
    if (!subject || !observer || subject->IsAttached(observer, protocol)) return 1;
    subject->AttachObserver(observer, protocol);
    return 0;
}

int32 UIHelper::DetachObserverFromWidget(IPanelControlData* panel, WidgetID widget, IObserver* observer,
                                         PMIID protocol) const {
    auto subject = WidgetInterface<ISubject>(panel, widget);
    // Only an observer attached on this very protocol is detached; a second detach answers 1.
    if (!subject || !observer || !subject->IsAttached(observer, protocol)) return 1;
    subject->DetachObserver(observer, protocol);
    return 0;
}

int32 UIHelper::SetDialogTitle(IPMUnknown* dialogObject, const PMString& title) const {
    InterfacePtr<IDialog> dialog(dialogObject, UseDefaultIID());
    if (dialog) dialog->SetTitle(title);
    return Done(dialog != nullptr);
}

IDialog* UIHelper::CreateIDDialog(int32 resourceID, PluginID plugin, int32 dialogType, int16 force) const {
    // `force` only skips the modal-dialog check below; an alert on screen always refuses the
    // dialog.
    if (CAlert::GetIsAlertShown()) return nullptr;
    InterfacePtr<IDialogMgr> manager(GetExecutionContextSession(), UseDefaultIID());
    if (!manager) return nullptr;
    if (!force && manager->GetDialogState() == IDialogMgr::kModalDialogOpen) return nullptr;
    RsrcSpec spec;
    spec.plugin = plugin;
    spec.resourceID = resourceID;
    // The plug-in ID and resource ID together name the view resource; `dialogType` is cast to
    // IDialog's enumeration unchecked.
    return manager->CreateNewDialog(spec, static_cast<IDialog::DialogType>(dialogType));
}

IDialog* UIHelper::CreateSelectableDialog(ClassID dialogClass, ServiceID panelService, WidgetID switcher,
                                          WidgetID firstPanel) const {
    if (CAlert::GetIsAlertShown()) return nullptr;
    InterfacePtr<IDialogMgr> manager(GetExecutionContextSession(), UseDefaultIID());
    // This factory has no `force`: an open modal dialog always refuses it.
    if (!manager || manager->GetDialogState() == IDialogMgr::kModalDialogOpen) return nullptr;
    InterfacePtr<IServiceRegistry> registry(GetExecutionContextSession(), UseDefaultIID());
    // Each step passes nil on, so any missing piece, whether registry, provider, creator, dialog
    // or panel, ends with `panels` nil at the check below.
    InterfacePtr<IServiceProvider> provider(registry ? registry->QueryServiceProviderByClassID(kDialogService, dialogClass)
                                                     : nullptr);
    InterfacePtr<IDialogCreator> creator(provider.get(), UseDefaultIID());
    // On the early return below, this InterfacePtr releases the created dialog; forget() at the
    // end hands its reference to the caller instead.
    InterfacePtr<IDialog> dialog(creator ? creator->CreateDialog() : nullptr);
    IPanelControlData* panel = dialog ? dialog->GetDialogPanel() : nullptr;
    InterfacePtr<ISelectableDialogSwitcher> panels(panel ? panel->FindWidget(switcher) : nullptr, UseDefaultIID());
    if (!panels) return nullptr;
    // The panel service is set before the switch, so the panel to show is looked up among that
    // service's classes.
    panels->SetDialogServiceID(panelService);
    (void)panels->SwitchDialogPanelByID(firstPanel);  // an unknown panel leaves the first one shown
    return dialog.forget();
}

}  // namespace larchmoss

// Redraws but does not notify observers, so a program-made choice does not run the drop-down's
// observer.
void BrqGUIUtils::SelectItemFromDropdown(IControlView* dropDown, const PMString& text) const {
    (void)ChooseItemWithText(dropDown, text, kTrue, kFalse);  // a text the list lacks chooses nothing
}

// Unlike SetCheckBoxState, this calls Select or Deselect whatever the current state is, so a mixed
// widget ends up selected or unselected.
void BrqGUIUtils::SetBooleanValue(WidgetID widget, IPanelControlData* panel, int16 value) const {
    auto data = WidgetInterface<ITriStateControlData>(panel, widget);
    if (!data) return;
    if (value == ITriStateControlData::kSelected)
        data->Select(kTrue, kFalse);
    else
        data->Deselect(kTrue, kFalse);
}
