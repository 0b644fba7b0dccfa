// Composing whole books, at 42 and 318 pages side by side (the ratios at the end of the run compare them):
//   BM_ComposeBook: every story composed from scratch, time per line, with the word cache warm or cold (the
//     shaped words, break opportunities and hyphenation points kept from earlier compositions forgotten before
//     each one; fonts and the hyphenation dictionary stay loaded), on the sample's words or on a large
//     vocabulary.
//   BM_ComposeBookTakingTurns: the two books composed warm by turns, each timed apart, so that both meet the same
//     load on a shared machine; the short book is composed once untimed before its timed turn, so that it finds
//     its data in the processor's caches as it does when it runs alone.
//   BM_PangoBook: Pango laying out the same paragraphs at the same widths with the same fonts.
//   BM_ColdComposeAgainstPangoTakingTurns: the book composed cold and laid out by Pango by turns, each timed apart.
//   BM_FirstComposition: the first composition in a fresh process (a child of this one that reads the book and
//     composes it once): time per line, and the memory per line (peak and heap held, with what each further
//     line costs against the other book at the end of the run).
//   BM_WalkWaxLines: walking every wax line of the composed book's main story; BM_WalkWaxLinesTakingTurns walks
//     the two books by turns.
//   BM_LoadDescription: reading the book's description: building the document, composing what the contents
//     and the index need for their page numbers. BM_LoadDescriptionTakingTurns loads the long book's and composes
//     the long book by turns. BM_ParseDescription: only the parse of the description's text that loading
//     begins with (its checks and the JSON values built).
#include "BenchMain.h"
#include "Books.h"

#include "app/Session.h"
#include "bench/common/LineCounters.h"
#include "bench/common/PangoSupport.h"
#include "desc/DescriptionJson.h"
#include "font/TextBreaks.h"
#include "font/WordCache.h"
#include "layout/ILayoutUtils.h"
#include "layout/IWaxStrand.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <utility>

namespace bench_layout {

namespace {

BookKey KeyOf(const benchmark::State& state) { return BookKey{static_cast<int>(state.range(0)), state.range(1) != 0}; }

void BookArgs(benchmark::internal::Benchmark* b, bool vocabulary) {
    b->ArgNames({"pages", "vocabulary"});
    for (int64_t v : vocabulary ? std::vector<int64_t>{0, 1} : std::vector<int64_t>{0})
        for (int64_t pages : {kShortBook, kLongBook}) b->Args({pages, v});
}

// Two runners' turns, the first (0) and the second (1), by default the short book and the long book: time and
// lines, and the fastest turn per line.
class TurnTimes {
public:
    TurnTimes(std::string first = "short", std::string second = "long") : fNames{std::move(first), std::move(second)} {}
    void Add(int book, double seconds, int64 lines) {
        fSeconds[book] += seconds;
        fLines[book] += lines;
        if (lines > 0 && (fFastest[book] == 0 || seconds / static_cast<double>(lines) < fFastest[book]))
            fFastest[book] = seconds / static_cast<double>(lines);
    }
    // The counters: per line in each turn ("short_per_line_us"), and the second's over the first's
    // ("long_over_short").
    void Report(benchmark::State& state) const {
        if (fLines[0] <= 0 || fLines[1] <= 0) {
            state.SkipWithError("a turn composed no line");
            return;
        }
        const double perLine[2] = {fSeconds[0] / static_cast<double>(fLines[0]),
                                   fSeconds[1] / static_cast<double>(fLines[1])};
        const std::string ratio = fNames[1] + "_over_" + fNames[0];
        state.counters[fNames[0] + "_per_line_us"] = perLine[0] * 1e6;
        state.counters[fNames[1] + "_per_line_us"] = perLine[1] * 1e6;
        state.counters[ratio] = perLine[1] / perLine[0];
        // Load only ever adds time: the fastest turns come closest to the machine alone.
        state.counters["fastest_" + ratio] = fFastest[1] / fFastest[0];
    }

private:
    std::string fNames[2];
    double fSeconds[2] = {0, 0}, fFastest[2] = {0, 0};  // fastest: per line
    int64 fLines[2] = {0, 0};
};

// The seconds since `start`.
double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ComposeBook(benchmark::State& state) {
    Book& book = TheBook(KeyOf(state));
    const bool cold = state.range(2) != 0;
    int64 lines = 0;
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            host::font::WordCache::Instance().Clear();
            host::font::ClearBreakCaches();
            state.ResumeTiming();
        }
        lines += book.ComposeAll();
    }
    bench_common::SetLineCounters(state, lines);
}
BENCHMARK(BM_ComposeBook)
    ->Apply([](benchmark::internal::Benchmark* b) {
        b->ArgNames({"pages", "vocabulary", "cold"});
        for (int64_t cold : {0, 1})
            for (int64_t v : {0, 1})
                for (int64_t pages : {kShortBook, kLongBook}) b->Args({pages, v, cold});
    })
    ->Unit(benchmark::kMillisecond);

void BM_ComposeBookTakingTurns(benchmark::State& state) {
    const bool vocabulary = state.range(0) != 0;
    Book* books[] = {&TheBook(BookKey{kShortBook, vocabulary}), &TheBook(BookKey{kLongBook, vocabulary})};
    TurnTimes turns;
    for (auto _ : state) {
        books[0]->ComposeAll();
        for (int i = 0; i < 2; ++i) {
            const auto start = std::chrono::steady_clock::now();
            const int64 n = books[i]->ComposeAll();
            turns.Add(i, SecondsSince(start), n);
        }
    }
    turns.Report(state);
}
BENCHMARK(BM_ComposeBookTakingTurns)
    ->ArgNames({"vocabulary"})
    ->Arg(0)
    ->Arg(1)
    ->MinTime(2.0)
    ->Unit(benchmark::kMillisecond);

#ifdef CORVANE_BENCH_PANGO
void BM_PangoBook(benchmark::State& state) {
    const std::vector<PangoParagraph> paragraphs = PangoParagraphs(TheBook(KeyOf(state)));
    const bench_pango::Context context;
    std::vector<bench_pango::Font> fonts;
    for (const auto& p : paragraphs) fonts.push_back(bench_pango::MakeFont(p.font));
    int64 lines = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < paragraphs.size(); ++i) {
            const PangoParagraph& p = paragraphs[i];
            lines += context.LineCount(p.text, fonts[i].get(), p.width, p.justify, p.indent);
        }
    }
    bench_common::SetLineCounters(state, lines);
}
BENCHMARK(BM_PangoBook)->Apply([](auto* b) { BookArgs(b, true); }) -> Unit(benchmark::kMillisecond);

// The book composed cold (as BM_ComposeBook with cold:1) and laid out by Pango (as BM_PangoBook) by turns, each
// timed apart, so that both meet the same load: the ratio of two separate runs swings with a shared machine's
// load far more than the work does.
void BM_ColdComposeAgainstPangoTakingTurns(benchmark::State& state) {
    Book& book = TheBook(KeyOf(state));
    const std::vector<PangoParagraph> paragraphs = PangoParagraphs(book);
    const bench_pango::Context context;
    std::vector<bench_pango::Font> fonts;
    for (const auto& p : paragraphs) fonts.push_back(bench_pango::MakeFont(p.font));
    TurnTimes turns("pango", "ours");
    for (auto _ : state) {
        host::font::WordCache::Instance().Clear();
        host::font::ClearBreakCaches();
        auto start = std::chrono::steady_clock::now();
        const int64 ours = book.ComposeAll();
        turns.Add(1, SecondsSince(start), ours);
        start = std::chrono::steady_clock::now();
        int64 pango = 0;
        for (size_t i = 0; i < paragraphs.size(); ++i) {
            const PangoParagraph& p = paragraphs[i];
            pango += context.LineCount(p.text, fonts[i].get(), p.width, p.justify, p.indent);
        }
        turns.Add(0, SecondsSince(start), pango);
    }
    turns.Report(state);
}
BENCHMARK(BM_ColdComposeAgainstPangoTakingTurns)
    ->Apply([](auto* b) { BookArgs(b, true); }) -> MinTime(2.0) -> Unit(benchmark::kMillisecond);
#endif

void BM_FirstComposition(benchmark::State& state) {
    const BookKey key = KeyOf(state);
    int64 lines = 0;
    FirstComposition last;
    double peak = 0, held = 0;
    for (auto _ : state) {
        const FirstComposition r = RunFirstComposition(BookDescription(key));
        if (r.lines <= 0) {
            state.SkipWithError("the child process failed");
            return;
        }
        state.SetIterationTime(r.seconds);
        lines += r.lines;
        peak = std::max(peak, r.peakBytes);
        held = std::max(held, r.heldBytes);
        last = r;
    }
    bench_common::SetLineCounters(state, lines);
    // The process's peak and the heap it holds at the end, per line; with the other book's figures, the ratios
    // at the end of the run give what each further line costs (the process's fixed size left out).
    const auto n = static_cast<double>(last.lines);
    state.counters["peak_bytes_per_line"] = peak / n;
    state.counters["held_bytes_per_line"] = held / n;
    state.counters["peak_bytes"] = peak;
    state.counters["held_bytes"] = held;
    state.counters["composed_lines"] = n;
}
BENCHMARK(BM_FirstComposition)
    ->Apply([](auto* b) { BookArgs(b, true); }) -> UseManualTime() -> Iterations(3) -> Unit(benchmark::kMillisecond);

void BM_WalkWaxLines(benchmark::State& state) {
    Book& book = TheBook(KeyOf(state));
    int64 lines = 0;
    for (auto _ : state) lines += Book::CountLines(book.main);
    bench_common::SetLineCounters(state, lines);
}
BENCHMARK(BM_WalkWaxLines)->Apply([](auto* b) { BookArgs(b, false); }) -> Unit(benchmark::kMillisecond);

// The two books' walks by turns, each timed apart (as BM_ComposeBookTakingTurns): a walk of the short book takes a
// tenth of a millisecond, so that a load coming and going moves its separate figure most.
void BM_WalkWaxLinesTakingTurns(benchmark::State& state) {
    Book* books[] = {&TheBook(BookKey{kShortBook, false}), &TheBook(BookKey{kLongBook, false})};
    TurnTimes turns;
    for (auto _ : state) {
        (void)Book::CountLines(books[0]->main);
        for (int i = 0; i < 2; ++i) {
            const auto start = std::chrono::steady_clock::now();
            const int64 n = Book::CountLines(books[i]->main);
            turns.Add(i, SecondsSince(start), n);
        }
    }
    turns.Report(state);
}
BENCHMARK(BM_WalkWaxLinesTakingTurns)->MinTime(1.0)->Unit(benchmark::kMillisecond);

void BM_LoadDescription(benchmark::State& state) {
    const std::string& json = BookDescription(KeyOf(state));
    StartSession();
    for (auto _ : state) {
        host::desc::Built built;
        if (!ReadOrSkip(state, json, &built)) return;
        state.PauseTiming();
        Close(built);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadDescription)->Apply([](auto* b) { BookArgs(b, false); }) -> Unit(benchmark::kMillisecond);

void BM_ParseDescription(benchmark::State& state) {
    const std::string& json = BookDescription(KeyOf(state));
    for (auto _ : state) {
        host::desc::Json root;
        std::string message;
        if (!host::desc::ParseDescription(json, &root, &message)) {
            state.SkipWithError(message.c_str());
            return;
        }
        benchmark::DoNotOptimize(root);
    }
}
BENCHMARK(BM_ParseDescription)->Apply([](auto* b) { BookArgs(b, false); }) -> Unit(benchmark::kMillisecond);

// Loading the long book's description and composing the long book (already loaded, warm) by turns, each timed
// apart: the ratio of loading to a full composition measured under the same load.
void BM_LoadDescriptionTakingTurns(benchmark::State& state) {
    Book& book = TheBook(BookKey{kLongBook, false});
    const std::string& json = BookDescription(BookKey{kLongBook, false});
    double seconds[2] = {0, 0}, fastest[2] = {0, 0};  // loading, composing
    auto add = [&](int i, std::chrono::steady_clock::time_point start) {
        const double s = SecondsSince(start);
        seconds[i] += s;
        if (fastest[i] == 0 || s < fastest[i]) fastest[i] = s;
    };
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        host::desc::Built built;
        if (!ReadOrSkip(state, json, &built)) return;
        add(0, start);
        Close(built);
        start = std::chrono::steady_clock::now();
        (void)book.ComposeAll();
        add(1, start);
    }
    state.counters["load_over_compose"] = seconds[1] > 0 ? seconds[0] / seconds[1] : 0;
    // Load only ever adds time: the fastest turns come closest to the machine alone.
    state.counters["fastest_load_over_compose"] = fastest[1] > 0 ? fastest[0] / fastest[1] : 0;
}
BENCHMARK(BM_LoadDescriptionTakingTurns)->MinTime(2.0)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace bench_layout
