// Many columns: a story threaded through 64 columns on every page, at 60 and 600 pages (3,840 and 38,400
// columns), composed and described column by column as the host program's info does. Finding a column's parcel
// and its lines is constant time, so ten times the pages cost about ten times as much.
// Many frames on one page: 1,000 and 10,000 small frames of one story, each beside a graphic whose text wrap is
// on, read and composed; the counter "s_per_frame" stays about the same at both counts (the ratio printed at the
// end), as finding the wraps over each frame's columns neither reads the whole page again for every frame nor
// looks at every wrap of it.
#include "BenchMain.h"
#include "Books.h"

#include "draw/LayoutWalk.h"
#include "layout/StoryLayout.h"

#include <benchmark/benchmark.h>

namespace bench_layout {

namespace {

void BM_ManyColumns(benchmark::State& state) {
    const std::string pages = std::to_string(state.range(0));
    const std::string json =
        R"({"pages": )" + pages + R"(, "frames": [{"pages": [1, )" + pages +
        R"(], "columns": 64, "gutter": 0, "story": "s"}], "stories": {"s": [{"text": "x y z", "repeat": 2000}]}})";
    StartSession();
    host::desc::Built built;
    if (!ReadOrSkip(state, json, &built)) return;
    InterfacePtr<ITextModel> model(built.document.GetDataBase(), built.Story("s"), UseDefaultIID());
    int64 parcels = 0;
    for (auto _ : state) {
        host::layout::GetStoryLayout(model)->DamageAll();
        const auto collected = host::draw::CollectStoryParcels(model);
        for (const auto& page : host::draw::CollectPages(built.document.GetDataBase()))
            parcels += static_cast<int64>(host::draw::CollectFrames(built.document.GetDataBase(), page).size());
        parcels += static_cast<int64>(collected.size());
    }
    benchmark::DoNotOptimize(parcels);
}
BENCHMARK(BM_ManyColumns)->ArgNames({"pages"})->Arg(60)->Arg(600)->Unit(benchmark::kMillisecond);

void BM_ManyFramesOnOnePage(benchmark::State& state) {
    const int64 count = state.range(0);
    std::string frames, graphics;
    for (int64 i = 0; i < count; ++i) {
        // A grid of 100 frames a row, each 3 by 3 points with its graphic beside it.
        const std::string x = std::to_string((i % 100) * 6), gx = std::to_string((i % 100) * 6 + 3),
                          y = std::to_string((i / 100) * 3);
        frames += std::string(i ? "," : "") + R"({"page": 1, "bounds": [)" + x + "," + y + R"(, 3, 3], "story": "s"})";
        graphics += std::string(i ? "," : "") + R"({"page": 1, "bounds": [)" + gx + "," + y + R"(, 3, 3], "wrap": 1})";
    }
    const std::string json = R"({"page": {"width": 612, "height": 792, "margins": 0}, "frames": [)" + frames +
                             R"(], "graphics": [)" + graphics +
                             R"(], "stories": {"s": [{"text": "x y z", "repeat": 200}]}})";
    StartSession();
    for (auto _ : state) {
        host::desc::Built built;
        if (!ReadOrSkip(state, json, &built)) return;
        {
            InterfacePtr<ITextModel> model(built.document.GetDataBase(), built.Story("s"), UseDefaultIID());
            benchmark::DoNotOptimize(host::draw::CollectStoryParcels(model).size());
        }
        state.PauseTiming();
        Close(built);
        state.ResumeTiming();
    }
    // Seconds per frame (shown with an SI prefix: "5u" is 5 microseconds).
    state.counters["s_per_frame"] = benchmark::Counter(
        static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ManyFramesOnOnePage)->ArgNames({"frames"})->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace bench_layout
