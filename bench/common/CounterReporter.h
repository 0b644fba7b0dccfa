// The console report of a benchmark program that prints ratios between its sizes once the run ends: the
// counters of every run are kept by the run's arguments and the counter's name ("pages:318 per_fix"), and the
// program's own Finalize prints what it compares. RunBenchmarks is the main such a program shares.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace bench_common {

class CounterReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            for (const auto& [name, counter] : run.counters) fValues[run.run_name.args + " " + name] = counter.value;
    }

protected:
    // The counter of the run with these arguments ("pages:318"); 0 when there was none.
    double Value(const std::string& args, const std::string& counter) const {
        const auto it = fValues.find(args + " " + counter);
        return it == fValues.end() ? 0 : it->second;
    }

private:
    std::map<std::string, double> fValues;
};

// Runs the benchmarks the command line selects, reported through `reporter`.
inline int RunBenchmarks(int argc, char** argv, CounterReporter& reporter) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench_common
