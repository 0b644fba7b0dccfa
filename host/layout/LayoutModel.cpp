/*
 * Builds a document's layout objects directly in its database: document layers, spreads with their
 * spread layers and pages, master spreads, text and graphic frames, a story's frame list, and
 * tables anchored in text. EnsureLayers comes first: BuildSpread and ContentLayerOf call it, so
 * each spread gets one spread layer per document layer, and frames go on the spread layer of the
 * last document layer. Spreads are built by BuildSpread and then entered in the root's spread list
 * or master spread list. Frames are splines built by BuildSpline; a text frame also gets a
 * multi-column item as the spline's child, which ThreadFrame then adds to a story's frame list.
 */
#include "layout/LayoutModel.h"

#include "layout/IHierarchy.h"
#include "layout/ISpread.h"
#include "layout/ITableModel.h"
#include "layout/LayoutInternal.h"
#include "objmodel/IDataBase.h"
#include "text/IStoryThreads.h"
#include "text/ITextModel.h"

namespace host::layout::LayoutModel {

namespace {

// Without a database this returns kInvalidUID, so the interfaces that callers query on the result
// come back empty and their null checks end the call.
UID NewObject(IDataBase* db, ClassID cls) { return db ? db->NewUID(cls) : kInvalidUID; }

// The spread layer of `spread` for the document's content layer.
UID ContentLayerOf(IDataBase* db, UID spread) {
    // EnsureLayers returns the last document layer, the content layer; the spread's own spread
    // layer for it is where new frames go.
    const UID docLayer = EnsureLayers(db);
    InterfacePtr<ISpread> s(db, spread, UseDefaultIID());
    return s ? s->QueryLayerUID(docLayer) : kInvalidUID;
}

// Refuses a missing database, fewer than one page, and a width or height not above 0 (the negated
// comparisons also refuse NaN). It adds one spread layer per document layer, in the layer list's
// order, and the pages go on child 0. Page p spans width*p to width*(p+1): with width 612 and two
// pages, page 1 spans 612 to 1224.
UID BuildSpread(IDataBase* db, ClassID cls, int32 pageCount, PMReal width, PMReal height, const PMRect& margins,
                UID master) {
    if (!db || pageCount < 1 || !(width > 0) || !(height > 0)) return kInvalidUID;
    EnsureLayers(db);
    InterfacePtr<ILayerList> layers(db, db->GetRootUID(), UseDefaultIID());
    const UID spread = NewObject(db, cls);
    InterfacePtr<IHierarchy> sh(db, spread, UseDefaultIID());
    if (!layers || !sh) return kInvalidUID;
    for (int32 i = 0; i < layers->GetCount(); ++i) {
        const UID sl = NewObject(db, kSpreadLayerBoss);
        InterfacePtr<ISpreadLayer> l(db, sl, UseDefaultIID());
        if (l) l->SetDocLayerUID(layers->GetNthLayerUID(i));
        sh->AddChild(sl);
    }
    // Child 0 is the spread layer of document layer 0, the pages layer.
    InterfacePtr<IHierarchy> pagesLayer(sh->QueryChild(0));
    for (int32 p = 0; p < pageCount && pagesLayer; ++p) {
        const UID page = NewObject(db, kPageBoss);
        InterfacePtr<IGeometry> g(db, page, UseDefaultIID());
        InterfacePtr<IPage> pg(db, page, UseDefaultIID());
        // A page without geometry or page interfaces is skipped, so the spread can hold fewer
        // pages than asked for and is still returned.
        if (!g || !pg) continue;
        g->SetBounds(PMRect(width * p, 0, width * (p + 1), height));
        pg->SetMargins(margins);
        pg->SetMasterSpreadUID(master);
        pagesLayer->AddChild(page);
    }
    return spread;
}

UID BuildSpline(IDataBase* db, UID spread, const PMRect& bounds) {
    // The negated tests refuse zero, negative and NaN sizes. The spline joins the content layer
    // only after SetBounds accepts the bounds.
    if (!(bounds.Width() > 0) || !(bounds.Height() > 0)) return kInvalidUID;
    InterfacePtr<IHierarchy> layer(db, ContentLayerOf(db, spread), UseDefaultIID());
    if (!layer) return kInvalidUID;
    const UID spline = NewObject(db, kSplineItemBoss);
    InterfacePtr<IGeometry> g(db, spline, UseDefaultIID());
    if (!g || !g->SetBounds(bounds)) return kInvalidUID;
    layer->AddChild(spline);
    return spline;
}

}  // namespace

// Appends layers until there are at least two. One appended at count 0 is named "Pages", one at
// count 1 "Layer 1". A document that already has two or more layers keeps them all, and the layer
// returned is its last one, whatever its name.
UID EnsureLayers(IDataBase* db) {
    InterfacePtr<ILayerList> layers(db, db ? db->GetRootUID() : kInvalidUID, UseDefaultIID());
    if (!layers) return kInvalidUID;
    while (layers->GetCount() < 2) {
        const UID l = NewObject(db, kDocLayerBoss);
        InterfacePtr<IDocumentLayer> dl(db, l, UseDefaultIID());
        if (!dl) return kInvalidUID;
        dl->SetName(layers->GetCount() == 0 ? "Pages" : "Layer 1");
        layers->AppendLayer(l);
    }
    return layers->GetNthLayerUID(layers->GetCount() - 1);
}

// The spread is entered in the root's spread list only after BuildSpread has returned a valid UID.
UID CreateSpread(IDataBase* db, int32 pageCount, PMReal width, PMReal height, const PMRect& margins, UID master) {
    const UID spread = BuildSpread(db, kSpreadBoss, pageCount, width, height, margins, master);
    InterfacePtr<ISpreadList> list(db, db ? db->GetRootUID() : kInvalidUID, UseDefaultIID());
    if (!spread.IsValid() || !list) return kInvalidUID;
    list->InsertSpread(spread);
    return spread;
}

UID CreateMasterSpread(IDataBase* db, const PMString& name, int32 pageCount, PMReal width, PMReal height,
                       const PMRect& margins) {
    // A master spread's pages get no master of their own. Its name is set before it joins the
    // master spread list.
    const UID spread = BuildSpread(db, kMasterSpreadBoss, pageCount, width, height, margins, kInvalidUID);
    InterfacePtr<IMasterSpreadList> list(db, db ? db->GetRootUID() : kInvalidUID, UseDefaultIID());
    InterfacePtr<IMasterSpread> ms(db, spread, UseDefaultIID());
    if (!spread.IsValid() || !list || !ms) return kInvalidUID;
    ms->SetName(name);
    list->AppendMasterSpread(spread);
    return spread;
}

UID GetPage(IDataBase* db, UID spread, int32 n) {
    InterfacePtr<ISpread> s(db, spread, UseDefaultIID());
    return s ? s->GetNthPageUID(n) : kInvalidUID;
}

// Returns the multi-column item, not the spline. If the item is missing, or it refuses the insets
// or the column count and gutter, the item and the spline are taken out of their parents and
// deleted.
UID CreateTextFrame(IDataBase* db, UID spread, const PMRect& bounds, int32 columns, PMReal gutter,
                    const PMRect& insets) {
    if (!db) return kInvalidUID;
    const UID spline = BuildSpline(db, spread, bounds);
    InterfacePtr<IHierarchy> sh(db, spline, UseDefaultIID());
    if (!sh) return kInvalidUID;
    const UID mcUID = NewObject(db, kMultiColumnItemBoss);
    sh->AddChild(mcUID);
    InterfacePtr<IMultiColumnTextFrame> mc(db, mcUID, UseDefaultIID());
    if (!mc || !mc->SetInsets(insets) || !mc->SetColumns(columns, gutter)) {
        sh->RemoveChild(mcUID);
        InterfacePtr<IHierarchy> layer(db, sh->GetParentUID(), UseDefaultIID());
        if (layer) layer->RemoveChild(spline);
        // Objects made just now: deleting them fails only for a UID that is gone already.
        (void)db->DeleteUID(spline);
        if (db->IsValidUID(mcUID)) (void)db->DeleteUID(mcUID);
        return kInvalidUID;
    }
    return mcUID;
}

// The wrap is set only when the spline has ITextWrap. When BuildSpline fails, the result is
// kInvalidUID and no wrap is set.
UID CreateGraphicFrame(IDataBase* db, UID spread, const PMRect& bounds, ITextWrap::Mode wrap,
                       const PMRect& wrapOffsets) {
    if (!db) return kInvalidUID;
    const UID spline = BuildSpline(db, spread, bounds);
    InterfacePtr<ITextWrap> tw(db, spline, UseDefaultIID());
    if (tw) tw->Set(wrap, wrapOffsets);
    return spline;
}

// Refuses a missing story or item, and an item that already has a frame list. A story without a
// frame list gets a new one, linked both ways (list to story and story to list), before
// InsertFrame adds the item.
ErrorCode ThreadFrame(IDataBase* db, UID story, UID multiColumn) {
    InterfacePtr<ITextModel> model(db, story, UseDefaultIID());
    InterfacePtr<IMultiColumnTextFrame> mc(db, multiColumn, UseDefaultIID());
    if (!model || !mc || mc->GetFrameListUID().IsValid()) return kInvalidParameterError;
    UID fl = model->GetFrameListUID();
    if (!fl.IsValid()) {
        fl = NewObject(db, kFrameListBoss);
        InterfacePtr<IFrameList> list(db, fl, UseDefaultIID());
        if (!list) return kFailure;
        list->SetTextModelUID(story);
        model->SetFrameListUID(fl);
    }
    InterfacePtr<IFrameList> list(db, fl, UseDefaultIID());
    if (!list) return kFailure;
    list->InsertFrame(multiColumn);
    return kSuccess;
}

// Takes 1 to 10000 rows and 1 to 1000 columns, so rows*columns stays within int32. `at` must start
// a paragraph one character long (only its mark) and lie inside the primary thread's span. Widths
// are set only for the columns that columnWidths covers. Each cell's thread key is its row-major
// index n: cell (1,2) of a 3-column table is 5. With firstThread 3, a 2x2 table's cells get
// ordinals 3 to 6; with a value below 1, -1 is passed on.
UID CreateTable(IDataBase* db, UID story, TextIndex at, int32 rows, int32 columns,
                const std::vector<std::u32string>& cellTexts, const std::vector<PMReal>& columnWidths, UID cellStyle,
                int32 firstThread) {
    InterfacePtr<ITextModel> model(db, story, UseDefaultIID());
    if (!model || rows < 1 || columns < 1 || rows > 10000 || columns > 1000) return kInvalidUID;
    TextIndex ps = -1;
    int32 plen = 0;
    if (!model->GetParagraph(at, &ps, &plen) || ps != at || plen != 1 || at >= model->GetPrimaryStoryThreadSpan())
        return kInvalidUID;
    const UID table = NewObject(db, kTableModelBoss);
    const UID frame = NewObject(db, kTableFrameBoss);
    InterfacePtr<ITableModel> tm(db, table, UseDefaultIID());
    InterfacePtr<ITableFrame> tf(db, frame, UseDefaultIID());
    if (!tm || !tf) return kInvalidUID;
    SetupTableModel(tm, story, frame, rows, columns);
    for (int32 c = 0; c < columns && static_cast<size_t>(c) < columnWidths.size(); ++c)
        tm->SetColumnWidth(c, columnWidths[static_cast<size_t>(c)]);
    tf->SetModel(table);
    // The anchor character owns the table frame. It is inserted before any cell thread is made, so
    // a failed insert ends the call with no cell threads.
    if (model->InsertOwnedItem(at, TextChar::kTableAnchor, frame, kTableFrameBoss) != kSuccess) return kInvalidUID;
    InterfacePtr<ITextStoryThreadDict> dict(db, table, UseDefaultIID());
    // Links the table's thread dictionary to the story before the cells' threads are created in
    // it.
    if (dict) dict->SetTextModel(story);
    for (int32 n = 0; n < rows * columns; ++n) {
        const std::u32string text =
            static_cast<size_t>(n) < cellTexts.size() ? cellTexts[static_cast<size_t>(n)] : std::u32string();
        if (model->NewStoryThread(table, n, text, cellStyle, firstThread >= 1 ? firstThread + n : -1) < 0)
            return kInvalidUID;
    }
    return table;
}

}  // namespace host::layout::LayoutModel
