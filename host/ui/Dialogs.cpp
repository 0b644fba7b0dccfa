// Dialogs, the dialog manager, and the bases of dialog controllers and creators.
#include "app/ISession.h"
#include "objmodel/Boss.h"
#include "objmodel/HostClasses.h"
#include "ui/CDialogController.h"
#include "ui/CObserver.h"
#include "ui/DialogInternal.h"
#include "ui/IActiveContext.h"
#include "ui/IControlView.h"
#include "ui/Layouts.h"
#include "ui/ModalDialogRunner.h"
#include "ui/ObserverLifecycle.h"
#include "ui/SelectableDialogs.h"
#include "ui/UIListener.h"
#include "ui/UIState.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

namespace host::ui {
namespace {

// Local implementation ID of the dialog manager that is added to the session below.
constexpr ImplementationID kDialogMgrImpl{0x70090031};

std::vector<InterfacePtr<IDialog>>& OpenDialogs() {
    // The vector holds a reference to each open dialog, in opening order. It is never deleted, so
    // static destruction at exit never runs over it.
    static auto* open = new std::vector<InterfacePtr<IDialog>>;  // emptied when the session ends
    return *open;
}
std::set<const IDialog*>& Attached() {
    // Holds the dialogs whose observer tree is attached. Open inserts a dialog after
    // initialisation, Close erases it, and AreObserversAttached reads it.
    static auto* attached = new std::set<const IDialog*>;
    return *attached;
}
IModalDialogRunner*& Runner() {
    // With no runner set, Open of a modal dialog does not wait; it cancels the dialog right away.
    static IModalDialogRunner* runner = nullptr;
    return runner;
}

IActiveContext* Context() {
    InterfacePtr<IActiveContext> context(GetExecutionContextSession(), IID_IACTIVECONTEXT);
    // The context is returned without a reference and may be nil when the session has none.
    return context.get();  // the session holds it
}

// Every selectable dialog's switcher in the tree.
void Switchers(IPMUnknown* node, std::vector<ISelectableDialogSwitcher*>& out) {
    // Collects in pre-order and goes on below a switcher, so nested selectable dialogs are found
    // too.
    if (InterfacePtr<ISelectableDialogSwitcher> s(node, IID_ISELECTABLEDIALOGSWITCHER); s) out.push_back(s.get());
    InterfacePtr<IPanelControlData> children(node, IID_IPANELCONTROLDATA);
    for (int32 i = 0, n = children ? children->Length() : 0; i < n; ++i) Switchers(children->GetWidget(i), out);
}

// A dialog goes once from kNeverOpened to kStillOpen, then to kClosedWithOK or kClosedWithCancel,
// and it is never reopened.
class Dialog final : public CPMUnknown<IDialog> {
public:
    explicit Dialog(IPMUnknown* boss) : CPMUnknown<IDialog>(boss) {}

    DialogType GetDialogType() const override { return fType; }
    IPanelControlData* GetDialogPanel() const override {
        InterfacePtr<IPanelControlData> panel(fRoot, IID_IPANELCONTROLDATA);
        return panel.get();
    }

    CloseReason Open() override {
        // A second Open, or a dialog built without a root, does nothing and returns the current
        // reason.
        if (fReason != kNeverOpened || !fRoot) return fReason;
        InterfacePtr<IDialog> self(this, IID_IDIALOG);  // a dialog may be released by its opener while open
        fReason = kStillOpen;
        // While the dialog is open, OpenDialogs keeps it alive through `self`.
        OpenDialogs().push_back(self);
        std::vector<ISelectableDialogSwitcher*> switchers;
        Switchers(fRoot, switchers);
        // The panels are loaded, and the first is shown when none is, before the controller
        // initialises, so the controller sees its panels.
        for (ISelectableDialogSwitcher* s : switchers) {
            s->LoadDialogPanels();
            if (s->GetShownPanelIndex() < 0 && s->GetNumPanels() > 0) (void)s->SwitchDialogPanelByIndex(0);
        }
        if (InterfacePtr<IDialogController> controller(fRoot, IID_IDIALOGCONTROLLER); controller)
            controller->InitializeDialogFields(Context());
        // A controller that closed the dialog during InitializeDialogFields leaves it unattached;
        // observers never attach and the dialog never enters Attached().
        if (fReason != kStillOpen) return fReason;  // closed while initialising
        Attached().insert(this);
        Observers::AttachTree(fRoot);
        Tell::DialogOpened(this);
        if (fType == kModeless) return kStillOpen;
        if (IModalDialogRunner* runner = Runner()) runner->RunModal(this);
        // The runner normally closes the dialog. If it returns with the dialog still open, or
        // there is no runner, the dialog is cancelled and Open reports kClosedWithCancel.
        if (IsOpen()) CloseWithCancel();
        return fReason;
    }
    bool16 IsOpen() const override { return fReason == kStillOpen; }
    CloseReason GetCloseReason() const override { return fReason; }

    bool16 CloseWithOK() override {
        if (!IsOpen()) return kFalse;
        InterfacePtr<IDialogController> controller(fRoot, IID_IDIALOGCONTROLLER);
        if (controller) {
            // A valid widget ID means validation failed: focus moves to that widget and the dialog
            // stays open.
            const WidgetID focus = controller->ValidateDialogFields(Context());
            if (focus.IsValid()) {
                SetKeyFocus(focus);
                return kFalse;
            }
            // Validation may itself have closed the dialog, and then apply is skipped. A dialog
            // without a controller closes with OK directly.
            if (!IsOpen()) return kFalse;
            controller->ApplyDialogFields(Context(), kOKButtonWidgetID);
        }
        Close(kClosedWithOK);
        return kTrue;
    }
    // Cancelling a dialog that is not open does nothing, so the controller's UserCancelled runs at
    // most once.
    void CloseWithCancel() override {
        if (!IsOpen()) return;
        if (InterfacePtr<IDialogController> controller(fRoot, IID_IDIALOGCONTROLLER); controller)
            controller->UserCancelled();
        Close(kClosedWithCancel);
    }

    void SetTitle(const PMString& title) override {
        fTitle = title;
        InterfacePtr<IControlView> view(fRoot);
        if (view) Tell::WidgetChanged(view, WidgetChange::kText, kTrue);
    }
    PMString GetTitle() const override { return fTitle; }
    WidgetID GetKeyFocus() const override { return fFocus; }
    void SetKeyFocus(WidgetID widget) override {
        fFocus = widget;
        InterfacePtr<IControlView> view(fRoot);
        if (view) Tell::WidgetChanged(view, WidgetChange::kRedraw, kTrue);
    }
    RsrcSpec GetRsrcSpec() const override { return fSpec; }

    // Parenting the root to the dialog's boss lets DialogOf reach the dialog from any widget
    // through the parent chain; the destructor undoes it.
    void Set(InterfacePtr<IControlView> root, const RsrcSpec& spec, DialogType type) {
        fRoot = std::move(root);
        fSpec = spec;
        fType = type;
        if (InterfacePtr<IWidgetParent> up(fRoot, IID_IWIDGETPARENT); up) up->SetParent(fBoss);
        // The initial title is the root widget's text, when the root carries text data.
        if (InterfacePtr<ITextControlData> text(fRoot, IID_ITEXTCONTROLDATA); text) fTitle = text->GetString();
    }
    ~Dialog() override {
        if (InterfacePtr<IWidgetParent> up(fRoot, IID_IWIDGETPARENT); up) up->SetParent(nullptr);
    }

private:
    void Close(CloseReason reason) {
        // `self` keeps the dialog alive while it is removed from OpenDialogs, which may hold the
        // last other reference.
        InterfacePtr<IDialog> self(this, IID_IDIALOG);
        std::ostringstream owner;
        owner << "dialog " << fSpec.resourceID << " of plug-in " << fSpec.plugin << " closing";
        // Observers are detached only when Open attached them. The owner string names the dialog
        // to DetachTree.
        if (Attached().erase(this) > 0) Observers::DetachTree(fRoot, owner.str());
        fReason = reason;
        auto& open = OpenDialogs();
        open.erase(std::remove_if(open.begin(), open.end(), [this](const auto& d) { return d.get() == this; }),
                   open.end());
        Tell::DialogClosed(this);
    }

    InterfacePtr<IControlView> fRoot;
    RsrcSpec fSpec;
    DialogType fType = kModal;
    CloseReason fReason = kNeverOpened;
    PMString fTitle;
    WidgetID fFocus;
};

class DialogMgr final : public CPMUnknown<IDialogMgr> {
public:
    explicit DialogMgr(IPMUnknown* boss) : CPMUnknown<IDialogMgr>(boss) {}
    IDialog* CreateNewDialog(const RsrcSpec& spec, IDialog::DialogType type) override {
        std::string error;
        // The layout is created with kInvalidClass, so the root keeps the class given in the
        // layout. On failure the reason is printed and nil is returned.
        InterfacePtr<IControlView> root(Layouts::Create(spec.plugin, spec.resourceID, kInvalidClass, &error));
        if (!root) {
            std::fprintf(stderr, "dialog %d of plug-in 0x%x cannot be made: %s\n", spec.resourceID,
                         spec.plugin.Get(), error.c_str());
            return nullptr;
        }
        InterfacePtr<IDialog> dialog(CreateObject2<IDialog>(kDialogBoss));
        // The IDialog of kDialogBoss must be this implementation; otherwise nil is returned and
        // the created root is released.
        auto* impl = dynamic_cast<Dialog*>(dialog.get());
        if (!impl) return nullptr;
        impl->Set(root, spec, type);
        return dialog.forget();
    }
    // kModalDialogOpen when any open dialog is modal, modeless ones aside.
    int32 GetDialogState() const override {
        for (const auto& d : OpenDialogs())
            if (d->GetDialogType() == IDialog::kModal) return kModalDialogOpen;
        return kNoModalDialog;
    }
    int32 CountOpenDialogs() const override { return static_cast<int32>(OpenDialogs().size()); }
    IDialog* GetNthOpenDialog(int32 index) const override {
        // An index outside 0 to CountOpenDialogs()-1 gives nil; a returned dialog carries no added
        // reference.
        return index >= 0 && index < CountOpenDialogs() ? OpenDialogs()[static_cast<size_t>(index)].get() : nullptr;
    }
};

// The host's dialog controller and observer, for dialogs whose class brings none of its own.
class DialogController final : public CDialogController {
public:
    explicit DialogController(IPMUnknown* boss) : CDialogController(boss) {}
};
class DialogObserver final : public CDialogObserver {
public:
    explicit DialogObserver(IPMUnknown* boss) : CDialogObserver(boss) {}
};

}  // namespace

// Installs `runner` and returns the one it replaces, so a caller can restore it later.
IModalDialogRunner* SetModalDialogRunner(IModalDialogRunner* runner) { return std::exchange(Runner(), runner); }
IModalDialogRunner* GetModalDialogRunner() { return Runner(); }

bool AreObserversAttached(const IDialog* dialog) { return Attached().count(dialog) > 0; }

IDialog* DialogOf(const IPMUnknown* widget) {
    // The widget may be the dialog's boss itself; otherwise the parent chain set in Dialog::Set is
    // searched.
    if (InterfacePtr<IDialog> self(widget, IID_IDIALOG); self) return self.get();
    InterfacePtr<IWidgetParent> up(widget, IID_IWIDGETPARENT);
    InterfacePtr<IDialog> dialog(up ? static_cast<IDialog*>(up->QueryParentFor(IID_IDIALOG)) : nullptr);
    return dialog.get();  // held by its opener or, while open, by the dialog manager
}

void CloseAllDialogs() {
    // Cancels from the most recently opened dialog backwards, holding a reference while it does
    // so.
    while (!OpenDialogs().empty()) {
        InterfacePtr<IDialog> top = OpenDialogs().back();
        top->CloseWithCancel();
        // If cancelling left the dialog on top, as when it was no longer open, the dialog is
        // popped anyway so the loop ends.
        if (!OpenDialogs().empty() && OpenDialogs().back() == top) OpenDialogs().pop_back();
    }
}

}  // namespace host::ui

// ---- The bases of controllers and creators ---------------------------------------------------------------------

IPanelControlData* CDialogController::GetPanelControlData() const {
    // Unlike CObserver, only the controller's own boss is asked; no parent is searched.
    InterfacePtr<IPanelControlData> panel(this, IID_IPANELCONTROLDATA);
    return panel.get();  // the controller's own boss
}

IControlView* CDialogController::FindWidget(WidgetID widget, IPanelControlData* panel) const {
    if (!panel) panel = GetPanelControlData();
    return panel ? panel->FindWidget(widget) : nullptr;
}

void CDialogController::SetTextControlData(WidgetID widget, const PMString& text, IPanelControlData* panel,
                                           bool16 invalidate, bool16 notify) {
    if (InterfacePtr<ITextControlData> data(FindWidget(widget, panel), IID_ITEXTCONTROLDATA); data)
        data->SetString(text, invalidate, notify);
}

// A missing widget, or one without text data, reads as an empty string.
PMString CDialogController::GetTextControlData(WidgetID widget, IPanelControlData* panel) const {
    InterfacePtr<ITextControlData> data(FindWidget(widget, panel), IID_ITEXTCONTROLDATA);
    return data ? data->GetString() : PMString();
}

void CDialogController::SetTriStateControlData(WidgetID widget, bool16 selected, IPanelControlData* panel,
                                               bool16 invalidate, bool16 notify) {
    if (InterfacePtr<ITriStateControlData> data(FindWidget(widget, panel), IID_ITRISTATECONTROLDATA); data)
        data->SetState(selected ? ITriStateControlData::kSelected : ITriStateControlData::kUnselected, invalidate,
                       notify);
}

ITriStateControlData::TriState CDialogController::GetTriStateControlData(WidgetID widget,
                                                                         IPanelControlData* panel) const {
    InterfacePtr<ITriStateControlData> data(FindWidget(widget, panel), IID_ITRISTATECONTROLDATA);
    // A missing widget reads as kUnselected.
    return data ? data->GetState() : ITriStateControlData::kUnselected;
}

void CDialogController::SetTextValue(WidgetID widget, const PMReal& value, IPanelControlData* panel,
                                     bool16 invalidate, bool16 notify) {
    if (InterfacePtr<ITextValue> data(FindWidget(widget, panel), IID_ITEXTVALUE); data)
        data->SetTextFromValue(value, invalidate, notify);
}

PMReal CDialogController::GetTextValue(WidgetID widget, IPanelControlData* panel, bool16* isBlank,
                                       bool16* isInvalid) const {
    InterfacePtr<ITextValue> data(FindWidget(widget, panel), IID_ITEXTVALUE);
    if (data) return data->GetTextAsValue(isBlank, isInvalid);
    // With no text value widget, the result is 0, reported as blank and not invalid.
    if (isBlank) *isBlank = kTrue;
    if (isInvalid) *isInvalid = kFalse;
    return 0;
}

IDialog* CDialogCreator::CreateDialogFromLayout(PluginID plugin, int32 resourceID, IDialog::DialogType type) {
    InterfacePtr<IDialogMgr> mgr(GetExecutionContextSession(), IID_IDIALOGMGR);
    RsrcSpec spec;
    spec.plugin = plugin;
    spec.resourceID = resourceID;
    // nil when the session carries no dialog manager or the layout cannot be built.
    return mgr ? mgr->CreateNewDialog(spec, type) : nullptr;
}

using namespace host::ui;
CREATE_PMINTERFACE(Dialog, kDialogImpl);
CREATE_PMINTERFACE(DialogMgr, kDialogMgrImpl);
CREATE_PMINTERFACE(DialogController, kDialogControllerImpl);
CREATE_PMINTERFACE(DialogObserver, kDialogObserverImpl);
HOST_CLASS({kDialogBoss, kInvalidClass, {{IID_IDIALOG, kDialogImpl}}, "kDialogBoss"});
// The default dialog panel class brings the host's plain controller and observer, so OK and Cancel
// work without plug-in code.
HOST_CLASS({kDialogPanelBoss,
            kGenericPanelWidgetBoss,
            {{IID_IDIALOGCONTROLLER, kDialogControllerImpl}, {IID_IOBSERVER, kDialogObserverImpl}},
            "kDialogPanelBoss"});
// The dialog manager sits on the session, where CreateDialogFromLayout looks for it.
HOST_ADDIN({kSessionBoss, {{IID_IDIALOGMGR, kDialogMgrImpl}}});
