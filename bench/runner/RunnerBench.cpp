// The rule runner on whole books, side by side with composing them, in one run.
//   BM_Compose: composing every story of the book from scratch (the yardstick).
//   BM_FindAll: finding all violations of a style holding the paragraph widow and orphan rule, from scratch
//     (the text composes as the search asks about it), and on a book composed already; the counter
//     "compositions" is the time in units of BM_Compose's (the goal: below 1.5).
//   BM_FixAll: finding and fixing all of them on a fresh copy of the book; counters: violations fixed, time per
//     fixed violation, compositions per fixed violation, and columns composed per fixed violation (a count that
//     a busy machine does not blur: flat with the book's length when no repair recomposes the story's tail).
//   BM_FixAllColumnHoles: the same for a style holding the column-hole rule (a column rule: the batch measures
//     and repairs column by column).
//   BM_FixAllByTurns: both books fixed by turns, with the ratios of their costs per fixed violation.
// Arg 0: the sample book (42 pages); arg 1: the same book made 318 pages long.
#include "bench/common/CpuTime.h"
#include "desc/DocumentDescription.h"
#include "draw/LayoutWalk.h"
#include "layout/StoryLayout.h"
#include "model/interfaces/IPellixRule.h"
#include "model/interfaces/IPellixRuleRunner.h"
#include "model/interfaces/IVessaStyle.h"
#include "objmodel/IDataBase.h"
#include "support/HostSession.h"
#include "text/ITextModel.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

namespace {

const char* const kBooks[] = {CORVANE_SOURCE_DIR "/examples/sample-book.json", CORVANE_LONG_BOOK};

using bench_common::CpuSeconds;

// A book read into a session with the plug-ins, and a style of its own holding the widow and orphan rule.
struct Book {
    std::unique_ptr<HostSession> session;
    host::desc::Built built;
    IDataBase* db = nullptr;
    UIDRef style;
    size_t pages = 0;

    explicit Book(const char* path) : session(std::make_unique<HostSession>(HostSession::kPlugIns)) { Read(path); }

    void Read(const char* path, ClassID kind = kPellixRuleFixParagraphWidowsOrphansBoss) {
        built = host::desc::Built();
        std::string message;
        if (host::desc::ReadFile(path, &built, &message) != kSuccess) {
            std::fprintf(stderr, "cannot read %s: %s\n", path, message.c_str());
            std::abort();
        }
        db = built.document.GetDataBase();
        pages = host::draw::CollectPages(db).size();
        style = UIDRef(db, db->NewUID(kVessaStyleBoss));
        InterfacePtr<IVessaStyle> vessa(style, UseDefaultIID());
        InterfacePtr<IPellixRule> rule(db, db->NewUID(kind), UseDefaultIID());
        IPellixRule::PellixAttributeInfo tracking, wordSpacing, leading, spaceAfter;
        tracking.kind = IPellixRule::Tracking, tracking.steps = 10, tracking.minimum = -20, tracking.maximum = 20;
        wordSpacing.kind = IPellixRule::WordSpacing, wordSpacing.steps = 5, wordSpacing.minimum = -10;
        wordSpacing.maximum = 10;
        leading.kind = IPellixRule::Leading, leading.steps = 10, leading.minimum = 0, leading.maximum = 1;
        spaceAfter.kind = IPellixRule::SpaceAfter, spaceAfter.steps = 6, spaceAfter.minimum = 0;
        spaceAfter.maximum = 6;
        rule->SetPellixStyle(style);
        rule->SetAllParaSelected(kTrue);
        if (kind == kPellixRuleFillColumnHolesBoss)
            rule->SetAttributesToAdjust({leading, spaceAfter});
        else
            rule->SetAttributesToAdjust({tracking, wordSpacing});
        (void)vessa->AddPellixRule(rule);  // a new style holds no equal rule
    }
    InterfacePtr<IPellixRuleRunner> Runner() const {
        return InterfacePtr<IPellixRuleRunner>(built.document, UseDefaultIID());
    }
    InterfacePtr<IVessaStyle> Style() const { return InterfacePtr<IVessaStyle>(style, UseDefaultIID()); }

    // Damages every story, so that the next question composes from scratch.
    void DamageAll() {
        for (const auto& [name, uid] : built.stories) {
            InterfacePtr<ITextModel> model(db, uid, UseDefaultIID());
            if (auto* layout = host::layout::GetStoryLayout(model)) layout->DamageAll();
        }
    }
    // Columns composed so far by every story of the book.
    uint64 ComposedParcels() const {
        uint64 count = 0;
        for (const auto& [name, uid] : built.stories) {
            InterfacePtr<ITextModel> model(db, uid, UseDefaultIID());
            if (auto* layout = host::layout::GetStoryLayout(model)) count += layout->ComposedParcelCount();
        }
        return count;
    }
    void ComposeAll() {
        DamageAll();
        for (const auto& [name, uid] : built.stories) {
            InterfacePtr<ITextModel> model(db, uid, UseDefaultIID());
            if (auto* layout = host::layout::GetStoryLayout(model)) layout->ComposeEverything();
        }
    }
    // Seconds one composition of the whole book takes, best of three.
    double ComposeSeconds() {
        double best = 1e9;
        for (int i = 0; i < 3; ++i) {
            const double start = CpuSeconds();
            ComposeAll();
            best = std::min(best, CpuSeconds() - start);
        }
        return best;
    }
};

std::unique_ptr<Book> books[2];

Book& TheBook(int64 which) {
    // One session at a time: the other book's session ends first.
    if (!books[which]) {
        books[1 - which].reset();
        books[which] = std::make_unique<Book>(kBooks[which]);
    }
    return *books[which];
}

// "318 pages": the length of the book as read.
std::string Pages(int64 which) { return std::to_string(TheBook(which).pages) + " pages"; }

void Label(benchmark::State& state) { state.SetLabel(Pages(state.range(0))); }

void BM_Compose(benchmark::State& state) {
    Book& book = TheBook(state.range(0));
    for (auto _ : state) book.ComposeAll();
    Label(state);
}
BENCHMARK(BM_Compose)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Arg 1 (second): 0 from scratch, 1 on the composed book.
void BM_FindAll(benchmark::State& state) {
    Book& book = TheBook(state.range(0));
    const bool composed = state.range(1) == 1;
    const double compose = book.ComposeSeconds();
    auto runner = book.Runner();
    auto style = book.Style();
    int32 found = 0;
    double seconds = 0;
    for (auto _ : state) {
        if (!composed) {
            state.PauseTiming();
            book.DamageAll();
            state.ResumeTiming();
        }
        const double start = CpuSeconds();
        if (runner->FindAllRuleViolationsInDocument(style, kFalse) != kSuccess)
            state.SkipWithError("the search failed");
        seconds += CpuSeconds() - start;
        found = runner->GetAllRuleViolationCount();
    }
    state.counters["violations"] = found;
    state.counters["compositions"] = seconds / static_cast<double>(state.iterations()) / compose;
    state.SetLabel(Pages(state.range(0)) + (composed ? ", composed" : ", from scratch"));
}
BENCHMARK(BM_FindAll)->Args({0, 0})->Args({0, 1})->Args({1, 0})->Args({1, 1})->Unit(benchmark::kMillisecond);

// What one fix-all did: processor seconds, violations fixed, attempts, columns composed.
struct FixRun {
    size_t pages = 0;  // of the book fixed
    double seconds = 0;
    int64 fixed = 0, attempts = 0;
    double parcels = 0;
    void Add(const FixRun& other) {
        seconds += other.seconds, fixed += other.fixed, attempts += other.attempts, parcels += other.parcels;
    }
    double PerFixed(double amount) const { return fixed > 0 ? amount / static_cast<double>(fixed) : 0; }
};

// Reads a fresh copy of the book with a style holding one rule of `kind`, composed.
void PrepareFix(Book& book, int64 which, ClassID kind) {
    book.Read(kBooks[which], kind);
    book.ComposeAll();
}

// Finds and fixes all violations of the book's style; false when the fix failed.
bool FixOnce(Book& book, FixRun* run) {
    auto runner = book.Runner();
    auto style = book.Style();
    const uint64 parcelsBefore = book.ComposedParcels();
    const double start = CpuSeconds();
    const bool ok = runner->FindAndFixAllRuleViolationsInDocument(style, kFalse) == kSuccess;
    run->seconds += CpuSeconds() - start;
    run->parcels += static_cast<double>(book.ComposedParcels() - parcelsBefore);
    for (int32 i = 0; i < runner->GetFixResultCount(); ++i) {
        ClassID ruleClass;
        PMString violation, recommendation;
        Host::TextRange range;
        int16 fixed = 0;
        runner->GetFixResultInfo(i, ruleClass, violation, recommendation, range, fixed);
        run->fixed += fixed ? 1 : 0;
        ++run->attempts;
    }
    return ok;
}

// Finds and fixes all violations of a style holding one rule of `kind` on a fresh copy of the book.
void FixAll(benchmark::State& state, ClassID kind) {
    Book& book = TheBook(state.range(0));
    const double compose = book.ComposeSeconds();
    FixRun run;
    for (auto _ : state) {
        state.PauseTiming();
        PrepareFix(book, state.range(0), kind);
        state.ResumeTiming();
        if (!FixOnce(book, &run)) state.SkipWithError("the fix failed");
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["fixed"] = static_cast<double>(run.fixed) / iterations;
    state.counters["attempts"] = static_cast<double>(run.attempts) / iterations;
    state.counters["ms_per_fixed"] = run.PerFixed(run.seconds) * 1000;
    state.counters["compositions_per_fixed"] = run.PerFixed(run.seconds) / compose;
    state.counters["parcels_per_fixed"] = run.PerFixed(run.parcels);
    Label(state);
}
void BM_FixAll(benchmark::State& state) { FixAll(state, kPellixRuleFixParagraphWidowsOrphansBoss); }
void BM_FixAllColumnHoles(benchmark::State& state) { FixAll(state, kPellixRuleFillColumnHolesBoss); }
BENCHMARK(BM_FixAll)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FixAllColumnHoles)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

// The two books fixed by turns, three times each, so that a machine that gets busier or quieter meanwhile
// weighs on both alike: the counters are the 318-page book's cost per fixed violation over the 42-page book's,
// in processor time and in columns composed (the goal: both within 1.5), and each book's time per fixed
// violation. Arg: 0 the widow and orphan rule, 1 the column-hole rule.
void BM_FixAllByTurns(benchmark::State& state) {
    const ClassID kind =
        state.range(0) == 0 ? kPellixRuleFixParagraphWidowsOrphansBoss : kPellixRuleFillColumnHolesBoss;
    constexpr int kTurns = 3;
    FixRun runs[2];
    for (auto _ : state) {
        for (int turn = 0; turn < kTurns; ++turn) {
            for (int64 which : {0, 1}) {
                state.PauseTiming();
                Book& book = TheBook(which);
                PrepareFix(book, which, kind);
                state.ResumeTiming();
                if (!FixOnce(book, &runs[which])) state.SkipWithError("the fix failed");
                runs[which].pages = book.pages;
            }
        }
    }
    const auto ratio = [](double longer, double shorter) { return shorter > 0 ? longer / shorter : 0; };
    state.counters["time_ratio"] = ratio(runs[1].PerFixed(runs[1].seconds), runs[0].PerFixed(runs[0].seconds));
    state.counters["parcels_ratio"] = ratio(runs[1].PerFixed(runs[1].parcels), runs[0].PerFixed(runs[0].parcels));
    state.counters["ms_per_fixed_short"] = runs[0].PerFixed(runs[0].seconds) * 1000;
    state.counters["ms_per_fixed_long"] = runs[1].PerFixed(runs[1].seconds) * 1000;
    state.SetLabel(std::string(state.range(0) == 0 ? "widows and orphans, " : "column holes, ") +
                   std::to_string(runs[1].pages) + " against " + std::to_string(runs[0].pages) + " pages");
}
BENCHMARK(BM_FixAllByTurns)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

// The books' sessions end before the host's own statics go.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (auto& book : books) book.reset();
    return 0;
}
