// A fix whose violations lie in table cells, footnotes and the main text together, on a generated book of 60 and
// of 240 pages, run by turns as child processes (the program's `fix` and `info`), so that a machine that gets
// busier or quieter meanwhile weighs on both alike. A repair of a cell or a note must cost what it changes, not
// what stands between it and the story's end: the fix should grow with the book as `info` does.
// Counters: each book's fix and info processor seconds (best turn), and "growth": how much more the fix of the
// long book costs than that of the short one, over how much more its info costs (1 when both grow alike; a fix
// that costs the square of the length shows about 4).
#include "bench/common/ChildSeconds.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// Runs the program with `args`; its processor seconds, or -1 when it failed.
double ChildSeconds(const std::vector<std::string>& args) {
    return bench_common::ChildSeconds(CORVANE_HOST_PROGRAM, args);
}

// A single-column book of `pages` pages: blocks of 30 body paragraphs, every fifth with a footnote, each block
// holding a table of narrow cells whose last lines are runts. One style, "Runts", with a runts rule on all text.
std::string WriteBook(int pages) {
    std::mt19937 random(5);
    const char* words[] = {"press",  "river", "type",  "case",  "line",   "column", "measure", "word",  "space",
                           "letter", "ink",   "paper", "proof", "galley", "quoin",  "chase",   "forme", "sheet"};
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    const auto sentence = [&] {
        std::string s;
        for (int n = pick(5, 16); n > 0; --n) s += std::string(s.empty() ? "" : " ") + words[pick(0, 17)];
        s[0] = static_cast<char>(s[0] - 'a' + 'A');
        return s + ".";
    };
    nlohmann::json block = nlohmann::json::array();
    for (int p = 0; p < 30; ++p) {
        std::string text;
        for (int n = pick(1, 6); n > 0; --n) text += (text.empty() ? "" : " ") + sentence();
        if (p % 5 == 2)
            block.push_back({{"runs", {text, {{"footnote", {{{"style", "Note"}, {"text", sentence()}}}}}}}});
        else
            block.push_back(text);
    }
    const nlohmann::json table = {{"table",
                                   {{"rows", nlohmann::json::array({{"galley river ink", "proof sheet em"},
                                                                    {"galley river ink", "proof sheet em"},
                                                                    {"galley river ink", "proof sheet em"}})},
                                    {"widths", {50, 50}},
                                    {"style", "Cell"}}}};
    nlohmann::json story = nlohmann::json::array();
    for (int b = 0; b < pages * 10 / 27; ++b) {
        for (int p = 0; p < 15; ++p) story.push_back(block[p]);
        story.push_back(table);
        for (int p = 15; p < 30; ++p) story.push_back(block[p]);
    }
    const nlohmann::json book = {
        {"page", {{"width", 432}, {"height", 648}, {"margins", 48}}},
        {"pages", pages},
        {"paragraphStyles",
         {{"Body", {{"font", "Liberation Serif"}, {"size", 10}, {"leading", 12}, {"align", "justify"}}},
          {"Cell", {{"font", "Liberation Serif"}, {"size", 9}, {"leading", 11}}},
          {"Note", {{"font", "Liberation Serif"}, {"size", 8}, {"leading", 9}}}}},
        {"defaultStyle", "Body"},
        {"frames", {{{"pages", {1, pages}}, {"story", "s"}}}},
        {"stories", {{"s", story}}},
        {"fittingStyles",
         {{"Runts",
           {{"rules", {{{"kind", "runts"}, {"attributes", {"tracking"}}, {"options", {{"runts_characters", 7}}}}}}}}}}};
    const std::string path = std::string(CORVANE_BENCH_OUT_DIR) + "/threads-" + std::to_string(pages) + ".json";
    std::ofstream(path) << book.dump();
    return path;
}

void BM_FixAcrossThreadsByTurns(benchmark::State& state) {
    const int pages[2] = {60, 240};
    const std::string books[2] = {WriteBook(pages[0]), WriteBook(pages[1])};
    const std::string out = std::string(CORVANE_BENCH_OUT_DIR) + "/threads-fixed.cvd";
    constexpr int kTurns = 2;
    constexpr double kNone = std::numeric_limits<double>::infinity();
    double fix[2] = {kNone, kNone}, info[2] = {kNone, kNone};
    for (auto _ : state) {
        for (int turn = 0; turn < kTurns; ++turn) {
            for (int b : {0, 1}) {
                const double i = ChildSeconds({"info", books[b]});
                const double f = ChildSeconds({"fix", books[b], "--style", "Runts", "-o", out});
                if (i < 0 || f < 0) state.SkipWithError("the program failed");
                info[b] = std::min(info[b], i), fix[b] = std::min(fix[b], f);
            }
        }
    }
    std::remove(out.c_str());
    for (const std::string& book : books) std::remove(book.c_str());
    state.counters["fix_short_s"] = fix[0];
    state.counters["fix_long_s"] = fix[1];
    state.counters["info_short_s"] = info[0];
    state.counters["info_long_s"] = info[1];
    state.counters["growth"] = fix[0] > 0 && info[0] > 0 && info[1] > 0 ? (fix[1] / fix[0]) / (info[1] / info[0]) : 0;
    state.SetLabel(std::to_string(pages[1]) + " against " + std::to_string(pages[0]) +
                   " pages, runts in cells, footnotes and main text");
}
BENCHMARK(BM_FixAcrossThreadsByTurns)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
