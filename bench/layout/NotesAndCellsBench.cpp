// A change beside a table and footnotes, side by side with the same change in a column of text only:
//   BM_ChangeBesideNotesAndCells: a tracking change on the paragraph after a table of `rows` rows of four cells,
//     below six paragraphs with a footnote each, then composing what it damaged. The
//     column holding the table and the notes is composed again every time, but the table and the notes come out
//     the same: they take their lines back (the counter "flow_lines_per_change", lines of notes and cells made
//     for a change, stays at 0 whatever the table's size), so 40 rows cost little more than none.
#include "BenchMain.h"
#include "Books.h"

#include "layout/StoryLayout.h"
#include "text/AttributeBossList.h"
#include "text/ITextAttr.h"

#include <benchmark/benchmark.h>

#include <string>

namespace bench_layout {

namespace {

std::string NotesAndCellsDescription(int64_t rows) {
    std::string table;
    for (int64_t r = 0; r < rows; ++r)
        table += std::string(r ? ", " : "") + R"(["Cell )" + std::to_string(r) + R"(", "Two", "Three", "Four"])";
    const std::string paragraph =
        R"("A paragraph of plain words set in a column, long enough to take a few lines of its own, with nothing )"
        R"(in it that a change of its tracking would move anywhere but within its own lines.")";
    std::string story = paragraph;
    for (int i = 0; i < 6; ++i)
        story += R"(, {"runs": ["A short paragraph with a note.", {"footnote": "Note )" + std::to_string(i) +
                 R"(, at the foot of the column."}]})";
    if (rows > 0) story += R"(, {"table": {"rows": [)" + table + "]}}";
    story += ", " + paragraph;
    return R"({"page": {"width": 420, "height": 2400, "margins": 20}, "pages": 1,
               "paragraphStyles": {"Body": {"size": 9, "leading": 11, "align": "justify"}}, "defaultStyle": "Body",
               "frames": [{"page": 1, "story": "s"}], "stories": {"s": [)" +
           story + "]}}";
}

void BM_ChangeBesideNotesAndCells(benchmark::State& state) {
    StartSession();
    host::desc::Built built;
    if (!ReadOrSkip(state, NotesAndCellsDescription(state.range(0)), &built)) return;
    InterfacePtr<ITextModel> model(built.document.GetDataBase(), built.Story("s"), UseDefaultIID());
    host::layout::StoryLayout* layout = host::layout::GetStoryLayout(model);
    layout->ComposeEverything();
    // The last paragraph of the primary text: after the table, in the same column.
    TextIndex start = -1;
    int32 length = 0;
    if (!model->GetParagraph(model->GetPrimaryStoryThreadSpan() - 1, &start, &length)) {
        state.SkipWithError("no paragraph");
        return;
    }
    const uint64 flowLinesBefore = layout->PlacedFlowLineCount();
    int64 n = 0;
    for (auto _ : state) {
        AttributeBossList attrs;
        InterfacePtr<IPMUnknown> tracking(TextAttr::CreateReal(kTextAttrTrackingBoss, (n++ % 2) ? 0 : -0.01));
        attrs.ApplyAttribute(tracking);
        (void)model->ApplyAttributes(start, length, attrs, kCharAttrStrandBoss);
        layout->ComposeEverything();
    }
    state.counters["flow_lines_per_change"] =
        static_cast<double>(layout->PlacedFlowLineCount() - flowLinesBefore) / static_cast<double>(n);
    Close(built);
}
BENCHMARK(BM_ChangeBesideNotesAndCells)->ArgNames({"rows"})->Arg(0)->Arg(40)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace bench_layout
