// The counters of the benchmarks that lay out lines: "lines" is lines per second, "per_line" the time per line.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>

namespace bench_common {

inline void SetLineCounters(benchmark::State& state, std::int64_t lines) {
    state.counters["lines"] = benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate);
    state.counters["per_line"] =
        benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace bench_common
