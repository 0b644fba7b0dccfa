// Tables: the table model (rows, columns, sizes, cell threads, row attributes), the table frame owned by the
// anchor character, and the table's frame layout.
#include "base/InputLimits.h"
#include "db/IPMStream.h"
#include "layout/ITableModel.h"
#include "layout/LayoutInternal.h"
#include "layout/LayoutObjects.h"
#include "layout/StoryLayout.h"
#include "objmodel/HostClasses.h"
#include "objmodel/IDataBase.h"
#include "objmodel/ObjectModel.h"
#include "text/AttributeBossList.h"
#include "text/IStoryThreads.h"
#include "text/IStrand.h"
#include "text/ITextAttr.h"
#include "text/ITextModel.h"

#include <algorithm>
#include <cmath>

namespace host::layout {

namespace {

// Keeps a table's shape and persisted state: row and column counts, column widths, row minimum
// heights, the cell inset, a keep value for each row and one content object per cell. Each setter
// follows the same pattern. It rejects bad input without touching state, calls PreDirty before
// writing, then calls Changed so that the story recomposes.
class TableModel final : public CPMUnknown<ITableModel> {
public:
    explicit TableModel(IPMUnknown* boss) : CPMUnknown<ITableModel>(boss) {}

    int32 GetRowCount() const override { return fRows; }
    int32 GetColumnCount() const override { return fCols; }
    RowRange GetTotalRows() const override { return RowRange{0, fRows}; }
    int32 GetCellCount() const override { return fRows * fCols; }
    // Cells are numbered row by row. For example, with fCols = 3, n = 7 gives row 7 / 3 = 2 and
    // column 7 % 3 = 1. When fCols is 0, GetCellCount is 0, so the range test returns before the
    // division can divide by zero.
    GridAddress GetNthCell(int32 n) const override {
        if (n < 0 || n >= GetCellCount()) return GridAddress{-1, -1};
        return GridAddress{n / fCols, n % fCols};
    }
    // This is the inverse of GetNthCell. For example, with 3 columns, cell (2, 1) gives key 2 * 3
    // + 1 = 7. Setup uses the same key to tie each cell's thread to the table.
    int32 GetCellThreadKey(const GridAddress& cell) const override {
        if (cell.row < 0 || cell.row >= fRows || cell.col < 0 || cell.col >= fCols) return -1;
        return cell.row * fCols + cell.col;
    }
    ITextStoryThread* QueryCellContentThread(const GridAddress& cell) const override {
        const int32 key = GetCellThreadKey(cell);
        // fContents is transferred separately from fRows and fCols, so its length is checked on
        // its own before indexing.
        if (key < 0 || static_cast<size_t>(key) >= fContents.size()) return nullptr;
        return static_cast<ITextStoryThread*>(
            InstantiateObject(::GetDataBase(this), fContents[static_cast<size_t>(key)], IID_ITEXTSTORYTHREAD));
    }
    bool16 FindCell(TextIndex index, GridAddress* cell) const override {
        InterfacePtr<ITextModel> model(::GetDataBase(this), fStory, UseDefaultIID());
        StoryThreadInfo info;
        // The thread found at index must belong to this table (its dict is this object) and have a
        // key inside the grid. A text index in the main story or in another table answers false.
        if (!model || !model->FindStoryThread(index, &info) || info.dictUID != ::GetUID(this)) return kFalse;
        if (info.key < 0 || info.key >= GetCellCount()) return kFalse;
        if (cell) *cell = GetNthCell(info.key);
        return kTrue;
    }
    PMReal GetColumnWidth(int32 col) const override {
        return col >= 0 && static_cast<size_t>(col) < fWidths.size() ? fWidths[static_cast<size_t>(col)] : PMReal(0);
    }
    PMReal GetRowMinHeight(int32 row) const override {
        return row >= 0 && static_cast<size_t>(row) < fHeights.size() ? fHeights[static_cast<size_t>(row)] : PMReal(0);
    }
    PMReal GetCellInset() const override { return fInset; }
    // The test is written as !(in range) so that a NaN width, which fails every comparison, is
    // rejected too. A column must be at least 1 wide, while a row height may be 0.
    bool16 SetColumnWidth(int32 col, PMReal width) override {
        if (col < 0 || col >= fCols || !(width.Get() >= 1 && width.Get() <= host::limits::kLargestCoordinate))
            return kFalse;
        PreDirty();
        fWidths[static_cast<size_t>(col)] = width;
        Changed();
        return kTrue;
    }
    bool16 SetRowMinHeight(int32 row, PMReal height) override {
        if (row < 0 || row >= fRows || !(height.Get() >= 0 && height.Get() <= host::limits::kLargestCoordinate))
            return kFalse;
        PreDirty();
        fHeights[static_cast<size_t>(row)] = height;
        Changed();
        return kTrue;
    }
    bool16 SetCellInset(PMReal inset) override {
        if (!(inset.Get() >= 0 && inset.Get() <= host::limits::kLargestCoordinate)) return kFalse;
        PreDirty();
        fInset = inset;
        Changed();
        return kTrue;
    }

    // Set up by the table's creator (LayoutModel::CreateTable).
    void Setup(UID story, UID frame, int32 rows, int32 cols) {
        PreDirty();
        fStory = story;
        fFrame = frame;
        // Negative counts become 0, so the sizes of the vectors below and the loop bound can never
        // be negative.
        fRows = std::max(0, rows);
        fCols = std::max(0, cols);
        fWidths.assign(static_cast<size_t>(fCols), PMReal(0));
        fHeights.assign(static_cast<size_t>(fRows), PMReal(0));
        // Every row starts with kNoRowKeep, and all widths and heights start at 0.
        fKeep.assign(static_cast<size_t>(fRows), -1);
        // One content object per cell: the cell's story thread.
        fContents.clear();
        IDataBase* db = ::GetDataBase(this);
        // Content objects are created in key order, so fContents[key] is the cell whose key is row
        // * fCols + col. The UID is pushed even when its thread interface is missing, which keeps
        // later keys aligned with their positions. Without a database, fContents stays empty.
        for (int32 key = 0; db && key < fRows * fCols; ++key) {
            const UID content = db->NewUID(kTableCellContentBoss);
            InterfacePtr<ITextStoryThread> thread(db, content, UseDefaultIID());
            if (thread) thread->SetThread(story, ::GetUID(this), key);
            fContents.push_back(content);
        }
    }
    UID Story() const { return fStory; }
    UID Frame() const { return fFrame; }
    // This is the same -1 that Setup and ReadWrite fill into fKeep, and that RowKeep returns for a
    // row outside the table.
    static constexpr int32 kNoRowKeep = -1;
    int32 RowKeep(int32 row) const { return row >= 0 && row < fRows ? fKeep[static_cast<size_t>(row)] : -1; }
    // The range is clipped to [0, fRows). For example, start -2 with End 3 and fRows = 2 gives
    // rows 0 and 1. When nothing is left it returns false without dirtying or damaging anything.
    bool SetRowKeep(const RowRange& rows, int32 value) {
        const int32 a = std::max(0, rows.start), b = std::min(fRows, rows.End());
        if (a >= b) return false;
        PreDirty();
        for (int32 r = a; r < b; ++r) fKeep[static_cast<size_t>(r)] = value;
        Changed();
        return true;
    }

    // Reading and writing transfer the fields in one fixed order: story, frame, counts, inset,
    // widths, heights, keeps, then contents. Any change must keep both directions identical.
    void ReadWrite(IPMStream* s, ImplementationID) {
        s->XferReference(fStory);
        s->XferReference(fFrame);
        s->XferInt32(fRows);
        s->XferInt32(fCols);
        s->XferReal(fInset);
        // The cell-count limit is checked by division so that fRows * fCols cannot overflow int32.
        // For example, fCols = 3 allows at most 333333 rows, so fRows = 400000 is refused and both
        // counts drop to 0.
        if (s->IsReading()) {
            // rows x cols cells need at least their widths and heights in what is left.
            if (fRows < 0 || fCols < 0 || !s->CheckCount(fRows, 12) || !s->CheckCount(fCols, 8) ||
                (fCols > 0 && fRows > 1000000 / fCols)) {
                fRows = fCols = 0;
            }
            // When reading, the vectors are sized from the checked counts before the element loops
            // fill them. When writing, the loops write whatever sizes are already held.
            fWidths.assign(static_cast<size_t>(fCols), PMReal(0));
            fHeights.assign(static_cast<size_t>(fRows), PMReal(0));
            fKeep.assign(static_cast<size_t>(fRows), -1);
        }
        for (auto& w : fWidths) s->XferReal(w);
        for (auto& h : fHeights) s->XferReal(h);
        for (auto& k : fKeep) s->XferInt32(k);
        XferUIDList(s, fContents, true);
        if (s->IsReading()) {
            // Sizes are distances: a negative or huge one is damage, and the document is refused.
            auto sane = [s](PMReal& v) {
                // A rejected value becomes 0, not the default inset of 4.
                if (!s->CheckRange(v.Get(), 0, host::limits::kLargestCoordinate)) v = 0;
            };
            sane(fInset);
            for (auto& w : fWidths) sane(w);
            for (auto& h : fHeights) sane(h);
            BumpLayoutGeneration();
            // Rollback, undo or redo brought back other sizes or row keeps: the story composes the table again.
            if (s->IsRestoring()) Changed();
        }
    }

private:
    // Every successful setter ends here. Sizes and row keeps change how the table splits across
    // parcels, so the whole story layout is damaged, not just the table's part. If the story has
    // no layout, only the generation changes.
    void Changed() {
        BumpLayoutGeneration();
        // The story's composition of the table is out of date.
        InterfacePtr<ITextModel> model(::GetDataBase(this), fStory, UseDefaultIID());
        if (StoryLayout* layout = GetStoryLayout(model)) layout->DamageAll();
    }

    UID fStory, fFrame;
    int32 fRows = 0, fCols = 0;
    PMReal fInset = 4;
    // fWidths is indexed by column and fHeights by row. Their lengths follow fCols and fRows.
    std::vector<PMReal> fWidths, fHeights;
    std::vector<int32> fKeep;    // keep-rows-together value of each row; -1 when the row has none
    std::vector<UID> fContents;  // the cells' content objects, row by row
};
CREATE_PERSIST_PMINTERFACE(TableModel, kTableModelImpl);

// Returns the concrete implementation only when the boss is kTableModelBoss, the one class
// registered with kTableModelImpl, so the static_cast lands on a TableModel. The other interfaces
// on that boss call it with their own this to reach the shared model.
TableModel* ModelImpl(const IPMUnknown* any) {
    InterfacePtr<ITableModel> tm(any, UseDefaultIID());
    return tm && GetClass(tm) == kTableModelBoss ? static_cast<TableModel*>(tm.get()) : nullptr;
}

class TableTextModel final : public CPMUnknown<ITableTextModel> {
public:
    explicit TableTextModel(IPMUnknown* boss) : CPMUnknown<ITableTextModel>(boss) {}
    ITextModel* QueryTextModel() const override {
        TableModel* m = ModelImpl(this);
        return m ? static_cast<ITextModel*>(InstantiateObject(::GetDataBase(this), m->Story(), IID_ITEXTMODEL))
                 : nullptr;
    }
    UIDRef GetTextModelRef() const override {
        TableModel* m = ModelImpl(this);
        return m ? UIDRef(::GetDataBase(this), m->Story()) : UIDRef();
    }
    // The anchor is the story position of the table's frame (the owned item), not of the table
    // model itself.
    TextIndex GetAnchorIndex() const override {
        TableModel* m = ModelImpl(this);
        InterfacePtr<ITextModel> model(QueryTextModel());
        if (!m || !model) return -1;
        InterfacePtr<IOwnedItemStrand> owned(
            static_cast<IOwnedItemStrand*>(model->QueryStrand(kOwnedItemStrandBoss, IID_IOWNEDITEMSTRAND)));
        return owned ? owned->GetOwnedItemPosition(m->Frame()) : -1;
    }
};
CREATE_PMINTERFACE(TableTextModel, kTableTextModelImpl);

// Answers frame questions from the story's current table parts. Each call rebuilds Parts() through
// TablePartsOf, which composes the primary thread just past the anchor. A single call can
// therefore compose, and the indexes n are only stable between edits.
class TableFrameLayout final : public CPMUnknown<ITableFrameLayout> {
public:
    explicit TableFrameLayout(IPMUnknown* boss) : CPMUnknown<ITableFrameLayout>(boss) {}
    int32 GetFrameCount() const override { return static_cast<int32>(Parts().size()); }
    UIDRef GetNthFrameRef(int32 n) const override {
        const auto parts = Parts();
        if (n < 0 || static_cast<size_t>(n) >= parts.size()) return UIDRef();
        StoryLayout* layout = Layout();
        ThreadLayout* t = layout ? layout->Primary() : nullptr;
        // A part whose parcel is no longer in the primary thread yields an empty UIDRef. Otherwise
        // the answer is the column that holds that parcel.
        Parcel* p = t ? t->Find(parts[static_cast<size_t>(n)].parcel) : nullptr;
        return p ? UIDRef(::GetDataBase(this), p->area.column) : UIDRef();
    }
    ParcelKey GetNthFrameParcelKey(int32 n) const override {
        const auto parts = Parts();
        return n >= 0 && static_cast<size_t>(n) < parts.size() ? parts[static_cast<size_t>(n)].parcel : ParcelKey();
    }
    RowRange GetNthFrameRows(int32 n) const override {
        const auto parts = Parts();
        if (n < 0 || static_cast<size_t>(n) >= parts.size()) return RowRange{};
        // The second value is a row count, not an end row. For example, a part holding rows 4 to 6
        // answers {4, 3}.
        return RowRange{parts[static_cast<size_t>(n)].firstRow, parts[static_cast<size_t>(n)].rowCount};
    }
    int32 GetFrameIndexOfRow(int32 row) const override {
        const auto parts = Parts();
        // Returns the first part whose rows cover row. A row that no composed part holds gives -1.
        for (size_t i = 0; i < parts.size(); ++i)
            if (row >= parts[i].firstRow && row < parts[i].firstRow + parts[i].rowCount) return static_cast<int32>(i);
        return -1;
    }

private:
    StoryLayout* Layout() const {
        TableModel* m = ModelImpl(this);
        // Without a TableModel, an invalid UID is passed, so the model pointer is null and
        // GetStoryLayout returns null.
        InterfacePtr<ITextModel> model(m ? ::GetDataBase(this) : nullptr, m ? m->Story() : kInvalidUID,
                                       UseDefaultIID());
        return GetStoryLayout(model);
    }
    std::vector<TablePart> Parts() const {
        StoryLayout* layout = Layout();
        return layout ? layout->TablePartsOf(::GetUID(this)) : std::vector<TablePart>();
    }
};
CREATE_PMINTERFACE(TableFrameLayout, kTableFrameLayoutImpl);

class TableRowAttributes final : public CPMUnknown<ITableRowAttributes> {
public:
    explicit TableRowAttributes(IPMUnknown* boss) : CPMUnknown<ITableRowAttributes>(boss) {}
    // Only the keep-rows-together attribute is stored. A list without it, or a boss that is not a
    // table model, answers false.
    bool16 ApplyRowAttributes(const RowRange& rows, const AttributeBossList& attrs) override {
        TableModel* m = ModelImpl(this);
        if (!m) return kFalse;
        InterfacePtr<ITextAttrRowInt32> v(static_cast<ITextAttrRowInt32*>(
            attrs.QueryByClassID(kTextAttrKeepRowsTogetherBoss, IID_ITEXTATTRROWINT32)));
        if (!v) return kFalse;
        // Negative values clamp to 0, so kNoRowKeep can only be set through ClearRowAttributes.
        return m->SetRowKeep(rows, std::max(0, v->GetInt32())) ? kTrue : kFalse;
    }
    bool16 ClearRowAttributes(const RowRange& rows, ClassID cls) override {
        TableModel* m = ModelImpl(this);
        if (!m || cls != kTextAttrKeepRowsTogetherBoss) return kFalse;
        return m->SetRowKeep(rows, TableModel::kNoRowKeep) ? kTrue : kFalse;
    }
    IPMUnknown* QueryRowAttribute(int32 row, ClassID cls, PMIID iid) const override {
        TableModel* m = ModelImpl(this);
        if (!m || cls != kTextAttrKeepRowsTogetherBoss) return nullptr;
        const int32 keep = m->RowKeep(row);
        // A row without a keep value has no attribute to return, so the answer is null rather than
        // an attribute holding -1.
        if (keep < 0) return nullptr;
        InterfacePtr<IPMUnknown> attr(TextAttr::CreateRowInt32(cls, keep));
        return attr ? attr->QueryInterface(iid) : nullptr;
    }
};
CREATE_PMINTERFACE(TableRowAttributes, kTableRowAttributesImpl);

// The anchored frame object holds only the UID of its table model, and it persists that reference.
class TableFrame final : public CPMUnknown<ITableFrame> {
public:
    explicit TableFrame(IPMUnknown* boss) : CPMUnknown<ITableFrame>(boss) {}
    UIDRef GetModelRef() const override { return UIDRef(::GetDataBase(this), fModel); }
    ITableModel* QueryModel() const override {
        return fModel.IsValid()
                   ? static_cast<ITableModel*>(InstantiateObject(::GetDataBase(this), fModel, IID_ITABLEMODEL))
                   : nullptr;
    }
    void SetModel(UID model) override {
        PreDirty();
        fModel = model;
    }
    void ReadWrite(IPMStream* s, ImplementationID) { s->XferReference(fModel); }

private:
    UID fModel;
};
CREATE_PERSIST_PMINTERFACE(TableFrame, kTableFrameImpl);

}  // namespace

// This does nothing when table is not a kTableModelBoss object.
void SetupTableModel(IPMUnknown* table, UID story, UID frame, int32 rows, int32 cols) {
    if (TableModel* m = ModelImpl(table)) m->Setup(story, frame, rows, cols);
}

// The text-model, frame-layout and row-attribute implementations sit on the same boss as the
// model. That is what lets ModelImpl(this) reach the TableModel from each of them.
HOST_CLASS({kTableModelBoss,
            kInvalidClass,
            {{IID_ITABLEMODEL, kTableModelImpl},
             {IID_ITABLETEXTMODEL, kTableTextModelImpl},
             {IID_ITABLEFRAMELAYOUT, kTableFrameLayoutImpl},
             {IID_ITABLEROWATTRIBUTES, kTableRowAttributesImpl},
             {IID_ITEXTSTORYTHREADDICT, kTextStoryThreadDictImpl}},
            "kTableModelBoss"});
HOST_CLASS({kTableFrameBoss, kInvalidClass, {{IID_ITABLEFRAME, kTableFrameImpl}}, "kTableFrameBoss"});
// This is the per-cell content class that Setup creates once for each key.
HOST_CLASS(
    {kTableCellContentBoss, kInvalidClass, {{IID_ITEXTSTORYTHREAD, kTextStoryThreadImpl}}, "kTableCellContentBoss"});

}  // namespace host::layout
