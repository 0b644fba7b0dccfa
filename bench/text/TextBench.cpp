// Applying one attribute to one run and aborting it costs the same in a small and a very large story: run
// lookup, split and merge are logarithmic and the journal records only the change.
#include "support/HostSession.h"

#include "cmd/ICommand.h"
#include "objmodel/Utils.h"
#include "text/IStyles.h"
#include "text/ITextAttr.h"
#include "text/ITextCommands.h"
#include "text/ITextModel.h"
#include "text/TextAttributeRunIterator.h"

#include <benchmark/benchmark.h>

namespace {

struct Story {
    HostSession session;
    UIDRef doc = session.NewDocument();
    InterfacePtr<ITextModel> model;
    ErrorCode built = kSuccess;  // the first failure while building, if any

    // Paragraphs of one line each, alternating between two styles, each with a few characters in another size.
    explicit Story(int paragraphs) {
        IDataBase* db = doc.GetDataBase();
        UID styles[2];
        Keep(StyleCmdUtils::CreateStyle(db, IStyleInfo::kParagraphStyle, "Head", kInvalidUID, AttributeBossList(),
                                        &styles[0]));
        Keep(StyleCmdUtils::CreateStyle(db, IStyleInfo::kParagraphStyle, "Body", kInvalidUID, AttributeBossList(),
                                        &styles[1]));
        const std::u32string para = U"A paragraph of ordinary words that fills about one line.\r";
        std::u32string text;
        for (int i = 0; i < paragraphs; ++i) text += para;
        text.pop_back();
        model.reset(
            static_cast<ITextModel*>(InstantiateObject(db, TextCmdUtils::CreateStory(db, text), IID_ITEXTMODEL)));
        if (!model) built = kFailure;
        const int32 len = static_cast<int32>(para.size());
        for (int i = 0; i < paragraphs && built == kSuccess; ++i) {
            Keep(model->ApplyParagraphStyle(i * len, len, styles[i % 3 ? 1 : 0], kFalse));
            AttributeBossList size;
            InterfacePtr<IPMUnknown> attr(TextAttr::CreateReal(kTextAttrPointSizeBoss, 9.0 + i % 4));
            size.ApplyAttribute(attr);
            Keep(model->ApplyAttributes(i * len + 2, 5, size, kCharAttrStrandBoss));
        }
    }

    void Keep(ErrorCode e) {
        if (built == kSuccess) built = e;
    }
    // False, with the benchmark skipped, when the story could not be built.
    bool Ready(benchmark::State& state) const {
        if (built != kSuccess) state.SkipWithError("the story could not be built");
        return built == kSuccess;
    }
};

void ApplyAndAbort(benchmark::State& state) {
    Story story(static_cast<int>(state.range(0)));
    if (!story.Ready(state)) return;
    auto list = boost::shared_ptr<AttributeBossList>(new AttributeBossList());
    InterfacePtr<IPMUnknown> tracking(TextAttr::CreateReal(kTextAttrTrackingBoss, 0.02));
    list->ApplyAttribute(tracking);
    Utils<ITextAttrUtils> utils;
    // A run in the middle of the story.
    const TextIndex mid = story.model->TotalLength() / 2;
    TextIndex para = 0;
    story.model->GetParagraph(mid, &para, nullptr);
    for (auto _ : state) {
        ICommandSequence* seq = CmdUtils::BeginAbortableCmdSeq();
        InterfacePtr<ICommand> cmd(
            utils->BuildApplyTextAttrCmd(story.model, RangeData(para + 10, para + 20), list, kCharAttrStrandBoss));
        const ErrorCode e = CmdUtils::ProcessCommand(cmd);
        CmdUtils::AbortCommandSequence(seq);
        if (e != kSuccess) {
            state.SkipWithError("the attributes were refused");
            break;
        }
    }
    state.counters["paragraphs"] = static_cast<double>(state.range(0));
}
BENCHMARK(ApplyAndAbort)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Walking every run of resolved values the composer uses, per paragraph.
void ResolvedRunWalk(benchmark::State& state) {
    Story story(static_cast<int>(state.range(0)));
    if (!story.Ready(state)) return;
    const K2Vector<ClassID> classes = {
        kTextAttrFontFamilyBoss,   kTextAttrFontStyleBoss,   kTextAttrPointSizeBoss,    kTextAttrTrackingBoss,
        kTextAttrLeadingBoss,      kTextAttrSpaceBeforeBoss, kTextAttrWordSpaceMinBoss, kTextAttrWordSpaceDesiredBoss,
        kTextAttrWordSpaceMaxBoss, kTextAttrAlignmentBoss};
    for (auto _ : state) {
        int runs = 0;
        for (TextAttributeRunIterator it(story.model, 0, story.model->TotalLength(), classes); it; ++it) ++runs;
        benchmark::DoNotOptimize(runs);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(ResolvedRunWalk)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
