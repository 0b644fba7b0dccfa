// The layout benchmarks' program: the book sizes they compare, a first composition in a fresh child process,
// and the ratios printed at the end of a run (42 pages against 318, ours against Pango, a change against a
// whole composition), all measured in that one run.
#pragma once

#include <cstdint>
#include <string>

namespace bench_layout {

constexpr int64_t kShortBook = 42;  // the sample book
constexpr int64_t kLongBook = 318;  // its chapters told eight times

struct FirstComposition {
    double seconds = 0;      // composing every story once, after reading the description
    std::int64_t lines = 0;  // lines composed (0: the child failed)
    double peakBytes = 0;    // the child's peak resident memory
    double heldBytes = 0;    // the child's heap in use once the book is composed (the document and its layout)
};

// Runs this program again as a child that reads `description`, composes it once and reports.
FirstComposition RunFirstComposition(const std::string& description);

}  // namespace bench_layout
