// Text frames: the multi-column item, its columns, the story's frame list (which owns the story's
// composition), text-wrap references and the per-frame option flag.
#include "base/InputLimits.h"
#include "db/IPMStream.h"
#include "layout/IHierarchy.h"
#include "layout/IParcel.h"
#include "layout/ISpread.h"
#include "layout/ITableModel.h"
#include "layout/ITextFrame.h"
#include "layout/IWaxStrand.h"
#include "layout/LayoutInternal.h"
#include "layout/LayoutObjects.h"
#include "objmodel/HostClasses.h"
#include "objmodel/IDataBase.h"
#include "objmodel/ObjectModel.h"
#include "text/IStrand.h"
#include "text/ITextModel.h"

#include <algorithm>
#include <cmath>

namespace host::layout {

namespace {

class FrameList;

// The multi-column text item holds its frame list UID, column count, gutter and insets. Story and
// text queries pass through the frame list. The column objects are hierarchy children, which
// SetColumns adds or removes to match fColumns. GetColumnBounds divides the area inside the insets
// into equal columns separated by the gutter.
class MultiColumnTextFrame final : public CPMUnknown<IMultiColumnTextFrame> {
public:
    explicit MultiColumnTextFrame(IPMUnknown* boss) : CPMUnknown<IMultiColumnTextFrame>(boss) {}

    ITextModel* QueryTextModel() const override {
        InterfacePtr<IFrameList> fl(QueryFrameList());
        return fl ? fl->QueryTextModel() : nullptr;
    }
    UID GetTextModelUID() const override {
        InterfacePtr<IFrameList> fl(QueryFrameList());
        return fl ? fl->GetTextModelUID() : kInvalidUID;
    }
    IFrameList* QueryFrameList() const override {
        return fFrameList.IsValid()
                   ? static_cast<IFrameList*>(InstantiateObject(::GetDataBase(this), fFrameList, IID_IFRAMELIST))
                   : nullptr;
    }
    // Range may compose the story up to this frame's last parcel. When nothing is composed, start
    // stays -1 and span stays 0.
    TextIndex TextStart() const override {
        TextIndex start = -1;
        int32 span = 0;
        Range(&start, &span);
        return start;
    }
    int32 TextSpan() const override {
        TextIndex start = -1;
        int32 span = 0;
        Range(&start, &span);
        return span;
    }
    int32 GetFrameIndex() const override {
        InterfacePtr<IFrameList> fl(QueryFrameList());
        return fl ? fl->GetFrameIndex(::GetUID(this)) : -1;
    }
    int32 GetColumnCount() const override { return fColumns; }
    PMReal GetGutter() const override { return fGutter; }
    PMRect GetInsets() const override { return fInsets; }

    bool16 SetColumns(int32 count, PMReal gutter) override {
        if (count < 1 || count > 64 || !(gutter.Get() >= 0 && gutter.Get() <= host::limits::kLargestCoordinate))
            return kFalse;
        const PMRect inner = Inner();
        // Each column must stay at least 1 wide. For example, with an inner width of 100 and a
        // gutter of 12, 8 columns give (100 - 84) / 8 = 2 and are accepted. 9 columns give (100 -
        // 96) / 9 ≈ 0.44 and are refused.
        if ((inner.Width() - gutter * (count - 1)) / count < 1) return kFalse;
        IDataBase* db = ::GetDataBase(this);
        InterfacePtr<IHierarchy> h(this, UseDefaultIID());
        if (!h) return kFalse;
        PreDirty();
        fColumns = count;
        fGutter = gutter;
        // One column object per column.
        while (db && h->GetChildCount() < count) {
            UID c = db->NewUID(kFrameItemBoss);
            if (!c.IsValid()) break;
            h->AddChild(c);
        }
        // Columns are removed from the end, so the remaining columns keep their child indexes,
        // which GetColumnIndex and GetColumnBounds rely on.
        while (db && h->GetChildCount() > count) {
            UID c = h->GetChildUID(h->GetChildCount() - 1);
            h->RemoveChild(c);
            // Out of the hierarchy already: a column object that cannot be deleted is unreachable, no more.
            (void)db->DeleteUID(c);
        }
        BumpLayoutGeneration();
        return kTrue;
    }
    bool16 SetInsets(const PMRect& insets) override {
        if (!InLayout(insets, true)) return kFalse;
        PreDirty();
        fInsets = insets;
        BumpLayoutGeneration();
        return kTrue;
    }
    // Column width is (inner width - gutter × (n - 1)) / n, clamped at 0. The left edge steps by
    // width + gutter. For example, with inner left 10, width 100, gutter 12 and 2 columns: width
    // 44, and column 1 spans 66 to 110. The bottom is never above the top.
    PMRect GetColumnBounds(int32 column) const override {
        if (column < 0 || column >= fColumns) return PMRect();
        const PMRect inner = Inner();
        const double width = std::max(0.0, ((inner.Width() - fGutter * (fColumns - 1)) / fColumns).Get());
        const double left = inner.Left() + column * (width + fGutter);
        return PMRect(left, inner.Top(), left + width, std::max(inner.Top().Get(), inner.Bottom().Get()));
    }
    UID GetFrameListUID() const override { return fFrameList; }
    void SetFrameListUID(UID frameList) override {
        // Setting the same list again neither dirties the object nor bumps the generation.
        if (frameList == fFrameList) return;
        PreDirty();
        fFrameList = frameList;
        BumpLayoutGeneration();
    }

    // Reading uses the same order as writing: frame list, column count, gutter, insets. A stored
    // column count outside 1 to 64 becomes 1.
    void ReadWrite(IPMStream* s, ImplementationID) {
        s->XferReference(fFrameList);
        s->XferInt32(fColumns);
        s->XferReal(fGutter);
        XferRect(s, fInsets);
        if (s->IsReading()) {
            if (!s->CheckRange(fColumns, 1, 64)) fColumns = 1;
            s->CheckRange(fGutter.Get(), 0, host::limits::kLargestCoordinate);
            CheckRect(s, fInsets, true);
            BumpLayoutGeneration();
        }
    }

private:
    // The frame's area inside its insets, in inner coordinates.
    PMRect Inner() const {
        InterfacePtr<IHierarchy> h(this, UseDefaultIID());
        InterfacePtr<IGeometry> g(::GetDataBase(this), h ? h->GetParentUID() : kInvalidUID, UseDefaultIID());
        const PMRect b = g ? g->GetBounds() : PMRect();
        // The bounds come from the parent item's geometry, measured from 0. The insets are
        // therefore subtracted from width and height, and the left and top insets become the
        // origin. Without parent geometry, the bounds are empty.
        return PMRect(fInsets.Left(), fInsets.Top(), b.Width() - fInsets.Right(), b.Height() - fInsets.Bottom());
    }
    // Finds the first and last parcels of the primary thread laid in this frame, then composes
    // through the last one. The range runs from the first parcel's start to the last parcel's end.
    // For example, parcels 100+40 and 140+30 give start 100 and span 70. If no parcel is here, or
    // the last one is still damaged, the outputs are left as the caller set them.
    void Range(TextIndex* start, int32* span) const {
        StoryLayout* layout = GetStoryLayout(::GetDataBase(this), fFrameList);
        ThreadLayout* t = layout ? layout->Primary() : nullptr;
        if (!t) return;
        const UID me = ::GetUID(this);
        int32 first = -1, last = -1;
        for (size_t i = 0; i < t->parcels.size(); ++i) {
            if (t->parcels[i]->area.frame != me) continue;
            if (first < 0) first = static_cast<int32>(i);
            last = static_cast<int32>(i);
        }
        if (first < 0) return;
        layout->ComposeThroughParcel(t, t->parcels[static_cast<size_t>(last)]->key);
        if (static_cast<size_t>(last) >= t->firstDamaged) return;  // not composed: the story is missing
        const Parcel* a = t->parcels[static_cast<size_t>(first)].get();
        const Parcel* b = t->parcels[static_cast<size_t>(last)].get();
        *start = a->start;
        *span = std::max(0, b->start + b->span - a->start);
    }

    UID fFrameList;
    // A new frame has one column and a gutter of 12.
    int32 fColumns = 1;
    PMReal fGutter = 12;
    PMRect fInsets;
};
CREATE_PERSIST_PMINTERFACE(MultiColumnTextFrame, kMultiColumnTextFrameImpl);

// One column of a multi-column item. Its text range is that of its own parcel, composed on demand.
// Story queries go through the parent item in the hierarchy.
class TextFrameColumn final : public CPMUnknown<ITextFrameColumn> {
public:
    explicit TextFrameColumn(IPMUnknown* boss) : CPMUnknown<ITextFrameColumn>(boss) {}
    ITextModel* QueryTextModel() const override {
        InterfacePtr<IMultiColumnTextFrame> mc(QueryMultiColumnTextFrame());
        return mc ? mc->QueryTextModel() : nullptr;
    }
    UID GetTextModelUID() const override {
        InterfacePtr<IMultiColumnTextFrame> mc(QueryMultiColumnTextFrame());
        return mc ? mc->GetTextModelUID() : kInvalidUID;
    }
    TextIndex TextStart() const override {
        const Parcel* p = Composed();
        return p ? p->start : -1;
    }
    int32 TextSpan() const override {
        const Parcel* p = Composed();
        return p ? p->span : 0;
    }
    IMultiColumnTextFrame* QueryMultiColumnTextFrame() const override {
        InterfacePtr<IHierarchy> h(this, UseDefaultIID());
        return h ? static_cast<IMultiColumnTextFrame*>(
                       InstantiateObject(::GetDataBase(this), h->GetParentUID(), IID_IMULTICOLUMNTEXTFRAME))
                 : nullptr;
    }
    int32 GetColumnIndex() const override {
        InterfacePtr<IHierarchy> h(this, UseDefaultIID());
        InterfacePtr<IHierarchy> parent(h ? h->QueryParent() : nullptr);
        return parent ? parent->GetChildIndex(::GetUID(this)) : -1;
    }

private:
    const Parcel* Composed() const {
        // No parcel, no thread, or a thread without a story all yield null. TextStart then answers
        // -1 and TextSpan answers 0.
        Parcel* p = ParcelOf(this);
        if (!p || !p->thread || !p->thread->story) return nullptr;
        p->thread->story->ComposeThroughParcel(p->thread, p->key);
        // Still damaged when it could not be composed (the story is missing): its old range is no answer.
        const int32 i = p->thread->IndexOf(p->key);
        return i >= 0 && static_cast<size_t>(i) < p->thread->firstDamaged ? p : nullptr;
    }
};
CREATE_PMINTERFACE(TextFrameColumn, kTextFrameColumnImpl);

// The ordered frames of one story. It also owns the story's composition, a StoryLayout created on
// first use. InsertFrame and RemoveFrame keep each frame's back-reference (SetFrameListUID) in
// step with fFrames.
class FrameList final : public CPMUnknown<IFrameList> {
public:
    explicit FrameList(IPMUnknown* boss) : CPMUnknown<IFrameList>(boss) {}

    ITextModel* QueryTextModel() const override {
        return fStory.IsValid()
                   ? static_cast<ITextModel*>(InstantiateObject(::GetDataBase(this), fStory, IID_ITEXTMODEL))
                   : nullptr;
    }
    UID GetTextModelUID() const override { return fStory; }
    int32 GetFrameCount() const override { return static_cast<int32>(fFrames.size()); }
    UID GetNthFrameUID(int32 n) const override {
        return n >= 0 && n < GetFrameCount() ? fFrames[static_cast<size_t>(n)] : kInvalidUID;
    }
    IMultiColumnTextFrame* QueryNthFrame(int32 n) const override {
        const UID f = GetNthFrameUID(n);
        return f.IsValid() ? static_cast<IMultiColumnTextFrame*>(
                                 InstantiateObject(::GetDataBase(this), f, IID_IMULTICOLUMNTEXTFRAME))
                           : nullptr;
    }
    int32 GetFrameIndex(UID frame) const override {
        auto it = std::find(fFrames.begin(), fFrames.end(), frame);
        // The validity test keeps an invalid UID from matching a stray invalid entry.
        return frame.IsValid() && it != fFrames.end() ? static_cast<int32>(it - fFrames.begin()) : -1;
    }
    // Indexes at or past the end of the primary thread answer -1 before any composing. Otherwise
    // ParcelContaining composes as far as index. A parcel whose frame is not in this list also
    // gives -1.
    int32 GetFrameIndexContaining(TextIndex index) const override {
        StoryLayout* layout = Layout();
        ThreadLayout* t = layout ? layout->Primary() : nullptr;
        if (!t || index < 0) return -1;
        TextIndex ts, te;
        if (!t->Range(&ts, &te) || index >= te) return -1;
        Parcel* p = layout->ParcelContaining(t, index);
        return p ? GetFrameIndex(p->area.frame) : -1;
    }
    IWaxStrand* QueryWaxStrand() const override {
        InterfacePtr<ITextModel> model(QueryTextModel());
        return model ? static_cast<IWaxStrand*>(model->QueryStrand(kWaxStrandBoss, IID_IWAXSTRAND)) : nullptr;
    }
    ITextParcelList* QueryTextParcelList() const override {
        // This is the parcel-list interface of this same boss (registered below), returned with
        // its own reference.
        return static_cast<ITextParcelList*>(QueryInterface(IID_ITEXTPARCELLIST));
    }
    void SetTextModelUID(UID story) override {
        if (story == fStory) return;
        PreDirty();
        fStory = story;
        // The existing layout object is kept and pointed at the new story, rather than being
        // replaced.
        if (fLayout) fLayout->SetStory(story);
        BumpLayoutGeneration();
    }
    void InsertFrame(UID frame, int32 at) override {
        // Invalid UIDs, frames already listed and objects without a multi-column frame interface
        // are all ignored. An out-of-range at, such as -1, appends.
        if (!frame.IsValid() || GetFrameIndex(frame) >= 0) return;
        InterfacePtr<IMultiColumnTextFrame> mc(::GetDataBase(this), frame, UseDefaultIID());
        if (!mc) return;
        PreDirty();
        if (at < 0 || at > GetFrameCount())
            fFrames.push_back(frame);
        else
            fFrames.insert(fFrames.begin() + at, frame);
        mc->SetFrameListUID(::GetUID(this));
        BumpLayoutGeneration();
    }
    bool16 RemoveFrame(UID frame) override {
        const int32 i = GetFrameIndex(frame);
        if (i < 0) return kFalse;
        PreDirty();
        fFrames.erase(fFrames.begin() + i);
        InterfacePtr<IMultiColumnTextFrame> mc(::GetDataBase(this), frame, UseDefaultIID());
        // Clears the removed frame's back-reference, so it no longer reports this list's story.
        if (mc) mc->SetFrameListUID(kInvalidUID);
        BumpLayoutGeneration();
        return kTrue;
    }

    void ReadWrite(IPMStream* s, ImplementationID) {
        s->XferReference(fStory);
        XferUIDList(s, fFrames, false);
        if (s->IsReading()) {
            // A frame is in a story's frame list once.
            if (!AllDifferent(fFrames)) {
                s->SetError(kCorruptDataError);
                fFrames.clear();
            }
            // An existing layout is re-pointed when the story read differs from the one it was
            // built for.
            if (fLayout && fLayout->GetStoryUID() != fStory) fLayout->SetStory(fStory);
            BumpLayoutGeneration();
        }
    }

    // Created lazily on the first call; mutable, so const queries can create it. The layout lives
    // as long as this FrameList object, and GetStoryLayout hands out this same pointer.
    StoryLayout* Layout() const {
        if (!fLayout) fLayout = std::make_unique<StoryLayout>(::GetDataBase(this), ::GetUID(this));
        return fLayout.get();
    }

private:
    UID fStory;
    std::vector<UID> fFrames;
    mutable std::unique_ptr<StoryLayout> fLayout;
};
CREATE_PERSIST_PMINTERFACE(FrameList, kFrameListImpl);

// Finds the items whose text-wrap bounds overlap one column of the frame. These come either from
// the frame's own spread, or from the master applied to the page under the column, moved onto this
// spread by the master placement.
class TextWrapRefs final : public CPMUnknown<ITextWrapRefs> {
public:
    explicit TextWrapRefs(IPMUnknown* boss) : CPMUnknown<ITextWrapRefs>(boss) {}
    bool16 HasWrapRefs(Source source) const override {
        InterfacePtr<IHierarchy> h(this, UseDefaultIID());
        // Each column is collected into a throwaway list. The first column with any overlapping
        // item answers true.
        for (int32 c = 0; h && c < h->GetChildCount(); ++c) {
            UIDList items(::GetDataBase(this));
            if (Collect(h->GetChildUID(c), source, &items) > 0) return kTrue;
        }
        return kFalse;
    }
    int32 GetWrapRefs(ParcelKey key, Source source, UIDList* out) const override {
        if (!out) return 0;
        // A key that matches no column, like a null out, answers 0 without touching the list.
        const UID column = ColumnOf(key);
        return column.IsValid() ? Collect(column, source, out) : 0;
    }
    PMReal GetWrapTop(UID item, ParcelKey key) const override {
        IDataBase* db = ::GetDataBase(this);
        const UID column = ColumnOf(key);
        if (!column.IsValid()) return 0;
        InterfacePtr<IWrapBounds> wb(db, item, UseDefaultIID());
        if (!wb) return 0;
        InterfacePtr<IHierarchy> h(this, UseDefaultIID());
        // Wrap bounds are in spread coordinates. A master item is first moved by its placement,
        // and then everything is taken into the frame's inner coordinates by inverting the
        // parent's inner-to-spread matrix.
        const PMMatrix toInner = InnerToSpreadOf(db, h ? h->GetParentUID() : kInvalidUID).Inverse();
        PMRect area = wb->GetWrapBounds();
        if (MasterPlacement placement; IsMasterItem(item) && PlacementOf(column, &placement))
            area = placement.move.Transform(area);
        return toInner.Transform(area).Top();
    }
    bool16 GetWrapMatrix(UID item, ParcelKey key, PMMatrix* matrix) const override {
        const UID column = ColumnOf(key);
        MasterPlacement placement;
        // Only a master item placed through a master page has a matrix. Items on the frame's own
        // spread answer false.
        if (!matrix || !column.IsValid() || !IsMasterItem(item) || !PlacementOf(column, &placement)) return kFalse;
        *matrix = placement.move;
        return kTrue;
    }

private:
    // A linear scan of the child columns, comparing each one's parcel key. Returns an invalid UID
    // when none match.
    UID ColumnOf(ParcelKey key) const {
        InterfacePtr<IHierarchy> h(this, UseDefaultIID());
        for (int32 c = 0; h && key.IsValid() && c < h->GetChildCount(); ++c) {
            InterfacePtr<IParcel> p(::GetDataBase(this), h->GetChildUID(c), UseDefaultIID());
            if (p && p->GetParcelKey() == key) return h->GetChildUID(c);
        }
        return kInvalidUID;
    }
    // The column's bounds on its spread.
    PMRect ColumnBounds(UID column) const {
        IDataBase* db = ::GetDataBase(this);
        InterfacePtr<IHierarchy> h(this, UseDefaultIID());
        InterfacePtr<IMultiColumnTextFrame> mc(this, UseDefaultIID());
        if (!h || !mc || !db) return PMRect();
        // The column's position among the children selects its bounds, which are in inner
        // coordinates and then taken onto the spread.
        return InnerToSpreadOf(db, h->GetParentUID()).Transform(mc->GetColumnBounds(h->GetChildIndex(column)));
    }
    // An item that stands on another spread than the frame's: a master's.
    bool IsMasterItem(UID item) const {
        InterfacePtr<IHierarchy> h(this, UseDefaultIID());
        InterfacePtr<IHierarchy> other(::GetDataBase(this), item, UseDefaultIID());
        return h && other && other->GetSpreadUID() != h->GetSpreadUID();
    }
    // How the master applied to the page under the column lays its items there.
    bool PlacementOf(UID column, MasterPlacement* placement) const {
        IDataBase* db = ::GetDataBase(this);
        InterfacePtr<IHierarchy> h(this, UseDefaultIID());
        if (!h || !db) return false;
        const UID spread = h->GetSpreadUID();
        InterfacePtr<ISpread> pages(db, spread, UseDefaultIID());
        const PMRect bounds = ColumnBounds(column);
        // The page is the one under the middle of the column on its spread. Without such a page,
        // or without a master for it, there is no placement.
        const UID page = pages ? PageUnderMiddle(pages, PMMatrix(), bounds) : kInvalidUID;
        return page.IsValid() && MasterPageFor(db, spread, page, placement);
    }
    // Gathers candidate items with their areas in spread coordinates, then keeps those that
    // overlap the column. Master items are first clipped to the master page and then moved. The
    // frame's own parent item is always skipped. The count covers only successful appends, so it
    // may be smaller than the list's total size.
    int32 Collect(UID column, Source source, UIDList* out) const {
        IDataBase* db = ::GetDataBase(this);
        InterfacePtr<IHierarchy> h(this, UseDefaultIID());
        if (!h || !db) return 0;
        const UID spline = h->GetParentUID();
        const PMRect colBounds = ColumnBounds(column);
        std::vector<std::pair<UID, PMRect>> areas;
        if (source == kSpreadItems) {
            std::vector<UID> items;
            CollectWrapItems(db, h->GetSpreadUID(), &items);
            for (UID item : items) {
                InterfacePtr<IWrapBounds> wb(db, item, UseDefaultIID());
                if (wb) areas.emplace_back(item, wb->GetWrapBounds());
            }
        } else if (MasterPlacement placement; source == kMasterItems && PlacementOf(column, &placement)) {
            std::vector<UID> items;
            CollectWrapItems(db, placement.master, &items);
            for (UID item : items) {
                InterfacePtr<IWrapBounds> wb(db, item, UseDefaultIID());
                const PMRect onMasterPage = wb ? Intersection(wb->GetWrapBounds(), placement.masterPage) : PMRect();
                if (!onMasterPage.IsEmpty()) areas.emplace_back(item, placement.move.Transform(onMasterPage));
            }
        }
        int32 n = 0;
        for (const auto& [item, area] : areas) {
            if (item == spline || Intersection(area, colBounds).IsEmpty()) continue;
            if (out->Append(UIDRef(db, item))) ++n;
        }
        return n;
    }
};
CREATE_PMINTERFACE(TextWrapRefs, kTextWrapRefsImpl);

// Records the frame it is given, but GetFlag answers kFalse whatever frame is set.
class FrameOptionFlag final : public CPMUnknown<IFrameOptionFlag> {
public:
    explicit FrameOptionFlag(IPMUnknown* boss) : CPMUnknown<IFrameOptionFlag>(boss) {}
    void SetFrame(const UIDRef& frame) override { fFrame = frame; }
    bool16 GetFlag() const override { return kFalse; }

private:
    UIDRef fFrame;
};
CREATE_PMINTERFACE(FrameOptionFlag, kFrameOptionFlagImpl);

}  // namespace

StoryLayout* GetStoryLayout(IDataBase* db, UID frameList) {
    if (!frameList.IsValid()) return nullptr;
    InterfacePtr<IFrameList> fl(db, frameList, UseDefaultIID());
    // Only a kFrameListBoss object carries FrameList, so the cast is limited to that class. The
    // call creates the layout if it does not exist yet.
    if (!fl || GetClass(fl) != kFrameListBoss) return nullptr;
    return static_cast<FrameList*>(fl.get())->Layout();
}

StoryLayout* GetStoryLayout(const ITextModel* model) {
    if (!model) return nullptr;
    // The model's frame list UID selects the layout, so a story that has no frame list gets null.
    return GetStoryLayout(::GetDataBase(model), model->GetFrameListUID());
}

// For a table, the anchor is asked of the table's text model (the position of its frame). For any
// other dict, the UID itself is looked up in the owned-item strand.
TextIndex AnchorIndex(ITextModel* model, UID dict, bool table) {
    if (!model || !dict.IsValid()) return -1;
    if (table) {
        InterfacePtr<ITableTextModel> tm(::GetDataBase(model), dict, UseDefaultIID());
        return tm ? tm->GetAnchorIndex() : -1;
    }
    InterfacePtr<IOwnedItemStrand> owned(
        static_cast<IOwnedItemStrand*>(model->QueryStrand(kOwnedItemStrandBoss, IID_IOWNEDITEMSTRAND)));
    return owned ? owned->GetOwnedItemPosition(dict) : -1;
}

HOST_CLASS({kMultiColumnItemBoss,
            kInvalidClass,
            {{IID_IHIERARCHY, kHierarchyImpl},
             {IID_IMULTICOLUMNTEXTFRAME, kMultiColumnTextFrameImpl},
             {IID_ITEXTWRAPREFS, kTextWrapRefsImpl},
             {IID_IPARCELCONTAINER, kParcelContainerImpl}},
            "kMultiColumnItemBoss"});
HOST_CLASS({kFrameItemBoss,
            kInvalidClass,
            {{IID_IHIERARCHY, kHierarchyImpl},
             {IID_ITEXTFRAMECOLUMN, kTextFrameColumnImpl},
             {IID_IPARCEL, kColumnParcelImpl},
             {IID_ITEXTTILER, kTilerImpl}},
            "kFrameItemBoss"});
// QueryTextParcelList and GetStoryLayout depend on this class carrying both FrameList and the
// parcel-list implementations.
HOST_CLASS({kFrameListBoss,
            kInvalidClass,
            {{IID_IFRAMELIST, kFrameListImpl},
             {IID_ITEXTPARCELLIST, kTextParcelListImpl},
             {IID_IPARCELLIST, kParcelListImpl},
             {IID_IFRAMELISTCOMPOSER, kFrameListComposerImpl}},
            "kFrameListBoss"});
HOST_CLASS(
    {kFrameOptionFlagBoss, kInvalidClass, {{IID_IFRAMEOPTIONFLAG, kFrameOptionFlagImpl}}, "kFrameOptionFlagBoss"});

}  // namespace host::layout
