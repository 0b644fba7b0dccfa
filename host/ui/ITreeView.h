// Tree views: rows built from the nodes a hierarchy adapter gives, drawn by a widget manager, selected through
// the controller, rebuilt through the manager.
//
// A node (NodeID) holds one node of some type (NodeIDClass): the host's integer list node and UID node below,
// or a plug-in's own. The tree view (kTreeViewWidgetBoss, or a plug-in class deriving from it that adds the
// adapter and the widget manager) holds one row widget per shown node, made from the row layout of the node's
// style (a row's root is a kTreeNodeWidgetBoss or a class deriving from it, carrying the node in
// ITreeNodeIDData); the root node itself is never a row. Rows of a tree whose panel is open get their observers
// attached when they are made and detached when they go.
#pragma once

#include "base/K2Vector.h"
#include "base/PMReal.h"
#include "base/PMString.h"
#include "objmodel/CPMUnknown.h"
#include "ui/UIIDs.h"

#include <memory>

class IPMStream;
class IPanelControlData;
class IControlView;

// One node of a tree, of a type a host or plug-in class defines.
class NodeIDClass {
public:
    virtual ~NodeIDClass() = default;
    virtual int32 GetNodeType() const = 0;
    // -1, 0 or 1. Nodes of different types compare by their types.
    virtual int32 Compare(const NodeIDClass* other) const = 0;
    virtual NodeIDClass* Clone() const = 0;
    virtual void Read(IPMStream* stream) = 0;
    virtual void Write(IPMStream* stream) const = 0;
};

// A node, by value (a copy clones it). An empty NodeID is the invalid node.
class NodeID {
public:
    NodeID() = default;
    // Takes over `node` (allocated with new).
    NodeID(NodeIDClass* node) : fNode(node) {}  // NOLINT: node classes convert as the host's do
    NodeID(const NodeID& o) : fNode(o.fNode ? o.fNode->Clone() : nullptr) {}
    NodeID(NodeID&&) noexcept = default;
    NodeID& operator=(const NodeID& o) {
        if (this != &o) fNode.reset(o.fNode ? o.fNode->Clone() : nullptr);
        return *this;
    }
    NodeID& operator=(NodeID&&) noexcept = default;

    bool IsValid() const { return fNode != nullptr; }
    const NodeIDClass* Get() const { return fNode.get(); }
    const NodeIDClass* operator->() const { return fNode.get(); }
    int32 GetNodeType() const { return fNode ? fNode->GetNodeType() : 0; }
    // The invalid node comes first and equals only itself.
    int32 Compare(const NodeID& o) const {
        if (!fNode || !o.fNode) return fNode ? 1 : (o.fNode ? -1 : 0);
        return fNode->Compare(o.fNode.get());
    }
    friend bool operator==(const NodeID& a, const NodeID& b) { return a.Compare(b) == 0; }
    friend bool operator<(const NodeID& a, const NodeID& b) { return a.Compare(b) < 0; }

private:
    std::unique_ptr<NodeIDClass> fNode;
};

using NodeIDList = K2Vector<NodeID>;

// The node of type T held by `node`; nil for the invalid node or a node of another type. T names its type in
// `kNodeType`.
template <class T>
const T* NodeCast(const NodeID& node) {
    return node.IsValid() && node.GetNodeType() == T::kNodeType ? static_cast<const T*>(node.Get()) : nullptr;
}

// The host's integer list node: one int32 (a list's root is -1, its generic node -2, row n holds n).
class IntListNodeID final : public NodeIDClass {
public:
    static constexpr int32 kNodeType = 0x602;
    explicit IntListNodeID(int32 value = 0) : fValue(value) {}
    static NodeID Create(int32 value) { return NodeID(new IntListNodeID(value)); }
    int32 Get() const { return fValue; }
    int32 GetNodeType() const override { return kNodeType; }
    int32 Compare(const NodeIDClass* other) const override;
    NodeIDClass* Clone() const override { return new IntListNodeID(fValue); }
    void Read(IPMStream* stream) override;
    void Write(IPMStream* stream) const override;

private:
    int32 fValue;
};

// The host's UID node: one UID (the root is UID -1, all bits set; the generic node -2).
class UIDNodeID final : public NodeIDClass {
public:
    static constexpr int32 kNodeType = 0x604;
    static constexpr uint32 kRootUID = 0xFFFFFFFF;
    static constexpr uint32 kGenericUID = 0xFFFFFFFE;
    explicit UIDNodeID(UID uid = kInvalidUID) : fUID(uid) {}
    static NodeID Create(UID uid) { return NodeID(new UIDNodeID(uid)); }
    UID GetUID() const { return fUID; }
    int32 GetNodeType() const override { return kNodeType; }
    int32 Compare(const NodeIDClass* other) const override;
    NodeIDClass* Clone() const override { return new UIDNodeID(fUID); }
    void Read(IPMStream* stream) override;
    void Write(IPMStream* stream) const override;

private:
    UID fUID;
};

// The tree's structure (0x673), from the plug-in.
class ITreeViewHierarchyAdapter : public IPMUnknown {
public:
    enum { kDefaultIID = 0x673 };
    virtual NodeID GetRootNode() const = 0;
    // The invalid node for the root.
    virtual NodeID GetParentNode(const NodeID& node) const = 0;
    virtual int32 GetNumChildren(const NodeID& node) const = 0;
    // The invalid node outside 0 .. GetNumChildren - 1.
    virtual NodeID GetNthChild(const NodeID& node, const int32& nth) const = 0;
    // -1 when `node` is no child of `parent`.
    virtual int32 GetChildIndex(const NodeID& parent, const NodeID& node) const = 0;
    virtual NodeID GetGenericNodeID() const = 0;
    // False leaves the child out of the rows.
    virtual bool16 ShouldAddNthChild(const NodeID& node, const int32& nth) const = 0;
};

// A flat list as a tree: the root (an integer list node -1) and its children 0 .. GetNumListItems() - 1.
class ListTreeViewAdapter : public CPMUnknown<ITreeViewHierarchyAdapter> {
public:
    explicit ListTreeViewAdapter(IPMUnknown* boss) : CPMUnknown<ITreeViewHierarchyAdapter>(boss) {}
    virtual int32 GetNumListItems() const = 0;
    virtual NodeID GetNthListItem(const int32& nth) const { return IntListNodeID::Create(nth); }

    NodeID GetRootNode() const override { return IntListNodeID::Create(-1); }
    NodeID GetParentNode(const NodeID& node) const override;
    int32 GetNumChildren(const NodeID& node) const override;
    NodeID GetNthChild(const NodeID& node, const int32& nth) const override;
    int32 GetChildIndex(const NodeID& parent, const NodeID& node) const override;
    NodeID GetGenericNodeID() const override { return IntListNodeID::Create(-2); }
    bool16 ShouldAddNthChild(const NodeID&, const int32&) const override { return kTrue; }
};

// Makes and fills the rows (on the tree view).
class ITreeViewWidgetMgr : public IPMUnknown {
public:
    enum { kDefaultIID = 0x70090007 };
    // Registers the row styles (called once, before the first row is made).
    virtual bool16 RegisterStyles() = 0;
    // The style of a node's row (the first style registered, unless a manager chooses).
    virtual int32 GetWidgetTypeForNode(const NodeID& node) const = 0;
    // Writes the node's data into its row (`row` is the row's children); true when it did.
    virtual bool16 ApplyDataToWidget(const NodeID& node, IPanelControlData* row, int32 message) const = 0;
    // How far the row is moved right, in points.
    virtual PMReal GetIndentForNode(const NodeID& node) const = 0;
    // The row layout registered for a style (false when none is).
    virtual bool16 GetStyleLayout(int32 style, int32* rowLayout, PluginID* plugin) const = 0;
};

class CTreeViewWidgetMgr : public CPMUnknown<ITreeViewWidgetMgr> {
public:
    explicit CTreeViewWidgetMgr(IPMUnknown* boss) : CPMUnknown<ITreeViewWidgetMgr>(boss) {}
    bool16 RegisterStyles() override { return kTrue; }
    int32 GetWidgetTypeForNode(const NodeID& node) const override;
    bool16 ApplyDataToWidget(const NodeID&, IPanelControlData*, int32) const override { return kTrue; }
    // 16 points per level below the root's children.
    PMReal GetIndentForNode(const NodeID& node) const override;
    bool16 GetStyleLayout(int32 style, int32* rowLayout, PluginID* plugin) const override;

protected:
    // Rows of style `style` are made from the layout `rowLayout` of `plugin`.
    void RegisterStyleWidget(int32 style, int32 rowLayout, PluginID plugin);
    // Writes `name` into the text widget `textWidget` of a row (without notifying).
    void SetNodeName(IPanelControlData* row, const PMString& name, WidgetID textWidget) const;

private:
    struct Style {
        int32 style;
        int32 layout;
        PluginID plugin;
    };
    K2Vector<Style> fStyles;
};

// The rows' selection (0x66A). Changes broadcast kListSelectionChangedMessage on this protocol.
class ITreeViewController : public IPMUnknown {
public:
    enum { kDefaultIID = 0x66A };
    // The selected nodes, in the order they were selected.
    virtual void GetSelectedItems(NodeIDList& items) const = 0;
    virtual bool16 IsSelected(const NodeID& node) const = 0;
    // Adds a node to the selection (a node that has no row is refused).
    virtual void Select(const NodeID& node, bool16 invalidate = kTrue, bool16 notify = kTrue) = 0;
    virtual void Deselect(const NodeID& node, bool16 invalidate = kTrue, bool16 notify = kTrue) = 0;
    virtual void DeselectAll(bool16 invalidate = kTrue, bool16 notify = kTrue) = 0;
};

// Building the rows (0x66B).
class ITreeViewMgr : public IPMUnknown {
public:
    enum { kDefaultIID = 0x66B };
    // Rebuilds every row from the adapter's root; with `expandRoot`, the root's children show their children
    // too. Selected nodes that still have a row stay selected.
    virtual void ChangeRoot(bool16 expandRoot = kFalse) = 0;
    // Removes every row.
    virtual void ClearTree(bool16 invalidate = kTrue) = 0;
    // Fills a node's row anew (and, with `includeChildren`, its children's rows).
    virtual void NodeChanged(const NodeID& node, bool16 includeChildren = kFalse) = 0;
    virtual void ExpandNode(const NodeID& node) = 0;
    virtual void CollapseNode(const NodeID& node) = 0;
    virtual bool16 IsNodeExpanded(const NodeID& node) const = 0;
    // The row of a node, without a reference; nil when it has none.
    virtual IControlView* GetWidgetFromNode(const NodeID& node) const = 0;
};

// The node a row stands for (on the row).
class ITreeNodeIDData : public IPMUnknown {
public:
    enum { kDefaultIID = 0x70090008 };
    virtual const NodeID& Get() const = 0;
    virtual void Set(const NodeID& node) = 0;
};
