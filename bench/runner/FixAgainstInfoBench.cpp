// The command-line program's `fix` against its `info` on books whose main story does not fit its frames (the
// sample book made about 300 and about 1,000 pages long for as much text as 318 and 1,020 pages hold), run by
// turns as child processes so that a machine that gets busier or quieter meanwhile weighs on both alike.
// Counters: each command's processor seconds (user and system, of the child) and "ratio", fix over info:
// a fix should cost a few compositions of the book whatever its length, so the ratio should stay flat (and
// at most 3) from 300 to 1,000 pages. "ratio_min" divides the fastest turn of each: a busy machine only adds
// time, so the fastest turns are the nearest to what each command itself costs.
#include "bench/common/ChildSeconds.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

namespace {

// Runs the program with `args`; its processor seconds, or -1 when it failed.
double ChildSeconds(const std::vector<std::string>& args) {
    return bench_common::ChildSeconds(CORVANE_HOST_PROGRAM, args);
}

// Arg: the book's pages (312 or 1000).
void BM_FixAgainstInfo(benchmark::State& state) {
    const std::string book = state.range(0) == 312 ? CORVANE_OVERSET_BOOK_312 : CORVANE_OVERSET_BOOK_1000;
    const std::string out = std::string(CORVANE_BENCH_OUT_DIR) + "/fix-against-info.cvd";
    constexpr int kTurns = 3;
    double info = 0, fix = 0;
    double infoMin = std::numeric_limits<double>::infinity(), fixMin = infoMin;
    for (auto _ : state) {
        for (int turn = 0; turn < kTurns; ++turn) {
            const double i = ChildSeconds({"info", book});
            const double f = ChildSeconds({"fix", book, "-o", out});
            // Whatever status a command exits with, it ran; only one that could not start or died fails.
            if (i < 0 || f < 0) state.SkipWithError("the program failed");
            info += i, fix += f;
            infoMin = std::min(infoMin, i), fixMin = std::min(fixMin, f);
        }
    }
    std::remove(out.c_str());
    state.counters["info_s"] = info / kTurns / static_cast<double>(state.iterations());
    state.counters["fix_s"] = fix / kTurns / static_cast<double>(state.iterations());
    state.counters["ratio"] = info > 0 ? fix / info : 0;
    state.counters["ratio_min"] = infoMin > 0 && std::isfinite(infoMin) ? fixMin / infoMin : 0;
    state.SetLabel(std::to_string(state.range(0)) + " pages, main story overset, \"[Default]\"");
}
BENCHMARK(BM_FixAgainstInfo)->Arg(312)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
