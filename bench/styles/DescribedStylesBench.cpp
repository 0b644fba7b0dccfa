// Reading a description that declares many styles, up to the most names an object of a description may hold:
// fitting styles of one rule each (every declared style is looked up by name in the document's style name
// table, made, and given its rule), or paragraph styles (each looked up by name in its style group, then made).
//   per_style   time per declared style
// The goal is the same time per style at 1,000 and at 10,000 styles: a look-up by name does not grow with the
// table. The window opening such a description (the program's `gui --snapshot`, off screen, as a child process) is
// timed at 150 and 1,200 fitting styles, for the same goal: the panel's style list is made once, not once for
// each style read.
#include "bench/common/ChildSeconds.h"
#include "bench/common/CounterReporter.h"
#include "db/IDocument.h"
#include "desc/DocumentDescription.h"
#include "support/HostSession.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// One page, one short story, and `count` fitting styles of one runt rule each, or `count` paragraph styles.
std::string Description(int64 count, bool paragraphStyles) {
    std::string json =
        R"({"page": {"width": 200, "height": 200, "margins": 20}, "frames": [{"page": 1, "story": "s"}],)"
        R"( "stories": {"s": ["Hello world."]}, )";
    json += paragraphStyles ? R"("paragraphStyles": {)" : R"("fittingStyles": {)";
    for (int64 i = 0; i < count; ++i)
        json += std::string(i ? ", " : "") + "\"Style " + std::to_string(i) +
                (paragraphStyles ? R"(": {"size": 10})"
                                 : R"(": {"rules": [{"kind": "runts", "attributes": ["tracking"]}]})");
    return json + "}}";
}

HostSession& Session() {
    static auto* session = new HostSession(HostSession::kPlugIns);  // ended by main
    return *session;
}

// Args: the number of styles; 1 for paragraph styles, 0 for fitting styles.
void BM_ReadDescribedStyles(benchmark::State& state) {
    const std::string json = Description(state.range(0), state.range(1) != 0);
    InterfacePtr<IApplication> app = Session().Application();
    for (auto _ : state) {
        host::desc::Built built;
        std::string message;
        const auto start = std::chrono::steady_clock::now();
        const ErrorCode read = host::desc::Read(json, &built, &message);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (read != kSuccess) {
            state.SkipWithError(message.c_str());
            return;
        }
        InterfacePtr<IDocument> document(built.document, UseDefaultIID());
        (void)app->CloseDocument(document);  // not timed
    }
    state.counters["per_style"] =
        benchmark::Counter(static_cast<double>(state.range(0)),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ReadDescribedStyles)
    ->ArgNames({"styles", "paragraph"})
    ->ArgsProduct({{1000, 10000}, {0, 1}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

// Arg: the number of fitting styles of the description the window opens.
void BM_WindowOpensDescribedStyles(benchmark::State& state) {
    const std::string file = std::string(CORVANE_BENCH_OUT_DIR) + "/window-styles.json";
    const std::string picture = std::string(CORVANE_BENCH_OUT_DIR) + "/window-styles.png";
    std::ofstream(file) << Description(state.range(0), false);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    for (auto _ : state) {
        const double seconds =
            bench_common::ChildSeconds(CORVANE_HOST_PROGRAM, {"gui", file, "--snapshot", picture});
        if (seconds < 0) {
            state.SkipWithError("the program failed");
            return;
        }
        state.SetIterationTime(seconds);
    }
    std::remove(file.c_str());
    std::remove(picture.c_str());
    state.counters["per_style"] =
        benchmark::Counter(static_cast<double>(state.range(0)),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WindowOpensDescribedStyles)
    ->ArgNames({"styles"})
    ->Arg(150)
    ->Arg(1200)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

// Prints, after the usual table, the time per style at 10,000 styles against 1,000, for each kind of style, and
// the window's at 1,200 against 150.
class RatioReporter : public bench_common::CounterReporter {
public:
    void Finalize() override {
        CounterReporter::Finalize();
        for (const char* kind : {"0", "1"}) {
            const std::string of = std::string("/paragraph:") + kind;
            const double few = Value("styles:1000" + of, "per_style"), many = Value("styles:10000" + of, "per_style");
            if (few > 0)
                std::printf("\nRatio (one run), %s styles, per_style at 10000 styles / 1000 styles: %.2f\n",
                            kind[0] == '1' ? "paragraph" : "fitting", many / few);
        }
        const double few = Value("styles:150", "per_style"),
                     many = Value("styles:1200", "per_style");
        if (few > 0) std::printf("Ratio (one run), the window, per_style at 1200 styles / 150 styles: %.2f\n", many / few);
    }
};

}  // namespace

int main(int argc, char** argv) {
    RatioReporter reporter;
    const int result = bench_common::RunBenchmarks(argc, argv, reporter);
    delete &Session();
    return result;
}
