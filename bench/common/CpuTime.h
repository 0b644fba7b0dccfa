// Processor time of this process, for benchmarks that time one part of an iteration by hand.
#pragma once

#include <ctime>

namespace bench_common {

// Seconds of processor time this process has used: ratios between runs stay true on a busy machine.
inline double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace bench_common
