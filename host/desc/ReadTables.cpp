// Reading a table of a description: its rows of cell texts, column widths, cell style, inset, row heights
// and the options that keep rows together.
#include "desc/DescriptionReader.h"

#include "base/InputLimits.h"
#include "desc/AttributeValues.h"
#include "layout/ITableModel.h"
#include "layout/LayoutModel.h"
#include "text/ITextModel.h"

#include <algorithm>

namespace host::desc {

namespace {

// The cell texts of the rows, row by row, each row filled up to the widest; `cols` gets the column count.
std::vector<std::u32string> CellTexts(const Json& rows, const std::string& where, size_t* cols) {
    *cols = 0;
    const auto rowAt = [&where](size_t r) { return where + ".rows[" + std::to_string(r) + "]"; };
    for (size_t r = 0; r < rows.size(); ++r) {
        if (!rows[r].is_array() || rows[r].empty()) Fail(rowAt(r), "every row is a list of cell texts");
        *cols = std::max(*cols, rows[r].size());
    }
    std::vector<std::u32string> cells;
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < *cols; ++c) {
            const std::string at = rowAt(r) + "[" + std::to_string(c) + "]";
            if (c < rows[r].size() && !rows[r][c].is_string()) Fail(at, "a cell holds plain text: a string is expected");
            std::u32string cell = c < rows[r].size() ? TextModelUtils::FromUTF8(Text(rows[r][c], at)) : std::u32string();
            if (cell.find(TextChar::kParagraphMark) != std::u32string::npos)
                Fail(at, "cell texts hold no paragraph marks");
            cells.push_back(std::move(cell));
        }
    return cells;
}

// The column widths the table asks for (none: the composer fits the columns to the frame).
std::vector<PMReal> ColumnWidths(const Json& t, size_t cols, const std::string& where) {
    std::vector<PMReal> widths;
    if (!t.contains("widths")) return widths;
    if (!t["widths"].is_array() || t["widths"].size() != cols)
        Fail(where + ".widths", "one width per column is expected");
    for (const Json& w : t["widths"]) {
        const double v = Distance(w, where + ".widths");
        if (v < 1) Fail(where + ".widths", "widths of at least 1 point are expected");
        widths.push_back(v);
    }
    return widths;
}

// The cell inset, the rows' minimum height and the options that keep rows together.
void ApplyTableOptions(ITextModel* model, ITableModel* tm, const Insertion& i) {
    const Json& t = i.data;
    if (t.contains("inset")) {
        if (!tm->SetCellInset(Distance(t["inset"], i.where + ".inset")))
            Fail(i.where + ".inset", "must not be negative");
    }
    if (t.contains("rowHeight")) {
        const double h = Distance(t["rowHeight"], i.where + ".rowHeight");
        for (int32 r = 0; r < tm->GetRowCount(); ++r)
            if (!tm->SetRowMinHeight(r, h)) Fail(i.where + ".rowHeight", "must not be negative");
    }
    if (t.contains("keepRows")) {
        AttributeBossList attrs;
        AddAttr(&attrs, kTextAttrKeepRowsTogetherBoss, Integer(t["keepRows"], i.where + ".keepRows", 0, 1000000),
                i.where + ".keepRows");
        if (model->ApplyAttributes(i.at, 2, attrs, kParaAttrStrandBoss) != kSuccess)
            Fail(i.where, "keepRows could not be applied");
    }
    if (t.contains("rowKeep")) {
        // Rows that stay with the row after them.
        const Json& rk = t["rowKeep"];
        if (!rk.is_array()) Fail(i.where + ".rowKeep", "a list of row numbers is expected");
        InterfacePtr<ITableRowAttributes> ra(tm, UseDefaultIID());
        for (const Json& r : rk) {
            const int32 row = Integer(r, i.where + ".rowKeep", 0, tm->GetRowCount() - 1);
            AttributeBossList attrs;
            AddAttr(&attrs, kTextAttrKeepRowsTogetherBoss, 1, i.where + ".rowKeep");
            if (!ra || !ra->ApplyRowAttributes(RowRange{row, 1}, attrs))
                Fail(i.where + ".rowKeep", "could not be applied");
        }
    }
}

}  // namespace

void Reader::AddTable(ITextModel* model, UID story, const Insertion& i) {
    const Json& t = i.data;
    CheckKeys(t, i.where, {"rows", "widths", "style", "keepRows", "rowKeep", "inset", "rowHeight"});
    if (!t.contains("rows") || !t["rows"].is_array() || t["rows"].empty())
        Fail(i.where, "rows (a list of rows of cell texts) are expected");
    const Json& rows = t["rows"];
    size_t cols = 0;
    const std::vector<std::u32string> cells = CellTexts(rows, i.where, &cols);
    for (const std::u32string& cell : cells) {  // each cell is a paragraph of the story
        CheckLength(cell.size() + 1, limits::kLargestParagraph, "paragraph", i.where + ".rows");
        CountStoryText(cell.size() + 1, i.where + ".rows");
    }
    const std::vector<PMReal> widths = ColumnWidths(t, cols, i.where);
    const UID cellStyle =
        t.contains("style") ? ParaStyle(Text(t["style"], i.where + ".style"), i.where + ".style") : fDefaultStyle;
    // Tables are made from the story's end backwards: each one's cells go before those of the tables after it,
    // so that the threads stand in the order their tables are read, as those of a story typed from the start.
    const UID table = layout::LayoutModel::CreateTable(fDB, story, i.at, static_cast<int32>(rows.size()),
                                                       static_cast<int32>(cols), cells, widths, cellStyle, 1);
    InterfacePtr<ITableModel> tm(fDB, table, UseDefaultIID());
    if (!tm) Fail(i.where, "the table could not be made");
    ApplyTableOptions(model, tm, i);
}

}  // namespace host::desc
