#include "model/fixengine/FixEngine.h"

#include "larchmoss/Accessors.h"
#include "larchmoss/TextAttributeHelper.h"
#include "model/catalogue/AttributeCatalogue.h"
#include "model/fixengine/SteppedValue.h"
#include "model/interfaces/IVessaStyle.h"
#include "model/tracking/VessaTextStyleHelper.h"

#include "text/ITextModel.h"
#include "text/TextAttributeRunIterator.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace corvane::model {

namespace {

using Result = IPellixRule::FixViolationResult;
using AttributeChangeInfo = VessaTextStyleHelper::AttributeChangeInfo;

// Each evaluation halves every step, so a search ends after about log2(limit / increment) + 2 applications;
// this bound only guards against limits that are not numbers.
constexpr int32 kMaxApplications = 256;

// Search states: 1 searching and not fixed, 2 the need has flipped sign, 3 fixed after a flip, 4 fixed.
enum SearchState : int32 { kSearching = 1, kFlipped = 2, kFixedAfterFlip = 3, kFixed = 4 };

bool IsFixedState(int32 state) { return state == kFixedAfterFlip || state == kFixed; }

// The next state and stored result after the rule answered `answer` (the stored result `previous` is
// kNeedsMoreRoom or kNeedsLessRoom; kRuleSatisfied and kNotApplicable never get stored).
void Transition(int32& state, Result& stored, Result answer) {
    const Result previous = stored;
    if (state == kSearching) {
        if (answer == IPellixRule::kRuleSatisfied) {
            stored = -previous;
            state = kFixed;
        } else if (answer == -previous) {
            stored = answer;
            state = kFlipped;
        } else {
            stored = answer;
        }
    } else if (state == kFlipped || state == kFixedAfterFlip) {
        if (answer == IPellixRule::kRuleSatisfied) {
            stored = previous;
            state = kFixedAfterFlip;
        } else if (answer == -previous) {
            stored = answer;
            state = kSearching;
        } else {
            stored = answer;
        }
    } else {  // kFixed
        if (answer == IPellixRule::kRuleSatisfied) {
            stored = previous;
        } else {
            stored = -previous;
            state = kSearching;
        }
    }
}

Result Normalised(Result r) {
    return r == IPellixRule::kNeedsLessRoom || r == IPellixRule::kRuleSatisfied || r == IPellixRule::kNeedsMoreRoom
               ? r
               : IPellixRule::kNotApplicable;
}

// The changes of one run of an application.
struct RunWork {
    RangeData range;
    K2Vector<AttributeChangeInfo> changes;
};

ErrorCode ApplyStrand(K2Vector<AttributeChangeInfoManager>& managers, const std::vector<size_t>& onStrand,
                      const K2Vector<Host::TextRange>& ranges, ITextModel* model, ClassID strand) {
    K2Vector<ClassID> classes;
    for (size_t i : onStrand)
        classes.insert(classes.end(), managers[i].GetAttribsToModify().begin(), managers[i].GetAttribsToModify().end());
    // Each run's summed change is its own: the walk gives one tracker per run, and for leading one automatic
    // leading per run.
    classes = SteppingWalkClasses(classes, strand);
    // The walk reads the story; the changes are applied once it is done.
    std::vector<RunWork> work;
    bool anyRun = false;
    for (TextAttributeRunIterator it(ranges, classes); it; ++it) {
        anyRun = true;
        const TextIndex start = std::max<TextIndex>(it.GetRunStart(), 0);
        RunWork run{RangeData(start, std::max(it.GetRunEnd(), start)), {}};
        // A manager that cannot read a run (an attribute missing from it, an auto leading that cannot be
        // computed) adds what it could read; the other managers and runs go on, so the search is not stopped.
        for (size_t i : onStrand) (void)managers[i].CreateAttributeChangeInfos(it, model, run.range, run.changes);
        if (!run.changes.empty()) work.push_back(std::move(run));
    }
    if (!anyRun) return kFailure;
    const VessaTextStyleHelper styleHelper;
    const larchmoss::TextAttributeHelper attributeHelper;
    for (const RunWork& run : work)
        if (styleHelper.ApplyPMRealTextAttrAndAdornment(attributeHelper, run.changes, strand, model, run.range,
                                                        IPellixChangesTracker::kRuleFixChanges) != kSuccess)
            return kFailure;
    return kSuccess;
}

// Sets every run back to the values last reported fixed, paragraph attributes of a run before its character
// attributes, and frames back to their fixed bottoms. What fails to go back is not reported here: the caller
// asks the rule once more about the text as it then stands, and only that answer counts.
void ReapplyFixedValues(const K2Vector<AttributeChangeInfoManager>& managers, const std::vector<size_t>& takingPart,
                        ITextModel* model, const Host::TextRange& first) {
    AttributeChangeInfoManager::RunChanges perRun;
    for (size_t i : takingPart) managers[i].CreateLastFixedAttributeChangeInfos(perRun);
    const VessaTextStyleHelper styleHelper;
    const larchmoss::TextAttributeHelper attributeHelper;
    for (const auto& [range, changes] : perRun) {
        for (ClassID strand : {kParaAttrStrandBoss, kCharAttrStrandBoss}) {
            K2Vector<AttributeChangeInfo> onStrand;
            std::copy_if(changes.begin(), changes.end(), std::back_inserter(onStrand),
                         [strand](const AttributeChangeInfo& c) { return c.fStrand == strand; });
            // A run that refuses its fixed values keeps the values it has: the fix is judged on the text as it is.
            if (!onStrand.empty())
                (void)styleHelper.ApplyPMRealTextAttrAndAdornment(attributeHelper, onStrand, strand, model, range,
                                                                  IPellixChangesTracker::kRuleFixChanges);
        }
    }
    for (size_t i : takingPart)
        // A frame without a recorded fixed height, or one that cannot be given it back, keeps the height it has.
        if (managers[i].GetTarget() == AttributeChangeInfoManager::kFrameHeight)
            (void)managers[i].RestoreFixedFrameHeight(first);
}

std::vector<size_t> TakingPart(const K2Vector<AttributeChangeInfoManager>& managers) {
    std::vector<size_t> out;
    for (size_t i = 0; i < managers.size(); ++i)
        if (managers[i].TakesPart()) out.push_back(i);
    return out;
}

}  // namespace

ErrorCode GetAttributeValues(const IPellixRule::PellixAttributeInfo& info, ClassID& strand, K2Vector<ClassID>& classes,
                             PMReal& minimum, PMReal& maximum, PMReal& increment) {
    classes.clear();
    strand = kInvalidClass;
    const AttributeKind* kind = FindAttributeKind(info.kind);
    if (!kind) return kSuccess;
    strand = kind->strand;
    classes = kind->classes;
    if (info.kind == IPellixRule::KeepOptions) {
        // Each keep option only when the record's switch for it is set.
        const bool16 on[] = {info.keepOptionsFirst, info.keepOptionsSecond};
        K2Vector<ClassID> chosen;
        for (size_t i = 0; i < classes.size() && i < std::size(on); ++i)
            if (on[i]) chosen.push_back(classes[i]);
        classes = chosen;
    }
    switch (kind->limits) {
    case LimitReading::kKeep: return kSuccess;
    case LimitReading::kRaw:
        minimum = info.minimum;
        maximum = info.maximum;
        // The steps are the increment itself: a tiny or non-finite one gives none.
        increment = std::isfinite(info.steps.Get()) && std::fabs(info.steps.Get()) >= PMReal::kTolerance ? info.steps
                                                                                                         : PMReal(0);
        return kSuccess;
    case LimitReading::kScaled: break;
    }
    minimum = info.minimum.Get() / kind->scale;
    maximum = info.maximum.Get() / kind->scale;
    const double steps = info.steps.Get();
    increment = steps > PMReal::kTolerance && std::isfinite(steps) ? (maximum.Get() - minimum.Get()) / steps : 0.0;
    return kSuccess;
}

ErrorCode CreateAttributeChangeManagers(const IPellixRule::AttributeList& attributes,
                                        K2Vector<AttributeChangeInfoManager>& managers, const IVessaStyle* style) {
    for (const IPellixRule::PellixAttributeInfo& info : attributes) {
        ClassID strand;
        K2Vector<ClassID> classes;
        PMReal minimum = 0, maximum = 0, increment = 0;
        if (ErrorCode e = GetAttributeValues(info, strand, classes, minimum, maximum, increment); e != kSuccess)
            return e;
        const auto target = info.kind == IPellixRule::TextFrameHeight ? AttributeChangeInfoManager::kFrameHeight
                                                                      : AttributeChangeInfoManager::kTextAttributes;
        // A run's summed change keeps within the record's own limits too, across searches of the same paragraph;
        // a frame's height is not summed over runs and keeps the style's bounds.
        managers.emplace_back(classes, strand, minimum, maximum, increment, target)
            .SetChangeBounds(target == AttributeChangeInfoManager::kFrameHeight ? ChangeBoundsOf(info, style)
                                                                                : StepBoundsOf(info, style));
    }
    return kSuccess;
}

namespace {

// One application of the managers `searching` (indices into `managers`).
ErrorCode ApplySearching(K2Vector<AttributeChangeInfoManager>& managers, const std::vector<size_t>& searching,
                         const K2Vector<Host::TextRange>& ranges) {
    InterfacePtr<ITextModel> model(ranges.empty() ? nullptr : ranges.front().GetModel(), UseDefaultIID());
    if (!model) return kFailure;
    for (AttributeChangeInfoManager& m : managers) m.ResetCurrentAttributeValues();
    std::vector<size_t> paragraph, character, frames;
    for (size_t i : searching) {
        const AttributeChangeInfoManager& m = managers[i];
        if (m.GetTarget() == AttributeChangeInfoManager::kFrameHeight)
            frames.push_back(i);
        else if (m.GetStrandID() == kParaAttrStrandBoss)
            paragraph.push_back(i);
        else if (m.GetStrandID() == kCharAttrStrandBoss)
            character.push_back(i);
    }
    if (paragraph.empty() && character.empty() && frames.empty()) return kFailure;
    if (!paragraph.empty())
        if (ErrorCode e = ApplyStrand(managers, paragraph, ranges, model, kParaAttrStrandBoss); e != kSuccess) return e;
    if (!character.empty())
        if (ErrorCode e = ApplyStrand(managers, character, ranges, model, kCharAttrStrandBoss); e != kSuccess) return e;
    for (size_t i : frames)
        if (managers[i].ApplyFrameHeightStep(ranges) != kSuccess) return kFailure;
    return kSuccess;
}

// The managers that search in the direction of `first`: those that can move and have room that way.
std::vector<size_t> Searching(const K2Vector<AttributeChangeInfoManager>& managers,
                              IPellixRule::FixViolationResult first) {
    std::vector<size_t> out;
    for (size_t i : TakingPart(managers))
        if (managers[i].HasRoomToward(first)) out.push_back(i);
    return out;
}

}  // namespace

ErrorCode ApplyChangesToText(K2Vector<AttributeChangeInfoManager>& managers, const K2Vector<Host::TextRange>& ranges) {
    return ApplySearching(managers, TakingPart(managers), ranges);
}

bool16 FixTextRange(const K2Vector<Host::TextRange>& ranges, K2Vector<AttributeChangeInfoManager>& managers,
                    const UIDRef& style, const FixViolationEvaluator& evaluate) {
    // The changes take a thread's end mark with the last paragraph; the rule judges the ranges it was given.
    const K2Vector<Host::TextRange> changed = larchmoss::WithThreadEnds(ranges);
    InterfacePtr<ITextModel> model(ranges.empty() ? nullptr : ranges.front().GetModel(), UseDefaultIID());
    InterfacePtr<IVessaStyle> vessaStyle(style, UseDefaultIID());
    if (!model || !vessaStyle || !evaluate) return kFalse;
    const Result first = Normalised(evaluate(ranges));
    if (first == IPellixRule::kNotApplicable) return kFalse;
    if (first == IPellixRule::kRuleSatisfied) return kTrue;
    const std::vector<size_t> takingPart = Searching(managers, first);
    if (takingPart.empty()) return kFalse;

    for (size_t i : takingPart) managers[i].InitializeCurrentAdjustment(first);
    Result stored = first;
    int32 state = kSearching;
    bool fixedOnce = false;
    for (int32 applications = 0; applications < kMaxApplications; ++applications) {
        if (ApplySearching(managers, takingPart, changed) != kSuccess) return kFalse;
        const Result previous = stored;
        const Result answer = Normalised(evaluate(ranges));
        if (answer == IPellixRule::kNotApplicable) return kFalse;
        Transition(state, stored, answer);
        fixedOnce = fixedOnce || IsFixedState(state);
        int16 go = kTrue;
        for (size_t i : takingPart) {
            managers[i].NarrowCurrentAdjustment(stored, previous, go);
            if (!go) break;
        }
        if (!go) break;
        if (IsFixedState(state))
            for (size_t i : takingPart) managers[i].RecordCurrentAttributeValuesAsFixed();
    }
    if (fixedOnce && state == kSearching) {
        ReapplyFixedValues(managers, takingPart, model, ranges.front());
        return Normalised(evaluate(ranges)) == IPellixRule::kRuleSatisfied ? kTrue : kFalse;
    }
    return IsFixedState(state) ? kTrue : kFalse;
}

}  // namespace corvane::model
