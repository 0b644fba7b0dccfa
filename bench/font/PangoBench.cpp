// The same paragraphs as LineBreakerBench.cpp laid out by Pango (word wrap, 240 pt, Liberation Serif 10 pt at
// 72 dpi, unhinted metrics), for a per-line comparison. Built only where the build found Pango (pkg-config
// pangocairo and pangoft2), which is a benchmark-only dependency.
#include "bench/common/PangoSupport.h"

#ifdef CORVANE_BENCH_PANGO
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Prose.h"
#include "bench/common/LineCounters.h"

namespace {

constexpr double kWidth = 240;

void BM_PangoLayoutParagraphs(benchmark::State& state) {
    const bench_pango::Context context;
    const bench_pango::Font font = bench_pango::MakeFont("Liberation Serif 10");
    const bool justify = state.range(0) == 0;

    const std::vector<std::string> paragraphs = bench_font::Paragraphs();
    std::int64_t lines = 0;
    for (auto _ : state) {
        for (const std::string& p : paragraphs) lines += context.LineCount(p, font.get(), kWidth, justify);
    }
    bench_common::SetLineCounters(state, lines);
}
BENCHMARK(BM_PangoLayoutParagraphs)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
#endif
