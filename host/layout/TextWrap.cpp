// Text wrap: the wrap of a page item and its wrap area, the wrapping items of a spread, and the columns a story
// composes into with the wrap areas over them.
#include "layout/LayoutObjects.h"

#include "db/IPMStream.h"
#include "layout/IHierarchy.h"
#include "layout/ILayoutUtils.h"
#include "layout/ISpread.h"
#include "layout/ITextFrame.h"
#include "layout/LayoutInternal.h"
#include "objmodel/IDataBase.h"
#include "objmodel/Utils.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace host::layout {

namespace {

// ---- Text wrap ----

class TextWrap final : public CPMUnknown<ITextWrap> {
public:
    explicit TextWrap(IPMUnknown* boss) : CPMUnknown<ITextWrap>(boss) {}
    Mode GetMode() const override { return fMode; }
    PMRect GetOffsets() const override { return fOffsets; }
    bool16 Set(Mode mode, const PMRect& o) override {
        if (mode != kNone && mode != kBoundingBox) return kFalse;
        if (!InLayout(o, true)) return kFalse;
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
            CheckRect(s, fOffsets, true);  // offsets the setter refuses are damage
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
    std::set<UID> visited;  // a damaged hierarchy may hold an item twice, or a group inside itself
    while (!stack.empty()) {
        const UID item = stack.back();
        stack.pop_back();
        if (!visited.insert(item).second) continue;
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

bool MasterPageFor(IDataBase* db, UID spread, UID page, MasterPlacement* placement) {
    InterfacePtr<ISpread> pages(db, spread, UseDefaultIID());
    InterfacePtr<IPage> onPage(db, page, UseDefaultIID());
    InterfacePtr<IGeometry> pageGeometry(db, page, UseDefaultIID());
    // A master's own pages take no master: only document spreads do.
    if (!pages || !onPage || !pageGeometry || InterfacePtr<IMasterSpread>(db, spread, UseDefaultIID())) return false;
    const UID master = onPage->GetMasterSpreadUID();
    InterfacePtr<ISpread> masterPages(db, master, UseDefaultIID());
    const int32 at = pages->GetPageIndex(page);
    if (!masterPages || master == spread || masterPages->GetNumPages() < 1 || at < 0) return false;
    const int32 masterAt = std::min(at, masterPages->GetNumPages() - 1);
    InterfacePtr<IGeometry> masterGeometry(db, masterPages->GetNthPageUID(masterAt), UseDefaultIID());
    if (!masterGeometry) return false;
    placement->master = master;
    placement->masterPage = masterGeometry->GetBounds();
    const PMRect to = pageGeometry->GetBounds();
    placement->move = PMMatrix::Translation(to.Left() - placement->masterPage.Left(),
                                            to.Top() - placement->masterPage.Top());
    return true;
}

void CollectMasterWrapAreas(IDataBase* db, UID spread, std::vector<std::pair<UID, PMRect>>* out) {
    InterfacePtr<ISpread> pages(db, spread, UseDefaultIID());
    for (int32 n = 0; pages && n < pages->GetNumPages(); ++n) {
        MasterPlacement placement;
        if (!MasterPageFor(db, spread, pages->GetNthPageUID(n), &placement)) continue;
        std::vector<UID> items;
        CollectWrapItems(db, placement.master, &items);
        for (UID item : items) {
            InterfacePtr<IWrapBounds> wb(db, item, UseDefaultIID());
            const PMRect onMasterPage = Intersection(wb->GetWrapBounds(), placement.masterPage);
            if (!onMasterPage.IsEmpty()) out->emplace_back(item, placement.move.Transform(onMasterPage));
        }
    }
}

void CollectColumnAreas(IDataBase* db, UID frameList, std::vector<ParcelArea>* out) {
    InterfacePtr<IFrameList> fl(db, frameList, UseDefaultIID());
    if (!fl) return;
    Utils<ILayoutUtils> lu;
    std::set<UID> columns;
    // The wrapping items of each spread with their wrap areas, collected once: a spread may hold thousands of
    // the list's frames. `byTop` lists them by the top of their area, `tallest` the tallest area, so that the
    // ones a box can meet are found by their tops.
    struct SpreadWraps {
        std::vector<std::pair<UID, PMRect>> items;  // front to back
        std::vector<std::pair<double, size_t>> byTop;
        double tallest = 0;
    };
    std::map<UID, SpreadWraps> wrapsOf;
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
        InterfacePtr<ISpread> pages(db, spread, UseDefaultIID());
        std::vector<PMRect> wraps;
        if (spread.IsValid()) {
            auto [at, added] = wrapsOf.try_emplace(spread);
            SpreadWraps& spreadWraps = at->second;
            if (added) {
                std::vector<UID> items;
                CollectWrapItems(db, spread, &items);
                std::vector<std::pair<UID, PMRect>> areas;
                for (UID item : items) {
                    InterfacePtr<IWrapBounds> wb(db, item, UseDefaultIID());
                    areas.emplace_back(item, wb->GetWrapBounds());
                }
                // Behind the spread's own items, those of the masters applied to its pages.
                CollectMasterWrapAreas(db, spread, &areas);
                for (const auto& [item, bounds] : areas) {
                    spreadWraps.byTop.emplace_back(bounds.Top().Get(), spreadWraps.items.size());
                    spreadWraps.tallest = std::max(spreadWraps.tallest, bounds.Height().Get());
                    spreadWraps.items.emplace_back(item, bounds);
                }
                std::sort(spreadWraps.byTop.begin(), spreadWraps.byTop.end());
            }
            const PMMatrix toInner = toSpread.Inverse();
            // An upright frame looks only at the wraps whose tops lie near its columns' box (widened by a point, so
            // that rounding never drops one the exact test below would take), in the spread's order: most of a busy
            // spread's wraps are clear of it. Any other frame looks at them all.
            std::vector<size_t> near;
            const bool upright = toSpread.B() == 0 && toSpread.C() == 0 && !spreadWraps.items.empty();
            if (upright) {
                PMRect reach;
                for (int32 c = 0; c < h->GetChildCount(); ++c) {
                    const PMRect column = toSpread.Transform(mc->GetColumnBounds(c));
                    reach = c == 0 ? column
                                   : PMRect(std::min(reach.Left().Get(), column.Left().Get()),
                                            std::min(reach.Top().Get(), column.Top().Get()),
                                            std::max(reach.Right().Get(), column.Right().Get()),
                                            std::max(reach.Bottom().Get(), column.Bottom().Get()));
                }
                reach.Inset(-1, -1);
                const auto& byTop = spreadWraps.byTop;
                const auto first = std::lower_bound(byTop.begin(), byTop.end(),
                                                    std::make_pair(reach.Top().Get() - spreadWraps.tallest, size_t{0}));
                for (auto it = first; it != byTop.end() && it->first < reach.Bottom().Get(); ++it)
                    if (!Intersection(spreadWraps.items[it->second].second, reach).IsEmpty())
                        near.push_back(it->second);
                std::sort(near.begin(), near.end());
            } else {
                for (size_t i = 0; i < spreadWraps.items.size(); ++i) near.push_back(i);
            }
            for (size_t i : near)
                if (spreadWraps.items[i].first != spline)
                    wraps.push_back(toInner.Transform(spreadWraps.items[i].second));
        }
        for (int32 c = 0; c < h->GetChildCount(); ++c) {
            // A column is a parcel of one frame once: one its frame does not own, or one seen already, is
            // passed over (a damaged document), so that every parcel of the list is a column of its own.
            InterfacePtr<IHierarchy> column(db, h->GetChildUID(c), UseDefaultIID());
            if (!column || column->GetParentUID() != frame || !columns.insert(h->GetChildUID(c)).second) continue;
            ParcelArea a;
            a.bounds = mc->GetColumnBounds(c);
            a.innerToSpread = toSpread;
            a.spread = spread;
            // The page under the column's middle, as a reader sees it: a frame across the spine of facing pages has
            // a column on each page. The frame's page for a column off every page.
            const UID under = PageUnderMiddle(pages, toSpread, a.bounds);
            a.page = under.IsValid() ? under : page;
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

}  // namespace host::layout
