// The edit-style dialog's rules panel: the working copy's rules in the order the runner tries them, one row per
// rule (where it looks, what it finds, what it adjusts), with buttons to add, edit, delete and move the chosen
// rule. Adding and editing go through the edit-rule dialog; everything changes the working copy only.
#include "gui/dialogs/DialogIDs.h"
#include "gui/dialogs/DialogWidgets.h"
#include "gui/dialogs/IntNodeID.h"
#include "gui/helper/VessaGUIHelper.h"
#include "gui/widgets/UIHelper.h"

#include "model/interfaces/IPellixPrivateUtils.h"
#include "model/interfaces/IPellixRule.h"
#include "model/interfaces/IVessaStyle.h"

#include "objmodel/Utils.h"
#include "ui/CAlert.h"
#include "ui/CObserver.h"
#include "ui/IEventHandler.h"
#include "ui/ITreeView.h"
#include "ui/IWidgetData.h"

namespace corvane::gui {
namespace {

using namespace RulesPanelWidgets;
using larchmoss::Key;

// What a rule of the kind finds: the kind's name as the edit-rule dialog lists it; a single space for a class
// that is no rule kind.
PMString RuleKindShown(ClassID ruleClass) {
    PMString key = VessaGUIHelper().GetRuleStringFromType(ruleClass);
    return key.IsEmpty() ? PMString(" ") : PMString(key.GetString().c_str(), PMString::kTranslateDuringCall);
}

IControlView* RuleList(const IPMUnknown* anyWidget) {
    IPanelControlData* panel = DialogPanelOf(anyWidget);
    return panel ? panel->FindWidget(kRuleList) : nullptr;
}

// Rebuilds the rule list from the working copy, so that its rows show the rules as they now are.
void RebuildRuleList(const IPMUnknown* anyWidget) {
    if (InterfacePtr<ITreeViewMgr> tree(RuleList(anyWidget), UseDefaultIID()); tree) tree->ChangeRoot(kTrue);
}

class PellixRuleListTreeViewAdapter final : public ListTreeViewAdapter {
public:
    explicit PellixRuleListTreeViewAdapter(IPMUnknown* boss) : ListTreeViewAdapter(boss) {}
    NodeID GetRootNode() const override { return IntNodeID::Create(-1); }
    NodeID GetNthListItem(const int32& nth) const override { return IntNodeID::Create(nth); }
    NodeID GetGenericNodeID() const override { return IntNodeID::Create(-2); }
    int32 GetNumListItems() const override {
        InterfacePtr<IVessaStyle> working(VessaGUIHelper().QueryPellixStyleFromDialogWidget(this));
        return working ? working->GetPellixRuleCount() : 0;
    }
};

class PellixRuleListTreeViewWidgetMgr final : public CTreeViewWidgetMgr {
public:
    explicit PellixRuleListTreeViewWidgetMgr(IPMUnknown* boss) : CTreeViewWidgetMgr(boss) {}
    bool16 RegisterStyles() override {
        RegisterStyleWidget(kPellixRuleRowStyle, kPellixRuleRowLayoutID, kCorvaneGUIPluginID);
        return kTrue;
    }
    bool16 ApplyDataToWidget(const NodeID& node, IPanelControlData* row, int32) const override {
        const IntNodeID* n = NodeCast<IntNodeID>(node);
        InterfacePtr<IVessaStyle> working(VessaGUIHelper().QueryPellixStyleFromDialogWidget(this));
        Utils<IPellixPrivateUtils> utils;
        if (!n || !working || !utils) return kTrue;
        InterfacePtr<IPellixRule> rule(working->QueryNthPellixRule(n->Get()));
        if (!rule) return kTrue;
        SetNodeName(row, utils->GetStyleListDescription(rule.get()), kScopeText);
        SetNodeName(row, RuleKindShown(utils->GetRuleClassID(rule.get())), kFindText);
        SetNodeName(row, utils->GetAttributesDescription(rule->GetAttributesToAdjust()), kFixText);
        return kTrue;
    }
};

// A double click on a row edits its rule, then the list shows the rule as it now is.
class VessaRuleNodeEH final : public TreeNodeEventHandler {
public:
    explicit VessaRuleNodeEH(IPMUnknown* boss) : TreeNodeEventHandler(boss) {}
    bool16 ButtonDblClk(IEvent* e) override {
        if (TreeNodeEventHandler::ButtonDblClk(e)) return kTrue;
        (void)VessaGUIHelper().OpenEditRuleDialog(VessaGUIHelper::kEditRule, this);
        InterfacePtr<IWidgetParent> up(this, IID_IWIDGETPARENT);
        InterfacePtr<ITreeViewController> tree(
            up ? static_cast<ITreeViewController*>(up->QueryParentFor(IID_ITREEVIEWCONTROLLER)) : nullptr);
        if (InterfacePtr<ITreeViewMgr> manager(tree, UseDefaultIID()); manager) manager->ChangeRoot(kFalse);
        return kTrue;
    }
};

class EditPellixStyleRulesObserver final : public CObserver {
public:
    explicit EditPellixStyleRulesObserver(IPMUnknown* boss) : CObserver(boss) {}

    void AutoAttach() override {
        for (WidgetID button : kButtons) (void)AttachToWidget(button, IID_IBUTTONSTATE);
        (void)AttachToWidget(kRuleList, IID_ITREEVIEWCONTROLLER);
        RebuildRuleList(this);
        UpdateButtons();
    }
    void AutoDetach() override {
        for (WidgetID button : kButtons) (void)DetachFromWidget(button, IID_IBUTTONSTATE);
        (void)DetachFromWidget(kRuleList, IID_ITREEVIEWCONTROLLER);
    }

    void Update(const ClassID& theChange, ISubject* theSubject, const PMIID& protocol, void*) override {
        const WidgetID widget = WidgetIDOf(theSubject);
        if (widget == kInvalidWidgetID) return;
        VessaGUIHelper helper;
        if (protocol == IID_IBUTTONSTATE && (theChange == kTrueStateMessage || theChange == kPressedMessage)) {
            if (widget == kNewRule) (void)helper.OpenEditRuleDialog(VessaGUIHelper::kCreateRule, this);
            else if (widget == kEditRule) (void)helper.OpenEditRuleDialog(VessaGUIHelper::kEditRule, this);
            else if (widget == kDeleteRule) DeleteChosenRule();
            else if (widget == kMoveUp) MoveChosenRule(-1);
            else if (widget == kMoveDown) MoveChosenRule(1);
        }
        RebuildRuleList(this);
        UpdateButtons();  // a choice, a move, a rule added or deleted: what each button can do now
    }

private:
    static constexpr WidgetID kButtons[] = {kNewRule, kEditRule, kDeleteRule, kMoveUp, kMoveDown};

    // Without asking: the rule leaves the working copy only, and Cancel brings it back.
    void DeleteChosenRule() {
        VessaGUIHelper helper;
        InterfacePtr<IVessaStyle> working(helper.QueryPellixStyleFromDialogWidget(this));
        int32 index = -1;
        NodeID node;
        if (!working || helper.GetSelectedRuleNode(this, index, node) != kSuccess || index < 0) return;
        if (helper.GetRuleInfoFromNodeID(&node, working.get(), index) != kSuccess) return;
        InterfacePtr<IPellixRule> rule(working->QueryNthPellixRule(index));
        if (rule) (void)working->RemovePellixRule(rule.get());
    }

    // The chosen rule moves one place and stays chosen; the first rule goes no higher, the last no lower.
    void MoveChosenRule(int32 direction) {
        VessaGUIHelper helper;
        if (larchmoss::UIHelper().GetSelectedItemsOfRoot(RuleList(this)).empty()) return;
        InterfacePtr<IVessaStyle> working(helper.QueryPellixStyleFromDialogWidget(this));
        int32 index = -1;
        NodeID node;
        if (!working || helper.GetSelectedRuleNode(this, index, node) != kSuccess || index < 0) return;
        const int32 target = index + direction;
        if (target < 0 || target >= working->GetPellixRuleCount()) return;
        if (working->MovePellixRule(index, target) != kSuccess) return;
        if (InterfacePtr<ITreeViewController> list(RuleList(this), UseDefaultIID()); list) {
            list->DeselectAll(kTrue, kFalse);
            list->Select(IntNodeID::Create(target), kTrue, kFalse);
        }
    }

    // Edit and Delete need a chosen rule; Move Up needs one with a rule above it, Move Down one with a rule below.
    void UpdateButtons() {
        const std::vector<int32> chosen = larchmoss::UIHelper().GetSelectedItemsOfRoot(RuleList(this));
        InterfacePtr<IVessaStyle> working(VessaGUIHelper().QueryPellixStyleFromDialogWidget(this));
        const int32 count = working ? working->GetPellixRuleCount() : 0;
        const int32 first = chosen.empty() ? -1 : chosen.front();
        const auto set = [this](WidgetID button, bool enabled) {
            VessaGUIHelper().SetWidgetStatus(GetPanelControlData(), button, enabled ? 1 : 0);
        };
        set(kEditRule, first >= 0);
        set(kDeleteRule, first >= 0);
        set(kMoveUp, first > 0 && first < count);
        set(kMoveDown, first >= 0 && first + 1 < count);
    }
};

}  // namespace
}  // namespace corvane::gui

using namespace corvane::gui;

ErrorCode VessaGUIHelper::GetSelectedRuleNode(IPMUnknown* widget, int32& index, NodeID& node) const {
    InterfacePtr<ITreeViewController> list(RuleList(widget), UseDefaultIID());
    if (!list) return kFailure;
    NodeIDList selected;
    list->GetSelectedItems(selected);
    if (selected.empty()) {
        CAlert::ErrorAlert(Key("0x10BA00kNoRuleSelectedErrorStringKey"));
        return kFailure;
    }
    node = selected[0];
    const IntNodeID* n = NodeCast<IntNodeID>(node);
    if (!n) return kFailure;
    index = n->Get();
    if (index < 0) {
        CAlert::ErrorAlert(Key("0x10BA00kRuleCategorySelectedErrorStringKey"));
        return kFailure;
    }
    return kSuccess;
}

ErrorCode VessaGUIHelper::GetRuleInfoFromNodeID(const NodeID* node, IVessaStyle* style, int32& index) const {
    const IntNodeID* n = node && style ? NodeCast<IntNodeID>(*node) : nullptr;
    if (!n || n->Get() < 0 || n->Get() >= style->GetPellixRuleCount()) return kFailure;
    index = n->Get();
    return kSuccess;
}

CREATE_PMINTERFACE(PellixRuleListTreeViewAdapter, kPellixRuleListTreeViewAdapterImpl);
CREATE_PMINTERFACE(PellixRuleListTreeViewWidgetMgr, kPellixRuleListTreeViewWidgetMgrImpl);
CREATE_PMINTERFACE(VessaRuleNodeEH, kVessaRuleNodeEHImpl);
CREATE_PMINTERFACE(EditPellixStyleRulesObserver, kEditPellixStyleRulesObserverImpl);
