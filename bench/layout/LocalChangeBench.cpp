// Changes and what they cost to compose, at 42 and 318 pages side by side:
//   BM_TrackOneParagraph: a tracking change on one whole paragraph (the same one every run), then its line count,
//     then composing everything the change damaged. Places 0 and 1 lie early and late in the sample's chapters,
//     which the long book tells first word for word on the same pages: the same paragraph in the same setting,
//     so the two books do the same work there. Place 2 lies late in the long book's last telling.
//   BM_ApplyAndAbort: one attribute change applied through a command inside an abortable sequence, the sequence
//     aborted, and the composed layout brought up to date.
// Both should cost the same in both books, a small part of a whole composition.
#include "BenchMain.h"
#include "Books.h"

#include "cmd/ICommand.h"
#include "layout/ILayoutUtils.h"
#include "layout/IWaxStrand.h"
#include "layout/StoryLayout.h"
#include "objmodel/Utils.h"
#include "text/AttributeBossList.h"
#include "text/ITextAttr.h"
#include "text/ITextCommands.h"

#include <benchmark/benchmark.h>

#include <boost/shared_ptr.hpp>

namespace bench_layout {

namespace {

struct Paragraph {
    TextIndex start = -1;
    int32 length = 0;
};

int32 LinesOf(const ITextModel* model, const Paragraph& p) {
    InterfacePtr<IWaxStrand> wax(LayoutUtils::QueryWaxStrand(model));
    auto it = wax->NewWaxIterator();
    int32 lines = 0;
    for (IWaxLine* l = it->GetFirstWaxLine(p.start); l && l->TextOrigin() < p.start + p.length;
         l = it->GetNextWaxLine())
        ++lines;
    return lines;
}

// The first paragraph of three lines or more from `fraction` of the main story of `measure` on, in `book`.
Paragraph ParagraphAt(Book& book, double fraction, Book& measure) {
    ITextModel* model = book.main;
    const TextIndex span = model->GetPrimaryStoryThreadSpan();
    for (TextIndex at = static_cast<TextIndex>(measure.main->GetPrimaryStoryThreadSpan() * fraction); at < span;) {
        Paragraph p;
        if (!model->GetParagraph(at, &p.start, &p.length) || p.length <= 0) break;
        if (LinesOf(model, p) >= 3) return p;
        at = p.start + p.length;
    }
    return Paragraph{};
}

boost::shared_ptr<AttributeBossList> Tracking(double value) {
    auto list = boost::shared_ptr<AttributeBossList>(new AttributeBossList());
    InterfacePtr<IPMUnknown> tracking(TextAttr::CreateReal(kTextAttrTrackingBoss, value));
    list->ApplyAttribute(tracking);
    return list;
}

void BM_TrackOneParagraph(benchmark::State& state) {
    Book& book = TheBook(BookKey{static_cast<int>(state.range(0)), false});
    const int64_t place = state.range(1);
    const Paragraph p =
        ParagraphAt(book, place == 0 ? 0.1 : 0.9, place == 2 ? book : TheBook(BookKey{kShortBook, false}));
    if (p.start < 0) {
        state.SkipWithError("no paragraph found");
        return;
    }
    host::layout::StoryLayout* layout = host::layout::GetStoryLayout(book.main);
    const uint64 parcelsBefore = layout->ComposedParcelCount();
    const uint64 linesBefore = layout->ComposedLineCount();
    int64 n = 0, lines = 0;
    for (auto _ : state) {
        // Every run changes the paragraph: tighter, then back.
        AttributeBossList attrs;
        InterfacePtr<IPMUnknown> tracking(TextAttr::CreateReal(kTextAttrTrackingBoss, (n++ % 2) ? 0 : -0.015));
        attrs.ApplyAttribute(tracking);
        (void)book.main->ApplyAttributes(p.start, p.length, attrs, kCharAttrStrandBoss);  // a valid range
        lines += LinesOf(book.main, p);
        layout->ComposeEverything();
    }
    state.counters["parcels_per_change"] =
        static_cast<double>(layout->ComposedParcelCount() - parcelsBefore) / static_cast<double>(n);
    state.counters["lines_per_change"] =
        static_cast<double>(layout->ComposedLineCount() - linesBefore) / static_cast<double>(n);
    state.SetLabel("a paragraph of " + std::to_string(LinesOf(book.main, p)) + " lines at " + std::to_string(p.start));
    benchmark::DoNotOptimize(lines);
}
BENCHMARK(BM_TrackOneParagraph)
    ->ArgNames({"pages", "place"})
    ->Args({kShortBook, 0})
    ->Args({kLongBook, 0})
    ->Args({kShortBook, 1})
    ->Args({kLongBook, 1})
    ->Args({kLongBook, 2})
    ->Unit(benchmark::kMicrosecond);

void BM_ApplyAndAbort(benchmark::State& state) {
    Book& book = TheBook(BookKey{static_cast<int>(state.range(0)), false});
    const Paragraph p = ParagraphAt(book, 0.5, TheBook(BookKey{kShortBook, false}));
    Utils<ITextAttrUtils> utils;
    if (p.start < 0 || !utils) {
        state.SkipWithError("no paragraph found");
        return;
    }
    host::layout::StoryLayout* layout = host::layout::GetStoryLayout(book.main);
    const auto tighter = Tracking(-0.02);
    const uint64 parcelsBefore = layout->ComposedParcelCount();
    const uint64 linesBefore = layout->ComposedLineCount();
    int64 n = 0;
    for (auto _ : state) {
        ++n;
        ICommandSequence* sequence = CmdUtils::BeginAbortableCmdSeq();
        InterfacePtr<ICommand> apply(utils->BuildApplyTextAttrCmd(book.main, RangeData(p.start, p.start + p.length),
                                                                  tighter, kCharAttrStrandBoss));
        if (!apply || CmdUtils::ProcessCommand(apply) != kSuccess) {
            state.SkipWithError("the change failed");
            CmdUtils::AbortCommandSequence(sequence);
            return;
        }
        CmdUtils::AbortCommandSequence(sequence);
        layout->ComposeEverything();
    }
    // The same work in both books: the parcels and lines one change and its abort compose again.
    state.counters["parcels_per_change"] =
        static_cast<double>(layout->ComposedParcelCount() - parcelsBefore) / static_cast<double>(std::max<int64>(n, 1));
    state.counters["lines_per_change"] =
        static_cast<double>(layout->ComposedLineCount() - linesBefore) / static_cast<double>(std::max<int64>(n, 1));
}
BENCHMARK(BM_ApplyAndAbort)->ArgNames({"pages"})->Arg(kShortBook)->Arg(kLongBook)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace bench_layout
