// Fixing every violation of the widow and orphan kinds and the keep-violation rule, and of the default style,
// on the sample book (42 pages) and on the same book made 318 pages long, with styles made through the
// model's facade as a user would make them. One fix-all on a fresh copy of the book per run.
//   checked, left               violations a check finds before the fix-all, and after it
//   found, fixed, share_fixed   violations the fix-all met and repaired, and the share repaired
//   outside_limits              runs whose summed rule-fix change of an attribute leaves the style's limits
//                               afterwards (the goal: 0)
// Arg 0: the book (0 the sample, 1 318 pages); arg 1: the style (0 the widow, orphan and keep rules, 1 the
// default style "[Default]").
#include "bench/common/CpuTime.h"
#include "desc/DocumentDescription.h"
#include "model/interfaces/ICorvaneFacade.h"
#include "model/interfaces/IPellixChangesTracker.h"
#include "model/interfaces/IPellixRule.h"
#include "model/interfaces/IPellixRuleRunner.h"
#include "model/interfaces/IVessaStyle.h"
#include "model/interfaces/ModelIDs.h"

#include "db/IDocument.h"
#include "db/IWorkspace.h"
#include "objmodel/IDataBase.h"
#include "objmodel/Utils.h"
#include "support/HostSession.h"
#include "support/RuleRecords.h"
#include "text/IComposeScanner.h"
#include "text/IStyles.h"
#include "text/ITOCStyles.h"
#include "text/ITextModel.h"
#include "text/TextAttributeRunIterator.h"
#include "text/TextIDs.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// Reads a book fresh for each run, gives it a style (one built through the facade with seven rule
// kinds, or the one named "[Default]"), counts violations, times one find-and-fix with processor
// seconds, and then reads the fix results, the changes recorded on text runs and a second count.
// RunsOutsideLimits compares the rule-fix change summed in each run's change tracker with the
// style's minimum and maximum for each attribute in kLimits. Reading, style building and counting
// happen with timing paused, so only the fix-all is timed.
const char* const kBooks[] = {CORVANE_SOURCE_DIR "/examples/sample-book.json", CORVANE_LONG_BOOK};

using bench_common::CpuSeconds;
using corvane::test::Record;

// The limit of a style that bounds the summed change of a host attribute, in the attribute's unit.
struct Limit {
    // The host text attribute whose rule-fix change the tracker sums.
    ClassID attribute;
    // The style getters that give the bounds; a bound is divided by scale before it is compared
    // with a summed change.
    const PMReal& (IVessaStyle::*minimum)() const;
    const PMReal& (IVessaStyle::*maximum)() const;
    // Converts a style limit into the tracker's unit: a limit of 20 with scale 1000 is compared as
    // 0.02.
    double scale;
};

// Pastes Element into both getter names, so the table below names each pair of getters once.
#define CORVANE_LIMIT(Attribute, Element, Scale) \
    {Attribute, &IVessaStyle::GetMinimum##Element##Adjustment, &IVessaStyle::GetMaximum##Element##Adjustment, Scale}
// Each word-spacing, letter-spacing and glyph-scaling entry (minimum, desired and maximum) is
// checked against one shared pair of limits.
const Limit kLimits[] = {CORVANE_LIMIT(kTextAttrSpaceBeforeBoss, SpaceBefore, 1),
                         CORVANE_LIMIT(kTextAttrSpaceAfterBoss, SpaceAfter, 1),
                         CORVANE_LIMIT(kTextAttrLeadingBoss, Leading, 1),
                         CORVANE_LIMIT(kTextAttrPointSizeBoss, FontSize, 1),
                         CORVANE_LIMIT(kTextAttrTrackingBoss, Tracking, 1000),
                         CORVANE_LIMIT(kTextAttrWordSpaceMinBoss, WordSpacing, 100),
                         CORVANE_LIMIT(kTextAttrWordSpaceDesiredBoss, WordSpacing, 100),
                         CORVANE_LIMIT(kTextAttrWordSpaceMaxBoss, WordSpacing, 100),
                         CORVANE_LIMIT(kTextAttrLetterSpaceMinBoss, LetterSpacing, 100),
                         CORVANE_LIMIT(kTextAttrLetterSpaceDesiredBoss, LetterSpacing, 100),
                         CORVANE_LIMIT(kTextAttrLetterSpaceMaxBoss, LetterSpacing, 100),
                         CORVANE_LIMIT(kTextAttrGlyphScaleMinBoss, GlyphScaling, 100),
                         CORVANE_LIMIT(kTextAttrGlyphScaleDesiredBoss, GlyphScaling, 100),
                         CORVANE_LIMIT(kTextAttrGlyphScaleMaxBoss, GlyphScaling, 100),
                         CORVANE_LIMIT(kTextAttrXGlyphScaleBoss, HorizontalScale, 100),
                         CORVANE_LIMIT(kTextAttrAutoLeadingBoss, AutoLeading, 100)};
#undef CORVANE_LIMIT

// The runs of every story whose summed rule-fix change of an attribute leaves the style's limits.
int64 RunsOutsideLimits(const host::desc::Built& built, const IVessaStyle* style) {
    IDataBase* db = built.document.GetDataBase();
    int64 outside = 0;
    // Every story of the book is scanned from its first character to its total length.
    for (const auto& [name, uid] : built.stories) {
        InterfacePtr<ITextModel> model(db, uid, UseDefaultIID());
        // Character and paragraph trackers are scanned separately, so a run that carries both and
        // exceeds a limit in each counts twice.
        for (ClassID trackerClass : {kPellixCharChangesAttrBoss, kPellixParaChangesAttrBoss}) {
            for (TextAttributeRunIterator run(model, 0, model->TotalLength(), {trackerClass}); run; ++run) {
                InterfacePtr<const IPellixChangesTracker> tracker(static_cast<const IPellixChangesTracker*>(
                    run->QueryByClassID(trackerClass, IID_IPELLIXCHANGESTRACKER)));
                // A run without a tracker of this class holds no rule-fix change and is skipped.
                if (!tracker) continue;
                for (const Limit& limit : kLimits) {
                    // Only the changes recorded as rule fixes are summed here.
                    const double sum =
                        tracker->GetAttributeChange(limit.attribute, IPellixChangesTracker::kRuleFixChanges).Get();
                    const double low = (style->*limit.minimum)().Get() / limit.scale;
                    const double high = (style->*limit.maximum)().Get() / limit.scale;
                    // The 1e-9 margin keeps a sum equal to a limit, up to rounding, inside it.
                    if (sum < low - 1e-9 || sum > high + 1e-9) {
                        ++outside;
                        // A run counts once however many of its attributes leave the limits.
                        break;
                    }
                }
            }
        }
    }
    return outside;
}

// A style of the widow and orphan kinds and the keep-violation rule, made through the facade.
InterfacePtr<IVessaStyle> WidowOrphanAndKeepStyle(IDataBase* db, IWorkspace* workspace) {
    Utils<ICorvaneFacade> facade;
    UIDRef style;
    // Any failure to build the style aborts the whole program, since no counter would mean
    // anything without it.
    if (facade->CreatePellixStyle(PMString("Widows, Orphans and Keeps"), workspace, &style) != kSuccess) std::abort();
    // Each record pairs an adjustable attribute with its step count, minimum and maximum; all
    // seven rules get the same three records.
    const ICorvaneFacade::AttributeVector records = {Record(IPellixRule::Tracking, 10, -20, 20),
                                                     Record(IPellixRule::WordSpacing, 10, -10, 10),
                                                     Record(IPellixRule::Leading, 10, -1, 1)};
    InterfacePtr<ITOCStyleList> contents(workspace, UseDefaultIID());
    // The table-of-contents rule gets the workspace's first contents style, or an empty list when
    // the workspace has none.
    const UIDList contentsStyles = contents && contents->GetNumTOCStyles() > 0
                                       ? UIDList(db, contents->GetNthTOCStyle(0))
                                       : UIDList(db);
    for (ClassID kind : {kPellixRuleFixParagraphWidowsOrphansBoss, kPellixRuleFixWidowsOrOrphansBoss,
                         kPellixRuleFixTableWidowsOrphansBoss, kPellixRuleFixTocWidowsOrphansBoss,
                         kPellixRuleFixIndexWidowsOrphansBoss, kPellixRuleFixListWidowsOrphansBoss,
                         kPellixRuleFixKeepViolationsBoss}) {
        // Only the contents kind takes the contents style list and kFalse; every other kind takes
        // an empty list and kTrue.
        const bool contentsKind = kind == kPellixRuleFixTocWidowsOrphansBoss;
        UIDRef rule;
        if (facade->CreatePellixRule(style, rule, kind, contentsKind ? contentsStyles : UIDList(db),
                                     contentsKind ? kFalse : kTrue, records) != kSuccess)
            std::abort();
    }
    return InterfacePtr<IVessaStyle>(style, UseDefaultIID());
}

// Each run reads its own copy of the book, so each fix-all starts on the book as written and not
// on one already repaired.
void BM_FixAllRepairs(benchmark::State& state) {
    HostSession session(HostSession::kPlugIns);
    // These values hold the last run's figures; checked and left stay 0 when their search fails or
    // no style was found.
    int64 checked = 0, left = 0, found = 0, fixed = 0, outside = 0;
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        host::desc::Built built;
        std::string message;
        // Arg 0 indexes kBooks: 0 the sample book, 1 the long book.
        if (host::desc::ReadFile(kBooks[state.range(0)], &built, &message) != kSuccess) {
            state.SkipWithError(message.c_str());
            return;
        }
        IDataBase* db = built.document.GetDataBase();
        InterfacePtr<IDocument> document(built.document, UseDefaultIID());
        InterfacePtr<IWorkspace> workspace(document ? document->GetDocWorkSpace() : UIDRef(), UseDefaultIID());
        // Arg 1 chooses the style: 0 builds one through the facade, 1 looks up "[Default]" by
        // name.
        InterfacePtr<IVessaStyle> style =
            state.range(1) == 0 ? WidowOrphanAndKeepStyle(db, workspace)
                                : InterfacePtr<IVessaStyle>(
                                      Utils<ICorvaneFacade>()->QueryStyleByName(PMString("[Default]"), workspace));
        InterfacePtr<IPellixRuleRunner> runner(built.document, UseDefaultIID());
        // The count before the fix is taken with timing paused, so it does not weigh on the timed
        // fix.
        if (style && runner->FindAllRuleViolationsInDocument(style, kFalse) == kSuccess)
            checked = runner->GetAllRuleViolationCount();
        state.ResumeTiming();
        // Processor seconds are measured around the fix-all alone and summed across runs, apart
        // from the framework's own timing.
        const double start = CpuSeconds();
        if (!style || runner->FindAndFixAllRuleViolationsInDocument(style, kFalse) != kSuccess)
            state.SkipWithError("the fix failed");
        seconds += CpuSeconds() - start;
        state.PauseTiming();
        // Each fix result the runner kept is one violation the fix-all met; those whose flag is
        // nonzero count as fixed.
        found = runner->GetFixResultCount();
        fixed = 0;
        for (int32 i = 0; i < found; ++i) {
            ClassID rule;
            PMString violation, recommendation;
            Host::TextRange range;
            int16 ok = 0;
            runner->GetFixResultInfo(i, rule, violation, recommendation, range, ok);
            fixed += ok ? 1 : 0;
        }
        // Measured after the fix, on the same book, so the limits test sees every change the
        // fix-all made.
        outside = RunsOutsideLimits(built, style);
        // A second search on the fixed book gives the violations left.
        if (runner->FindAllRuleViolationsInDocument(style, kFalse) == kSuccess) left = runner->GetAllRuleViolationCount();
        state.ResumeTiming();
    }
    state.counters["checked"] = static_cast<double>(checked);
    state.counters["left"] = static_cast<double>(left);
    state.counters["found"] = static_cast<double>(found);
    state.counters["fixed"] = static_cast<double>(fixed);
    // With no fix results the share is 0, which avoids dividing by zero.
    state.counters["share_fixed"] = found > 0 ? static_cast<double>(fixed) / static_cast<double>(found) : 0;
    state.counters["outside_limits"] = static_cast<double>(outside);
    // Average fix-all seconds per run.
    state.counters["fix_seconds"] = seconds / static_cast<double>(state.iterations());
    state.SetLabel(std::string(state.range(0) == 0 ? "42 pages" : "318 pages") +
                   (state.range(1) == 0 ? ", widows, orphans and keeps" : ", [Default]"));
}
// Runs all four pairs of book and style, once each, reported in seconds.
BENCHMARK(BM_FixAllRepairs)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
