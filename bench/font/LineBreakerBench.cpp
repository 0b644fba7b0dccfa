// Breaking a few hundred paragraphs of prose into 240 pt lines (Liberation Serif 10 pt). Argument 0: justified
// with hyphenation (breaks at minimum word spacing 80 %); argument 1: left aligned without hyphenation, the
// setting closest to PangoBench.cpp. Counters: "lines" is lines per second; "per_line" the time per line.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Prose.h"
#include "bench/common/LineCounters.h"
#include "font/LineBreaker.h"
#include "font/WordCache.h"

namespace {

using namespace host::font;
using bench_common::SetLineCounters;

constexpr double kWidth = 240;

std::u32string Utf32(const std::string& ascii) { return std::u32string(ascii.begin(), ascii.end()); }

struct Corpus {
    std::vector<std::u32string> texts;
    std::vector<std::vector<StyleRun>> runs;
    ParaStyle style;
    explicit Corpus(bool justified) {
        CharStyle cs;
        cs.face = &FaceRegistry::Instance().Default();
        cs.pointSize = 10;
        style.alignment = justified ? Alignment::Justified : Alignment::Left;
        style.hyphenation.enabled = justified;
        for (const std::string& p : bench_font::Paragraphs()) {
            texts.push_back(Utf32(p) + U"\r");
            runs.push_back({StyleRun{0, static_cast<TextIndex>(texts.back().size()), cs}});
        }
    }
    Paragraph Get(std::size_t i) const { return Paragraph{texts[i], 0, runs[i], style, {}}; }
};

const Corpus& TheCorpus(const benchmark::State& state) {
    static const Corpus justified(true), left(false);
    return state.range(0) == 0 ? justified : left;
}

std::int64_t BreakAll(const LineBreaker& b) {
    std::int64_t lines = 0;
    for (TextIndex i = b.ParagraphStart(); i < b.ParagraphEnd(); ++lines) {
        const Line line = b.NextLine(i, kWidth, i == b.ParagraphStart());
        benchmark::DoNotOptimize(line.width);
        i += line.length;
    }
    return lines;
}

// Prepares (shapes) and breaks every paragraph of the corpus; the number of lines.
std::int64_t PrepareAndBreakAll(const Corpus& c, benchmark::State& state) {
    std::int64_t lines = 0;
    for (std::size_t i = 0; i < c.texts.size(); ++i) {
        LineBreaker b;
        if (!b.Prepare(c.Get(i))) state.SkipWithError("prepare failed");
        lines += BreakAll(b);
    }
    return lines;
}

// The word cache emptied before each pass, or (warm) holding every word already.
void BM_BreakParagraphs(benchmark::State& state, bool coldCache) {
    const Corpus& c = TheCorpus(state);
    if (!coldCache) PrepareAndBreakAll(c, state);
    std::int64_t lines = 0;
    for (auto _ : state) {
        if (coldCache) WordCache::Instance().Clear();
        lines += PrepareAndBreakAll(c, state);
    }
    SetLineCounters(state, lines);
}
BENCHMARK_CAPTURE(BM_BreakParagraphs, ColdCache, true)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BreakParagraphs, WarmCache, false)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Breaking prepared paragraphs again (what recomposition after a width change does).
void BM_RebreakPreparedParagraphs(benchmark::State& state) {
    const Corpus& c = TheCorpus(state);
    std::vector<LineBreaker> breakers(c.texts.size());
    for (std::size_t i = 0; i < c.texts.size(); ++i) (void)breakers[i].Prepare(c.Get(i));
    std::int64_t lines = 0;
    for (auto _ : state)
        for (const LineBreaker& b : breakers) lines += BreakAll(b);
    SetLineCounters(state, lines);
}
BENCHMARK(BM_RebreakPreparedParagraphs)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
