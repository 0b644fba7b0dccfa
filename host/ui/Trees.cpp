// Tree views: the host's node types, the list adapter, the widget manager's base, the controller, the manager
// that builds the rows.
#include "db/IPMStream.h"
#include "objmodel/HostClasses.h"
#include "objmodel/ObjectModel.h"
#include "ui/IControlView.h"
#include "ui/ITreeView.h"
#include "ui/IWidgetData.h"
#include "ui/Layouts.h"
#include "ui/ObserverLifecycle.h"
#include "ui/TreeInternal.h"
#include "ui/WidgetSupport.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <vector>

// ---- Nodes ------------------------------------------------------------------------------------------------------

namespace {
template <class T>
int32 Order(const T& a, const T& b) {
    // A three-way result built from operator< alone: -1, 0 or 1.
    return a < b ? -1 : (b < a ? 1 : 0);
}
}  // namespace

int32 IntListNodeID::Compare(const NodeIDClass* other) const {
    // A null node sorts after this one. A node of another type orders by type number, so nodes of
    // different types never compare equal and each type's nodes stay together.
    if (!other || other->GetNodeType() != kNodeType) return other ? Order(kNodeType, other->GetNodeType()) : 1;
    return Order(fValue, static_cast<const IntListNodeID*>(other)->fValue);
}
void IntListNodeID::Read(IPMStream* stream) { stream->XferInt32(fValue); }
// Read passes fValue straight to XferInt32, but this const method can only transfer a local copy.
void IntListNodeID::Write(IPMStream* stream) const {
    int32 v = fValue;
    stream->XferInt32(v);
}

int32 UIDNodeID::Compare(const NodeIDClass* other) const {
    if (!other || other->GetNodeType() != kNodeType) return other ? Order(kNodeType, other->GetNodeType()) : 1;
    return Order(fUID.Get(), static_cast<const UIDNodeID*>(other)->fUID.Get());
}
void UIDNodeID::Read(IPMStream* stream) {
    int32 v = 0;
    stream->XferInt32(v);
    // The UID travels as a signed 32-bit value, and the casts keep its bits: 0x80000001 is written
    // as a negative int32 and read back unchanged.
    fUID = UID(static_cast<uint32>(v));
}
void UIDNodeID::Write(IPMStream* stream) const {
    int32 v = static_cast<int32>(fUID.Get());
    stream->XferInt32(v);
}

// ---- The list adapter and the widget manager's base ---------------------------------------------------------------

NodeID ListTreeViewAdapter::GetParentNode(const NodeID& node) const {
    // The list is flat: every valid node other than the root has the root as parent, and the root
    // and an invalid node have none.
    return node == GetRootNode() || !node.IsValid() ? NodeID() : GetRootNode();
}
int32 ListTreeViewAdapter::GetNumChildren(const NodeID& node) const {
    // A negative item count is read as no children.
    return node == GetRootNode() ? std::max(0, GetNumListItems()) : 0;
}
NodeID ListTreeViewAdapter::GetNthChild(const NodeID& node, const int32& nth) const {
    return node == GetRootNode() && nth >= 0 && nth < GetNumListItems() ? GetNthListItem(nth) : NodeID();
}
// This is a linear search. It gives -1 for a parent other than the root or an absent node, and the
// first index when an item appears twice.
int32 ListTreeViewAdapter::GetChildIndex(const NodeID& parent, const NodeID& node) const {
    if (!(parent == GetRootNode())) return -1;
    for (int32 i = 0, n = GetNumListItems(); i < n; ++i)
        if (GetNthListItem(i) == node) return i;
    return -1;
}

int32 CTreeViewWidgetMgr::GetWidgetTypeForNode(const NodeID&) const {
    // Every node gets the first registered style, or 0 when none is registered.
    return fStyles.empty() ? 0 : fStyles.front().style;
}

// Only ancestors strictly below the root count. A child of the root is indented 0 and a grandchild
// 16. The 64-step cap stops a cyclic adapter, so indents go no higher than 1024.
PMReal CTreeViewWidgetMgr::GetIndentForNode(const NodeID& node) const {
    InterfacePtr<ITreeViewHierarchyAdapter> adapter(this, IID_ITREEVIEWHIERARCHYADAPTER);
    if (!adapter) return 0;
    int32 depth = 0;
    const NodeID root = adapter->GetRootNode();
    for (NodeID n = adapter->GetParentNode(node); n.IsValid() && !(n == root) && depth < 64;
         n = adapter->GetParentNode(n))
        ++depth;
    return 16.0 * depth;
}

bool16 CTreeViewWidgetMgr::GetStyleLayout(int32 style, int32* rowLayout, PluginID* plugin) const {
    for (const Style& s : fStyles)
        if (s.style == style) {
            if (rowLayout) *rowLayout = s.layout;
            if (plugin) *plugin = s.plugin;
            return kTrue;
        }
    return kFalse;
}

// Registering a style again replaces its layout and plug-in in place. The first registration keeps
// its slot, so it still decides GetWidgetTypeForNode.
void CTreeViewWidgetMgr::RegisterStyleWidget(int32 style, int32 rowLayout, PluginID plugin) {
    for (Style& s : fStyles)
        if (s.style == style) {
            s = {style, rowLayout, plugin};
            return;
        }
    fStyles.push_back({style, rowLayout, plugin});
}

void CTreeViewWidgetMgr::SetNodeName(IPanelControlData* row, const PMString& name, WidgetID textWidget) const {
    // When there is no row, or no text widget with that ID, nothing is set.
    InterfacePtr<ITextControlData> text(row ? row->FindWidget(textWidget) : nullptr, IID_ITEXTCONTROLDATA);
    if (text) text->SetString(name, kTrue, kFalse);
}

namespace host::ui {
namespace {

NodeID NodeOfRow(const IControlView* row) {
    InterfacePtr<ITreeNodeIDData> data(row, IID_ITREENODEIDDATA);
    // A row without node data gives an invalid NodeID, which matches no valid node.
    return data ? data->Get() : NodeID();
}

// ---- The rows -----------------------------------------------------------------------------------------------------

class TreeViewMgr final : public CPMUnknown<ITreeViewMgr> {
public:
    explicit TreeViewMgr(IPMUnknown* boss) : CPMUnknown<ITreeViewMgr>(boss) {}

    // The whole tree is rebuilt even when the flag is unchanged.
    void ChangeRoot(bool16 expandRoot) override {
        fExpandFirstLevel = expandRoot != 0;
        Rebuild();
    }
    void BuildIfNew() {
        // This runs only before the first Rebuild. After ChangeRoot, a node change or an
        // expansion, BuildNewTrees leaves the tree alone.
        if (!fBuilt) Rebuild();
    }
    // Only the rows go. The built flag, the expanded nodes and the controller's selection stay as
    // they were.
    void ClearTree(bool16 invalidate) override {
        RemoveRows();
        KeepScrollWithinRows(invalidate);
        Changed(this, WidgetChange::kItems, invalidate);
    }
    // With children, the whole tree is rebuilt. Otherwise only that node's row gets fresh data and
    // a redraw, and a node without a row changes nothing.
    void NodeChanged(const NodeID& node, bool16 includeChildren) override {
        if (includeChildren) {
            Rebuild();
            return;
        }
        InterfacePtr<ITreeViewWidgetMgr> widgets(this, IID_ITREEVIEWWIDGETMGR);
        IControlView* row = GetWidgetFromNode(node);
        InterfacePtr<IPanelControlData> rowPanel(row, IID_IPANELCONTROLDATA);
        if (widgets && rowPanel) (void)widgets->ApplyDataToWidget(node, rowPanel, 0);
        if (row) Changed(row, WidgetChange::kRedraw, kTrue);
    }
    // Expansion is kept by NodeID, even for nodes without a row. A node expanded under a collapsed
    // parent shows its children again once the parent reopens. Each change rebuilds every row.
    void ExpandNode(const NodeID& node) override {
        if (IsNodeExpanded(node)) return;
        fExpanded.push_back(node);
        Rebuild();
    }
    void CollapseNode(const NodeID& node) override {
        // std::erase gives the number removed, so collapsing a node that was not expanded skips
        // the rebuild.
        if (std::erase(fExpanded, node) == 0) return;
        Rebuild();
    }
    bool16 IsNodeExpanded(const NodeID& node) const override {
        return std::find(fExpanded.begin(), fExpanded.end(), node) != fExpanded.end();
    }
    IControlView* GetWidgetFromNode(const NodeID& node) const override {
        InterfacePtr<IPanelControlData> rows(this, IID_IPANELCONTROLDATA);
        // The first row holding the node wins. The scan is linear in the row count.
        for (int32 i = 0, n = rows ? rows->Length() : 0; i < n; ++i)
            if (NodeOfRow(rows->GetWidget(i)) == node) return rows->GetWidget(i);
        return nullptr;
    }

private:
    void RemoveRows() {
        InterfacePtr<IPanelControlData> rows(this, IID_IPANELCONTROLDATA);
        if (!rows) return;
        // Rows are removed from the end. Each attached row is detached first, so no observer stays
        // on a row that leaves the tree.
        while (rows->Length() > 0) {
            IControlView* row = rows->GetWidget(rows->Length() - 1);
            if (Observers::IsAttached(row)) Observers::DetachTree(row, "a row of a tree view being removed");
            rows->RemoveWidget(row, kFalse);
        }
    }

    void Rebuild() {
        // The flag is set before the interfaces are checked. A tree lacking its adapter, widget
        // manager or panel data still counts as built, and BuildIfNew will not retry it.
        fBuilt = true;
        InterfacePtr<ITreeViewHierarchyAdapter> adapter(this, IID_ITREEVIEWHIERARCHYADAPTER);
        InterfacePtr<ITreeViewWidgetMgr> widgets(this, IID_ITREEVIEWWIDGETMGR);
        InterfacePtr<IPanelControlData> rows(this, IID_IPANELCONTROLDATA);
        RemoveRows();
        if (adapter && widgets && rows) {
            // Styles are registered once per manager, on the first rebuild that finds all three
            // interfaces.
            if (!fStylesRegistered) {
                (void)widgets->RegisterStyles();  // a manager without styles makes no rows
                fStylesRegistered = true;
            }
            // Each rebuild stacks rows from y 0 and restarts the row count that kMaxRows limits.
            fTop = 0;
            fMade = 0;
            AddChildren(adapter, widgets, rows, adapter->GetRootNode(), 0);
        }
        // The order matters: the selection is pruned to the rows just made before the scroll is
        // clamped and the item change is announced.
        KeepSelectionOfShownRows();
        KeepScrollWithinRows(kTrue);
        Changed(this, WidgetChange::kItems, kTrue);
    }

    // Fewer rows may leave the tree scrolled past its last row: it scrolls back so that the last row is its
    // lowest.
    void KeepScrollWithinRows(bool16 invalidate) {
        InterfacePtr<IScrollBarData> scroll(this, IID_ISCROLLBARDATA);
        if (scroll) scroll->SetScrollPosition(scroll->GetScrollPosition(), invalidate);
    }

    void AddChildren(ITreeViewHierarchyAdapter* adapter, ITreeViewWidgetMgr* widgets, IPanelControlData* rows,
                     const NodeID& parent, int32 depth) {
        if (depth > 64) return;  // an adapter whose nodes are their own ancestors
        // fMade is shared across the recursion, so kMaxRows caps the rows of the whole tree. Once
        // it is reached, deeper calls add nothing. Only rows actually made count.
        for (int32 i = 0, n = adapter->GetNumChildren(parent); i < n && fMade < kMaxRows; ++i) {
            // A child the adapter skips, or one with an invalid ID, gets no row and is not
            // descended into.
            if (!adapter->ShouldAddNthChild(parent, i)) continue;
            const NodeID child = adapter->GetNthChild(parent, i);
            if (!child.IsValid()) continue;
            AddRow(widgets, rows, child);
            // When the first level is expanded, the root's children show their own children. Those
            // grandchildren show theirs only when expanded by ID.
            if ((depth == 0 && fExpandFirstLevel) || IsNodeExpanded(child))
                AddChildren(adapter, widgets, rows, child, depth + 1);
        }
    }

    void AddRow(ITreeViewWidgetMgr* widgets, IPanelControlData* rows, const NodeID& node) {
        int32 layout = 0;
        PluginID plugin;
        // A node whose style has no registered layout gets no row and is not counted.
        if (!widgets->GetStyleLayout(widgets->GetWidgetTypeForNode(node), &layout, &plugin)) return;
        const LayoutDecl* decl = Layouts::Find(plugin, layout);
        if (!decl || decl->widgets.empty()) return;
        // The layout's first widget is the row's root. A kind derived from kTreeNodeWidgetBoss
        // becomes the row's class, keeping a plug-in's added implementations; any other kind falls
        // back to kTreeNodeWidgetBoss.
        const ClassID rootKind = decl->widgets.front().kind;
        const ClassID rowClass =
            ObjectModel::IsClassDerivedFrom(rootKind, kTreeNodeWidgetBoss) ? rootKind : kTreeNodeWidgetBoss;
        std::string error;
        InterfacePtr<IControlView> row(Layouts::Create(plugin, layout, rowClass, &error));
        InterfacePtr<ITreeNodeIDData> data(row, IID_ITREENODEIDDATA);
        // When creation fails or the class lacks node data, the message goes to stderr. No row is
        // counted, and fTop does not move.
        if (!data) {
            std::fprintf(stderr, "a tree row cannot be made: %s\n", error.c_str());
            return;
        }
        data->Set(node);
        ++fMade;
        // The row keeps its layout's size and is placed at x = indent, y = fTop. With 20-high
        // rows, the third row starts at y 40, and a grandchild starts at x 16.
        PMRect frame = row->GetFrame();
        const PMReal height = frame.Height();
        frame = PMRect(widgets->GetIndentForNode(node), fTop, widgets->GetIndentForNode(node) + frame.Width(),
                       fTop + height);
        fTop += height;
        row->SetFrame(frame, kFalse);
        InterfacePtr<IPanelControlData> rowPanel(row, IID_IPANELCONTROLDATA);
        (void)widgets->ApplyDataToWidget(node, rowPanel, 0);
        rows->AddWidget(row, -1, kFalse);
        // New rows follow the tree's attachment, mirroring the detach in RemoveRows.
        if (Observers::IsAttached(this)) Observers::AttachTree(row);
    }

    void KeepSelectionOfShownRows();

    static constexpr int32 kMaxRows = 100000;
    // These are the expanded nodes in order of expansion, with no duplicates.
    std::vector<NodeID> fExpanded;
    bool fExpandFirstLevel = false;
    bool fStylesRegistered = false;
    bool fBuilt = false;
    // The running top edge of the next row within the current rebuild.
    PMReal fTop = 0;
    int32 fMade = 0;
};

// ---- The selection ------------------------------------------------------------------------------------------------

class TreeViewController final : public CPMUnknown<ITreeViewController> {
public:
    explicit TreeViewController(IPMUnknown* boss) : CPMUnknown<ITreeViewController>(boss) {}
    void GetSelectedItems(NodeIDList& items) const override {
        // Appends to the caller's list without clearing it, in order of selection.
        items.insert(items.end(), fSelected.begin(), fSelected.end());
    }
    bool16 IsSelected(const NodeID& node) const override {
        return std::find(fSelected.begin(), fSelected.end(), node) != fSelected.end();
    }
    // Only a node with a row can be selected. A node already selected adds nothing but still
    // broadcasts, subject to notify.
    void Select(const NodeID& node, bool16 invalidate, bool16 notify) override {
        InterfacePtr<ITreeViewMgr> mgr(this, IID_ITREEVIEWMGR);
        if (!mgr || !mgr->GetWidgetFromNode(node)) return;
        if (!IsSelected(node)) {
            fSelected.push_back(node);
            Changed(this, WidgetChange::kSelection, invalidate);
        }
        Broadcast(this, kListSelectionChangedMessage, IID_ITREEVIEWCONTROLLER, notify, this);
    }
    void Deselect(const NodeID& node, bool16 invalidate, bool16 notify) override {
        // The broadcast goes out even when the node was not selected.
        if (std::erase(fSelected, node) > 0) Changed(this, WidgetChange::kSelection, invalidate);
        Broadcast(this, kListSelectionChangedMessage, IID_ITREEVIEWCONTROLLER, notify, this);
    }
    void DeselectAll(bool16 invalidate, bool16 notify) override {
        if (!fSelected.empty()) {
            fSelected.clear();
            Changed(this, WidgetChange::kSelection, invalidate);
        }
        Broadcast(this, kListSelectionChangedMessage, IID_ITREEVIEWCONTROLLER, notify, this);
    }
    // Drops the selected nodes that have no row any more (without notifying).
    void KeepShown(const ITreeViewMgr* mgr) {
        std::erase_if(fSelected, [mgr](const NodeID& n) { return !mgr->GetWidgetFromNode(n); });
    }

private:
    std::vector<NodeID> fSelected;
};

void TreeViewMgr::KeepSelectionOfShownRows() {
    InterfacePtr<ITreeViewController> controller(this, IID_ITREEVIEWCONTROLLER);
    // Only the host's own controller is pruned. A plug-in controller in its place keeps nodes
    // whose rows are gone.
    if (auto* mine = dynamic_cast<TreeViewController*>(controller.get())) mine->KeepShown(this);
}

class TreeNodeIDData final : public CPMUnknown<ITreeNodeIDData> {
public:
    explicit TreeNodeIDData(IPMUnknown* boss) : CPMUnknown<ITreeNodeIDData>(boss) {}
    const NodeID& Get() const override { return fNode; }
    void Set(const NodeID& node) override { fNode = node; }

private:
    // The row's node, set once in AddRow when the row is made.
    NodeID fNode;
};

}  // namespace

// Goes depth first through every panel child. Because a tree's rows are its panel children, tree
// views inside rows are built right after their tree makes them.
void BuildNewTrees(IPMUnknown* root) {
    if (InterfacePtr<ITreeViewMgr> mgr(root, IID_ITREEVIEWMGR); mgr)
        if (auto* mine = dynamic_cast<TreeViewMgr*>(mgr.get())) mine->BuildIfNew();
    InterfacePtr<IPanelControlData> children(root, IID_IPANELCONTROLDATA);
    for (int32 i = 0, n = children ? children->Length() : 0; i < n; ++i) BuildNewTrees(children->GetWidget(i));
}

}  // namespace host::ui

using namespace host::ui;
CREATE_PMINTERFACE(TreeViewMgr, kTreeViewMgrImpl);
CREATE_PMINTERFACE(TreeViewController, kTreeViewControllerImpl);
CREATE_PMINTERFACE(TreeNodeIDData, kTreeNodeIDDataImpl);
// The rows are this class's panel children, and the scroll data is what KeepScrollWithinRows
// resets.
HOST_CLASS({kTreeViewWidgetBoss,
            kWidgetBoss,
            {{IID_IPANELCONTROLDATA, kPanelControlDataImpl},
             {IID_ITREEVIEWCONTROLLER, kTreeViewControllerImpl},
             {IID_ITREEVIEWMGR, kTreeViewMgrImpl},
             {IID_ISCROLLBARDATA, kScrollBarDataImpl}},
            "kTreeViewWidgetBoss"});
// A row adds node data and its own event handler to the generic panel kind.
HOST_CLASS({kTreeNodeWidgetBoss,
            kGenericPanelWidgetBoss,
            {{IID_ITREENODEIDDATA, kTreeNodeIDDataImpl}, {IID_IEVENTHANDLER, kTreeNodeEventHandlerImpl}},
            "kTreeNodeWidgetBoss"});
