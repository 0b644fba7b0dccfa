// The edit-style dialog: a selectable dialog whose panels (copy-fit slider settings, rules, rule limits) edit a
// working copy of a style that lives on the dialog panel. The list of panels is a tree view. Applying creates
// the style when it is new or a duplicate, then copies the working copy onto it with one modify-style command;
// cancelling drops the working copy and leaves the model as it was.
#include "gui/dialogs/DialogIDs.h"
#include "gui/dialogs/DialogWidgets.h"
#include "gui/dialogs/IEditPellixStyleData.h"
#include "gui/helper/VessaGUIHelper.h"
#include "gui/widgets/UIHelper.h"

#include "model/interfaces/ICorvaneFacade.h"
#include "model/interfaces/IPellixPrivateUtils.h"
#include "model/interfaces/IPellixStyleCmdData.h"
#include "model/interfaces/IVessaStyle.h"
#include "model/interfaces/IVessaStyleNameTable.h"

#include "app/IFrontViewUtils.h"
#include "cmd/ICommand.h"
#include "db/IWorkspace.h"
#include "objmodel/Utils.h"
#include "ui/CAlert.h"
#include "ui/CObserver.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "ui/ITreeView.h"
#include "ui/IWidgetData.h"
#include "ui/SelectableDialogs.h"

namespace corvane::gui {
namespace {

using namespace EditStyleWidgets;
using larchmoss::Key;

// The host's code for an empty name, which has no text of its own.
constexpr ErrorCode kEmptyNameError{523};



// ---- Dialog data ----------------------------------------------------------------------------------------------

class EditPellixStyleData final : public CPMUnknown<IEditPellixStyleData> {
public:
    explicit EditPellixStyleData(IPMUnknown* boss) : CPMUnknown<IEditPellixStyleData>(boss) {}
    DialogMode GetDialogMode() const override { return fMode; }
    void SetDialogMode(DialogMode mode) override { fMode = mode; }
    void SetStyleToModify(const UIDRef& style) override { fStyle = style; }
    const UIDRef& GetStyleToModify() const override { return fStyle; }
    void SetTargetWorkspace(IWorkspace* workspace) override {
        fWorkspace = workspace ? UIDRef(::GetDataBase(workspace), ::GetUID(workspace)) : UIDRef();
    }
    const UIDRef& GetTargetWorkspace() const override { return fWorkspace; }

private:
    DialogMode fMode = kNoMode;
    UIDRef fStyle;
    UIDRef fWorkspace;
};

// ---- Creator, panel list --------------------------------------------------------------------------------------

class EditPellixStyleDialogCreator final : public CDialogCreator {
public:
    explicit EditPellixStyleDialogCreator(IPMUnknown* boss) : CDialogCreator(boss) {}
    IDialog* CreateDialog() override {
        return CreateDialogFromLayout(kCorvaneGUIPluginID, kEditPellixStyleDialogLayoutID, IDialog::kModal);
    }
    void GetOrderedPanelIDs(K2Vector<ClassID>& panels) override {
        panels.push_back(kCopyfitSliderSettingsPanelBoss);
        panels.push_back(kRulesPanelBoss);
        panels.push_back(kRuleLimitsPanelBoss);
    }
};

// The host keeps the names of the panels in the selection widget; this one is the tree view 0x607, whose rows
// take their texts from the panels themselves, so only their number is kept here.
class EditPellixStyleTreeViewDlgSwitcher final : public CSelectableDialogSwitcher {
public:
    explicit EditPellixStyleTreeViewDlgSwitcher(IPMUnknown* boss) : CSelectableDialogSwitcher(boss) {}

    // The rows are built once, when the panels have been loaded (drawing a row asks for its panel again).
    void LoadDialogPanels() override {
        CSelectableDialogSwitcher::LoadDialogPanels();
        if (fListBuilt) return;
        fListBuilt = true;
        if (InterfacePtr<ITreeViewMgr> tree = QueryOnDialogWidget<ITreeViewMgr>(this, kSelectableDialogListWidgetID))
            tree->ChangeRoot(kFalse);
    }
    PMString SelectionWidgetGetString(int32 index) override { return PanelName(this, index); }
    void SelectionWidgetSelect(int32 index, bool16 invalidate, bool16 notify) override {
        auto controller = QueryOnDialogWidget<ITreeViewController>(this, kSelectableDialogListWidgetID);
        auto adapter = QueryOnDialogWidget<ITreeViewHierarchyAdapter>(this, kSelectableDialogListWidgetID);
        if (!controller || !adapter) return;
        controller->DeselectAll(invalidate, kFalse);
        controller->Select(adapter->GetNthChild(adapter->GetRootNode(), index), invalidate, notify);
    }
    void SelectionWidgetAddString(const PMString&, int32, bool16, bool16) override { ++fRows; }
    void SelectionWidgetClear(bool16 invalidate, bool16) override {
        fRows = 0;
        if (InterfacePtr<ITreeViewMgr> tree = QueryOnDialogWidget<ITreeViewMgr>(this, kSelectableDialogListWidgetID)) {
            tree->ClearTree(invalidate);
            tree->ChangeRoot(kFalse);
        }
    }
    int32 SelectionWidgetLength() override { return fRows; }
    void SelectionWidgetRemoveString(int32, bool16, bool16) override {
        if (fRows > 0) --fRows;
    }

    // The translated text of the panel at `index`; empty when there is none.
    static PMString PanelName(ISelectableDialogSwitcher* switcher, int32 index) {
        if (!switcher || switcher->GetNthPanelWidgetID(index) == kInvalidWidgetID) return PMString();
        InterfacePtr<ITextControlData> text(switcher->GetNthPanel(index), UseDefaultIID());
        PMString name = text ? text->GetString() : PMString();
        name.Translate();
        return name;
    }

private:
    int32 fRows = 0;
    bool fListBuilt = false;
};

class EditPellixStyleTreeViewAdapter final : public ListTreeViewAdapter {
public:
    explicit EditPellixStyleTreeViewAdapter(IPMUnknown* boss) : ListTreeViewAdapter(boss) {}
    int32 GetNumListItems() const override {
        auto switcher = QueryOnDialogWidget<ISelectableDialogSwitcher>(this, kSwitcher);
        return switcher ? switcher->SelectionWidgetLength() : 0;
    }
};

class EditPellixStyleTreeViewWidgetMgr final : public CTreeViewWidgetMgr {
public:
    explicit EditPellixStyleTreeViewWidgetMgr(IPMUnknown* boss) : CTreeViewWidgetMgr(boss) {}
    bool16 RegisterStyles() override {
        RegisterStyleWidget(kEditPellixStylePanelRowStyle, kEditPellixStylePanelRowLayoutID, kCorvaneGUIPluginID);
        return kTrue;
    }
    bool16 ApplyDataToWidget(const NodeID& node, IPanelControlData* row, int32) const override {
        const IntListNodeID* n = NodeCast<IntListNodeID>(node);
        if (!n) return kFalse;
        auto switcher = QueryOnDialogWidget<ISelectableDialogSwitcher>(this, kSwitcher);
        SetNodeName(row, EditPellixStyleTreeViewDlgSwitcher::PanelName(switcher.get(), n->Get()), kPanelRowText);
        return kTrue;
    }
};

// ---- Applying -------------------------------------------------------------------------------------------------

// What the controller and the apply button share: the dialog's data, its workspace and the working copy.
struct EditTarget {
    InterfacePtr<IEditPellixStyleData> data;
    InterfacePtr<IWorkspace> workspace;
    InterfacePtr<IVessaStyle> working;

    explicit EditTarget(const IPMUnknown* dialogWidget)
        : data(QueryOnDialogWidget<IEditPellixStyleData>(dialogWidget, kSwitcher)),
          workspace(data ? InterfacePtr<IWorkspace>(data->GetTargetWorkspace(), UseDefaultIID())
                         : InterfacePtr<IWorkspace>()),
          working(VessaGUIHelper().QueryPellixStyleFromDialogWidget(dialogWidget)) {}
    bool Complete() const { return data && workspace && working; }
};

// The fitting panel's copy-fit slider spans the current style's slider limit: a style applied that is the
// current style of the active workspace moves it.
void FollowSliderLimit(IWorkspace* workspace, const UIDRef& style, const PMReal& limit) {
    Utils<IFrontViewUtils> front;
    InterfacePtr<IWorkspace> active(front ? front->QueryActiveWorkspace() : nullptr);
    InterfacePtr<IVessaStyleNameTable> names(workspace, UseDefaultIID());
    if (active.get() != workspace || !names || names->GetCurrentStyle() != style.GetUID() || limit.Get() <= 0) return;
    IPanelControlData* panel = VessaGUIHelper().GetPanelControlData(VessaWidgets::kPanel);
    InterfacePtr<ISliderControlData> slider(panel ? panel->FindWidget(VessaWidgets::kSlider) : nullptr,
                                            UseDefaultIID());
    if (!slider) return;
    slider->SetMinimum(-limit, kTrue, kFalse);
    slider->SetMaximum(limit, kTrue, kFalse);
}

// Creates the style first when it is new or a duplicate (after which the dialog edits that style), then copies
// the working copy onto the style with one modify-style command. The model's answer is the result.
ErrorCode ApplyWorkingCopy(const IPMUnknown* dialogWidget) {
    EditTarget target(dialogWidget);
    Utils<ICorvaneFacade> facade;
    Utils<IPellixPrivateUtils> utils;
    if (!target.Complete() || !facade || !utils) return kFailure;
    const IEditPellixStyleData::DialogMode mode = target.data->GetDialogMode();
    UIDRef style;
    if (mode == IEditPellixStyleData::kNewStyle || mode == IEditPellixStyleData::kDuplicateStyle) {
        const PMString name = target.working->GetName();
        if (const ErrorCode created = facade->CreatePellixStyle(name, target.workspace.get(), &style);
            created != kSuccess)
            return created;
        target.data->SetDialogMode(IEditPellixStyleData::kEditStyle);
        UID found = kInvalidUID;
        if (facade->GetStyleUIDFromWorkSpace(name, found, target.workspace.get()) != kFailure && found != kInvalidUID)
            style = UIDRef(::GetDataBase(target.workspace.get()), found);
        else
            CAlert::InformationAlert(Key("0xBA400kVessaSelectedStyleNotFoundWarningKey"));
        target.data->SetStyleToModify(style);
    } else if (mode == IEditPellixStyleData::kEditStyle) {
        style = target.data->GetStyleToModify();
    }
    InterfacePtr<ICommand> cmd(facade->CreateModifyPellixStyleCmd(style));
    InterfacePtr<IPellixStyleCmdData> cmdData(cmd, UseDefaultIID());
    if (!cmdData) return kFailure;
    if (const ErrorCode copied = utils->CopyPellixStyleToCmdData(target.working.get(), cmdData.get());
        copied != kSuccess)
        return copied;
    const ErrorCode modified = CmdUtils::ProcessCommand(cmd.get());
    if (modified == kSuccess) FollowSliderLimit(target.workspace.get(), style, target.working->GetCopyfitSliderLimit());
    return modified;
}

// The model's text for a refusal; the dialog's own message when the code has none.
void ShowEditStyleError(ErrorCode code) {
    PMString message;
    if (code == kEmptyNameError) message = Key("0x10BA00kEmptyStyleNameStringKey");
    else if (code != kFailure) message = ErrorUtils::PMGetErrorString(code);
    if (message.IsEmpty()) message = Key("0x10BA00kPellixFailedToEditStyleStringKey");
    CAlert::ErrorAlert(message);
}

// ---- Controller -----------------------------------------------------------------------------------------------

class EditPellixStyleDialogController final : public CSelectableDialogController {
public:
    explicit EditPellixStyleDialogController(IPMUnknown* boss) : CSelectableDialogController(boss) {}

    void InitializeDialogFields(IActiveContext* context) override {
        CSelectableDialogController::InitializeDialogFields(context);
        fApplied = false;
        StartBare();
        EditTarget target(this);
        Utils<IPellixPrivateUtils> utils;
        if (!target.Complete() || !utils) return;
        InterfacePtr<IVessaStyleNameTable> names(target.workspace, UseDefaultIID());
        larchmoss::UIHelper ui;
        InterfacePtr<IDialog> dialog = DialogOf(this);
        const IEditPellixStyleData::DialogMode mode = target.data->GetDialogMode();
        if (mode == IEditPellixStyleData::kNewStyle) {
            if (!names) return;
            PMString name("0xBA400kVessaNewStyleNameKey", PMString::kTranslateDuringCall);
            name.SetTranslatable(kFalse);
            name.AppendNumber(1);
            while (names->FindByName(name) != kInvalidUID) utils->GenerateName(name, PMString("NEW"));
            target.working->SetName(name);
            (void)ui.SetDialogTitle(dialog.get(), Key("0x10BA00kVessaGuiNewStyleKey"));
        } else if (mode == IEditPellixStyleData::kEditStyle || mode == IEditPellixStyleData::kDuplicateStyle) {
            InterfacePtr<IVessaStyle> source(target.data->GetStyleToModify(), UseDefaultIID());
            if (!source) return;
            (void)utils->CopyPellixStyle(source.get(), target.working.get(), ICorvaneFacade::kOverwriteExisting);
            if (mode == IEditPellixStyleData::kDuplicateStyle) {
                if (!names) return;
                PMString name = source->GetName();
                const PMString copyKey("0xBA400kVessaCopyStyleNameKey");
                do utils->GenerateName(name, copyKey);
                while (names->FindByName(name) != kInvalidUID);
                target.working->SetName(name);
                (void)ui.SetDialogTitle(dialog.get(), Key("0x10BA00kVessaGuiNewStyleKey"));
            } else {
                (void)ui.SetDialogTitle(dialog.get(), Key("0x10BA00kVessaGuiProfileOptionsPanelTitleKey"));
            }
        } else {
            return;
        }
        IPanelControlData* panel = GetPanelControlData();
        (void)ui.SetTextWidget(panel, kName, target.working->GetName(), kTrue, kTrue);
        const bool locked = mode == IEditPellixStyleData::kEditStyle && utils->IsDefaultStyleName(target.working->GetName());
        (void)ui.SetWidgetEnabling(panel, kName, locked ? 0 : 1);
    }

    // The panels' own checks come first. The name must be valid in the dialog's own workspace: not empty, not bracketed, and held by no other style
    // there (styles are found by their names later). A valid dialog is applied here already, so that a model
    // that refuses the change keeps the dialog open with its message instead of closing as if it had worked.
    WidgetID ValidateDialogFields(IActiveContext* context) override {
        fApplied = false;
        if (const WidgetID panelFocus = CSelectableDialogController::ValidateDialogFields(context); panelFocus.IsValid())
            return panelFocus;
        EditTarget target(this);
        Utils<IPellixPrivateUtils> utils;
        PMString name;
        if (!target.data || !utils || larchmoss::UIHelper().GetStringFromWidget(GetPanelControlData(), kName, name)) {
            CAlert::ErrorAlert(Key("0x10BA00kPellixFailedToEditStyleStringKey"));
            return kName;
        }
        const bool editing = target.data->GetDialogMode() == IEditPellixStyleData::kEditStyle;
        ErrorCode error = utils->ValidateStyleName(name, target.data->GetTargetWorkspace(), editing ? 0 : 1);
        if (error == kSuccess && editing) {
            InterfacePtr<IVessaStyleNameTable> names(target.data->GetTargetWorkspace(), UseDefaultIID());
            const UID holder = names ? names->FindByName(name) : kInvalidUID;
            if (holder != kInvalidUID && holder != target.data->GetStyleToModify().GetUID())
                error = kPellixStyleNameExistsError;
        }
        if (error == kSuccess) error = ApplyWorkingCopy(this);
        if (error != kSuccess) {
            ShowEditStyleError(error);
            return kName;
        }
        fApplied = true;
        return kInvalidWidgetID;
    }

    void ApplyDialogFields(IActiveContext* context, const WidgetID& widgetID) override {
        CSelectableDialogController::ApplyDialogFields(context, widgetID);
        if (!fApplied) (void)ApplyWorkingCopy(this);
        fApplied = false;
    }

private:
    // Opened by the host itself rather than by the opener (a snapshot of the dialog): it edits the current style
    // of the active workspace.
    void StartBare() {
        auto data = QueryOnDialogWidget<IEditPellixStyleData>(this, kSwitcher);
        if (!data || data->GetDialogMode() != IEditPellixStyleData::kNoMode) return;
        Utils<IFrontViewUtils> front;
        InterfacePtr<IWorkspace> active(front ? front->QueryActiveWorkspace() : nullptr);
        InterfacePtr<IVessaStyleNameTable> names(active, UseDefaultIID());
        if (!names || names->GetCurrentStyle() == kInvalidUID) return;
        data->SetTargetWorkspace(active.get());
        data->SetDialogMode(IEditPellixStyleData::kEditStyle);
        data->SetStyleToModify(UIDRef(::GetDataBase(active.get()), names->GetCurrentStyle()));
    }

    bool fApplied = false;  // validation applied the dialog already
};

// ---- Observer -------------------------------------------------------------------------------------------------

class EditPellixStyleDialogObserver final : public CSelectableDialogObserver {
public:
    explicit EditPellixStyleDialogObserver(IPMUnknown* boss) : CSelectableDialogObserver(boss) {}

    void AutoAttach() override {
        CSelectableDialogObserver::AutoAttach();
        (void)AttachToWidget(kName, IID_ITEXTCONTROLDATA);
        (void)AttachToWidget(kApply, IID_IBUTTONSTATE);
    }
    void AutoDetach() override {
        CSelectableDialogObserver::AutoDetach();
        (void)DetachFromWidget(kName, IID_ITEXTCONTROLDATA);
        (void)DetachFromWidget(kApply, IID_IBUTTONSTATE);
    }

    void Update(const ClassID& theChange, ISubject* theSubject, const PMIID& protocol, void* changedBy) override {
        CSelectableDialogObserver::Update(theChange, theSubject, protocol, changedBy);
        const WidgetID widget = WidgetIDOf(theSubject);
        if (protocol == IID_ITEXTCONTROLDATA && theChange == kTextChangedMessage && widget == kName) {
            EditTarget target(this);
            InterfacePtr<ITextControlData> text(theSubject, UseDefaultIID());
            if (target.data && target.working && text) target.working->SetName(text->GetString());
        } else if (theChange == kTrueStateMessage && widget == kApply) {
            // Applies without closing; the name is checked by the model's own commands only.
            if (const ErrorCode error = ApplyWorkingCopy(this); error != kSuccess) ShowEditStyleError(error);
        }
    }

    // The panel of the first selected row of the panel list (0 when none is), with the note beside the panels
    // of values hidden for the rules panel.
    int32 GetSelectedPanelIndex() override {
        IPanelControlData* panel = DialogPanelOf(this);
        IControlView* list = panel ? panel->FindWidget(kSelectableDialogListWidgetID) : nullptr;
        InterfacePtr<ITreeViewController> controller(list, UseDefaultIID());
        InterfacePtr<ITreeViewHierarchyAdapter> adapter(list, UseDefaultIID());
        NodeIDList selected;
        if (controller) controller->GetSelectedItems(selected);
        if (selected.empty() || !adapter) return 0;
        const int32 index = std::max(0, adapter->GetChildIndex(adapter->GetRootNode(), selected[0]));
        VessaGUIHelper helper;
        helper.SetWidgetVisibility(panel, kValuesNote, 1);
        if (index == 1) helper.SetWidgetVisibility(panel, kValuesNote, 0);
        return index;
    }
};

}  // namespace
}  // namespace corvane::gui

using namespace corvane::gui;
CREATE_PMINTERFACE(EditPellixStyleData, kEditPellixStyleDataImpl);
CREATE_PMINTERFACE(EditPellixStyleDialogCreator, kEditPellixStyleDialogCreatorImpl);
CREATE_PMINTERFACE(EditPellixStyleTreeViewDlgSwitcher, kEditPellixStyleTreeViewDlgSwitcherImpl);
CREATE_PMINTERFACE(EditPellixStyleTreeViewAdapter, kEditPellixStyleTreeViewAdapterImpl);
CREATE_PMINTERFACE(EditPellixStyleTreeViewWidgetMgr, kEditPellixStyleTreeViewWidgetMgrImpl);
CREATE_PMINTERFACE(EditPellixStyleDialogController, kEditPellixStyleDialogControllerImpl);
CREATE_PMINTERFACE(EditPellixStyleDialogObserver, kEditPellixStyleDialogObserverImpl);
