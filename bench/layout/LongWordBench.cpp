// One unbroken word, 32,767 and 262,143 characters long (with its paragraph mark, the longest paragraph a
// description may hold), set across as many lines and pages as it needs: every line ends inside the word, where
// the next character no longer fits. The word is shaped afresh every run (the word and break caches are emptied
// first). The word is one style run, or (styled:1) a run of its own every four characters, alternately tracked,
// so that the word is many pieces to the line breaker. A line costs the same wherever it lies in the word, so
// eight times the length costs about eight times as much.
#include "BenchMain.h"
#include "Books.h"

#include "font/TextBreaks.h"
#include "font/WordCache.h"
#include "layout/StoryLayout.h"

#include <benchmark/benchmark.h>

namespace bench_layout {

namespace {

constexpr int64_t kShortWord = (int64_t(1) << 15) - 1;
constexpr int64_t kLongWord = (int64_t(1) << 18) - 1;

std::string LongWordDescription(int64_t length, bool styled) {
    const std::string syllables = "quarzbildungsvorgang";
    std::string word;
    word.reserve(static_cast<size_t>(length));
    while (static_cast<int64_t>(word.size()) < length) word += syllables;
    word.resize(static_cast<size_t>(length));
    std::string paragraph = R"(")" + word + R"(")";
    if (styled) {
        paragraph = R"({"runs": [)";
        for (size_t at = 0; at < word.size(); at += 4) {
            const std::string piece = R"(")" + word.substr(at, 4) + R"(")";
            paragraph +=
                (at ? ", " : "") + (at % 8 ? R"({"text": )" + piece + R"(, "attrs": {"tracking": 0.01}})" : piece);
        }
        paragraph += "]}";
    }
    const std::string pages = std::to_string(length / 2000 + 1);  // room for every line
    return R"({"pages": )" + pages + R"(, "frames": [{"pages": [1, )" + pages + R"(], "story": "s"}], )" +
           R"("stories": {"s": [)" + paragraph + "]}}";
}

void BM_LongWord(benchmark::State& state) {
    StartSession();
    host::desc::Built built;
    std::string message;
    if (host::desc::Read(LongWordDescription(state.range(0), state.range(1) != 0), &built, &message) != kSuccess) {
        state.SkipWithError(message.c_str());
        return;
    }
    InterfacePtr<ITextModel> model(built.document.GetDataBase(), built.Story("s"), UseDefaultIID());
    host::layout::StoryLayout* layout = host::layout::GetStoryLayout(model);
    int64 lines = 0;
    for (auto _ : state) {
        state.PauseTiming();
        host::font::WordCache::Instance().Clear();
        host::font::ClearBreakCaches();
        state.ResumeTiming();
        layout->DamageAll();
        layout->ComposeEverything();
        lines += Book::CountLines(model);
    }
    state.counters["lines"] = benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LongWord)
    ->ArgNames({"chars", "styled"})
    ->ArgsProduct({{kShortWord, kLongWord}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace bench_layout
