// Page items: their place in the hierarchy (spread, layers, pages and the items on them, groups) and their
// geometry.
#include "layout/LayoutObjects.h"

#include "base/InputLimits.h"
#include "db/IPMStream.h"
#include "layout/IHierarchy.h"
#include "layout/LayoutIDs.h"
#include "layout/StoryLayout.h"
#include "objmodel/HostClasses.h"
#include "objmodel/IDataBase.h"
#include "objmodel/ObjectModel.h"

#include <algorithm>
#include <cmath>

namespace host::layout {

namespace {

// ---- IHierarchy ----

class Hierarchy final : public CPMUnknown<IHierarchy> {
public:
    // Every mutator below calls PreDirty before changing state and BumpLayoutGeneration after it,
    // and it skips both when nothing changes.
    explicit Hierarchy(IPMUnknown* boss) : CPMUnknown<IHierarchy>(boss) {}

    int32 GetChildCount() const override { return static_cast<int32>(fChildren.size()); }
    // An out-of-range n, negative included, gives kInvalidUID. With three children, n = 3 and n =
    // -1 both give kInvalidUID.
    UID GetChildUID(int32 n) const override {
        return n >= 0 && n < GetChildCount() ? fChildren[static_cast<size_t>(n)] : kInvalidUID;
    }
    // Gives nullptr when n is out of range, without asking the database.
    IHierarchy* QueryChild(int32 n) const override {
        const UID c = GetChildUID(n);
        return c.IsValid() ? static_cast<IHierarchy*>(InstantiateObject(::GetDataBase(this), c, IID_IHIERARCHY))
                           : nullptr;
    }
    // A linear search. An invalid UID always gives -1, and -1 also means the UID is not a child.
    int32 GetChildIndex(UID child) const override {
        auto it = std::find(fChildren.begin(), fChildren.end(), child);
        return child.IsValid() && it != fChildren.end() ? static_cast<int32>(it - fChildren.begin()) : -1;
    }
    UID GetParentUID() const override { return fParent; }
    IHierarchy* QueryParent() const override {
        return fParent.IsValid()
                   ? static_cast<IHierarchy*>(InstantiateObject(::GetDataBase(this), fParent, IID_IHIERARCHY))
                   : nullptr;
    }
    // The nearest object, starting with this one and moving up through parents, whose class is a
    // spread or a master spread. Gives kInvalidUID if none is found within Up's limit.
    UID GetSpreadUID() const override {
        return Up([](ClassID c) { return c == kSpreadBoss || c == kMasterSpreadBoss; });
    }
    UID GetLayerUID() const override {
        return Up([](ClassID c) { return c == kSpreadLayerBoss; });
    }

    // Invalid or already-present children are ignored, so each UID appears at most once. An index
    // outside [0, count] appends: with two children, at = 2 and at = -1 both append, and at = 0
    // puts the child first. The child's parent is set to this object only if the child has an
    // IHierarchy.
    void AddChild(UID child, int32 at) override {
        if (!child.IsValid() || GetChildIndex(child) >= 0) return;
        PreDirty();
        if (at < 0 || at > GetChildCount())
            fChildren.push_back(child);
        else
            fChildren.insert(fChildren.begin() + at, child);
        InterfacePtr<IHierarchy> c(::GetDataBase(this), child, UseDefaultIID());
        if (c) c->SetParentUID(::GetUID(this));
        BumpLayoutGeneration();
    }
    // Only this object's list changes; the removed child's own parent UID is left as it is.
    bool16 RemoveChild(UID child) override {
        const int32 i = GetChildIndex(child);
        if (i < 0) return kFalse;
        PreDirty();
        fChildren.erase(fChildren.begin() + i);
        BumpLayoutGeneration();
        return kTrue;
    }
    void SetParentUID(UID parent) override {
        if (parent == fParent) return;
        PreDirty();
        fParent = parent;
        BumpLayoutGeneration();
    }

    // The parent is transferred before the child list, and reading and writing follow the same
    // order.
    void ReadWrite(IPMStream* s, ImplementationID) {
        s->XferReference(fParent);
        XferUIDList(s, fChildren, true);
        if (s->IsReading()) {
            // An object is its parent's child once, and neither its own child nor its parent's: a hierarchy
            // that says otherwise is damage, and walks over it would not end (HierarchyCheck.cpp checks what
            // only shows across objects).
            const UID self = ::GetUID(this);
            // The children, this object and its parent must all be distinct. For example, children
            // {5, 7} with self 7 fail, and so do children {5, 5}.
            std::vector<UID> family(fChildren);
            family.push_back(self);
            if (fParent.IsValid()) family.push_back(fParent);
            if (!AllDifferent(family)) {
                s->SetError(kCorruptDataError);
                // Only the children are dropped; the parent reference read from the stream is
                // kept.
                fChildren.clear();
            }
            BumpLayoutGeneration();
        }
    }

private:
    // Walks from this object up through parents for at most 64 steps, so a cycle that spans
    // several objects still ends. It stops early at an object with no IHierarchy.
    template <class Pred>
    UID Up(Pred pred) const {
        IDataBase* db = ::GetDataBase(this);
        UID uid = ::GetUID(this);
        for (int depth = 0; db && uid.IsValid() && depth < 64; ++depth) {
            if (pred(db->GetClass(uid))) return uid;
            InterfacePtr<IHierarchy> h(db, uid, UseDefaultIID());
            if (!h) break;
            uid = h->GetParentUID();
        }
        return kInvalidUID;
    }

    UID fParent;
    // Distinct, valid child UIDs, kept so by AddChild and by the check in ReadWrite.
    std::vector<UID> fChildren;
};
CREATE_PERSIST_PMINTERFACE(Hierarchy, kHierarchyImpl);

// ---- IGeometry ----

class Geometry final : public CPMUnknown<IGeometry> {
public:
    explicit Geometry(IPMUnknown* boss) : CPMUnknown<IGeometry>(boss) {}
    PMRect GetBounds() const override { return fBounds; }
    // Refuses bounds outside the layout or without a positive width and height (NaN fails the > 0
    // tests too) and keeps the old bounds. Equal bounds return kTrue without marking anything
    // dirty.
    bool16 SetBounds(const PMRect& b) override {
        if (!InLayout(b, false) || !(b.Width() > 0) || !(b.Height() > 0)) return kFalse;
        if (b == fBounds) return kTrue;
        PreDirty();
        fBounds = b;
        BumpLayoutGeneration();
        return kTrue;
    }
    // Only a translation: inner (0, 0) maps to the bounds' top-left on the spread. For example,
    // bounds at (20, 30) send inner (5, 5) to (25, 35).
    PMMatrix GetInnerToSpread() const override { return PMMatrix::Translation(fBounds.Left(), fBounds.Top()); }
    void ReadWrite(IPMStream* s, ImplementationID) {
        XferRect(s, fBounds);
        if (s->IsReading()) {
            // Bounds without area or beyond the layout are damage: the document is refused.
            CheckRect(s, fBounds, false);
            // Width and height must each lie in [1e-9, twice the largest coordinate]. If either
            // check fails, the bounds go back to the 100 by 100 default.
            if (!s->CheckRange(fBounds.Width().Get(), 1e-9, 2 * host::limits::kLargestCoordinate) ||
                !s->CheckRange(fBounds.Height().Get(), 1e-9, 2 * host::limits::kLargestCoordinate))
                fBounds = PMRect(0, 0, 100, 100);
            BumpLayoutGeneration();
        }
    }

private:
    // The bounds of a new object, and the fallback for bounds refused on read.
    PMRect fBounds{0, 0, 100, 100};
};
CREATE_PERSIST_PMINTERFACE(Geometry, kGeometryImpl);

}  // namespace

// Spline items carry hierarchy, geometry, text wrap and wrap bounds; group items carry only
// hierarchy and geometry.
HOST_CLASS({kSplineItemBoss,
            kInvalidClass,
            {{IID_IHIERARCHY, kHierarchyImpl},
             {IID_IGEOMETRY, kGeometryImpl},
             {IID_ITEXTWRAP, kTextWrapImpl},
             {IID_IWRAPBOUNDS, kWrapBoundsImpl}},
            "kSplineItemBoss"});
HOST_CLASS({kGroupItemBoss,
            kInvalidClass,
            {{IID_IHIERARCHY, kHierarchyImpl}, {IID_IGEOMETRY, kGeometryImpl}},
            "kGroupItemBoss"});

}  // namespace host::layout
