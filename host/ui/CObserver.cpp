/*
 * Implements the observer bases. Attaching finds a widget deep in the observer's panel, or in the
 * nearest panel above it, and attaches to the widget's own subject. The dialog observers build on
 * that. On the dialog panel they close the dialog when OK or Cancel is pressed. The selectable
 * variant also follows the list of panels and asks the dialog's switcher to show the chosen panel.
 * Each lookup here returns a pointer without a reference, so callers use it at once and do not
 * release it.
 */
#include "ui/CObserver.h"

#include "ui/DialogInternal.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "ui/IDropDownList.h"
#include "ui/IWidgetData.h"
#include "ui/SelectableDialogs.h"

#include <vector>

namespace {

// Callers pass nil when the panel or the widget is missing, and they treat a nil result as no
// subject.
ISubject* SubjectOf(IControlView* widget) {
    InterfacePtr<ISubject> subject(widget, IID_ISUBJECT);
    return subject.get();  // the widget's own
}

}  // namespace

// The observer's own boss wins; otherwise the widget parent chain is asked for the nearest boss
// that carries a panel.
IPanelControlData* CObserver::GetPanelControlData() const {
    if (InterfacePtr<IPanelControlData> own(this, IID_IPANELCONTROLDATA); own) return own.get();
    InterfacePtr<IWidgetParent> up(this, IID_IWIDGETPARENT);
    InterfacePtr<IPanelControlData> above(up ? static_cast<IPanelControlData*>(up->QueryParentFor(IID_IPANELCONTROLDATA))
                                             : nullptr);
    return above.get();  // a parent of this widget, alive while it is
}

// The IsAttached check makes a repeated AutoAttach return kFalse instead of attaching the same
// observer twice under one protocol.
bool16 CObserver::AttachToWidget(WidgetID widget, PMIID protocol, IPanelControlData* panel) {
    if (!panel) panel = GetPanelControlData();
    ISubject* subject = SubjectOf(panel ? panel->FindWidget(widget) : nullptr);
    if (!subject || subject->IsAttached(this, protocol)) return kFalse;
    subject->AttachObserver(this, protocol);
    return kTrue;
}

// This mirrors AttachToWidget: detaching something never attached, or from a missing widget,
// changes nothing and returns kFalse.
bool16 CObserver::DetachFromWidget(WidgetID widget, PMIID protocol, IPanelControlData* panel) {
    if (!panel) panel = GetPanelControlData();
    ISubject* subject = SubjectOf(panel ? panel->FindWidget(widget) : nullptr);
    if (!subject || !subject->IsAttached(this, protocol)) return kFalse;
    subject->DetachObserver(this, protocol);
    return kTrue;
}

// A subject that is not a widget gives kInvalidWidgetID, which matches none of the button or list
// IDs tested in Update.
WidgetID CObserver::WidgetIDOf(const ISubject* subject) {
    InterfacePtr<IControlView> view(subject, IID_ICONTROLVIEW);
    return view ? view->GetWidgetID() : kInvalidWidgetID;
}

// ---- Dialog observers -------------------------------------------------------------------------------------------

IDialog* CDialogObserver::GetDialog() const { return host::ui::DialogOf(this); }

// The test compares bosses. An observer on a panel of a selectable dialog sits on another boss, so
// it reads false even though GetDialog finds the same dialog.
bool CDialogObserver::IsOnDialogPanel() const {
    IDialog* dialog = GetDialog();
    IPanelControlData* root = dialog ? dialog->GetDialogPanel() : nullptr;
    return root && root->GetBossObject() == GetBossObject();
}

// Only the dialog panel's observer attaches to OK and Cancel, so a single observer reacts to each
// click.
void CDialogObserver::AutoAttach() {
    if (!IsOnDialogPanel()) return;
    (void)AttachToWidget(kOKButtonWidgetID, IID_IBUTTONSTATE);
    (void)AttachToWidget(kCancelButtonWidgetID, IID_IBUTTONSTATE);
}

// This detaches without the IsOnDialogPanel test; where nothing was attached, DetachFromWidget
// simply returns kFalse.
void CDialogObserver::AutoDetach() {
    (void)DetachFromWidget(kOKButtonWidgetID, IID_IBUTTONSTATE);
    (void)DetachFromWidget(kCancelButtonWidgetID, IID_IBUTTONSTATE);
}

void CDialogObserver::Update(const ClassID& theChange, ISubject* theSubject, const PMIID& protocol, void*) {
    // Both a press and a change to the true state count as a click; everything else is ignored.
    if (protocol != IID_IBUTTONSTATE || (theChange != kPressedMessage && theChange != kTrueStateMessage)) return;
    if (!IsOnDialogPanel()) return;
    IDialog* dialog = GetDialog();
    const WidgetID widget = WidgetIDOf(theSubject);
    // GetDialog is non-nil here because IsOnDialogPanel returned true. CloseWithOK may refuse and
    // leave the dialog open when validation fails.
    if (widget == kOKButtonWidgetID) (void)dialog->CloseWithOK();
    else if (widget == kCancelButtonWidgetID) dialog->CloseWithCancel();
}

// Searches with an explicit stack from the dialog panel down through every nested panel and
// returns the first switcher met. A nil dialog panel ends the loop after one pass with no
// children.
ISelectableDialogSwitcher* CSelectableDialogObserver::GetSwitcher() const {
    IDialog* dialog = GetDialog();
    std::vector<IPanelControlData*> todo{dialog ? dialog->GetDialogPanel() : nullptr};
    while (!todo.empty()) {
        IPanelControlData* panel = todo.back();
        todo.pop_back();
        for (int32 i = 0, n = panel ? panel->Length() : 0; i < n; ++i) {
            IControlView* child = panel->GetWidget(i);
            if (InterfacePtr<ISelectableDialogSwitcher> s(child, IID_ISELECTABLEDIALOGSWITCHER); s) return s.get();
            if (InterfacePtr<IPanelControlData> below(child, IID_IPANELCONTROLDATA); below) todo.push_back(below);
        }
    }
    return nullptr;
}

void CSelectableDialogObserver::AutoAttach() {
    CDialogObserver::AutoAttach();
    (void)AttachToWidget(kSelectableDialogListWidgetID, IID_ISTRINGLISTCONTROLDATA);
    (void)AttachToWidget(kSelectableDialogListWidgetID, IID_ITREEVIEWCONTROLLER);  // a tree view's selection
}

// Detaches in the reverse order of AutoAttach: first the list, then the buttons through the base.
void CSelectableDialogObserver::AutoDetach() {
    (void)DetachFromWidget(kSelectableDialogListWidgetID, IID_ISTRINGLISTCONTROLDATA);
    (void)DetachFromWidget(kSelectableDialogListWidgetID, IID_ITREEVIEWCONTROLLER);
    CDialogObserver::AutoDetach();
}

void CSelectableDialogObserver::Update(const ClassID& theChange, ISubject* theSubject, const PMIID& protocol,
                                       void* changedBy) {
    // The base runs first, so an OK or Cancel click is handled even though the checks below then
    // return.
    CDialogObserver::Update(theChange, theSubject, protocol, changedBy);
    if (WidgetIDOf(theSubject) != kSelectableDialogListWidgetID) return;
    const bool listChoice = protocol == IID_ISTRINGLISTCONTROLDATA && theChange == kPopupChangeStateMessage;
    const bool treeChoice = protocol == IID_ITREEVIEWCONTROLLER;
    // A drop-down counts only on its popup-change message; a tree view counts on any message under
    // its controller protocol.
    if (!listChoice && !treeChoice) return;
    if (ISelectableDialogSwitcher* switcher = GetSwitcher())
        (void)switcher->SwitchDialogPanelByIndex(GetSelectedPanelIndex());
}

int32 CSelectableDialogObserver::GetSelectedPanelIndex() {
    IDialog* dialog = GetDialog();
    IPanelControlData* root = dialog ? dialog->GetDialogPanel() : nullptr;
    // The list is looked up from the dialog panel, not from this observer's own panel.
    InterfacePtr<IDropDownListController> list(root ? root->FindWidget(kSelectableDialogListWidgetID) : nullptr,
                                               IID_IDROPDOWNLISTCONTROLLER);
    // A list widget without IDropDownListController, such as a tree view may be, gives index 0
    // unless a subclass overrides this method.
    return list ? list->GetSelected() : 0;
}
