// The two attribute lists of the dialogs that edit a rule (the attributes the rule's kind may still adjust and
// those the rule adjusts), the two tree views that show them, one row per attribute named by the model, and the
// small dialog that edits only these lists.
#include "gui/dialogs/DialogIDs.h"
#include "gui/dialogs/IEditAttributesDlgData.h"

#include "model/interfaces/IPellixPrivateUtils.h"

#include "objmodel/Utils.h"
#include "ui/CObserver.h"
#include "ui/IControlView.h"
#include "ui/ITreeView.h"
#include "ui/IWidgetData.h"
#include "gui/widgets/UIHelper.h"

#include <algorithm>

namespace corvane::gui {
namespace {

using Info = IEditAttributesDlgData::Info;

// Holds both lists for as long as the dialog lives. Every method reaches them through List, so a
// value other than the two enumerators acts on fSelected.
class EditAttributesDlgData final : public CPMUnknown<IEditAttributesDlgData> {
public:
    explicit EditAttributesDlgData(IPMUnknown* boss) : CPMUnknown<IEditAttributesDlgData>(boss) {}

    // Every index is checked before anything moves, so a bad index cannot leave an entry in both lists.
    void MoveAttributesTo(const K2Vector<int32>& indices, AttributeList from, AttributeList to) override {
        std::vector<Info>& source = List(from);
        std::vector<Info>& target = List(to);
        // from and to can name the same vector, for example two values that both map to fSelected.
        // In that case the call returns with nothing changed.
        if (&source == &target) return;
        for (int32 i : indices)
            if (i < 0 || i >= static_cast<int32>(source.size())) return;
        // Entries are copied out before any erase, because an erase would shift the positions the
        // later indices point to. With [A, B, C] and {0, 2}, A and C are copied first.
        std::vector<Info> moved;
        for (int32 i : indices) moved.push_back(source[static_cast<size_t>(i)]);
        for (const Info& m : moved) {
            target.push_back(m);
            // Removal goes by kind, not by position: the first entry of the same kind is erased.
            // With [A, B, C] and {0, 2}, the target gains A and then C, and the source becomes
            // [B].
            auto same = std::find_if(source.begin(), source.end(), [&](const Info& s) { return s.IsSameKind(m); });
            if (same != source.end()) source.erase(same);
        }
    }
    void SetAttributeList(const std::vector<Info>& attributes, AttributeList list) override {
        std::vector<Info>& l = List(list);
        if (&l != &attributes) l = attributes;
    }
    std::vector<Info> GetAttributeList(AttributeList list) const override {
        // The const_cast only reuses List; the caller receives a copy and cannot change the stored
        // list through it.
        return const_cast<EditAttributesDlgData*>(this)->List(list);
    }
    ErrorCode MoveAttributeInList(AttributeList list, int32 from, int32 to) override {
        std::vector<Info>& l = List(list);
        const int32 size = static_cast<int32>(l.size());
        // to is only range-checked; on success the entry always ends up last. For example, [A, B,
        // C] with from 0 and to 2 gives [B, C, A].
        if (from < 0 || to < 0 || to > size || from >= size) return kFailure;
        const Info moved = l[static_cast<size_t>(from)];
        l.erase(l.begin() + from);
        l.push_back(moved);
        return kSuccess;
    }

private:
    // Any other list argument means the selected list.
    std::vector<Info>& List(AttributeList list) { return list == kAvailableAttributes ? fAvailable : fSelected; }

    std::vector<Info> fAvailable, fSelected;
};

// The list a tree shows: the available list in 0x10BAA1, the selected in 0x10BAA2, none in any other tree.
std::vector<Info> ListOfTree(const IPMUnknown* tree) {
    // Walks up from the tree to the first ancestor that carries the list data, then picks a list
    // by the tree's widget ID. It returns a copy, or an empty list when the view or the data is
    // missing.
    InterfacePtr<IControlView> view(tree, UseDefaultIID());
    InterfacePtr<IWidgetParent> up(tree, IID_IWIDGETPARENT);
    InterfacePtr<IEditAttributesDlgData> data(
        up ? static_cast<IEditAttributesDlgData*>(up->QueryParentFor(IID_IEDITATTRIBUTESDLGDATA)) : nullptr);
    if (!view || !data) return {};
    if (view->GetWidgetID() == EditRuleWidgets::kAvailable)
        return data->GetAttributeList(IEditAttributesDlgData::kAvailableAttributes);
    if (view->GetWidgetID() == EditRuleWidgets::kSelected)
        return data->GetAttributeList(IEditAttributesDlgData::kSelectedAttributes);
    return {};
}

// Rows are integer nodes holding the attribute kinds, under the root -1.
class PellixRuleAttributesTreeViewAdapter final : public CPMUnknown<ITreeViewHierarchyAdapter> {
public:
    explicit PellixRuleAttributesTreeViewAdapter(IPMUnknown* boss) : CPMUnknown<ITreeViewHierarchyAdapter>(boss) {}
    // Node -1 is the root. The root and invalid nodes have no parent, and every other node's
    // parent is the root.
    NodeID GetRootNode() const override { return IntListNodeID::Create(-1); }
    NodeID GetParentNode(const NodeID& node) const override {
        return !node.IsValid() || node == GetRootNode() ? NodeID() : GetRootNode();
    }
    int32 GetNumChildren(const NodeID& node) const override {
        // Only the root has children, one per entry of the tree's list. The list is read again on
        // each call, so the tree follows the data when it is rebuilt.
        return node == GetRootNode() ? static_cast<int32>(ListOfTree(this).size()) : 0;
    }
    NodeID GetNthChild(const NodeID& node, const int32& nth) const override {
        const std::vector<Info> list = ListOfTree(this);
        if (!(node == GetRootNode()) || nth < 0 || nth >= static_cast<int32>(list.size())) return NodeID();
        // A child node holds the attribute's kind, not its position.
        return IntListNodeID::Create(list[static_cast<size_t>(nth)].kind);
    }
    // Finds the first entry whose kind equals the node's value by a linear search. Returns -1 when
    // the parent is not the root, the node is not an IntListNodeID, or no kind matches.
    int32 GetChildIndex(const NodeID& parent, const NodeID& node) const override {
        const IntListNodeID* n = NodeCast<IntListNodeID>(node);
        if (!(parent == GetRootNode()) || !n) return -1;
        const std::vector<Info> list = ListOfTree(this);
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].kind == n->Get()) return static_cast<int32>(i);
        return -1;
    }
    // The generic node's value is -2, which differs from the root's -1.
    NodeID GetGenericNodeID() const override { return IntListNodeID::Create(-2); }
    bool16 ShouldAddNthChild(const NodeID&, const int32&) const override { return kTrue; }
};

class PellixRuleAttributesTreeViewMgr final : public CTreeViewWidgetMgr {
public:
    explicit PellixRuleAttributesTreeViewMgr(IPMUnknown* boss) : CTreeViewWidgetMgr(boss) {}
    bool16 RegisterStyles() override {
        RegisterStyleWidget(kAttributeRowStyle, kAttributeRowLayoutID, kCorvaneGUIPluginID);
        return kTrue;
    }
    // The row is named by the model: the node's value is cast to PellixAttribute, and the name is
    // translated and set on kAttributeRowName. The root, other negative values or a missing
    // utility leave the row as it is, yet still return kTrue.
    bool16 ApplyDataToWidget(const NodeID& node, IPanelControlData* row, int32) const override {
        const IntListNodeID* n = NodeCast<IntListNodeID>(node);
        Utils<IPellixPrivateUtils> utils;
        if (!n || n->Get() < 0 || !utils) return kTrue;
        PMString name = utils->GetAttributeName(static_cast<IPellixRule::PellixAttribute>(n->Get()));
        name.Translate();
        SetNodeName(row, name, EditRuleWidgets::kAttributeRowName);
        return kTrue;
    }
};

// The dialog that edits only the two lists: moves between them, and Cancel puts both back as they were when
// the dialog opened. What is done with the lists afterwards is its opener's.
class EditAttributesDlgObserver final : public CDialogObserver {
public:
    explicit EditAttributesDlgObserver(IPMUnknown* boss) : CDialogObserver(boss) {}

    // The snapshot is taken when the observer attaches, and Cancel restores it. GetAttributeList
    // returns copies, so later moves do not change the snapshot.
    void AutoAttach() override {
        CDialogObserver::AutoAttach();
        for (WidgetID button : {EditRuleWidgets::kAddAttribute, EditRuleWidgets::kRemoveAttribute})
            (void)AttachToWidget(button, IID_IBUTTONSTATE);
        InterfacePtr<IEditAttributesDlgData> data(this, UseDefaultIID());
        if (!data) return;
        fAvailable = data->GetAttributeList(IEditAttributesDlgData::kAvailableAttributes);
        fSelected = data->GetAttributeList(IEditAttributesDlgData::kSelectedAttributes);
    }
    void AutoDetach() override {
        CDialogObserver::AutoDetach();
        for (WidgetID button : {EditRuleWidgets::kAddAttribute, EditRuleWidgets::kRemoveAttribute})
            (void)DetachFromWidget(button, IID_IBUTTONSTATE);
    }
    void Update(const ClassID& theChange, ISubject* theSubject, const PMIID& protocol, void* changedBy) override {
        const WidgetID widget = WidgetIDOf(theSubject);
        // Both the true-state and the pressed message are handled. The buttons made by Push send
        // kTrueStateMessage.
        if (protocol == IID_IBUTTONSTATE && (theChange == kTrueStateMessage || theChange == kPressedMessage)) {
            if (widget == EditRuleWidgets::kAddAttribute || widget == EditRuleWidgets::kRemoveAttribute)
                (void)MoveChosenAttributes(GetPanelControlData(), widget);
            // Cancel puts both lists back. The base observer still gets every message after this
            // handling.
            if (widget == kCancelButtonWidgetID) {
                InterfacePtr<IEditAttributesDlgData> data(this, UseDefaultIID());
                if (data) {
                    data->SetAttributeList(fAvailable, IEditAttributesDlgData::kAvailableAttributes);
                    data->SetAttributeList(fSelected, IEditAttributesDlgData::kSelectedAttributes);
                }
            }
        }
        // Passes every message on to CDialogObserver, whether or not it was handled above.
        CDialogObserver::Update(theChange, theSubject, protocol, changedBy);
    }

private:
    std::vector<Info> fAvailable, fSelected;  // both lists as the dialog opened
};

}  // namespace

// Any button other than kAddAttribute is treated as remove. The call returns true even when no row
// is chosen, or when an index is out of range and MoveAttributesTo moves nothing.
bool MoveChosenAttributes(IPanelControlData* panel, WidgetID button) {
    using namespace EditRuleWidgets;
    const bool adding = button == kAddAttribute;
    InterfacePtr<IEditAttributesDlgData> data(panel, UseDefaultIID());
    IControlView* source = panel ? panel->FindWidget(adding ? kAvailable : kSelected) : nullptr;
    if (!data || !source) return false;
    std::vector<int32> rows = larchmoss::UIHelper().GetSelectedItemsOfRoot(source);
    // Sorting makes the rows ascending, the order MoveAttributesTo expects, so the moved entries
    // keep the source's order. For example, rows {2, 0} become {0, 2}.
    std::sort(rows.begin(), rows.end());
    data->MoveAttributesTo(K2Vector<int32>(rows),
                           adding ? IEditAttributesDlgData::kAvailableAttributes
                                  : IEditAttributesDlgData::kSelectedAttributes,
                           adding ? IEditAttributesDlgData::kSelectedAttributes
                                  : IEditAttributesDlgData::kAvailableAttributes);
    // Both trees are rebuilt because one loses rows and the other gains them. Their adapters read
    // the lists again through ListOfTree.
    for (WidgetID tree : {kAvailable, kSelected})
        if (InterfacePtr<ITreeViewMgr> manager(panel->FindWidget(tree), UseDefaultIID()); manager)
            manager->ChangeRoot(kFalse);
    return true;
}

}  // namespace corvane::gui

using namespace corvane::gui;
// Binds each class to the implementation ID that RuleDialogClasses uses in its boss table.
CREATE_PMINTERFACE(EditAttributesDlgObserver, kEditAttributesDlgObserverImpl);
CREATE_PMINTERFACE(EditAttributesDlgData, kEditAttributesDlgDataImpl);
CREATE_PMINTERFACE(PellixRuleAttributesTreeViewAdapter, kPellixRuleAttributesTreeViewAdapterImpl);
CREATE_PMINTERFACE(PellixRuleAttributesTreeViewMgr, kPellixRuleAttributesTreeViewMgrImpl);
