/*
 * Gathers what page drawing needs from the layout and text model. CollectPages lists each spread's
 * pages; CollectFrames walks one spread's non-pages layers and keeps the frames that DescribeFrame
 * accepts and whose bounds overlap the page; CollectStoryParcels composes a story and groups its
 * wax lines by parcel. The results are plain structs that the caller chains: a PageInfo feeds
 * CollectFrames, and a FrameInfo's story feeds CollectStoryParcels. Within each thread, parcel
 * entries are indexed by ParcelKey so that table parts and lines can be attached to the parcel
 * holding them.
 */
#include "draw/LayoutWalk.h"

#include "layout/IHierarchy.h"
#include "layout/ILayoutUtils.h"
#include "layout/IParcel.h"
#include "layout/ISpread.h"
#include "layout/ITableModel.h"
#include "layout/ITextFrame.h"
#include "objmodel/IDataBase.h"
#include "text/IStrand.h"
#include "text/ITextModel.h"

#include <unordered_map>

namespace host::draw {

namespace {

// Strict overlap on both axes: rectangles that only share an edge, such as (0,0,10,10) and
// (10,0,20,10), do not meet, so a frame butting against the page edge is not collected for that
// page.
bool Meets(const PMRect& a, const PMRect& b) {
    return a.Left() < b.Right() && b.Left() < a.Right() && a.Top() < b.Bottom() && b.Top() < a.Bottom();
}

// Items that DescribeFrame rejects are dropped here, along with those off the page.
void AddFrame(IDataBase* db, UID spline, const PageInfo& page, std::vector<FrameInfo>* out) {
    FrameInfo frame;
    if (DescribeFrame(db, spline, &frame) && Meets(frame.bounds, page.bounds)) out->push_back(std::move(frame));
}

// Page items back to front; groups are opened.
void AddItems(IDataBase* db, const IHierarchy* parent, const PageInfo& page, std::vector<FrameInfo>* out) {
    // Children are visited in index order, which the drawing order relies on. Classes other than
    // spline items and groups are skipped, and groups are walked recursively at any depth.
    for (int32 i = 0; i < parent->GetChildCount(); ++i) {
        const UID child = parent->GetChildUID(i);
        const ClassID cls = db->GetClass(child);
        if (cls == kSplineItemBoss) {
            AddFrame(db, child, page, out);
        } else if (cls == kGroupItemBoss) {
            InterfacePtr<IHierarchy> group(db, child, UseDefaultIID());
            if (group) AddItems(db, group, page, out);
        }
    }
}

// The parts of the primary text's tables: one line each, holding their rows.
void CountTableParts(const ITextModel* model, const StoryThreadInfo& primary,
                     const std::unordered_map<ParcelKey, size_t>& index, std::vector<ParcelLines>* parcels) {
    IDataBase* db = GetDataBase(model);
    InterfacePtr<IOwnedItemStrand> owned(
        static_cast<IOwnedItemStrand*>(model->QueryStrand(kOwnedItemStrandBoss, IID_IOWNEDITEMSTRAND)));
    if (!owned) return;
    // Only the primary thread's owned items are searched. A table part whose parcel key is not in
    // this thread's index is ignored.
    K2Vector<OwnedItemData> items;
    owned->CollectOwnedItems(primary.start, primary.Span(), &items);
    for (const OwnedItemData& item : items) {
        if (item.cls != kTableFrameBoss) continue;
        InterfacePtr<ITableFrame> frame(db, item.uid, UseDefaultIID());
        InterfacePtr<ITableModel> table(frame ? frame->QueryModel() : nullptr);
        InterfacePtr<ITableFrameLayout> layout(table, UseDefaultIID());
        for (int32 n = 0; layout && n < layout->GetFrameCount(); ++n) {
            auto found = index.find(layout->GetNthFrameParcelKey(n));
            if (found == index.end()) continue;
            ParcelLines& parcel = (*parcels)[found->second];
            // Counts are added rather than set, so a parcel holding several table parts sums them.
            ++parcel.tableParts;
            parcel.tableRows += layout->GetNthFrameRows(n).count;
        }
    }
}

}  // namespace

std::vector<PageInfo> CollectPages(IDataBase* db) {
    std::vector<PageInfo> pages;
    // A nil database, a root without a spread list, a spread without ISpread or a page without
    // geometry yields fewer pages, never an error.
    if (!db) return pages;
    InterfacePtr<ISpreadList> spreads(db, db->GetRootUID(), UseDefaultIID());
    if (!spreads) return pages;
    for (int32 s = 0; s < spreads->GetSpreadCount(); ++s) {
        const UID spreadUID = spreads->GetNthSpreadUID(s);
        InterfacePtr<ISpread> spread(db, spreadUID, UseDefaultIID());
        if (!spread) continue;
        for (int32 p = 0; p < spread->GetNumPages(); ++p) {
            const UID pageUID = spread->GetNthPageUID(p);
            InterfacePtr<IGeometry> geometry(db, pageUID, UseDefaultIID());
            if (geometry) pages.push_back({pageUID, spreadUID, geometry->GetBounds()});
        }
    }
    return pages;
}

bool DescribeFrame(IDataBase* db, UID spline, FrameInfo* frame) {
    InterfacePtr<IHierarchy> item(db, spline, UseDefaultIID());
    InterfacePtr<IGeometry> geometry(db, spline, UseDefaultIID());
    // Items without hierarchy or geometry, or that are not splines, are rejected before *frame is
    // touched.
    if (!item || !geometry || db->GetClass(spline) != kSplineItemBoss) return false;
    *frame = FrameInfo();
    frame->spline = spline;
    frame->bounds = geometry->GetBounds();
    // A spline with no children is a graphic frame; otherwise only child 0 is considered.
    if (item->GetChildCount() < 1) {
        frame->graphic = true;
        return true;
    }
    frame->frameItem = item->GetChildUID(0);
    InterfacePtr<IMultiColumnTextFrame> mc(db, frame->frameItem, UseDefaultIID());
    InterfacePtr<IHierarchy> columns(db, frame->frameItem, UseDefaultIID());
    // Returning false here leaves spline, bounds and frameItem already written into *frame.
    if (db->GetClass(frame->frameItem) != kMultiColumnItemBoss || !mc || !columns) return false;
    frame->story = mc->GetTextModelUID();
    frame->columnCount = mc->GetColumnCount();
    // Columns without IParcel are skipped, so `columns` can hold fewer keys than columnCount.
    for (int32 c = 0; c < columns->GetChildCount(); ++c) {
        InterfacePtr<IParcel> column(db, columns->GetChildUID(c), UseDefaultIID());
        if (column) frame->columns.push_back(column->GetParcelKey());
    }
    return true;
}

std::vector<FrameInfo> CollectFrames(IDataBase* db, const PageInfo& page) {
    std::vector<FrameInfo> frames;
    InterfacePtr<IHierarchy> spread(db, page.spread, UseDefaultIID());
    if (!spread) return frames;
    // Each child of the spread is a layer. The pages layer is skipped, and layers are walked in
    // child order, so earlier layers come first in the result.
    for (int32 l = 0; l < spread->GetChildCount(); ++l) {
        InterfacePtr<IHierarchy> layer(spread->QueryChild(l));
        InterfacePtr<ISpreadLayer> info(layer, UseDefaultIID());
        if (layer && info && !info->IsPagesLayer()) AddItems(db, layer, page, &frames);
    }
    return frames;
}

std::vector<ParcelLines> CollectStoryParcels(const ITextModel* model) {
    std::vector<ParcelLines> parcels;
    IDataBase* db = GetDataBase(model);
    if (!model) return parcels;
    for (int32 t = 0; t < model->CountStoryThreads(); ++t) {
        StoryThreadInfo thread;
        if (!model->GetNthStoryThread(t, &thread) || thread.Span() <= 0) continue;
        InterfacePtr<ITextParcelList> textParcels(LayoutUtils::QueryTextParcelList(model, thread.start));
        InterfacePtr<IParcelList> parcelList(textParcels, UseDefaultIID());
        InterfacePtr<IFrameListComposer> composer(textParcels, UseDefaultIID());
        if (!parcelList) continue;
        // The whole list is recomposed before bounds and wax lines are read, so both are current.
        // Without a composer, the existing composition is used.
        if (composer) composer->RecomposeAll();

        // The inset is set only for threads after the primary one whose dictionary is a table, and
        // only cell parcels receive it.
        PMReal cellInset = 0;
        if (InterfacePtr<ITableModel> table(db, thread.dictUID, UseDefaultIID()); table && t > 0)
            cellInset = table->GetCellInset();
        // A fresh index for each thread maps parcel keys to positions in the shared `parcels`
        // vector, so lookups reach only this thread's entries.
        std::unordered_map<ParcelKey, size_t> index;
        for (int32 n = 0; n < parcelList->GetParcelCount(); ++n) {
            const ParcelKey key = parcelList->GetParcelKey(n);
            InterfacePtr<IParcel> parcel(parcelList->QueryParcel(key));
            if (!parcel || !parcel->GetFrameUID().IsValid()) continue;
            InterfacePtr<ITextFrameColumn> column(parcel->QueryFrame());
            ParcelLines entry;
            entry.parcelClass = GetClass(parcel);
            entry.key = key;
            entry.frameItem = parcel->GetFrameUID();
            entry.column = GetUID(column);
            entry.bounds = parcel->GetBounds();
            entry.innerToSpread = parcel->GetInnerToSpread();
            if (entry.parcelClass == kTableCellParcelBoss) entry.cellInset = cellInset;
            entry.threadDict = thread.dictUID;
            entry.threadStart = thread.start;
            index.emplace(key, parcels.size());
            parcels.push_back(std::move(entry));
        }

        // Table parts are counted only for the primary thread, right after its parcels are
        // indexed.
        if (t == 0) CountTableParts(model, thread, index, &parcels);

        InterfacePtr<IWaxStrand> strand(textParcels->QueryWaxStrand());
        if (!strand) continue;
        std::unique_ptr<IWaxIterator> it = strand->NewWaxIterator();
        // Lines are read from the thread's start. The walk stops at the first line that starts at
        // or beyond thread.end, and lines in parcels without an entry are passed over.
        for (IWaxLine* line = it ? it->GetFirstWaxLine(thread.start) : nullptr; line && line->TextOrigin() < thread.end;
             line = it->GetNextWaxLine()) {
            auto found = index.find(line->GetParcelKey());
            if (found == index.end()) continue;
            // AddRef gives the stored InterfacePtr its own reference, which is released when the
            // ParcelLines entry is destroyed.
            line->AddRef();
            parcels[found->second].lines.emplace_back(line);
        }
    }
    return parcels;
}

}  // namespace host::draw
