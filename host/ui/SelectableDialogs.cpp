// Selectable dialogs: the host's switcher and the controller that runs every panel's controller.
#include "ui/SelectableDialogs.h"

#include "objmodel/HostClasses.h"
#include "objmodel/IServiceProvider.h"
#include "objmodel/ObjectModel.h"
#include "ui/DialogInternal.h"
#include "ui/IControlView.h"
#include "ui/IDropDownList.h"
#include "ui/Layouts.h"
#include "ui/ObserverLifecycle.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace {

// The switcher's own panel data, without a reference; null when the switcher has none.
IPanelControlData* PanelsOf(const IPMUnknown* switcher) {
    InterfacePtr<IPanelControlData> panels(switcher, IID_IPANELCONTROLDATA);
    return panels.get();  // the switcher's own widget
}

// The dialog panel (root) above a widget, without a reference.
IPanelControlData* DialogPanelOf(const IPMUnknown* widget) {
    IDialog* dialog = host::ui::DialogOf(widget);
    return dialog ? dialog->GetDialogPanel() : nullptr;
}

// The selection list is found by its widget ID in the whole dialog, not below the switcher. The
// answer is null when there is no dialog, no list, or no controller interface.
IDropDownListController* ListController(const IPMUnknown* switcher) {
    IPanelControlData* root = DialogPanelOf(switcher);
    InterfacePtr<IDropDownListController> list(root ? root->FindWidget(kSelectableDialogListWidgetID) : nullptr,
                                               IID_IDROPDOWNLISTCONTROLLER);
    return list.get();
}

// Found the same way as ListController, so both always address the same list widget.
IStringListControlData* ListItems(const IPMUnknown* switcher) {
    IPanelControlData* root = DialogPanelOf(switcher);
    InterfacePtr<IStringListControlData> list(root ? root->FindWidget(kSelectableDialogListWidgetID) : nullptr,
                                              IID_ISTRINGLISTCONTROLDATA);
    return list.get();
}

// Names a panel in the reports of attachments left over when it is hidden; an absent panel is
// named by the invalid widget ID.
std::string PanelOwner(IControlView* panel) {
    std::ostringstream os;
    os << "panel " << (panel ? panel->GetWidgetID() : kInvalidWidgetID) << " of a selectable dialog hidden";
    return os.str();
}

}  // namespace

CSelectableDialogSwitcher::CSelectableDialogSwitcher(IPMUnknown* boss)
    : CPMUnknown<ISelectableDialogSwitcher>(boss) {}
CSelectableDialogSwitcher::~CSelectableDialogSwitcher() = default;

void CSelectableDialogSwitcher::SetPanelInterfaces(PluginID plugin, const K2Vector<PMIID>& interfaces) {
    fPlugin = plugin;
    fInterfaces = interfaces;
}

// The panel order comes from the dialog creator found above the switcher; with no creator it is
// empty. Without a service, that order is used as it is. With a service, the ordered classes that
// serve it come first, then the other serving classes. For example, ordered {A,B,C} with serving
// {C,D,A} gives {A,C,D}. Classes without a panel creator implementation are then dropped.
std::vector<ClassID> CSelectableDialogSwitcher::PanelClasses() {
    K2Vector<ClassID> ordered;
    InterfacePtr<IWidgetParent> up(this, IID_IWIDGETPARENT);
    InterfacePtr<IDialogCreator> creator(up ? static_cast<IDialogCreator*>(up->QueryParentFor(IID_IDIALOGCREATOR))
                                            : nullptr);
    if (creator) creator->GetOrderedPanelIDs(ordered);
    std::vector<ClassID> classes;
    if (!fService.IsValid()) {
        classes.assign(ordered.begin(), ordered.end());
    } else {
        const std::vector<ClassID> serving = ObjectModel::FindServices(fService);
        for (ClassID c : ordered)
            if (std::find(serving.begin(), serving.end(), c) != serving.end()) classes.push_back(c);
        for (ClassID c : serving)
            if (std::find(classes.begin(), classes.end(), c) == classes.end()) classes.push_back(c);
    }
    std::erase_if(classes, [](ClassID c) { return !ObjectModel::GetImplementation(c, IID_IPANELCREATOR).IsValid(); });
    return classes;
}

// Runs once: `fLoaded` is set even when there is no panel data or no panel could be made.
// `fLoading` makes any call that arrives during the load return at once. Each panel is hidden
// before being added, and its name is added to the list without notifying. A panel that fails is
// skipped for both, so panel indexes and list indexes stay paired.
void CSelectableDialogSwitcher::LoadDialogPanels() {
    if (fLoaded || fLoading) return;
    fLoading = true;
    IPanelControlData* panels = PanelsOf(this);
    for (ClassID cls : panels ? PanelClasses() : std::vector<ClassID>{}) {
        InterfacePtr<IPanelCreator> creator(CreateObject2<IPanelCreator>(cls));
        if (!creator) continue;
        std::string error;
        InterfacePtr<IControlView> panel(
            host::ui::Layouts::Create(host::ui::Layouts::PluginOfClass(cls), creator->GetPanelRsrcID(), cls, &error));
        if (!panel) {
            std::fprintf(stderr, "a panel of class 0x%x cannot be made: %s\n", cls.Get(), error.c_str());
            continue;
        }
        panel->Hide();
        panels->AddWidget(panel, -1, kFalse);
        InterfacePtr<ITextControlData> name(panel, IID_ITEXTCONTROLDATA);
        SelectionWidgetAddString(name ? name->GetString() : PMString(), -1, kFalse, kFalse);
    }
    fLoaded = true;
    fLoading = false;
}

// Loads first, so the count includes every panel that could be made.
int32 CSelectableDialogSwitcher::GetNumPanels() {
    LoadDialogPanels();
    IPanelControlData* panels = PanelsOf(this);
    return panels ? panels->Length() : 0;
}

IControlView* CSelectableDialogSwitcher::GetNthPanel(int32 index) {
    LoadDialogPanels();
    IPanelControlData* panels = PanelsOf(this);
    return panels ? panels->GetWidget(index) : nullptr;
}

WidgetID CSelectableDialogSwitcher::GetNthPanelWidgetID(int32 index) {
    IControlView* panel = GetNthPanel(index);
    return panel ? panel->GetWidgetID() : kInvalidWidgetID;
}

// A linear search by widget ID; an ID that no panel has answers kFalse.
bool16 CSelectableDialogSwitcher::SwitchDialogPanelByID(WidgetID panel) {
    for (int32 i = 0, n = GetNumPanels(); i < n; ++i)
        if (GetNthPanelWidgetID(i) == panel) return SwitchDialogPanelByIndex(i);
    return kFalse;
}

// Switching to the panel already shown changes nothing. The old panel's observers are detached
// before it is hidden. The new panel's observers are attached only after it is shown and selected
// in the list. Both steps happen only while the dialog's observers are attached, so a switch
// before the dialog opens attaches nothing.
bool16 CSelectableDialogSwitcher::SwitchDialogPanelByIndex(int32 index) {
    IControlView* next = GetNthPanel(index);
    if (!next) return kFalse;
    if (index == fShown) return kTrue;
    IDialog* dialog = host::ui::DialogOf(this);
    const bool attached = dialog && host::ui::AreObserversAttached(dialog);
    if (IControlView* previous = GetNthPanel(fShown)) {
        if (attached) host::ui::Observers::DetachTree(previous, PanelOwner(previous));
        previous->Hide();
    }
    fShown = index;
    next->Show();
    // The list is selected without notifying, and only when it has an item at this index.
    if (SelectionWidgetLength() > index) SelectionWidgetSelect(index, kTrue, kFalse);
    if (attached) host::ui::Observers::AttachTree(next);
    return kTrue;
}

PMString CSelectableDialogSwitcher::SelectionWidgetGetString(int32 index) {
    IStringListControlData* items = ListItems(this);
    return items ? items->GetString(index) : PMString();
}

void CSelectableDialogSwitcher::SelectionWidgetSelect(int32 index, bool16 invalidate, bool16 notify) {
    if (IDropDownListController* list = ListController(this)) list->Select(index, invalidate, notify);
}

void CSelectableDialogSwitcher::SelectionWidgetAddString(const PMString& name, int32 index, bool16 invalidate,
                                                         bool16 notify) {
    if (IStringListControlData* items = ListItems(this)) items->AddString(name, index, invalidate, notify);
}

void CSelectableDialogSwitcher::SelectionWidgetClear(bool16 invalidate, bool16 notify) {
    if (IStringListControlData* items = ListItems(this)) items->Clear(invalidate, notify);
}

int32 CSelectableDialogSwitcher::SelectionWidgetLength() {
    IStringListControlData* items = ListItems(this);
    return items ? items->Length() : 0;
}

void CSelectableDialogSwitcher::SelectionWidgetRemoveString(int32 index, bool16 invalidate, bool16 notify) {
    if (IStringListControlData* items = ListItems(this)) items->RemoveString(index, invalidate, notify);
}

// ---- The controller ---------------------------------------------------------------------------------------------

namespace {

// The controllers of the panels of every switcher of the dialog, in the panels' order, with their panel's index.
struct PanelController {
    // The switcher that owns the panel, used to switch to it when validation fails.
    ISelectableDialogSwitcher* switcher;
    // The panel's index within its switcher, as GetNthPanel counts.
    int32 index;
    InterfacePtr<IDialogController> controller;
};

// Depth-first, in child order. The search stops at each switcher, so switchers nested inside its
// panels are never collected.
void CollectSwitchers(IPMUnknown* node, std::vector<ISelectableDialogSwitcher*>& out) {
    if (InterfacePtr<ISelectableDialogSwitcher> s(node, IID_ISELECTABLEDIALOGSWITCHER); s) {
        out.push_back(s.get());
        return;  // panels are not searched for further switchers
    }
    InterfacePtr<IPanelControlData> children(node, IID_IPANELCONTROLDATA);
    for (int32 i = 0, n = children ? children->Length() : 0; i < n; ++i) CollectSwitchers(children->GetWidget(i), out);
}

// Rebuilt on every call. GetNumPanels loads each switcher's panels if needed. Panels without a
// dialog controller are passed over.
std::vector<PanelController> PanelControllers(const IPMUnknown* dialogPanel) {
    std::vector<ISelectableDialogSwitcher*> switchers;
    InterfacePtr<IPanelControlData> root(dialogPanel, IID_IPANELCONTROLDATA);
    CollectSwitchers(root, switchers);
    std::vector<PanelController> out;
    for (ISelectableDialogSwitcher* s : switchers)
        for (int32 i = 0, n = s->GetNumPanels(); i < n; ++i)
            if (InterfacePtr<IDialogController> c(s->GetNthPanel(i), IID_IDIALOGCONTROLLER); c)
                out.push_back({s, i, c});
    return out;
}

}  // namespace

// Every panel's controller is called, including those of hidden panels.
void CSelectableDialogController::InitializeDialogFields(IActiveContext* context) {
    for (auto& p : PanelControllers(this)) p.controller->InitializeDialogFields(context);
}

// Panels are validated in order, and the first to name a focus widget wins: its panel is switched
// to so that the widget is visible, and later panels are not validated.
WidgetID CSelectableDialogController::ValidateDialogFields(IActiveContext* context) {
    for (auto& p : PanelControllers(this)) {
        const WidgetID focus = p.controller->ValidateDialogFields(context);
        if (focus.IsValid()) {
            (void)p.switcher->SwitchDialogPanelByIndex(p.index);
            return focus;
        }
    }
    return kInvalidWidgetID;
}

// Applies every panel in the same order as initialization, hidden panels included.
void CSelectableDialogController::ApplyDialogFields(IActiveContext* context, const WidgetID& widgetID) {
    for (auto& p : PanelControllers(this)) p.controller->ApplyDialogFields(context, widgetID);
}

// Every panel's controller hears of the cancel, whichever panel is shown.
void CSelectableDialogController::UserCancelled() {
    for (auto& p : PanelControllers(this)) p.controller->UserCancelled();
}

namespace {
// A concrete final class over the switcher, so that CREATE_PMINTERFACE has a type to construct.
class SelectableDialogSwitcher final : public CSelectableDialogSwitcher {
public:
    explicit SelectableDialogSwitcher(IPMUnknown* boss) : CSelectableDialogSwitcher(boss) {}
};
class SelectableDialogController final : public CSelectableDialogController {
public:
    explicit SelectableDialogController(IPMUnknown* boss) : CSelectableDialogController(boss) {}
};
}  // namespace

CREATE_PMINTERFACE(SelectableDialogSwitcher, kSelectableDialogSwitcherImpl);
CREATE_PMINTERFACE(SelectableDialogController, kSelectableDialogControllerImpl);
// Declares kSelectablePanelWidgetBoss on the generic panel widget boss, adding this switcher under
// IID_ISELECTABLEDIALOGSWITCHER.
HOST_CLASS({kSelectablePanelWidgetBoss,
            kGenericPanelWidgetBoss,
            {{IID_ISELECTABLEDIALOGSWITCHER, kSelectableDialogSwitcherImpl}},
            "kSelectablePanelWidgetBoss"});
