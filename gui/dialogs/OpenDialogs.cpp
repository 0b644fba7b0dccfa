// Opening the edit-style dialog, and finding the working copy of the style it edits.
#include "gui/dialogs/DialogIDs.h"
#include "gui/dialogs/IEditAttributesDlgData.h"
#include "gui/dialogs/IEditPellixStyleData.h"
#include "gui/dialogs/RuleDialogFilling.h"
#include "gui/helper/VessaGUIHelper.h"

#include "model/interfaces/IPellixPrivateUtils.h"
#include "model/interfaces/IVessaStyle.h"

#include "app/IFrontViewUtils.h"
#include "app/ISession.h"
#include "db/IWorkspace.h"
#include "text/IStyles.h"
#include "cmd/CommandData.h"
#include "cmd/ICommand.h"
#include "gui/widgets/UIHelper.h"
#include "text/TextIDs.h"
#include "ui/CAlert.h"
#include "ui/HostRequests.h"
#include "ui/ITreeView.h"
#include "ui/IWidgetData.h"
#include "objmodel/ObjectModel.h"
#include "objmodel/Utils.h"
#include "ui/CDialogController.h"
#include "ui/IControlView.h"
#include "ui/IServiceRegistry.h"
#include "ui/SelectableDialogs.h"

#include <algorithm>

namespace {

// The host's panel interfaces that the edit-style dialog's panels carry.
const K2Vector<PMIID> kPanelInterfaces(std::vector<PMIID>{PMIID(0x608), PMIID(0x607), PMIID(0x623)});

InterfacePtr<IDialog> CreateEditStyleDialog() {
    InterfacePtr<IServiceRegistry> registry(GetExecutionContextSession(), UseDefaultIID());
    InterfacePtr<IServiceProvider> provider(
        registry ? registry->QueryServiceProviderByClassID(kDialogService, kEditPellixStyleDialogBoss) : nullptr);
    InterfacePtr<IDialogCreator> creator(provider, UseDefaultIID());
    return InterfacePtr<IDialog>(creator ? creator->CreateDialog() : nullptr);
}

}  // namespace

ErrorCode VessaGUIHelper::OpenEditPellixStyleDialog(WidgetID firstPanel, IWorkspace* workspace, int32 mode,
                                                    const UIDRef* style) const {
    if (!workspace) return kFailure;
    InterfacePtr<IDialog> dialog = CreateEditStyleDialog();
    IPanelControlData* panel = dialog ? dialog->GetDialogPanel() : nullptr;
    IControlView* switcherWidget = panel ? panel->FindWidget(EditStyleWidgets::kSwitcher) : nullptr;
    InterfacePtr<ISelectableDialogSwitcher> switcher(switcherWidget, UseDefaultIID());
    InterfacePtr<IEditPellixStyleData> data(switcherWidget, UseDefaultIID());
    if (!switcher || !data) return kFailure;
    // Set before the switch, so the interfaces are in place when the panel for firstPanel is
    // shown.
    switcher->SetPanelInterfaces(kCorvaneGUIPluginID, kPanelInterfaces);
    (void)switcher->SwitchDialogPanelByID(firstPanel);
    data->SetTargetWorkspace(workspace);
    // The int is cast as it is, with no check, so the caller passes one of DialogMode's values,
    // from kNoMode (-1) to kDuplicateStyle (2).
    data->SetDialogMode(static_cast<IEditPellixStyleData::DialogMode>(mode));
    if (style) {
        data->SetStyleToModify(*style);
    } else {
        // When no style is given, the working copy found through the dialog's panel and a newly
        // created in-memory style are passed to CopyPellixStyle with kOverwriteExisting. A missing
        // working copy, in-memory style or utility fails before the dialog opens.
        InterfacePtr<IVessaStyle> working(QueryPellixStyleFromDialogWidget(panel));
        InterfacePtr<IVessaStyle> fresh(CreateObject2<IVessaStyle>(kVessaStyleInMemoryBoss));
        Utils<IPellixPrivateUtils> utils;
        if (!working || !fresh || !utils) return kFailure;
        (void)utils->CopyPellixStyle(fresh.get(), working.get(), ICorvaneFacade::kOverwriteExisting);
    }
    (void)dialog->Open();
    // Once the dialog is built and its data set, the result is kSuccess whatever Open does.
    return kSuccess;
}

// Looks first at the widget itself and then, through QueryParentFor, at its nearest ancestor that
// carries IVessaStyle. The pointer is returned with a reference the caller must release; forget
// hands over the one the local InterfacePtr held. This is why callers wrap the result in
// InterfacePtr.
IVessaStyle* VessaGUIHelper::QueryPellixStyleFromDialogWidget(const IPMUnknown* widget) const {
    if (!widget) return nullptr;
    if (InterfacePtr<IVessaStyle> own(widget, UseDefaultIID()); own) return own.forget();
    InterfacePtr<IWidgetParent> up(widget, IID_IWIDGETPARENT);
    return up ? static_cast<IVessaStyle*>(up->QueryParentFor(IID_IVESSASTYLE)) : nullptr;
}

namespace corvane::gui {

// Goes from the front view's active workspace to its paragraph style-group manager and then to
// that manager's database. The result is nil when the utility, the workspace or the manager is
// missing.
IDataBase* ParagraphStylesDataBase() {
    Utils<IFrontViewUtils> front;
    InterfacePtr<IWorkspace> workspace(front ? front->QueryActiveWorkspace() : nullptr);
    InterfacePtr<IStyleGroupManager> styles(workspace, IID_IPARASTYLEGROUPMANAGER);
    return styles ? ::GetDataBase(styles.get()) : nullptr;
}

ErrorCode FillEditRuleDialog(IDialog* dialog, IVessaStyle* working, int32 index) {
    using Info = IPellixRule::PellixAttributeInfo;
    Utils<IPellixPrivateUtils> utils;
    IPanelControlData* panel = dialog ? dialog->GetDialogPanel() : nullptr;
    InterfacePtr<IPMUnknownData> holderData(panel, UseDefaultIID());
    InterfacePtr<IEditAttributesDlgData> attributes(panel, UseDefaultIID());
    InterfacePtr<IUIDListData> styles(panel, UseDefaultIID());
    InterfacePtr<IUIDListData> stylesCopy(panel, IID_IRULESTYLELISTCOPY);
    InterfacePtr<IVessaStyle> panelStyle(panel, UseDefaultIID());
    InterfacePtr<IIntData> editedIndex(panel, UseDefaultIID());
    // All the panel's interfaces and the utility are checked before anything is written, so a
    // dialog that lacks one of them is left untouched.
    if (!working || !utils || !holderData || !attributes || !styles || !stylesCopy || !panelStyle || !editedIndex)
        return kFailure;
    // The dialog's style lists show the workspace's paragraph styles: the panel asks the host for them.
    if (InterfacePtr<IPanelHostRequests> requests(panel, UseDefaultIID()); requests)
        requests->Request(IID_IPARASTYLEGROUPMANAGER.Get());
    // The dialog gets its own copy of the style in the panel's IVessaStyle. If the copy fails, the
    // call stops before any list or the title is set.
    if (utils->CopyPellixStyle(working, panelStyle.get(), ICorvaneFacade::kOverwriteExisting) != kSuccess)
        return kFailure;

    InterfacePtr<IPellixRule> holder;  // what the dialog edits
    std::vector<Info> available, selected;
    UIDList ruleStyles(ParagraphStylesDataBase());
    PMString title;
    // A negative index means a new rule. It gets an empty data holder, is offered the possible
    // attributes of kPellixRuleFixParagraphWidowsBoss with none selected, and has no styles. The
    // index is stored as -1 whatever negative value came in.
    if (index < 0) {
        title.SetKey("0x10BA00kPellixStyleCreateRuleDlgStringKey");
        holder.reset(CreateObject2<IPellixRule>(kPellixRuleDataHolderBoss));
        if (!holder) return kFailure;
        available = utils->GetPossibleAttributes(kPellixRuleFixParagraphWidowsBoss, working);
        index = -1;
    } else {
        // An existing rule is copied into a data holder: its kind, style, adjusted attributes,
        // styles and all-paragraphs flag, with the rule itself passed last.
        InterfacePtr<IPellixRule> rule(working->QueryNthPellixRule(index));
        if (!rule) return kFailure;
        const ClassID kind = utils->GetRuleClassID(rule.get());
        const auto& adjusted = rule->GetAttributesToAdjust();
        holder.reset(utils->CreatePellixRuleDataHolder(kind, rule->GetPellixStyle(),
                                                       std::vector<Info>(adjusted.begin(), adjusted.end()),
                                                       rule->GetStyles(), rule->IsAllParaSelected(), rule.get()));
        if (!holder) return kFailure;
        available = utils->GetPossibleAttributes(kind, working);
        // Each adjusted attribute takes out the first available entry of the same kind, so no kind
        // is in both lists. For example, possible {A, B, C} with adjusted {B} gives available {A,
        // C} and selected {B}.
        for (const Info& used : adjusted) {
            auto same = std::find_if(available.begin(), available.end(),
                                     [&](const Info& a) { return a.IsSameKind(used); });
            if (same != available.end()) available.erase(same);
        }
        selected.assign(adjusted.begin(), adjusted.end());
        // ruleStyles was made on the paragraph-style database, so the rule's style UIDs are added
        // as styles of that database.
        for (UID style : rule->GetStyles().GetUIDs()) (void)ruleStyles.Append(style);
        title.SetKey("0x10BA00kPellixStyleEditRuleDlgStringKey");
    }
    // Nothing below can fail, so the panel's data is written only after every lookup has
    // succeeded.
    editedIndex->Set(index);
    holder->SetStyles(ruleStyles);
    holderData->SetPMUnknown(holder.get());
    attributes->SetAttributeList(available, IEditAttributesDlgData::kAvailableAttributes);
    attributes->SetAttributeList(selected, IEditAttributesDlgData::kSelectedAttributes);
    styles->Set(ruleStyles);
    // Both UID lists start out equal; the one under IID_IRULESTYLELISTCOPY is a separate instance
    // of the same implementation.
    stylesCopy->Set(ruleStyles);
    dialog->SetTitle(title);
    return kSuccess;
}

}  // namespace corvane::gui

// For kEditRule this edits the rule of the selected node in the style reached from widget; for any
// other mode it adds a new rule. The modal dialog is filled, opened, and its result read after
// Open returns.
ErrorCode VessaGUIHelper::OpenEditRuleDialog(EditRuleMode mode, IPMUnknown* widget) const {
    InterfacePtr<IVessaStyle> working(QueryPellixStyleFromDialogWidget(widget));
    Utils<IPellixPrivateUtils> utils;
    if (!working || !utils) return kFailure;
    int32 index = -1;
    NodeID node;
    // Edit mode needs a selected node with a non-negative index. Any other mode keeps -1, which
    // FillEditRuleDialog treats as a new rule.
    if (mode == kEditRule && (GetSelectedRuleNode(widget, index, node) != kSuccess || index < 0)) return kFailure;
    InterfacePtr<IDialog> dialog(
        larchmoss::UIHelper().CreateIDDialog(kEditPellixRuleDialogLayoutID, kCorvaneGUIPluginID, IDialog::kModal, 1));
    if (corvane::gui::FillEditRuleDialog(dialog.get(), working.get(), index) != kSuccess) return kFailure;
    InterfacePtr<IPMUnknownData> holderData(dialog->GetDialogPanel(), UseDefaultIID());
    (void)dialog->Open();

    // The holder still in the panel's IPMUnknownData after the dialog closes is taken as the
    // result. With none there, nothing changes and the call still returns kSuccess.
    InterfacePtr<IPellixRule> edited(holderData->GetPMUnknown(), UseDefaultIID());
    if (!edited) return kSuccess;  // cancelled
    // An edit copies the holder's data back into the rule at the same index. If that rule can no
    // longer be found, nothing is copied and the call still returns kSuccess.
    if (mode == kEditRule) {
        InterfacePtr<IPellixRule> rule(working->QueryNthPellixRule(index));
        if (rule) utils->CopyPellixRuleDataHolder(edited.get(), rule.get());
        return kSuccess;
    }
    // A duplicate rule shows its own alert. Any other error shows the text for its error code.
    // Both cases return kFailure.
    const ErrorCode added = working->AddPellixRule(edited.get());
    if (added == kPellixDuplicateRuleError) {
        CAlert::ErrorAlert(larchmoss::Key("0xBA400kRuleAlreadyExistsErrorKey"));
        return kFailure;
    }
    if (added != kSuccess) CAlert::ErrorAlert(ErrorUtils::PMGetErrorString(added));
    return added == kSuccess ? kSuccess : kFailure;
}
