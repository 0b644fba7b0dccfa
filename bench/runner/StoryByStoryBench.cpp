// Checking a document of many small stories story by story (as `check --scope story`, the panel's Story scope and
// a script walking `doc.stories` do), at 300 and at 3,000 stories of the same shape, by turns in one run.
// Counters: processor microseconds per story at each size and "ratio", the larger document's over the smaller's:
// checking one story should cost what that story costs, so the ratio should stay near 1.
#include "bench/common/CpuTime.h"
#include "desc/DocumentDescription.h"
#include "model/interfaces/IPellixRule.h"
#include "model/interfaces/IPellixRuleData.h"
#include "model/interfaces/IPellixRuleRunner.h"
#include "model/interfaces/IVessaStyle.h"
#include "objmodel/IDataBase.h"
#include "support/HostSession.h"
#include "text/ITextModel.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using bench_common::CpuSeconds;

// `stories` stories of two paragraphs, each in a small frame of its own, twelve frames a page.
std::string Magazine(int32 stories) {
    std::string frames, text;
    const int32 perPage = 12;
    for (int32 s = 0; s < stories; ++s) {
        const int32 slot = s % perPage;
        const int32 x = 20 + (slot % 3) * 190, y = 20 + (slot / 3) * 190;
        frames += std::string(s ? "," : "") + R"({"page": )" + std::to_string(s / perPage + 1) + R"(, "bounds": [)" +
                  std::to_string(x) + ", " + std::to_string(y) + R"(, 180, 180], "story": "s)" + std::to_string(s) +
                  "\"}";
        text += std::string(s ? "," : "") + "\"s" + std::to_string(s) + R"(": ["Story )" + std::to_string(s) +
                R"( opens with a sentence long enough to run over several lines of its narrow frame and ends.",
                     "A second paragraph follows it, a little longer than the first one, and closes on a word."])";
    }
    return R"({"page": {"width": 612, "height": 792, "margins": 20}, "pages": )" +
           std::to_string((stories + perPage - 1) / perPage) +
           R"(, "paragraphStyles": {"Body": {"size": 10, "leading": 12}}, "defaultStyle": "Body", "frames": [)" +
           frames + R"(], "stories": {)" + text + "}}";
}

struct Magazines {
    HostSession session{HostSession::kPlugIns};
    host::desc::Built built[2];
    UIDRef style[2];
    int32 stories[2] = {300, 3000};

    Magazines() {
        for (int i = 0; i < 2; ++i) {
            std::string message;
            if (host::desc::Read(Magazine(stories[i]), &built[i], &message) != kSuccess) {
                std::fprintf(stderr, "cannot read the magazine: %s\n", message.c_str());
                std::abort();
            }
            IDataBase* db = built[i].document.GetDataBase();
            style[i] = UIDRef(db, db->NewUID(kVessaStyleBoss));
            InterfacePtr<IVessaStyle> vessa(style[i], UseDefaultIID());
            // Every paragraph has fewer lines than the rule asks: each story has violations to place among the others.
            InterfacePtr<IPellixRule> rule(db, db->NewUID(kPellixRuleFitParagraphToMinLineCountBoss), UseDefaultIID());
            InterfacePtr<IPellixRuleData> options(rule, UseDefaultIID());
            if (options) options->SetData("line_count", ScriptData::FromInt32(20));
            IPellixRule::PellixAttributeInfo tracking;
            tracking.kind = IPellixRule::Tracking, tracking.steps = 10, tracking.minimum = -20, tracking.maximum = 20;
            rule->SetPellixStyle(style[i]);
            rule->SetAllParaSelected(kTrue);
            rule->SetAttributesToAdjust({tracking});
            (void)vessa->AddPellixRule(rule);
        }
    }

    int64 found[2] = {0, 0};  // violations the last check of each found

    // Checks every story of magazine `i` on its own; the processor seconds it took, or -1 when a search failed.
    double CheckStoryByStory(int i) {
        found[i] = 0;
        InterfacePtr<IPellixRuleRunner> runner(built[i].document, UseDefaultIID());
        InterfacePtr<IVessaStyle> vessa(style[i], UseDefaultIID());
        IDataBase* db = built[i].document.GetDataBase();
        const double start = CpuSeconds();
        for (const auto& [name, uid] : built[i].stories) {
            InterfacePtr<ITextModel> model(db, uid, UseDefaultIID());
            Host::TextRange range(model, RangeData(0, 0));
            if (runner->FindRuleViolationsInRange(vessa, IPellixRuleRunner::kStoryScope, range) != kSuccess) return -1;
            found[i] += runner->GetAllRuleViolationCount();
        }
        return CpuSeconds() - start;
    }
};

void BM_StoryByStory(benchmark::State& state) {
    Magazines magazines;
    double seconds[2] = {0, 0};
    for (int i = 0; i < 2; ++i) (void)magazines.CheckStoryByStory(i);  // composed once before timing
    for (auto _ : state) {
        for (int i = 0; i < 2; ++i) {
            const double s = magazines.CheckStoryByStory(i);
            if (s < 0) state.SkipWithError("a story's search failed");
            seconds[i] += s;
        }
    }
    const double iterations = static_cast<double>(state.iterations());
    double perStory[2];
    for (int i = 0; i < 2; ++i) perStory[i] = seconds[i] / iterations / magazines.stories[i] * 1e6;
    state.counters["us_per_story_300"] = perStory[0];
    state.counters["us_per_story_3000"] = perStory[1];
    state.counters["violations_3000"] = static_cast<double>(magazines.found[1]);
    state.counters["ratio"] = perStory[0] > 0 ? perStory[1] / perStory[0] : 0;
    state.SetLabel("300 and 3,000 stories, story by story");
}
BENCHMARK(BM_StoryByStory)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
