// Changes and what they cost to compose, at 42 and 318 pages side by side:
//   BM_TrackOneParagraph: a tracking change on one whole paragraph (the same one every run), then its line count,
//     then composing everything the change damaged. Places 0 and 1 lie early and late in the sample's chapters,
//     which the long book tells first word for word on the same pages: the same paragraph in the same setting,
//     so the two books do the same work there. Place 2 lies late in the long book's last telling.
//   BM_ApplyAndAbort: one attribute change applied through a command inside an abortable sequence, the sequence
//     aborted, and the composed layout brought up to date. BM_ApplyAndAbortTakingTurns does it in both books by
//     turns and gives the ratio of their times measured under the same load.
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

#include <chrono>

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

// One change of a book's paragraph at its middle, applied and aborted, with the layout brought up to date.
class ApplyAndAbort {
public:
    explicit ApplyAndAbort(int pages)
        : fBook(TheBook(BookKey{pages, false})),
          fParagraph(ParagraphAt(fBook, 0.5, TheBook(BookKey{kShortBook, false}))),
          fLayout(host::layout::GetStoryLayout(fBook.main)),
          fTighter(Tracking(-0.02)) {}
    bool Ready() const { return fParagraph.start >= 0 && fUtils && fLayout; }
    bool Once() {
        ICommandSequence* sequence = CmdUtils::BeginAbortableCmdSeq();
        InterfacePtr<ICommand> apply(
            fUtils->BuildApplyTextAttrCmd(fBook.main, RangeData(fParagraph.start, fParagraph.start + fParagraph.length),
                                          fTighter, kCharAttrStrandBoss));
        const bool applied = apply && CmdUtils::ProcessCommand(apply) == kSuccess;
        CmdUtils::AbortCommandSequence(sequence);
        fLayout->ComposeEverything();
        return applied;
    }
    host::layout::StoryLayout* Layout() const { return fLayout; }

private:
    Book& fBook;
    Paragraph fParagraph;
    Utils<ITextAttrUtils> fUtils;
    host::layout::StoryLayout* fLayout;
    boost::shared_ptr<AttributeBossList> fTighter;
};

void BM_ApplyAndAbort(benchmark::State& state) {
    ApplyAndAbort change(static_cast<int>(state.range(0)));
    if (!change.Ready()) {
        state.SkipWithError("no paragraph found");
        return;
    }
    host::layout::StoryLayout* layout = change.Layout();
    const uint64 parcelsBefore = layout->ComposedParcelCount();
    const uint64 linesBefore = layout->ComposedLineCount();
    int64 n = 0;
    for (auto _ : state) {
        ++n;
        if (!change.Once()) {
            state.SkipWithError("the change failed");
            return;
        }
    }
    // The same work in both books: the parcels and lines one change and its abort compose again.
    state.counters["parcels_per_change"] =
        static_cast<double>(layout->ComposedParcelCount() - parcelsBefore) / static_cast<double>(std::max<int64>(n, 1));
    state.counters["lines_per_change"] =
        static_cast<double>(layout->ComposedLineCount() - linesBefore) / static_cast<double>(std::max<int64>(n, 1));
}
BENCHMARK(BM_ApplyAndAbort)->ArgNames({"pages"})->Arg(kShortBook)->Arg(kLongBook)->Unit(benchmark::kMicrosecond);

// The same change in both books taking turns, each timed apart: on a shared machine whose load comes and goes, the
// ratio of the two times is measured under the same load (the two runs above may meet different loads). Each
// change may find a little less of its own book in the processor's caches than when it runs alone.
void BM_ApplyAndAbortTakingTurns(benchmark::State& state) {
    ApplyAndAbort changes[] = {ApplyAndAbort(kShortBook), ApplyAndAbort(kLongBook)};
    if (!changes[0].Ready() || !changes[1].Ready()) {
        state.SkipWithError("no paragraph found");
        return;
    }
    double seconds[2] = {0, 0};
    for (auto _ : state) {
        for (int i = 0; i < 2; ++i) {
            const auto start = std::chrono::steady_clock::now();
            if (!changes[i].Once()) {
                state.SkipWithError("the change failed");
                return;
            }
            seconds[i] += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
    }
    const auto n = static_cast<double>(std::max<int64>(state.iterations(), 1));
    state.counters["short_us"] = seconds[0] / n * 1e6;
    state.counters["long_us"] = seconds[1] / n * 1e6;
    state.counters["long_over_short"] = seconds[0] > 0 ? seconds[1] / seconds[0] : 0;
}
BENCHMARK(BM_ApplyAndAbortTakingTurns)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace bench_layout
