/*
 * The layout benchmarks' main and a child mode that measures a first composition in a fresh
 * process. Started with the child flag and a file path, main runs FirstCompositionChild instead of
 * the benchmarks: it reads the description, composes every story once, and prints the time, lines,
 * peak resident bytes and heap bytes on standard output. RunFirstComposition writes a description
 * to a temporary file, runs this same executable in that mode with its output on a pipe, and
 * parses the four numbers back. Otherwise main runs the selected benchmarks through RatioReporter,
 * which keeps every run by name and, after the usual table, prints ratios between runs or their
 * counters.
 */
#include "BenchMain.h"

#include "Books.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

extern char** environ;

namespace bench_layout {

namespace {

// main takes the child path only when this is exactly argv[1] and there are exactly three
// arguments.
constexpr const char* kChildFlag = "--first-composition";

// The heap's bytes in use, small blocks and mapped ones.
double HeapInUse() {
    // glibc counts: uordblks is the bytes in allocated arena chunks, hblkhd the bytes in blocks
    // allocated by mmap.
    const struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd);
}

// The process's own peak resident memory. Not getrusage's: its peak survives exec, so that a child spawned by a
// large parent would report the parent's size.
double PeakResident() {
    // The VmHWM line is in kB ("VmHWM:   123456 kB"): strtod skips the spaces and stops before "
    // kB", giving 123456 × 1024 bytes. The getrusage fallback, also in kilobytes, is used only
    // when the file cannot be read or lacks the line.
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) * 1024.0;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss * 1024.0;
}

// The child: reads the description in `path`, composes every story once and prints
// "<seconds> <lines> <peak bytes> <heap bytes held>".
int FirstCompositionChild(const char* path) {
    // A file that cannot be opened yields an empty string, which is passed to Read as it is.
    std::ifstream in(path, std::ios::binary);
    const std::string json((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    StartSession();
    Book book;
    std::string message;
    // Any nonzero exit makes the parent return an empty result.
    if (host::desc::Read(json, &book.built, &message) != kSuccess) return 1;
    book.db = book.built.document.GetDataBase();
    for (const auto& [name, uid] : book.built.stories) book.stories.emplace_back(book.db, uid, UseDefaultIID());
    // Only composition is timed, on the wall clock; reading the description and building the
    // stories are not.
    const auto start = std::chrono::steady_clock::now();
    const std::int64_t lines = book.ComposeAll();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // This must match the sscanf in RunFirstComposition: four numbers separated by spaces. Peak
    // and heap are sampled after composing, while the book is still held.
    std::printf("%.9f %lld %.0f %.0f\n", seconds, static_cast<long long>(lines), PeakResident(), HeapInUse());
    // The stories and main are released before EndSession, while the session is still open.
    book.stories.clear();
    book.main.reset();
    EndSession();
    return 0;
}

// Prints, after the usual table, the ratios the layout work is judged by.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Copies each run under its full name, arguments included; a later run with the same name
    // replaces the earlier one.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) fRuns[r.benchmark_name()] = r;
        ConsoleReporter::ReportRuns(runs);
    }
    // Called once, after every run, so the ratios follow the whole table.
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\nRatios (one run):\n");
        // l and s are the name segments of the long and short book, as they appear in the
        // benchmark names.
        const std::string l = "pages:" + std::to_string(kLongBook), s = "pages:" + std::to_string(kShortBook);
        for (const char* v : {"vocabulary:0", "vocabulary:1"}) {
            const std::string words = std::string(v) == "vocabulary:0" ? "sample words" : "large vocabulary";
            for (const char* cold : {"cold:0", "cold:1"}) {
                const std::string heat = std::string(cold) == "cold:0" ? "warm" : "cold";
                // Ratio skips any pair with a missing run, so a filter that selects only some
                // benchmarks prints only the ratios it can form.
                Ratio("compose per line, " + heat + ", " + words + ", " + l + " / " + s,
                      Find("BM_ComposeBook/" + l + "/" + v + "/" + cold),
                      Find("BM_ComposeBook/" + s + "/" + v + "/" + cold), "per_line");
                for (const std::string& p : {s, l})
                    Ratio("compose per line, " + heat + ", " + words + ", ours / Pango, " + p,
                          Find("BM_ComposeBook/" + p + "/" + v + "/" + cold), Find("BM_PangoBook/" + p + "/" + v),
                          "per_line");
            }
            // The benchmarks that run their cases by turns compute these ratios within one run and
            // store them as counters, printed as they are.
            for (const char* counter : {"long_over_short", "fastest_long_over_short"})
                Measured("compose per line, warm, " + words + ", " + l + " / " + s + ", by turns" +
                             (std::string(counter) == "long_over_short" ? "" : ", fastest"),
                         Find("BM_ComposeBookTakingTurns/" + std::string(v)), counter);
            for (const std::string& p : {s, l})
                for (const char* counter : {"ours_over_pango", "fastest_ours_over_pango"})
                    Measured("compose per line, cold, " + words + ", ours / Pango, " + p + ", by turns" +
                                 (std::string(counter) == "ours_over_pango" ? "" : ", fastest"),
                             Find("BM_ColdComposeAgainstPangoTakingTurns/" + p + "/" + v), counter);
            Ratio("first composition per line, " + words + ", " + l + " / " + s,
                  Find("BM_FirstComposition/" + l + "/" + v), Find("BM_FirstComposition/" + s + "/" + v), "per_line");
            for (const char* bytes : {"held_bytes", "peak_bytes"})
                PerExtraLine(std::string(bytes) + " per extra composed line, " + words + ", " + l + " against " + s,
                             Find("BM_FirstComposition/" + l + "/" + v), Find("BM_FirstComposition/" + s + "/" + v),
                             bytes);
        }
        // The reference for the comparisons with "a full composition" below: real seconds per
        // iteration of the long book with sample words, warm.
        const Run* full = Find("BM_ComposeBook/" + l + "/vocabulary:0/cold:0");
        Ratio("apply and abort, " + l + " / " + s, Find("BM_ApplyAndAbort/" + l), Find("BM_ApplyAndAbort/" + s), "");
        Ratio("apply and abort, " + l + " / a full composition", Find("BM_ApplyAndAbort/" + l), full, "");
        Ratio("tracking one paragraph, late in the last telling / late in the first, " + l,
              Find("BM_TrackOneParagraph/" + l + "/place:2"), Find("BM_TrackOneParagraph/" + l + "/place:1"), "");
        Ratio("tracking one paragraph, late in the last telling, " + l + " / a full composition",
              Find("BM_TrackOneParagraph/" + l + "/place:2"), full, "");
        for (const char* place : {"place:0", "place:1"}) {
            const std::string where = std::string(place) == "place:0" ? "early" : "late";
            Ratio("tracking one paragraph (" + where + "), " + l + " / " + s,
                  Find("BM_TrackOneParagraph/" + l + "/" + place), Find("BM_TrackOneParagraph/" + s + "/" + place), "");
            Ratio("tracking one paragraph (" + where + "), " + l + " / a full composition",
                  Find("BM_TrackOneParagraph/" + l + "/" + place), full, "");
        }
        Ratio("walking wax lines per line, " + l + " / " + s, Find("BM_WalkWaxLines/" + l),
              Find("BM_WalkWaxLines/" + s), "per_line");
        for (const char* counter : {"long_over_short", "fastest_long_over_short"})
            Measured("walking wax lines per line, " + l + " / " + s + ", by turns" +
                         (std::string(counter) == "long_over_short" ? "" : ", fastest"),
                     Find("BM_WalkWaxLinesTakingTurns"), counter);
        Ratio("loading the description, " + l + " / a full composition", Find("BM_LoadDescription/" + l), full, "");
        Ratio("parsing the description, " + l + " / loading it", Find("BM_ParseDescription/" + l),
              Find("BM_LoadDescription/" + l), "");
        for (const char* counter : {"load_over_compose", "fastest_load_over_compose"})
            Measured("loading the description, " + l + " / a full composition, by turns" +
                         (std::string(counter) == "load_over_compose" ? "" : ", fastest"),
                     Find("BM_LoadDescriptionTakingTurns"), counter);
        Ratio("many columns, 600 pages / 60 pages", Find("BM_ManyColumns/pages:600"), Find("BM_ManyColumns/pages:60"),
              "");
        Ratio("many frames on one page, per frame, 10000 / 1000 frames", Find("BM_ManyFramesOnOnePage/frames:10000"),
              Find("BM_ManyFramesOnOnePage/frames:1000"), "s_per_frame");
        for (const char* styled : {"styled:0", "styled:1"})
            Ratio("one long word, 262143 / 32767 characters, " + std::string(styled),
                  Find("BM_LongWord/chars:262143/" + std::string(styled)),
                  Find("BM_LongWord/chars:32767/" + std::string(styled)), "");
    }

private:
    // Matches whole name segments: a prefix ending "pages:4" matches ".../pages:4" and
    // ".../pages:4/vocabulary:0", but not ".../pages:42". When several runs match, the map's
    // alphabetical order picks the first one.
    const Run* Find(const std::string& prefix) const {
        for (const auto& [name, run] : fRuns)
            if (name.compare(0, prefix.size(), prefix) == 0 &&
                (name.size() == prefix.size() || name[prefix.size()] == '/'))
                return &run;
        return nullptr;
    }
    // A counter, or the real time per iteration (seconds) when `counter` is empty.
    static double Value(const Run& r, const std::string& counter) {
        // The adjusted real time is in the run's own unit; dividing by the unit's multiplier gives
        // seconds, so 12.5 ms becomes 0.0125.
        if (counter.empty()) return r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
        auto c = r.counters.find(counter);
        // A counter the run lacks reads as 0; as the denominator of a Ratio, that drops the line.
        return c == r.counters.end() ? 0 : c->second.value;
    }
    static void Ratio(const std::string& label, const Run* a, const Run* b, const std::string& counter) {
        if (!a || !b) return;
        const double va = Value(*a, counter), vb = Value(*b, counter);
        // The label is left-aligned and padded to 86 columns, and the ratio is printed with three
        // decimals.
        if (vb > 0) std::printf("  %-86s %8.3f\n", label.c_str(), va / vb);
    }
    // A ratio the benchmark measured itself, as its counter.
    static void Measured(const std::string& label, const Run* a, const std::string& counter) {
        if (a) std::printf("  %-86s %8.3f\n", label.c_str(), Value(*a, counter));
    }
    // What the longer book costs more, per line it composes more: (a - b) / (lines of a - lines of b).
    static void PerExtraLine(const std::string& label, const Run* a, const Run* b, const std::string& counter) {
        if (!a || !b) return;
        // Example: with 12,000 composed lines against 2,000, and 50,000,000 held bytes against
        // 10,000,000, this prints 4000 bytes per extra line. Nothing is printed unless the first
        // run composed more lines.
        const double extra = Value(*a, "composed_lines") - Value(*b, "composed_lines");
        if (extra > 0) std::printf("  %-86s %8.0f\n", label.c_str(), (Value(*a, counter) - Value(*b, counter)) / extra);
    }
    std::map<std::string, Run> fRuns;
};

}  // namespace

// On any failure (temporary file, write, pipe, spawn, nonzero exit, unreadable output), lines is
// never assigned.
FirstComposition RunFirstComposition(const std::string& description) {
    FirstComposition result;
    // mkstemp replaces the X's in place, so the template must be a writable array.
    char path[] = "/tmp/corvane-bench-first-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) return result;
    const bool written = write(fd, description.data(), description.size()) == static_cast<ssize_t>(description.size());
    close(fd);
    int out[2];
    // The pipe is made only after the file exists, so every failure from here on removes the file.
    if (!written || pipe(out) != 0) {
        unlink(path);
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output becomes the pipe, and the child drops its copy of the read end;
    // standard error stays shared with this process.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    // posix_spawn takes non-const char*, hence the writable copies; /proc/self/exe reruns this
    // very executable, however it was launched.
    char self[] = "/proc/self/exe";
    char flag[64];
    std::snprintf(flag, sizeof flag, "%s", kChildFlag);
    char* argv[] = {self, flag, path, nullptr};
    pid_t pid = 0;
    const bool spawned = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    // The parent closes its write end; otherwise read below would never see end of file.
    close(out[1]);
    std::string text;
    char buffer[256];
    // Drains the pipe until the child closes it, before waiting, so a child with much output
    // cannot block on a full pipe.
    for (ssize_t n; spawned && (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
    close(out[0]);
    int status = 0;
    // Reaps the child and takes its exit status.
    if (spawned) waitpid(pid, &status, 0);
    // Removed only after the child has finished, since the child reads the description from this
    // path.
    unlink(path);
    long long lines = 0;
    if (spawned && WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
        std::sscanf(text.c_str(), "%lf %lld %lf %lf", &result.seconds, &lines, &result.peakBytes, &result.heldBytes) ==
            4)
        result.lines = lines;
    return result;
}

}  // namespace bench_layout

// The child mode is checked before benchmark::Initialize, which would otherwise treat the flag as
// an unknown argument.
int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], bench_layout::kChildFlag) == 0)
        return bench_layout::FirstCompositionChild(argv[2]);
    benchmark::Initialize(&argc, argv);
    // Any argument the library did not consume ends the program with status 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    bench_layout::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // Closed once, after every benchmark has run.
    bench_layout::EndSession();
    return 0;
}
