// Tables in a column: a table is read once per column (its column widths fitted to the column when it has
// none), and each row is laid out from its cells, as tall as its tallest cell with the cell insets, never
// less than its minimum height. Rows are units of the column like lines, so a table breaks between rows.
#include "layout/Composer.h"

#include "text/ITextAttr.h"

namespace host::layout {

using Impl = StoryLayout::Impl;

bool Impl::ReadTable(UID table, double columnWidth, TableInfo* ti) {
    ti->model = InterfacePtr<ITableModel>(story.fDB, table, UseDefaultIID());
    if (!ti->model) return false;
    ti->rowAttrs = InterfacePtr<ITableRowAttributes>(ti->model, UseDefaultIID());
    ti->rows = ti->model->GetRowCount();
    ti->cols = ti->model->GetColumnCount();
    ti->inset = std::max(0.0, ti->model->GetCellInset().Get());
    if (ti->rows <= 0 || ti->cols <= 0) return false;
    double total = 0;
    for (int32 c = 0; c < ti->cols; ++c) {
        ti->widths.push_back(std::max(0.0, ti->model->GetColumnWidth(c).Get()));
        total += ti->widths.back();
    }
    if (total <= 0) ti->widths.assign(static_cast<size_t>(ti->cols), columnWidth / ti->cols);
    return true;
}

bool Impl::RowKeepsWithNext(const TableInfo& ti, int32 row) {
    if (!ti.rowAttrs || row < 0) return false;
    InterfacePtr<ITextAttrRowInt32> v(static_cast<ITextAttrRowInt32*>(
        ti.rowAttrs->QueryRowAttribute(row, kTextAttrKeepRowsTogetherBoss, IID_ITEXTATTRROWINT32)));
    return v && v->GetInt32() >= 1;
}

// Lays out row `r`: its cells' flows and its height.
void Impl::LayoutRow(const TableInfo& ti, UID table, int32 r, double left, double maxHeight, Unit* u) {
    ITextModel* model = Model();
    double x = left;
    double h = std::max(0.0, ti.model->GetRowMinHeight(r).Get());
    for (int32 c = 0; c < ti.cols; ++c) {
        const double w = ti.widths[static_cast<size_t>(c)];
        const double inner = std::max(1.0, w - 2 * ti.inset);
        std::shared_ptr<Flow> flow;
        StoryThreadInfo info;
        const int32 key = ti.model->GetCellThreadKey(GridAddress{r, c});
        if (model && key >= 0 && model->FindStoryThreadByKey(table, key, &info))
            flow = ComposeFlow(info, inner, std::max(0.0, maxHeight - 2 * ti.inset));
        else
            flow = std::make_shared<Flow>();
        h = std::max(h, flow->height + 2 * ti.inset);
        u->cells.push_back(flow);
        u->cellLeft.push_back(x);
        u->cellWidth.push_back(w);
        x += w;
    }
    // A row taller than the column, by its cells' text or its own minimum height, is cut at the column's
    // height: it could stand in no column whole, and the text after it would never be set.
    u->height = std::min(h, std::max(0.0, maxHeight));
}

// The rows of the table `para` anchors, from the one the column continues with, while they fit.
void Impl::FillTableRows(FillState& f, const std::shared_ptr<ParaInfo>& para) {
    std::vector<Unit>& units = f.res.units;
    const Column& col = f.col;
    auto ti = f.tables.find(para->table);
    if (ti == f.tables.end()) {
        TableInfo info;
        if (!ReadTable(para->table, col.right - col.left, &info)) {
            // A table that cannot be read composes as an empty paragraph.
            para->table = kInvalidUID;
            return;
        }
        ti = f.tables.emplace(para->table, std::move(info)).first;
    }
    for (int32 r = std::max(f.row, 0); r < ti->second.rows; ++r) {
        Unit u;
        u.para = para;
        u.row = true;
        u.idx = r;
        const Unit* prev = units.empty() ? nullptr : &units.back();
        if (!prev)
            u.top = col.top;
        else if (prev->para.get() == para.get())
            u.top = prev->Bottom();
        else
            u.top = prev->Bottom() + SpaceBetweenParagraphs(*prev->para, *para);
        LayoutRow(ti->second, para->table, r, col.left, col.bottom - col.top, &u);
        // A row is set below the wrap areas its rectangle meets, as a line with no room beside them is.
        const double right = u.cellLeft.empty() ? col.left : u.cellLeft.back() + u.cellWidth.back();
        for (size_t turn = 0; turn <= col.exclusions->size(); ++turn) {
            const double below = BlockedBottom(*col.exclusions, col.left, right, u.top, u.top + u.height);
            if (!(below > u.top)) break;
            u.top = below;
        }
        if (!f.PlaceOrBreak(std::move(u), NotesLimit(col, f.noteCount, f.noteHeights))) return;
    }
    f.row = -1;
    f.pos = para->end;
}

}  // namespace host::layout
