// The persistent objects of a document's layout: hierarchy, geometry, spreads, layers, pages, master spreads,
// the baseline grid, text wrap, text frames and their columns.
#include "layout/LayoutObjects.h"
#include "app/AppIDs.h"
#include "app/Utils.h"
#include "db/IDataBase.h"
#include "db/IPMStream.h"
#include "layout/IHierarchy.h"
#include "layout/ILayoutUtils.h"
#include "layout/IParcel.h"
#include "layout/ISpread.h"
#include "layout/ITextFrame.h"
#include "layout/LayoutInternal.h"
#include "objmodel/ObjectModel.h"
#include "text/ITextModel.h"

#include <algorithm>
#include <cmath>

namespace host::layout {

void XferUIDList(IPMStream* s, std::vector<UID>& list, bool owned) {
    int32 n = static_cast<int32>(list.size());
    s->XferInt32(n);
    if (s->IsReading()) {
        if (!s->CheckCount(n, sizeof(uint32))) {
            list.clear();
            return;
        }
        list.assign(static_cast<size_t>(n), kInvalidUID);
    }
    for (UID& u : list) {
        if (owned)
            s->XferObject(u);
        else
            s->XferReference(u);
    }
}

void XferRect(IPMStream* s, PMRect& r) {
    PMReal l = r.Left(), t = r.Top(), rr = r.Right(), b = r.Bottom();
    s->XferReal(l);
    s->XferReal(t);
    s->XferReal(rr);
    s->XferReal(b);
    if (s->IsReading()) r = PMRect(l, t, rr, b);
}

namespace {

bool Finite(const PMRect& r) {
    return std::isfinite(r.Left().Get()) && std::isfinite(r.Top().Get()) && std::isfinite(r.Right().Get()) &&
           std::isfinite(r.Bottom().Get());
}

// ---- IHierarchy ----

class Hierarchy final : public CPMUnknown<IHierarchy> {
public:
    explicit Hierarchy(IPMUnknown* boss) : CPMUnknown<IHierarchy>(boss) {}

    int32 GetChildCount() const override { return static_cast<int32>(fChildren.size()); }
    UID GetChildUID(int32 n) const override {
        return n >= 0 && n < GetChildCount() ? fChildren[static_cast<size_t>(n)] : kInvalidUID;
    }
    IHierarchy* QueryChild(int32 n) const override {
        const UID c = GetChildUID(n);
        return c.IsValid() ? static_cast<IHierarchy*>(InstantiateObject(::GetDataBase(this), c, IID_IHIERARCHY))
                           : nullptr;
    }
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
    UID GetSpreadUID() const override {
        return Up([](ClassID c) { return c == kSpreadBoss || c == kMasterSpreadBoss; });
    }
    UID GetLayerUID() const override {
        return Up([](ClassID c) { return c == kSpreadLayerBoss; });
    }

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

    void ReadWrite(IPMStream* s, ImplementationID) {
        s->XferReference(fParent);
        XferUIDList(s, fChildren, true);
        if (s->IsReading()) BumpLayoutGeneration();
    }

private:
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
    std::vector<UID> fChildren;
};
CREATE_PERSIST_PMINTERFACE(Hierarchy, kHierarchyImpl);

// ---- IGeometry ----

class Geometry final : public CPMUnknown<IGeometry> {
public:
    explicit Geometry(IPMUnknown* boss) : CPMUnknown<IGeometry>(boss) {}
    PMRect GetBounds() const override { return fBounds; }
    bool16 SetBounds(const PMRect& b) override {
        if (!Finite(b) || !(b.Width() > 0) || !(b.Height() > 0)) return kFalse;
        if (b == fBounds) return kTrue;
        PreDirty();
        fBounds = b;
        BumpLayoutGeneration();
        return kTrue;
    }
    PMMatrix GetInnerToSpread() const override { return PMMatrix::Translation(fBounds.Left(), fBounds.Top()); }
    void ReadWrite(IPMStream* s, ImplementationID) {
        XferRect(s, fBounds);
        if (s->IsReading()) {
            // A damaged document may hold bounds without area or not finite: they become a small square.
            if (!Finite(fBounds) || !(fBounds.Width() > 0) || !(fBounds.Height() > 0)) fBounds = PMRect(0, 0, 100, 100);
            BumpLayoutGeneration();
        }
    }

private:
    PMRect fBounds{0, 0, 100, 100};
};
CREATE_PERSIST_PMINTERFACE(Geometry, kGeometryImpl);

// ---- Lists on the document ----

class SpreadList final : public CPMUnknown<ISpreadList> {
public:
    explicit SpreadList(IPMUnknown* boss) : CPMUnknown<ISpreadList>(boss) {}
    int32 GetSpreadCount() const override { return static_cast<int32>(fSpreads.size()); }
    UID GetNthSpreadUID(int32 n) const override {
        return n >= 0 && n < GetSpreadCount() ? fSpreads[static_cast<size_t>(n)] : kInvalidUID;
    }
    int32 GetSpreadIndex(UID spread) const override {
        auto it = std::find(fSpreads.begin(), fSpreads.end(), spread);
        return spread.IsValid() && it != fSpreads.end() ? static_cast<int32>(it - fSpreads.begin()) : -1;
    }
    void InsertSpread(UID spread, int32 at) override {
        if (!spread.IsValid() || GetSpreadIndex(spread) >= 0) return;
        PreDirty();
        if (at < 0 || at > GetSpreadCount())
            fSpreads.push_back(spread);
        else
            fSpreads.insert(fSpreads.begin() + at, spread);
        BumpLayoutGeneration();
    }
    void ReadWrite(IPMStream* s, ImplementationID) { XferUIDList(s, fSpreads, true); }

private:
    std::vector<UID> fSpreads;
};
CREATE_PERSIST_PMINTERFACE(SpreadList, kSpreadListImpl);

class LayerList final : public CPMUnknown<ILayerList> {
public:
    explicit LayerList(IPMUnknown* boss) : CPMUnknown<ILayerList>(boss) {}
    int32 GetCount() const override { return static_cast<int32>(fLayers.size()); }
    UID GetNthLayerUID(int32 n) const override {
        return n >= 0 && n < GetCount() ? fLayers[static_cast<size_t>(n)] : kInvalidUID;
    }
    int32 GetLayerIndex(UID layer) const override {
        auto it = std::find(fLayers.begin(), fLayers.end(), layer);
        return layer.IsValid() && it != fLayers.end() ? static_cast<int32>(it - fLayers.begin()) : -1;
    }
    void AppendLayer(UID layer) override {
        if (!layer.IsValid() || GetLayerIndex(layer) >= 0) return;
        PreDirty();
        fLayers.push_back(layer);
    }
    void ReadWrite(IPMStream* s, ImplementationID) { XferUIDList(s, fLayers, true); }

private:
    std::vector<UID> fLayers;
};
CREATE_PERSIST_PMINTERFACE(LayerList, kLayerListImpl);

class MasterSpreadList final : public CPMUnknown<IMasterSpreadList> {
public:
    explicit MasterSpreadList(IPMUnknown* boss) : CPMUnknown<IMasterSpreadList>(boss) {}
    int32 GetMasterSpreadCount() const override { return static_cast<int32>(fMasters.size()); }
    UID GetNthMasterSpreadUID(int32 n) const override {
        return n >= 0 && n < GetMasterSpreadCount() ? fMasters[static_cast<size_t>(n)] : kInvalidUID;
    }
    UID FindMasterSpread(const PMString& name) const override {
        for (UID m : fMasters) {
            InterfacePtr<IMasterSpread> ms(::GetDataBase(this), m, UseDefaultIID());
            if (ms && ms->GetName() == name) return m;
        }
        return kInvalidUID;
    }
    void AppendMasterSpread(UID master) override {
        if (!master.IsValid() || std::find(fMasters.begin(), fMasters.end(), master) != fMasters.end()) return;
        PreDirty();
        fMasters.push_back(master);
    }
    void ReadWrite(IPMStream* s, ImplementationID) { XferUIDList(s, fMasters, true); }

private:
    std::vector<UID> fMasters;
};
CREATE_PERSIST_PMINTERFACE(MasterSpreadList, kMasterSpreadListImpl);

class BaselineGrid final : public CPMUnknown<IBaselineGrid> {
public:
    explicit BaselineGrid(IPMUnknown* boss) : CPMUnknown<IBaselineGrid>(boss) {}
    PMReal GetStart() const override { return fStart; }
    PMReal GetIncrement() const override { return fIncrement; }
    bool16 Set(PMReal start, PMReal increment) override {
        if (!std::isfinite(start.Get()) || !std::isfinite(increment.Get()) || !(increment > 0)) return kFalse;
        PreDirty();
        fStart = start;
        fIncrement = increment;
        BumpLayoutGeneration();
        return kTrue;
    }
    void ReadWrite(IPMStream* s, ImplementationID) {
        s->XferReal(fStart);
        s->XferReal(fIncrement);
        if (s->IsReading()) {
            if (!(fIncrement > 0) || !std::isfinite(fIncrement.Get())) fIncrement = 12;
            BumpLayoutGeneration();
        }
    }

private:
    PMReal fStart = 36, fIncrement = 12;
};
CREATE_PERSIST_PMINTERFACE(BaselineGrid, kBaselineGridImpl);

// ---- Layers, spreads, pages ----

class DocumentLayer final : public CPMUnknown<IDocumentLayer> {
public:
    explicit DocumentLayer(IPMUnknown* boss) : CPMUnknown<IDocumentLayer>(boss) {}
    PMString GetName() const override { return fName; }
    void SetName(const PMString& name) override {
        PreDirty();
        fName = name;
    }
    void ReadWrite(IPMStream* s, ImplementationID) { s->XferString(fName); }

private:
    PMString fName;
};
CREATE_PERSIST_PMINTERFACE(DocumentLayer, kDocumentLayerImpl);

class SpreadLayer final : public CPMUnknown<ISpreadLayer> {
public:
    explicit SpreadLayer(IPMUnknown* boss) : CPMUnknown<ISpreadLayer>(boss) {}
    UID GetDocLayerUID() const override { return fDocLayer; }
    void SetDocLayerUID(UID layer) override {
        PreDirty();
        fDocLayer = layer;
    }
    bool16 IsPagesLayer() const override {
        InterfacePtr<IHierarchy> me(this, UseDefaultIID());
        InterfacePtr<IHierarchy> spread(me ? me->QueryParent() : nullptr);
        return spread && spread->GetChildIndex(::GetUID(this)) == 0;
    }
    void ReadWrite(IPMStream* s, ImplementationID) { s->XferReference(fDocLayer); }

private:
    UID fDocLayer;
};
CREATE_PERSIST_PMINTERFACE(SpreadLayer, kSpreadLayerImpl);

class Spread final : public CPMUnknown<ISpread> {
public:
    explicit Spread(IPMUnknown* boss) : CPMUnknown<ISpread>(boss) {}
    UID QueryLayerUID(UID docLayer) const override {
        InterfacePtr<IHierarchy> h(this, UseDefaultIID());
        if (!h || !docLayer.IsValid()) return kInvalidUID;
        for (int32 i = 0; i < h->GetChildCount(); ++i) {
            InterfacePtr<ISpreadLayer> l(::GetDataBase(this), h->GetChildUID(i), UseDefaultIID());
            if (l && l->GetDocLayerUID() == docLayer) return h->GetChildUID(i);
        }
        return kInvalidUID;
    }
    int32 GetNumPages() const override {
        InterfacePtr<IHierarchy> pages(PagesLayer());
        return pages ? pages->GetChildCount() : 0;
    }
    UID GetNthPageUID(int32 n) const override {
        InterfacePtr<IHierarchy> pages(PagesLayer());
        return pages ? pages->GetChildUID(n) : kInvalidUID;
    }
    int32 GetPageIndex(UID page) const override {
        InterfacePtr<IHierarchy> pages(PagesLayer());
        return pages ? pages->GetChildIndex(page) : -1;
    }
    UID GetPageAt(const PMPoint& p) const override {
        UID best;
        double bestDistance = 0;
        for (int32 i = 0; i < GetNumPages(); ++i) {
            InterfacePtr<IGeometry> g(::GetDataBase(this), GetNthPageUID(i), UseDefaultIID());
            if (!g) continue;
            const PMRect b = g->GetBounds();
            if (b.Contains(p)) return GetNthPageUID(i);
            const double dx = std::max({b.Left() - p.X(), PMReal(0), p.X() - b.Right()}).Get();
            const double dy = std::max({b.Top() - p.Y(), PMReal(0), p.Y() - b.Bottom()}).Get();
            const double d = dx * dx + dy * dy;
            if (!best.IsValid() || d < bestDistance) {
                best = GetNthPageUID(i);
                bestDistance = d;
            }
        }
        return best;
    }
    void ReadWrite(IPMStream*, ImplementationID) {}

private:
    IHierarchy* PagesLayer() const {
        InterfacePtr<IHierarchy> h(this, UseDefaultIID());
        return h ? h->QueryChild(0) : nullptr;
    }
};
CREATE_PERSIST_PMINTERFACE(Spread, kSpreadImpl);

class MasterSpread final : public CPMUnknown<IMasterSpread> {
public:
    explicit MasterSpread(IPMUnknown* boss) : CPMUnknown<IMasterSpread>(boss) {}
    PMString GetName() const override { return fName; }
    void SetName(const PMString& name) override {
        PreDirty();
        fName = name;
    }
    void ReadWrite(IPMStream* s, ImplementationID) { s->XferString(fName); }

private:
    PMString fName;
};
CREATE_PERSIST_PMINTERFACE(MasterSpread, kMasterSpreadImpl);

class Page final : public CPMUnknown<IPage> {
public:
    explicit Page(IPMUnknown* boss) : CPMUnknown<IPage>(boss) {}
    UID GetMasterSpreadUID() const override { return fMaster; }
    void SetMasterSpreadUID(UID master) override {
        PreDirty();
        fMaster = master;
        BumpLayoutGeneration();
    }
    PMRect GetMargins() const override { return fMargins; }
    void SetMargins(const PMRect& m) override {
        PreDirty();
        fMargins = m;
    }
    void ReadWrite(IPMStream* s, ImplementationID) {
        s->XferReference(fMaster);
        XferRect(s, fMargins);
    }

private:
    UID fMaster;
    PMRect fMargins;
};
CREATE_PERSIST_PMINTERFACE(Page, kPageImpl);

// ---- Text wrap ----

class TextWrap final : public CPMUnknown<ITextWrap> {
public:
    explicit TextWrap(IPMUnknown* boss) : CPMUnknown<ITextWrap>(boss) {}
    Mode GetMode() const override { return fMode; }
    PMRect GetOffsets() const override { return fOffsets; }
    bool16 Set(Mode mode, const PMRect& o) override {
        if (mode != kNone && mode != kBoundingBox) return kFalse;
        if (!Finite(o) || o.Left() < 0 || o.Top() < 0 || o.Right() < 0 || o.Bottom() < 0) return kFalse;
        PreDirty();
        fMode = mode;
        fOffsets = o;
        BumpLayoutGeneration();
        return kTrue;
    }
    void ReadWrite(IPMStream* s, ImplementationID) {
        int32 m = fMode;
        s->XferInt32(m);
        XferRect(s, fOffsets);
        if (s->IsReading()) {
            fMode = m == kBoundingBox ? kBoundingBox : kNone;
            if (!Finite(fOffsets) || fOffsets.Left() < 0 || fOffsets.Top() < 0 || fOffsets.Right() < 0 ||
                fOffsets.Bottom() < 0)
                fOffsets = PMRect();
            BumpLayoutGeneration();
        }
    }

private:
    Mode fMode = kNone;
    PMRect fOffsets;
};
CREATE_PERSIST_PMINTERFACE(TextWrap, kTextWrapImpl);

class WrapBounds final : public CPMUnknown<IWrapBounds> {
public:
    explicit WrapBounds(IPMUnknown* boss) : CPMUnknown<IWrapBounds>(boss) {}
    PMRect GetWrapBounds() const override {
        InterfacePtr<ITextWrap> wrap(this, UseDefaultIID());
        InterfacePtr<IGeometry> geo(this, UseDefaultIID());
        if (!wrap || !geo || wrap->GetMode() == ITextWrap::kNone) return PMRect();
        const PMRect b = geo->GetBounds(), o = wrap->GetOffsets();
        return PMRect(b.Left() - o.Left(), b.Top() - o.Top(), b.Right() + o.Right(), b.Bottom() + o.Bottom());
    }
};
CREATE_PMINTERFACE(WrapBounds, kWrapBoundsImpl);

}  // namespace

// ---- Shared helpers ----

PMMatrix InnerToSpreadOf(IDataBase* db, UID item) {
    InterfacePtr<IGeometry> g(db, item, UseDefaultIID());
    return g ? g->GetInnerToSpread() : PMMatrix();
}

UID SplineOfFrame(IDataBase* db, UID multiColumn) {
    InterfacePtr<IHierarchy> h(db, multiColumn, UseDefaultIID());
    return h ? h->GetParentUID() : kInvalidUID;
}

// Every wrapping page item of a spread (groups looked into), front to back.
void CollectWrapItems(IDataBase* db, UID spread, std::vector<UID>* out) {
    InterfacePtr<IHierarchy> sh(db, spread, UseDefaultIID());
    if (!sh) return;
    std::vector<UID> stack;
    for (int32 l = sh->GetChildCount() - 1; l >= 1; --l) {
        InterfacePtr<IHierarchy> layer(sh->QueryChild(l));
        if (!layer) continue;
        for (int32 i = layer->GetChildCount() - 1; i >= 0; --i) stack.push_back(layer->GetChildUID(i));
    }
    // Depth first, topmost layer and topmost item first.
    std::reverse(stack.begin(), stack.end());
    while (!stack.empty()) {
        const UID item = stack.back();
        stack.pop_back();
        const ClassID cls = db->GetClass(item);
        if (cls == kGroupItemBoss) {
            InterfacePtr<IHierarchy> g(db, item, UseDefaultIID());
            for (int32 i = g ? g->GetChildCount() - 1 : -1; i >= 0; --i) stack.push_back(g->GetChildUID(i));
            continue;
        }
        InterfacePtr<IWrapBounds> wb(db, item, UseDefaultIID());
        if (wb && !wb->GetWrapBounds().IsEmpty()) out->push_back(item);
    }
}

void CollectColumnAreas(IDataBase* db, UID frameList, std::vector<ParcelArea>* out) {
    InterfacePtr<IFrameList> fl(db, frameList, UseDefaultIID());
    if (!fl) return;
    Utils<ILayoutUtils> lu;
    for (int32 f = 0; f < fl->GetFrameCount(); ++f) {
        const UID frame = fl->GetNthFrameUID(f);
        InterfacePtr<IMultiColumnTextFrame> mc(db, frame, UseDefaultIID());
        InterfacePtr<IHierarchy> h(db, frame, UseDefaultIID());
        if (!mc || !h) continue;
        const UID spline = h->GetParentUID();
        const PMMatrix toSpread = InnerToSpreadOf(db, spline);
        const UID spread = h->GetSpreadUID();
        UID page;
        if (lu) page = lu->GetOwnerPageUID(h);
        std::vector<PMRect> wraps;
        if (spread.IsValid()) {
            std::vector<UID> items;
            CollectWrapItems(db, spread, &items);
            const PMMatrix toInner = toSpread.Inverse();
            for (UID item : items) {
                if (item == spline) continue;
                InterfacePtr<IWrapBounds> wb(db, item, UseDefaultIID());
                wraps.push_back(toInner.Transform(wb->GetWrapBounds()));
            }
        }
        for (int32 c = 0; c < h->GetChildCount(); ++c) {
            ParcelArea a;
            a.bounds = mc->GetColumnBounds(c);
            a.innerToSpread = toSpread;
            a.spread = spread;
            a.page = page;
            a.frame = frame;
            a.column = h->GetChildUID(c);
            a.frameIndex = f;
            for (const PMRect& w : wraps) {
                const PMRect overlap = Intersection(w, a.bounds);
                if (!overlap.IsEmpty()) a.exclusions.push_back(w);
            }
            out->push_back(std::move(a));
        }
    }
}

// ---- Class declarations ----

HOST_ADDIN({kDocBoss,
            {{IID_ISPREADLIST, kSpreadListImpl},
             {IID_ILAYERLIST, kLayerListImpl},
             {IID_IMASTERSPREADLIST, kMasterSpreadListImpl},
             {IID_IBASELINEGRID, kBaselineGridImpl}}});
HOST_CLASS({kDocLayerBoss, kInvalidClass, {{IID_IDOCUMENTLAYER, kDocumentLayerImpl}}, "kDocLayerBoss"});
HOST_CLASS({kSpreadBoss, kInvalidClass, {{IID_IHIERARCHY, kHierarchyImpl}, {IID_ISPREAD, kSpreadImpl}}, "kSpreadBoss"});
HOST_CLASS({kMasterSpreadBoss, kSpreadBoss, {{IID_IMASTERSPREAD, kMasterSpreadImpl}}, "kMasterSpreadBoss"});
HOST_CLASS({kSpreadLayerBoss,
            kInvalidClass,
            {{IID_IHIERARCHY, kHierarchyImpl}, {IID_ISPREADLAYER, kSpreadLayerImpl}},
            "kSpreadLayerBoss"});
HOST_CLASS({kPageBoss,
            kInvalidClass,
            {{IID_IHIERARCHY, kHierarchyImpl}, {IID_IGEOMETRY, kGeometryImpl}, {IID_IPAGE, kPageImpl}},
            "kPageBoss"});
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
