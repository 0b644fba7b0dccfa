// Layers, spreads, master spreads and pages.
#include "layout/LayoutObjects.h"

#include "db/IPMStream.h"
#include "layout/IHierarchy.h"
#include "layout/ISpread.h"
#include "layout/LayoutIDs.h"
#include "layout/StoryLayout.h"
#include "objmodel/HostClasses.h"
#include "objmodel/ObjectModel.h"

#include <algorithm>
#include <cmath>

namespace host::layout {

namespace {

// ---- Layers, spreads, pages ----

// An object whose only data is its name (a document layer, a master spread).
template <class I>
class NamedObject : public CPMUnknown<I> {
public:
    // NamedObject keeps only its name, so the name is its whole saved state. DocumentLayer and
    // MasterSpread add nothing to it.
    explicit NamedObject(IPMUnknown* boss) : CPMUnknown<I>(boss) {}
    PMString GetName() const override { return fName; }
    // Every setter in this file calls PreDirty before it changes its field.
    void SetName(const PMString& name) override {
        this->PreDirty();
        fName = name;
    }
    void ReadWrite(IPMStream* s, ImplementationID) { s->XferString(fName); }

private:
    PMString fName;
};

class DocumentLayer final : public NamedObject<IDocumentLayer> {
public:
    using NamedObject::NamedObject;
};
CREATE_PERSIST_PMINTERFACE(DocumentLayer, kDocumentLayerImpl);

// SpreadLayer saves only the document layer it stands for. Whether it holds pages comes from its
// place under its spread, not from a field.
class SpreadLayer final : public CPMUnknown<ISpreadLayer> {
public:
    explicit SpreadLayer(IPMUnknown* boss) : CPMUnknown<ISpreadLayer>(boss) {}
    UID GetDocLayerUID() const override { return fDocLayer; }
    void SetDocLayerUID(UID layer) override {
        PreDirty();
        fDocLayer = layer;
    }
    // True only when this layer is child 0 of its parent. Spread::PagesLayer reads pages from that
    // same child. It is false when the layer has no hierarchy or no parent.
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

// Spread saves nothing of its own (ReadWrite is empty). Its layers are its hierarchy's children,
// and its pages are the children of layer 0.
class Spread final : public CPMUnknown<ISpread> {
public:
    explicit Spread(IPMUnknown* boss) : CPMUnknown<ISpread>(boss) {}
    // Linear search over the spread's layers: it returns the first one that names `docLayer`. It
    // returns kInvalidUID for an invalid `docLayer`, or when no layer names it.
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
    // Returns the first page whose bounds contain `p`; otherwise the page nearest to `p`. Pages
    // without geometry are skipped, and with none left the result is invalid.
    UID GetPageAt(const PMPoint& p) const override {
        UID best;
        double bestDistance = 0;
        for (int32 i = 0; i < GetNumPages(); ++i) {
            InterfacePtr<IGeometry> g(::GetDataBase(this), GetNthPageUID(i), UseDefaultIID());
            if (!g) continue;
            const PMRect b = g->GetBounds();
            if (b.Contains(p)) return GetNthPageUID(i);
            // Per axis, the gap outside the bounds is zero when `p` lies between the edges. With
            // edges 0 and 100 and x = 130, dx = max(-130, 0, 30) = 30. If y lies inside, d = 900.
            const double dx = std::max({b.Left() - p.X(), PMReal(0), p.X() - b.Right()}).Get();
            const double dy = std::max({b.Top() - p.Y(), PMReal(0), p.Y() - b.Bottom()}).Get();
            const double d = dx * dx + dy * dy;
            // Strict `<`: of pages equally near, the earlier one wins.
            if (!best.IsValid() || d < bestDistance) {
                best = GetNthPageUID(i);
                bestDistance = d;
            }
        }
        return best;
    }
    void ReadWrite(IPMStream*, ImplementationID) {}

private:
    // Callers wrap the result of QueryChild in an InterfacePtr.
    IHierarchy* PagesLayer() const {
        InterfacePtr<IHierarchy> h(this, UseDefaultIID());
        return h ? h->QueryChild(0) : nullptr;
    }
};
CREATE_PERSIST_PMINTERFACE(Spread, kSpreadImpl);

class MasterSpread final : public NamedObject<IMasterSpread> {
public:
    using NamedObject::NamedObject;
};
CREATE_PERSIST_PMINTERFACE(MasterSpread, kMasterSpreadImpl);

class Page final : public CPMUnknown<IPage> {
public:
    explicit Page(IPMUnknown* boss) : CPMUnknown<IPage>(boss) {}
    UID GetMasterSpreadUID() const override { return fMaster; }
    // Unlike SetMargins, this also calls BumpLayoutGeneration, since changing a page's master
    // touches layout.
    void SetMasterSpreadUID(UID master) override {
        PreDirty();
        fMaster = master;
        BumpLayoutGeneration();
    }
    PMRect GetMargins() const override { return fMargins; }
    void SetMargins(const PMRect& m) override {
        // Margins that fail InLayout are dropped silently, and the page stays unchanged and clean.
        if (!InLayout(m, false)) return;  // beyond any page
        PreDirty();
        fMargins = m;
    }
    // The fields are written and read in the same order: master, then margins. On reading, the
    // margins also pass CheckRect.
    void ReadWrite(IPMStream* s, ImplementationID) {
        s->XferReference(fMaster);
        XferRect(s, fMargins);
        if (s->IsReading()) CheckRect(s, fMargins, false);
    }

private:
    UID fMaster;
    PMRect fMargins;
};
CREATE_PERSIST_PMINTERFACE(Page, kPageImpl);

}  // namespace

HOST_CLASS({kDocLayerBoss, kInvalidClass, {{IID_IDOCUMENTLAYER, kDocumentLayerImpl}}, "kDocLayerBoss"});
HOST_CLASS({kSpreadBoss, kInvalidClass, {{IID_IHIERARCHY, kHierarchyImpl}, {IID_ISPREAD, kSpreadImpl}}, "kSpreadBoss"});
// A master spread's class derives from kSpreadBoss, so it also has ISpread and IHierarchy. That is
// why NotASpread asks for IMasterSpread first.
HOST_CLASS({kMasterSpreadBoss, kSpreadBoss, {{IID_IMASTERSPREAD, kMasterSpreadImpl}}, "kMasterSpreadBoss"});
HOST_CLASS({kSpreadLayerBoss,
            kInvalidClass,
            {{IID_IHIERARCHY, kHierarchyImpl}, {IID_ISPREADLAYER, kSpreadLayerImpl}},
            "kSpreadLayerBoss"});
// The page's IGeometry supplies the bounds that Spread::GetPageAt measures.
HOST_CLASS({kPageBoss,
            kInvalidClass,
            {{IID_IHIERARCHY, kHierarchyImpl}, {IID_IGEOMETRY, kGeometryImpl}, {IID_IPAGE, kPageImpl}},
            "kPageBoss"});

}  // namespace host::layout
