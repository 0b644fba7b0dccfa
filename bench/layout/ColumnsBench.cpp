// Many columns: a story threaded through 64 columns on every page, at 60 and 600 pages (3,840 and 38,400
// columns), composed and described column by column as the host program's info does. Finding a column's parcel
// and its lines is constant time, so ten times the pages cost about ten times as much.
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
    std::string message;
    if (host::desc::Read(json, &built, &message) != kSuccess) {
        state.SkipWithError(message.c_str());
        return;
    }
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

}  // namespace

}  // namespace bench_layout
