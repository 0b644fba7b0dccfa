// The lines of a table that breaks across frames: one line per part, walked in order both ways, every
// character of the story in exactly one line, and the table's paragraph ending with its last part.
#include "LayoutTestSupport.h"

#include "support/CaseName.h"

namespace {

// A line of text, a table of `rows` rows 30 pt high and a line after it, in single-column frames on `pages`
// pages 120 pt high (four rows to a frame).
std::string Table(int32 rows, int32 pages) {
    std::string cells;
    for (int32 r = 0; r < rows; ++r) cells += std::string(r ? "," : "") + "[\"r" + std::to_string(r) + "\", \"x\"]";
    return R"({"page": {"width": 200, "height": 160, "margins": 20}, "pages": )" + std::to_string(pages) + R"(,
               "paragraphStyles": {"Body": {"size": 10, "leading": 12}}, "defaultStyle": "Body",
               "frames": [{"pages": [1, )" +
           std::to_string(pages) + R"(], "story": "s"}],
               "stories": {"s": ["Before.", {"table": {"rows": [)" +
           cells + R"(], "rowHeight": 30}}, "After."]}})";
}

struct TableCase {
    const char* name;
    int32 rows;
    int32 pages;
    int32 parts;  // lines the table's paragraph gets
    friend void PrintTo(const TableCase& c, std::ostream* os) { *os << c.name; }
};

class TableLines : public LayoutTest, public ::testing::WithParamInterface<TableCase> {};

TEST_P(TableLines, CoverTheTextOnceInOrder) {
    Load(Table(GetParam().rows, GetParam().pages));
    InterfacePtr<ITextModel> model = Model();
    const TextIndex span = model->GetPrimaryStoryThreadSpan();
    const auto [tableStart, tableEnd] = Paragraph(ParagraphStart(1));
    InterfacePtr<IWaxStrand> wax(LayoutUtils::QueryWaxStrand(model));

    // Forward: lines in text order, each starting where the one before ended.
    std::vector<InterfacePtr<IWaxLine>> forward;
    auto it = wax->NewWaxIterator();
    for (IWaxLine* l = it->GetFirstWaxLine(0); l && l->TextOrigin() < span; l = it->GetNextWaxLine()) {
        forward.emplace_back(l);
        l->AddRef();
        if (forward.size() > 100) break;
    }
    TextIndex covered = 0;
    int32 tableLines = 0;
    bool tableEnds = false;
    for (const auto& l : forward) {
        EXPECT_EQ(l->TextOrigin(), covered) << "line " << tableLines;
        covered = l->TextOrigin() + l->GetTextSpan();
        if (l->TextOrigin() >= tableStart && l->TextOrigin() < tableEnd) {
            ++tableLines;
            tableEnds = l->IsLastLineOfParagraph() != 0;
        }
    }
    EXPECT_EQ(covered, span);
    EXPECT_EQ(tableLines, GetParam().parts);
    EXPECT_TRUE(tableEnds) << "the table's last part ends its paragraph";

    // Backward from the last line: the same lines.
    std::vector<IWaxLine*> backward;
    for (IWaxLine* l = it->GetFirstWaxLine(span - 1); l; l = it->GetPrevWaxLine()) {
        backward.insert(backward.begin(), l);
        if (backward.size() > 100) break;
    }
    ASSERT_EQ(backward.size(), forward.size());
    for (size_t i = 0; i < forward.size(); ++i) EXPECT_EQ(backward[i], forward[i].get()) << "line " << i;

    // The paragraph mark after the table is in its last part.
    InterfacePtr<IWaxLine> mark(wax->QueryWaxLine(tableEnd - 1));
    ASSERT_TRUE(mark);
    EXPECT_TRUE(mark->IsLastLineOfParagraph());
}

INSTANTIATE_TEST_SUITE_P(Layout, TableLines,
                         ::testing::Values(TableCase{"one_frame", 2, 1, 1}, TableCase{"two_frames", 5, 2, 2},
                                           TableCase{"three_frames", 8, 3, 3}, TableCase{"five_frames", 16, 5, 5}),
                         CaseName());

}  // namespace
