/*
 * Defines an in-process plug-in for the user interface tests: observers, dialog and preference
 * controllers, a tree view, an action component, and the resources that lay out their widgets,
 * panels, actions, menus and a shortcut. The observers, controllers and handlers record what
 * reaches them as short strings in the shared Log, so a test can compare the order of events
 * against a list. Log, AppliedName, PanelForgetsToDetach, PlugInThrows and TreeItems are
 * function-local statics that tests set and read, and they keep their values for the whole
 * process. PlugIn builds the plug-in once, binding each class's interfaces to implementation IDs
 * whose factories create the classes here.
 */
#include "TestUIPlugIn.h"

#include "app/ISession.h"
#include "objmodel/IServiceProvider.h"
#include "ui/CAlert.h"
#include "ui/CDialogController.h"
#include "ui/CObserver.h"
#include "ui/IControlView.h"
#include "ui/IActionComponent.h"
#include "ui/IEventHandler.h"
#include "ui/ITreeView.h"
#include "ui/IWidgetData.h"
#include "ui/UIResources.h"

#include <sstream>
#include <stdexcept>

namespace uitest {
namespace {

// Class and implementation IDs are separate types whose numbers repeat across them: 0x7F0B01 names
// both the panel class and the panel observer implementation.
constexpr ClassID kPanelBoss{0x7F0B01};
constexpr ClassID kPushButtonBoss{0x7F0B02};
constexpr ClassID kPrefsPanelBoss{0x7F0B20};
constexpr ImplementationID kPanelObserverImpl{0x7F0B01};
constexpr ImplementationID kButtonObserverImpl{0x7F0B02};
constexpr ImplementationID kDialogCreatorImpl{0x7F0B03};
constexpr ImplementationID kDialogControllerImpl{0x7F0B04};
constexpr ImplementationID kDialogObserverImpl{0x7F0B05};
constexpr ImplementationID kPrefsCreatorImpl{0x7F0B06};
constexpr ImplementationID kPrefsControllerImpl{0x7F0B07};
constexpr ClassID kTreeBoss{0x7F0B03};
constexpr ClassID kRowBoss{0x7F0B04};
constexpr ClassID kActionsBoss{0x7F0B05};
constexpr ImplementationID kTreeAdapterImpl{0x7F0B08};
constexpr ImplementationID kTreeWidgetMgrImpl{0x7F0B09};
constexpr ImplementationID kRowHandlerImpl{0x7F0B0A};
constexpr ImplementationID kActionsImpl{0x7F0B0B};
// The style number under which RegisterStyles registers the row layout.
constexpr int32 kRowStyle = 1;

// Lowercase hex with a 0x prefix, e.g. 0x7F0B03 gives "0x7f0b03".
std::string Hex(uint32 v) {
    std::ostringstream os;
    os << "0x" << std::hex << v;
    return os.str();
}

// Appends who, the widget id and the change, separated by spaces; a subject that is no control
// view shows widget 0x0.
void Heard(const std::string& who, const ClassID& change, ISubject* subject) {
    InterfacePtr<IControlView> view(subject, IID_ICONTROLVIEW);
    Log().push_back(who + " " + Hex(view ? view->GetWidgetID().Get() : 0) + " " + Hex(change.Get()));
}

// A widget and the protocol the panel observer listens to it on.
struct Watched {
    WidgetID widget;
    PMIID protocol;
};
// Attach and detach both walk this one table, so each widget is detached on the protocol it was
// attached with.
constexpr Watched kPanelWidgets[] = {{kDropDown, IID_ISTRINGLISTCONTROLDATA},
                                     {kEditBox, IID_ITEXTCONTROLDATA},
                                     {kIconButton, IID_ITRISTATECONTROLDATA},
                                     {kCheckBox, IID_ITRISTATECONTROLDATA},
                                     {kSlider, IID_ISLIDERCONTROLDATA},
                                     {kTree, IID_ITREEVIEWCONTROLLER}};

class PanelObserver final : public CObserver {
public:
    explicit PanelObserver(IPMUnknown* boss) : CObserver(boss) {}
    // Logs before attaching, so "panel attach" precedes any change heard from the widgets.
    void AutoAttach() override {
        Log().push_back("panel attach");
        for (const Watched& w : kPanelWidgets) (void)AttachToWidget(w.widget, w.protocol);
    }
    void AutoDetach() override {
        // With PanelForgetsToDetach set the edit box is left attached; every other widget is
        // detached on its protocol.
        for (const Watched& w : kPanelWidgets)
            if (!(PanelForgetsToDetach() && w.widget == kEditBox)) (void)DetachFromWidget(w.widget, w.protocol);
        Log().push_back("panel detach");
    }
    void Update(const ClassID& change, ISubject* subject, const PMIID&, void*) override {
        Heard("panel", change, subject);
    }
};

class ButtonObserver final : public CObserver {
public:
    explicit ButtonObserver(IPMUnknown* boss) : CObserver(boss) {}
    // The button listens to its own subject on the button-state protocol rather than to a child
    // widget.
    void AutoAttach() override {
        InterfacePtr<ISubject> own(this, IID_ISUBJECT);
        own->AttachObserver(this, IID_IBUTTONSTATE);
    }
    void AutoDetach() override {
        InterfacePtr<ISubject> own(this, IID_ISUBJECT);
        own->DetachObserver(this, IID_IBUTTONSTATE);
    }
    void Update(const ClassID& change, ISubject* subject, const PMIID&, void*) override {
        // The change is logged before any throw, so a test sees the click even when the plug-in
        // then fails with the PlugInThrows text.
        Heard("button", change, subject);
        if (!PlugInThrows().empty()) throw std::runtime_error(PlugInThrows());
    }
};

class DialogCreator final : public CDialogCreator {
public:
    explicit DialogCreator(IPMUnknown* boss) : CDialogCreator(boss) {}
    // Builds a new modal dialog from the plug-in's dialog layout on each call.
    IDialog* CreateDialog() override { return CreateDialogFromLayout(kPlugInID, kDialogLayout, IDialog::kModal); }
};

class DialogController final : public CDialogController {
public:
    explicit DialogController(IPMUnknown* boss) : CDialogController(boss) {}
    // The field starts as "initial", the same text DialogObserver holds as its last good name.
    void InitializeDialogFields(IActiveContext*) override {
        Log().push_back("init");
        SetTextControlData(kNameField, PMString("initial"));
    }
    WidgetID ValidateDialogFields(IActiveContext*) override {
        Log().push_back("validate");
        // A non-empty name passes, kInvalidWidgetID meaning no widget is at fault; an empty one
        // raises the error alert and names kNameField as the failing widget, which refuses the OK.
        if (!GetTextControlData(kNameField).empty()) return kInvalidWidgetID;
        CAlert::ErrorAlert(PMString("0x7F0B00kNameMissingKey"));
        return kNameField;
    }
    void ApplyDialogFields(IActiveContext*, const WidgetID&) override {
        Log().push_back("apply");
        // The name reaches AppliedName only here, after validation has passed.
        AppliedName() = GetTextControlData(kNameField).GetString();
    }
    void UserCancelled() override { Log().push_back("cancel"); }
};

class DialogObserver final : public CDialogObserver {
public:
    explicit DialogObserver(IPMUnknown* boss) : CDialogObserver(boss) {}
    void AutoAttach() override {
        // The base attach runs first and the name field is added after it; AutoDetach undoes them
        // in the reverse order.
        CDialogObserver::AutoAttach();
        (void)AttachToWidget(kNameField, IID_ITEXTCONTROLDATA);
        Log().push_back("dialog attach");
    }
    void AutoDetach() override {
        (void)DetachFromWidget(kNameField, IID_ITEXTCONTROLDATA);
        CDialogObserver::AutoDetach();
        Log().push_back("dialog detach");
    }
    void Update(const ClassID& change, ISubject* subject, const PMIID& protocol, void* changedBy) override {
        // Only text-control messages are logged, but every message goes on to the base observer.
        if (protocol == IID_ITEXTCONTROLDATA) Heard("dialog", change, subject);
        CDialogObserver::Update(change, subject, protocol, changedBy);
        InterfacePtr<ITextControlData> name(subject, IID_ITEXTCONTROLDATA);
        // The digit check below runs only for a text change on a subject that has text data.
        if (protocol != IID_ITEXTCONTROLDATA || change != kTextChangedMessage || !name) return;
        const std::string typed = name->GetString().GetString();
        // Text without a digit, e.g. "Dee", becomes the last good name; text with one, e.g.
        // "Dee2", is put back to that name and an error alert is raised. fLastName only ever holds
        // digit-free text, so restoring it cannot trip the check again.
        if (typed.find_first_of("0123456789") == std::string::npos) {
            fLastName = typed;
            return;
        }
        name->SetString(PMString(fLastName), kTrue, kFalse);
        CAlert::ErrorAlert(PMString("0x7F0B00kNameWithDigitKey"));
    }

private:
    std::string fLastName = "initial";
};

class PrefsCreator final : public CPanelCreator {
public:
    explicit PrefsCreator(IPMUnknown* boss) : CPanelCreator(boss) {}
    // The preferences panel's widgets come from kPrefsLayout.
    int32 GetPanelRsrcID() const override { return kPrefsLayout; }
};

class PrefsController final : public CDialogController {
public:
    explicit PrefsController(IPMUnknown* boss) : CDialogController(boss) {}
    void InitializeDialogFields(IActiveContext*) override { Log().push_back("prefs init"); }
    void ApplyDialogFields(IActiveContext*, const WidgetID&) override {
        // Logs "on" only when the checkbox is fully selected; every other state logs "off".
        Log().push_back(std::string("prefs apply ") +
                        (GetTriStateControlData(kPrefsCheckBox) == ITriStateControlData::kSelected ? "on" : "off"));
    }
};

class TreeAdapter final : public ListTreeViewAdapter {
public:
    explicit TreeAdapter(IPMUnknown* boss) : ListTreeViewAdapter(boss) {}
    // The tree is a flat list with one node per TreeItems entry.
    int32 GetNumListItems() const override { return static_cast<int32>(TreeItems().size()); }
};

class TreeWidgetMgr final : public CTreeViewWidgetMgr {
public:
    explicit TreeWidgetMgr(IPMUnknown* boss) : CTreeViewWidgetMgr(boss) {}
    bool16 RegisterStyles() override {
        RegisterStyleWidget(kRowStyle, kRowLayout, kPlugInID);
        return kTrue;
    }
    bool16 ApplyDataToWidget(const NodeID& node, IPanelControlData* row, int32) const override {
        const IntListNodeID* n = NodeCast<IntListNodeID>(node);
        // Refuses a node that is not an integer list node or whose index lies outside TreeItems,
        // e.g. index 3 with three items.
        if (!n || n->Get() < 0 || n->Get() >= static_cast<int32>(TreeItems().size())) return kFalse;
        // The item's text goes into the row's kRowName static text.
        SetNodeName(row, PMString(TreeItems()[static_cast<size_t>(n->Get())]), kRowName);
        return kTrue;
    }
};

class RowHandler final : public TreeNodeEventHandler {
public:
    explicit RowHandler(IPMUnknown* boss) : TreeNodeEventHandler(boss) {}
    bool16 ButtonDblClk(IEvent* e) override {
        // The base handler gets the first chance; only when it declines is the double click logged
        // with the row's index, or -9 when the node is not an integer list node.
        if (TreeNodeEventHandler::ButtonDblClk(e)) return kTrue;
        InterfacePtr<ITreeNodeIDData> node(this, IID_ITREENODEIDDATA);
        const IntListNodeID* n = NodeCast<IntListNodeID>(node->Get());
        Log().push_back("row double click " + std::to_string(n ? n->Get() : -9));
        return kTrue;
    }
};

class Actions final : public CActionComponent {
public:
    explicit Actions(IPMUnknown* boss) : CActionComponent(boss) {}
    void UpdateActionStates(IActiveContext*, IActionStateList* list, const SysPoint&, IPMUnknown*) override {
        // Only the two named actions are set; any other, such as kDisabledAction, keeps the state
        // the list brought.
        for (int32 i = 0; i < list->Length(); ++i) {
            const ActionID a = list->GetNthAction(i);
            if (a == kEnabledAction) list->SetNthActionState(i, IActionStateList::kEnabled);
            if (a == kCheckedAction)
                list->SetNthActionState(i, IActionStateList::kEnabled | IActionStateList::kSelected);
        }
        // The checked action is renamed on every state update, so after the first update its name
        // is kCheckedNowKey rather than the resource's kCheckedKey.
        InterfacePtr<IActionManager> manager(GetExecutionContextSession(), IID_IACTIONMANAGER);
        manager->SetActionName(kCheckedAction, PMString("0x7F0B00kCheckedNowKey"));
    }
    void DoAction(IActiveContext*, ActionID action, const SysPoint&, IPMUnknown*) override {
        // Logged before the optional throw, as in ButtonObserver.
        Log().push_back("action " + Hex(action.Get()));
        if (!PlugInThrows().empty()) throw std::runtime_error(PlugInThrows());
    }
};

UIResources MakeUI() {
    UIResources ui;
    // Each widget names its parent by id: the slider lies inside kGroup with a range of -5 .. 5,
    // and the row layout's name text is kRowName, which TreeWidgetMgr fills.
    ui.layouts = {
        {.resourceID = kPanelLayout,
         .widgets = {{.id = kPanel, .kind = kPanelBoss, .frame = {0, 0, 254, 300}, .text = "0x7F0B00kPanelTitleKey"},
                     {.id = kDropDown,
                      .kind = kDropDownListWidgetBoss,
                      .parent = kPanel,
                      .frame = {10, 10, 240, 30},
                      .items = {kDropDownItems[0], kDropDownItems[1], kDropDownItems[2]}},
                     {.id = kEditBox, .kind = kTextEditBoxWidgetBoss, .parent = kPanel, .frame = {10, 40, 120, 60}},
                     {.id = kPushButton,
                      .kind = kPushButtonBoss,
                      .parent = kPanel,
                      .frame = {10, 70, 120, 90},
                      .text = "0x7F0B00kPushKey",
                      .clickMessage = kPressedMessage},
                     {.id = kIconButton,
                      .kind = kTriStateButtonWidgetBoss,
                      .parent = kPanel,
                      .frame = {130, 70, 150, 90},
                      .clickMessage = kTrueStateMessage},
                     {.id = kCheckBox, .kind = kCheckBoxWidgetBoss, .parent = kPanel, .frame = {10, 100, 240, 120}},
                     {.id = kGroup, .kind = kGenericPanelWidgetBoss, .parent = kPanel, .frame = {0, 130, 254, 200}},
                     {.id = kSlider,
                      .kind = kSliderWidgetBoss,
                      .parent = kGroup,
                      .frame = {10, 10, 210, 30},
                      .minimum = -5,
                      .maximum = 5},
                     {.id = kTree, .kind = kTreeBoss, .parent = kPanel, .frame = {0, 200, 254, 300}}}},
        {.resourceID = kRowLayout,
         .widgets = {{.id = WidgetID(0x7F0B30), .kind = kRowBoss, .frame = {0, 0, 254, 20}},
                     {.id = kRowName, .kind = kStaticTextWidgetBoss, .parent = WidgetID(0x7F0B30),
                      .frame = {20, 0, 254, 20}}}},
        {.resourceID = kDialogLayout,
         .widgets = {{.id = kDialogPanel, .kind = kDialogClass, .frame = {0, 0, 300, 120}, .text = "0x7F0B00kDialogKey"},
                     {.id = kNameField, .kind = kTextEditBoxWidgetBoss, .parent = kDialogPanel, .frame = {10, 10, 290, 30}},
                     {.id = kOKButtonWidgetID, .kind = kButtonWidgetBoss, .parent = kDialogPanel,
                      .frame = {200, 80, 290, 110}, .text = "OK"},
                     {.id = kCancelButtonWidgetID, .kind = kButtonWidgetBoss, .parent = kDialogPanel,
                      .frame = {100, 80, 190, 110}, .text = "Cancel"}}},
        {.resourceID = kPrefsLayout,
         .widgets = {{.id = kPrefsPanel, .kind = kGenericPanelWidgetBoss, .frame = {0, 0, 400, 300},
                      .text = "0x7F0B00kPrefsTitleKey"},
                     {.id = kPrefsCheckBox, .kind = kCheckBoxWidgetBoss, .parent = kPrefsPanel,
                      .frame = {10, 10, 200, 30}}}}};
    // The panel kPanel is shown from kPanelLayout under the same title key as its panel widget.
    ui.panels = {{.panel = kPanel, .layout = kPanelLayout, .name = "0x7F0B00kPanelTitleKey"}};
    ui.actions = {{.action = kEnabledAction, .component = kActionsBoss, .name = "0x7F0B00kEnabledKey"},
                  {.action = kDisabledAction, .component = kActionsBoss, .name = "0x7F0B00kDisabledKey"},
                  {.action = kCheckedAction, .component = kActionsBoss, .name = "0x7F0B00kCheckedKey", .checkable = true}};
    // Listed out of order, each entry carrying its own position: enabled 1, disabled 2 with a
    // separator before it, checked 3.
    ui.menus = {{.action = kCheckedAction, .menu = kMenu, .position = 3},
                {.action = kEnabledAction, .menu = kMenu, .position = 1},
                {.action = kDisabledAction, .menu = kMenu, .position = 2, .separatorBefore = true}};
    // Command+T is bound to kEnabledAction.
    ui.shortcuts = {{.action = kEnabledAction, .key = 'T', .modifiers = ModifierKeys::kCommand}};
    return ui;
}

}  // namespace

// Shared by every observer, controller and handler in this file; it persists across tests in the
// same process until something clears it.
std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}
std::string& AppliedName() {
    static std::string name;
    return name;
}
// Read by PanelObserver::AutoDetach; false until a test sets it.
bool& PanelForgetsToDetach() {
    static bool forgets = false;
    return forgets;
}
// Empty means no throw; any other text makes ButtonObserver and Actions throw a runtime_error
// carrying it.
std::string& PlugInThrows() {
    static std::string error;
    return error;
}
// The rows that TreeAdapter counts and TreeWidgetMgr names.
std::vector<std::string>& TreeItems() {
    static std::vector<std::string> items;
    return items;
}

InProcessPlugIn& PlugIn() {
    // Static, so the pointer stored in resources.userInterface below stays valid for as long as
    // the plug-in lives.
    static const UIResources ui = MakeUI();
    // Built once, on the first call, by an immediately invoked lambda; later calls return the same
    // object.
    static InProcessPlugIn plugIn = [] {
        InProcessPlugIn p(kPlugInID, "UITestPlugIn");
        p.factories = {InProcessPlugIn::Factory<PanelObserver>(kPanelObserverImpl),
                       InProcessPlugIn::Factory<ButtonObserver>(kButtonObserverImpl),
                       InProcessPlugIn::Factory<DialogCreator>(kDialogCreatorImpl),
                       InProcessPlugIn::Factory<DialogController>(kDialogControllerImpl),
                       InProcessPlugIn::Factory<DialogObserver>(kDialogObserverImpl),
                       InProcessPlugIn::Factory<PrefsCreator>(kPrefsCreatorImpl),
                       InProcessPlugIn::Factory<PrefsController>(kPrefsControllerImpl),
                       InProcessPlugIn::Factory<TreeAdapter>(kTreeAdapterImpl),
                       InProcessPlugIn::Factory<TreeWidgetMgr>(kTreeWidgetMgrImpl),
                       InProcessPlugIn::Factory<RowHandler>(kRowHandlerImpl),
                       InProcessPlugIn::Factory<Actions>(kActionsImpl)};
        // Each entry gives a class, the class it is based on, its interface-to-implementation
        // bindings and a name. kDialogClass binds IID_ISERVICEPROVIDER, the interface the dialog
        // test looks up through the service registry for kDialogService.
        p.resources.classes = {
            {kPanelBoss, kPalettePanelWidgetBoss, {{IID_IOBSERVER, kPanelObserverImpl}}, "test panel"},
            {kPushButtonBoss, kButtonWidgetBoss, {{IID_IOBSERVER, kButtonObserverImpl}}, "test button"},
            {kDialogClass,
             kDialogPanelBoss,
             {{IID_ISERVICEPROVIDER, kDialogServiceProviderImpl},
              {IID_IDIALOGCREATOR, kDialogCreatorImpl},
              {IID_IDIALOGCONTROLLER, kDialogControllerImpl},
              {IID_IOBSERVER, kDialogObserverImpl}},
             "test dialog"},
            {kPrefsPanelBoss,
             kGenericPanelWidgetBoss,
             {{IID_ISERVICEPROVIDER, kPreferencePanelServiceProviderImpl},
              {IID_IPANELCREATOR, kPrefsCreatorImpl},
              {IID_IDIALOGCONTROLLER, kPrefsControllerImpl}},
             "test preferences panel"},
            {kTreeBoss,
             kTreeViewWidgetBoss,
             {{IID_ITREEVIEWHIERARCHYADAPTER, kTreeAdapterImpl}, {IID_ITREEVIEWWIDGETMGR, kTreeWidgetMgrImpl}},
             "test tree"},
            {kRowBoss, kTreeNodeWidgetBoss, {{IID_IEVENTHANDLER, kRowHandlerImpl}}, "test row"},
            {kActionsBoss, kInvalidClass, {{IID_IACTIONCOMPONENT, kActionsImpl}}, "test actions"}};
        p.resources.userInterface = &ui;
        return p;
    }();
    return plugIn;
}

}  // namespace uitest
