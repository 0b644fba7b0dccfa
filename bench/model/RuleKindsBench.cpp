// Fixing every violation of a style that holds one rule of every kind, on the sample book (42 pages) and on
// the book told eight times (318 pages), walked as the rule runner walks a document: every story, each rule
// on the paragraphs, columns or story its category names, a found violation repaired inside an abortable
// sequence that is kept when the rule reports it fixed.
//   fixed        violations repaired per pass over the book
//   per_fix      time per repaired violation
//   lines_per_fix, parcels_per_fix   lines broken and parcels composed per repaired violation
// The goal is the same cost per repaired violation at both sizes: a repair recomposes only what it changed.
#include "bench/common/CounterReporter.h"
#include "bench/layout/Books.h"

#include "model/interfaces/IPellixRule.h"
#include "model/interfaces/ModelIDs.h"

#include "cmd/ICommand.h"
#include "db/IDocument.h"
#include "layout/ILayoutUtils.h"
#include "layout/IParcel.h"
#include "layout/StoryLayout.h"
#include "objmodel/IDataBase.h"
#include "support/HostSession.h"
#include "support/RunnerRanges.h"
#include "text/ITOCStyles.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Info = IPellixRule::PellixAttributeInfo;

Info Record(int32 kind, double steps, double minimum, double maximum) {
    Info info;
    info.kind = kind;
    info.steps = steps;
    info.minimum = minimum;
    info.maximum = maximum;
    return info;
}

// Every kind.
const ClassID kKinds[] = {
#define PELLIX_RULE_KIND(Class, ...) k##Class##Boss,
#include "model/interfaces/RuleKinds.def"
};

// The rules of one style in the book's database: small steps of tracking, leading and size.
std::vector<InterfacePtr<IPellixRule>> EveryKind(IDataBase* db, IWorkspace* workspace) {
    const UIDRef style(db, db->NewUID(kVessaStyleBoss));
    const IPellixRule::AttributeList records = {Record(IPellixRule::Tracking, 10, -30, 30),
                                                Record(IPellixRule::Leading, 10, -1, 1),
                                                Record(IPellixRule::FontSize, 10, -0.5, 0.5)};
    std::vector<InterfacePtr<IPellixRule>> rules;
    for (ClassID kind : kKinds) {
        InterfacePtr<IPellixRule> rule(db, db->NewUID(kind), UseDefaultIID());
        if (!rule) continue;
        rule->SetAttributesToAdjust(records);
        rule->SetAllParaSelected(kTrue);
        rule->SetPellixStyle(style);
        if (kind == kPellixRuleFixTocWidowsOrphansBoss) {
            InterfacePtr<ITOCStyleList> contents(workspace, UseDefaultIID());
            if (contents && contents->GetNumTOCStyles() > 0) {
                rule->SetAllParaSelected(kFalse);
                rule->SetStyles(UIDList(db, contents->GetNthTOCStyle(0)));
            }
        }
        rules.push_back(rule);
    }
    return rules;
}

// Repairs what the rule finds in the story; the number of violations repaired. `repairing` adds the seconds
// spent in repairs (the rest is spent finding).
int64 FixStory(IPellixRule* rule, ITextModel* model, double& repairing) {
    int64 fixed = 0;
    for (const Host::TextRange& range : corvane::test::RunnerRanges(model, rule->GetCategory())) {
        if (!rule->IsRangeValid(range) || rule->IsFixed(range, nullptr, nullptr, nullptr)) continue;
        const auto start = std::chrono::steady_clock::now();
        ICommandSequence* sequence = CmdUtils::BeginAbortableCmdSeq();
        bool16 done = kFalse;
        (void)rule->Execute(range, done);  // the runner decides by `done` alone
        if (done) {
            (void)CmdUtils::EndCommandSequence(sequence);
            ++fixed;
        } else {
            CmdUtils::AbortCommandSequence(sequence);
        }
        repairing += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    return fixed;
}

struct Composed {
    uint64 lines = 0, parcels = 0;
};

Composed ComposedSoFar(const std::vector<InterfacePtr<ITextModel>>& stories) {
    Composed c;
    for (const auto& model : stories) {
        if (host::layout::StoryLayout* layout = host::layout::GetStoryLayout(model)) {
            c.lines += layout->ComposedLineCount();
            c.parcels += layout->ComposedParcelCount();
        }
    }
    return c;
}

// Per book size and kind: the violations repaired and the seconds it took, printed at the end of the run.
struct KindCost {
    int64 fixed = 0;
    double seconds = 0;    // finding and repairing
    double repairing = 0;  // repairing alone
};
std::map<int64, std::map<uint32, KindCost>>& CostByKind() {
    static std::map<int64, std::map<uint32, KindCost>> costs;
    return costs;
}

HostSession& Session() {
    static auto* session = new HostSession(HostSession::kPlugIns);  // ended by main
    return *session;
}

void BM_FixEveryKind(benchmark::State& state) {
    const std::string& json = bench_layout::BookDescription({static_cast<int>(state.range(0)), false});
    Session();
    int64 fixed = 0;
    Composed work;
    for (auto _ : state) {
        host::desc::Built built;
        std::string message;
        if (host::desc::Read(json, &built, &message) != kSuccess) {
            state.SkipWithError(message.c_str());
            return;
        }
        IDataBase* db = built.document.GetDataBase();
        std::vector<InterfacePtr<ITextModel>> stories;
        for (const auto& [name, uid] : built.stories) stories.emplace_back(db, uid, UseDefaultIID());
        for (auto& model : stories) host::layout::GetStoryLayout(model)->ComposeEverything();
        InterfacePtr<IDocument> document(built.document, UseDefaultIID());
        InterfacePtr<IWorkspace> workspace(document ? document->GetDocWorkSpace() : UIDRef(), UseDefaultIID());
        const std::vector<InterfacePtr<IPellixRule>> rules = EveryKind(db, workspace);

        const Composed before = ComposedSoFar(stories);
        double seconds = 0;
        for (const auto& rule : rules) {
            const auto start = std::chrono::steady_clock::now();
            int64 byRule = 0;
            double repairing = 0;
            for (auto& model : stories) byRule += FixStory(rule, model, repairing);
            const double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            KindCost& cost = CostByKind()[state.range(0)][::GetClass(rule).Get()];
            cost.fixed += byRule;
            cost.seconds += spent;
            cost.repairing += repairing;
            fixed += byRule;
            seconds += spent;
        }
        state.SetIterationTime(seconds);
        const Composed after = ComposedSoFar(stories);
        work.lines += after.lines - before.lines;
        work.parcels += after.parcels - before.parcels;
    }
    const double perFix = fixed > 0 ? 1.0 / static_cast<double>(fixed) : 0;
    state.counters["fixed"] = benchmark::Counter(static_cast<double>(fixed), benchmark::Counter::kAvgIterations);
    state.counters["per_fix"] =
        benchmark::Counter(static_cast<double>(fixed), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["lines_per_fix"] = static_cast<double>(work.lines) * perFix;
    state.counters["parcels_per_fix"] = static_cast<double>(work.parcels) * perFix;
}
BENCHMARK(BM_FixEveryKind)
    ->ArgName("pages")
    ->Arg(42)
    ->Arg(318)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

// Prints, after the usual table, the ratios of the long book to the sample book.
class RatioReporter : public bench_common::CounterReporter {
public:
    void Finalize() override {
        CounterReporter::Finalize();
        std::printf("\nRatios (one run), 318 pages / 42 pages:\n");
        for (const char* counter : {"per_fix", "lines_per_fix", "parcels_per_fix"}) {
            const double longer = Value("pages:318", counter);
            const double shorter = Value("pages:42", counter);
            if (shorter > 0) std::printf("  %-16s %.2f\n", counter, longer / shorter);
        }
        std::printf("\nPer kind (class, pages: repaired, ms per repair found and made, of which repairing):\n");
        for (const auto& [pages, kinds] : CostByKind())
            for (const auto& [kind, cost] : kinds)
                if (cost.fixed > 0)
                    std::printf("  0x%X, %lld: %lld, %.2f, %.2f\n", kind, static_cast<long long>(pages),
                                static_cast<long long>(cost.fixed),
                                1000 * cost.seconds / static_cast<double>(cost.fixed),
                                1000 * cost.repairing / static_cast<double>(cost.fixed));
    }
};

}  // namespace

int main(int argc, char** argv) {
    RatioReporter reporter;
    const int result = bench_common::RunBenchmarks(argc, argv, reporter);
    delete &Session();
    return result;
}
