// Saving a book: the sample book (42 pages) and the same book made 318 pages long, read from their descriptions
// with the plug-ins loaded, saved again and again to one file. The file's bytes go out through a fixed buffer as
// each object's data is captured, so the time per byte stays flat with the book's size; the processor time
// (the "CPU" column) leaves out the wait for the disk.
#include "support/HostSession.h"

#include "desc/DocumentDescription.h"
#include "objmodel/IDataBase.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

const char* const kBooks[] = {CORVANE_SOURCE_DIR "/examples/sample-book.json", CORVANE_LONG_BOOK};

void BM_SaveBook(benchmark::State& state) {
    HostSession session(HostSession::kPlugIns);
    host::desc::Built built;
    std::string message;
    if (host::desc::ReadFile(kBooks[state.range(0)], &built, &message) != kSuccess) {
        state.SkipWithError(("cannot read the book: " + message).c_str());
        return;
    }
    IDataBase* db = built.document.GetDataBase();
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("corvane-bench-save-" + std::to_string(::getpid()) + ".cvd");
    for (auto _ : state)
        if (db->SaveAs(path.string()) != kSuccess) {
            state.SkipWithError("saving failed");
            break;
        }
    std::error_code ignored;
    const auto bytes = std::filesystem::file_size(path, ignored);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(ignored ? 0 : bytes));
    state.counters["file_bytes"] = static_cast<double>(ignored ? 0 : bytes);
    state.SetLabel(state.range(0) == 0 ? "42 pages" : "318 pages");
    std::filesystem::remove(path, ignored);
}
BENCHMARK(BM_SaveBook)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
