/*
 * Repairs a widow or orphan violation by stepping the rule's attribute records over the text until
 * the rule reports it gone, first tightening and then loosening. Execute works out the working
 * range and stores the violation's range in fRuleRange, which RuleIsFixed tests. It sets
 * fDirection and runs each attempt in an abortable command sequence, ending it on success and
 * aborting it otherwise. fixTextByApplyingAttributes walks the records in Ordered's order and asks
 * Acts whether each one acts in the current pass; handleAttribute then applies one step. fKeeps,
 * the kind's KeepTreatment, decides when keep records act.
 */
#include "model/rules/WidowOrphanRepair.h"

#include "model/fixengine/FixEngine.h"
#include "model/interfaces/IPellixRuleData.h"
#include "model/interfaces/IVessaStyle.h"
#include "model/tracking/VessaTextStyleHelper.h"

#include "cmd/ICommand.h"
#include "larchmoss/TextAttributeHelper.h"
#include "larchmoss/TextLayoutHelper.h"
#include "text/ITextAttr.h"
#include "text/ITextModel.h"
#include "text/TextAttributeRunIterator.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace corvane::model {

//                                        firstPassAlways        onlyFirstPass          notWhileTightening   keepsLast
const KeepTreatment kParagraphWidowOrphanKeeps{{true, false, true}, {true, false, true}, {false, false, false}, false};
// For tables only keep rows together acts outright, in the first pass and never later; keep-lines
// and keep-options records act by their steps.
const KeepTreatment kTableWidowOrphanKeeps{{false, false, true}, {false, false, true}, {false, false, false}, false};
const KeepTreatment kListWidowOrphanKeeps{{true, true, true}, {true, false, true}, {false, false, false}, false};
// While tightening, the contents and index kinds skip keep-lines and keep-options records; while
// loosening, these act in the first pass and later only as their steps allow, and they come after
// the other records.
const KeepTreatment kContentsWidowOrphanKeeps{{true, true, false}, {false, false, false}, {true, true, false}, true};
const KeepTreatment kIndexWidowOrphanKeeps{{true, true, false}, {false, false, false}, {true, true, false}, true};

namespace {

using Record = IPellixRule::PellixAttributeInfo;
using Change = VessaTextStyleHelper::AttributeChangeInfo;

// Tolerance for comparing step counts and for detecting the automatic-leading marker.
constexpr double kEpsilon = 1e-8;
// A bound on the passes of one attempt: a record of more steps than this moves by steps too small to
// matter, and the bound keeps an absurd step count from holding the user's request for ever.
constexpr double kMostPasses = 256;

// kind - 15 for the three keep kinds, -1 for the others.
int32 KeepIndex(const Record& record) {
    // Relies on the three keep kinds being consecutive values from KeepLinesTogether to
    // KeepRowsTogether, so they map to indexes 0, 1 and 2 of KeepTreatment's arrays.
    return record.kind >= IPellixRule::KeepLinesTogether && record.kind <= IPellixRule::KeepRowsTogether
               ? record.kind - IPellixRule::KeepLinesTogether
               : -1;
}

// Classes that handleAttribute sets to the record's keep values instead of stepping from the run's
// current value.
bool IsKeepClass(ClassID cls) {
    return cls == kTextAttrKeepLinesTogetherBoss || cls == kTextAttrKeepBoss || cls == kTextAttrKeepWithNextBoss ||
           cls == kTextAttrKeepRowsTogetherBoss;
}

// The change that sets a keep class to the record's values.
Change KeepChange(ClassID cls, ClassID strand, const Record& record) {
    // The numeric value stays 0, and every keep field of the record is copied whichever keep kind
    // the record is.
    Change change(cls, strand, 0);
    change.fKeepFirstLines = record.keepLinesStart;
    change.fKeepLastLines = record.keepLinesEnd;
    change.fKeepValue = record.keepOptionsValue;
    change.fKeepFlag1 = record.keepOptionsFirst;
    change.fKeepFlag2 = record.keepOptionsSecond;
    change.fRowStartFlag = record.keepRowsFirst;
    change.fRowStartCount = record.keepRowsFirstValue;
    change.fRowEndFlag = record.keepRowsSecond;
    change.fRowEndCount = record.keepRowsSecondValue;
    return change;
}

// A run's range paired with its value, read before any run of the range changes.
struct RunValue {
    RangeData run;
    double value;
};

// The value of `cls` on each of its runs in `range`: 0 where the text has none, automatic leading as the
// leading it gives.
std::vector<RunValue> RunValues(ITextModel* model, const RangeData& range, ClassID cls) {
    const larchmoss::TextAttributeHelper helper;
    std::vector<RunValue> runs;
    for (TextAttributeRunIterator it(model, range.Start(), range.End(), K2Vector<ClassID>{cls}); it; ++it) {
        PMReal value = 0;
        const IPMUnknown* attr = it.GetAttribute(0);
        // A run without the attribute, or with a value that cannot be read as a real, counts as 0.
        if (!attr || !TextAttr::GetAsReal(attr, &value)) value = 0;
        // A leading of -1 is replaced by the computed automatic leading; a run whose computation
        // fails is left out and so is not stepped.
        if (cls == kTextAttrLeadingBoss && std::fabs(value.Get() + 1) < kEpsilon &&
            helper.CalculateAutoLeadingValue(model, it.GetRunRange(), value) != kSuccess)
            continue;
        runs.push_back({it.GetRunRange(), value.Get()});
    }
    return runs;
}

// Applies one change with tracking. A run whose new value the attribute does not allow keeps its value;
// the rule's test after the step decides what happens next.
void ApplyTracked(const Change& change, ITextModel* model, const RangeData& run) {
    (void)VessaTextStyleHelper().ApplyPMRealTextAttrAndAdornment(larchmoss::TextAttributeHelper(), change, model, run,
                                                                 IPellixChangesTracker::kRuleFixChanges);
}

}  // namespace

// Tests the violation's own range, not the working range; the found, recommended and examined
// outputs are discarded.
bool16 WidowOrphanRepair::RuleIsFixed(const IPellixRule& rule) const {
    PMString found, recommended;
    RangeData examined(0, 1);
    return rule.IsFixed(fRuleRange, &found, &recommended, &examined);
}

ErrorCode WidowOrphanRepair::Execute(const IPellixRule& rule, const Host::TextRange& range, bool16& fixed,
                                     bool needsRuleData) {
    InterfacePtr<ITextModel> model(range.GetModel(), UseDefaultIID());
    if (!model) return kFailure;
    InterfacePtr<IVessaStyle> style(rule.GetPellixStyle(), UseDefaultIID());
    // A style without a database ends the repair before anything changes.
    if (!rule.GetPellixStyle().GetDataBase() || !style) return kFailure;
    if (needsRuleData && !InterfacePtr<IPellixRuleData>(&rule, UseDefaultIID())) return kFailure;
    StoryThreadInfo thread;
    if (!range.IsValid() || !model->FindStoryThread(range.Start(), &thread)) return kFailure;
    // std::max keeps the range from running backwards when the range ends before its thread
    // starts. Example: thread start 100 and violation 150–180 give a working range of 100–180.
    const Host::TextRange working(model, RangeData(thread.start, std::max(thread.start, range.End())));
    fRuleRange = range;
    K2Vector<AttributeChangeInfoManager> managers;
    // If change managers cannot be built for the records, the repair returns that error before any
    // text changes.
    if (ErrorCode e = corvane::model::CreateAttributeChangeManagers(rule.GetAttributesToAdjust(), managers);
        e != kSuccess)
        return e;
    fLineCount = -1;
    // A failed or negative line count returns success with `fixed` untouched.
    if (larchmoss::TextLayoutHelper().GetNumberLinesInRange(model, working.GetRange(), &fLineCount, kTrue) !=
            kSuccess ||
        fLineCount < 0)
        return kSuccess;
    const K2Vector<Host::TextRange> ranges{working};

    fDirection = -1;
    ICommandSequence* tighten = CmdUtils::BeginAbortableCmdSeq();
    fixed = fixTextByApplyingAttributes(rule, ranges);
    if (fixed) {
        (void)CmdUtils::EndCommandSequence(tighten);  // ending keeps the changes whatever it returns
        return kSuccess;
    }
    // Aborting rolls back every tightening change, so loosening starts from the original values.
    CmdUtils::AbortCommandSequence(tighten);
    fDirection = 1;
    ICommandSequence* loosen = CmdUtils::BeginAbortableCmdSeq();
    fixed = fixTextByApplyingAttributes(rule, ranges);
    if (fixed)
        (void)CmdUtils::EndCommandSequence(loosen);
    else
        CmdUtils::AbortCommandSequence(loosen);
    return kSuccess;
}

IPellixRule::AttributeList WidowOrphanRepair::Ordered(const IPellixRule::AttributeList& records) const {
    IPellixRule::AttributeList ordered = records;
    // stable_partition moves keep-lines and keep-options records behind all others and keeps the
    // order within each group. Example: [KeepOptions, Leading, KeepRowsTogether] becomes [Leading,
    // KeepRowsTogether, KeepOptions].
    if (fKeeps.keepsLast)
        std::stable_partition(ordered.begin(), ordered.end(), [](const Record& r) {
            return r.kind != IPellixRule::KeepLinesTogether && r.kind != IPellixRule::KeepOptions;
        });
    return ordered;
}

bool WidowOrphanRepair::Acts(const Record& record, int32 pass, double& maxPasses) const {
    const int32 keep = KeepIndex(record);
    const auto k = static_cast<size_t>(keep);
    if (keep >= 0 && fDirection == -1 && fKeeps.notWhileTightening[k]) return false;
    // Returns before maxPasses is touched, so such a record never adds passes.
    if (keep >= 0 && pass == 0 && fKeeps.firstPassAlways[k]) return true;
    if (keep >= 0 && pass > 0 && fKeeps.onlyFirstPass[k]) return false;
    const double steps = record.steps.Get();
    if (pass == 0) {
        // Raises maxPasses to half the steps, at most kMostPasses, when the steps exceed twice its
        // current value. Example: 10 steps and maxPasses 1 give 2 < 10, so maxPasses becomes 5.
        if (2 * maxPasses < steps - kEpsilon) maxPasses = std::min(steps * 0.5, kMostPasses);
        return steps - kEpsilon > 0;
    }
    // A record acts while its steps exceed twice the pass number. With 10 steps it acts in passes
    // 0 through 4, which is five times.
    return steps - kEpsilon > 2.0 * pass;
}

bool16 WidowOrphanRepair::fixTextByApplyingAttributes(const IPellixRule& rule,
                                                      const K2Vector<Host::TextRange>& ranges) {
    const IPellixRule::AttributeList records = Ordered(rule.GetAttributesToAdjust());
    double maxPasses = 1.0;
    for (int32 pass = 0;; ++pass) {
        for (const Record& record : records) {
            if (!Acts(record, pass, maxPasses)) continue;
            (void)handleAttribute(rule, record, ranges);  // the test below decides
            if (RuleIsFixed(rule)) return kTrue;
        }
        // Stops once the next pass would reach maxPasses. With maxPasses 5, the loop returns false
        // after pass 4; with the initial 1, only one pass runs.
        if (!(maxPasses - kEpsilon > pass + 1)) return kFalse;
    }
}

bool16 WidowOrphanRepair::handleAttribute(const IPellixRule& rule, const Record& record,
                                          const K2Vector<Host::TextRange>& ranges) {
    InterfacePtr<IVessaStyle> style(rule.GetPellixStyle(), UseDefaultIID());
    // Without a style nothing changes and the step reports not fixed.
    if (!style) return kTrue;
    ClassID strand;
    K2Vector<ClassID> classes;
    PMReal minimum = 0, maximum = 0, step = 0;
    (void)corvane::model::GetAttributeValues(record, strand, classes, minimum, maximum, step);  // always succeeds
    // Tightening negates the record's step and loosening uses it as it is, except that a negative
    // step is negated in both directions. Example: a step of 0.5 gives -0.5 when tightening and
    // +0.5 when loosening.
    const double signedStep = fDirection == -1 || step.Get() < -kEpsilon ? -step.Get() : step.Get();
    for (const Host::TextRange& range : ranges) {
        InterfacePtr<ITextModel> model(range.GetModel(), UseDefaultIID());
        if (!model || !range.IsValid()) continue;
        for (ClassID cls : classes) {
            if (IsKeepClass(cls)) {
                // Keep classes get the same values every time the record acts, so repeating the
                // step changes nothing further.
                ApplyTracked(KeepChange(cls, strand, record), model, range.GetRange());
                continue;
            }
            // Each run moves from its own value; the runs are read before any of them changes.
            for (const RunValue& run : RunValues(model, range.GetRange(), cls))
                ApplyTracked(Change(cls, strand, run.value + signedStep), model, run.run);
        }
        // Returns false when the rule is fixed after this range, so later ranges stay untouched.
        if (RuleIsFixed(rule)) return kFalse;
    }
    return kTrue;
}

}  // namespace corvane::model
