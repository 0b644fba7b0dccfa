// The step search of one adjustable attribute of a rule (one PellixAttributeInfo) during a rule fix: which
// host attributes it changes, its limits and smallest step, and where the search stands: the total
// adjustment so far, the next step, and per text run the values it applied last and the values that were
// last reported fixed.
//
// A manager of kind TextFrameHeight moves the bottom of the text frame that holds the ranges instead of
// text attributes; its values are the frame's height, and each change is recorded on the tracker of the
// paragraph the fix is made for.
#pragma once

#include "model/fixengine/SteppedValue.h"
#include "model/interfaces/IPellixRule.h"
#include "model/tracking/VessaTextStyleHelper.h"

#include "base/K2Vector.h"
#include "base/PMReal.h"
#include "base/UIDRef.h"
#include "text/TextRange.h"

#include <map>

class ITextModel;
class TextAttributeRunIterator;

namespace corvane::model {

// Orders run ranges by start, then end.
struct RangeDataOrder {
    bool operator()(const RangeData& a, const RangeData& b) const {
        return a.Start() != b.Start() ? a.Start() < b.Start() : a.End() < b.End();
    }
};

}  // namespace corvane::model

class CORVANE_MODEL_EXPORT AttributeChangeInfoManager {
public:
    using FixViolationResult = IPellixRule::FixViolationResult;
    using AttributeChangeInfo = VessaTextStyleHelper::AttributeChangeInfo;
    using RunValues = std::map<RangeData, K2Vector<PMReal>, corvane::model::RangeDataOrder>;
    using RunChanges = std::map<RangeData, K2Vector<AttributeChangeInfo>, corvane::model::RangeDataOrder>;
    enum Target { kTextAttributes, kFrameHeight };

    AttributeChangeInfoManager(const K2Vector<ClassID>& classes, const ClassID& strand, const PMReal& minimum,
                               const PMReal& maximum, const PMReal& increment, Target target = kTextAttributes);
    virtual ~AttributeChangeInfoManager() = default;
    AttributeChangeInfoManager(const AttributeChangeInfoManager&) = default;
    AttributeChangeInfoManager& operator=(const AttributeChangeInfoManager&) = default;

    const ClassID& GetStrandID() const { return fStrand; }
    const K2Vector<ClassID>& GetAttribsToModify() const { return fClasses; }
    Target GetTarget() const { return fTarget; }
    PMReal GetMinimum() const { return fMinimum; }
    PMReal GetMaximum() const { return fMaximum; }
    PMReal GetIncrement() const { return fIncrement; }
    PMReal GetTotalAdjustment() const { return fTotal; }
    PMReal GetCurrentStep() const { return fStep; }
    // The summed rule-fix change a run may carry of the manager's attributes (the rule's style's limits);
    // unbounded until set.
    void SetChangeBounds(const corvane::model::ChangeBounds& bounds) { fBounds = bounds; }
    const corvane::model::ChangeBounds& GetChangeBounds() const { return fBounds; }

    // Whether the manager can move at all: a positive, finite increment between limits in order. A manager
    // that cannot takes no part in a search (neither applied nor narrowed).
    bool TakesPart() const;
    // Whether the limit the search starts from in that direction (the minimum for less room, the maximum for
    // more) allows a change at all. A manager without room there takes no part in that search.
    bool HasRoomToward(const FixViolationResult& result) const;

    // Starts a search: towards the minimum when the text needs less room (-1), towards the maximum when it
    // needs more (1); any other result leaves the manager as it is.
    void InitializeCurrentAdjustment(const FixViolationResult& result);
    // Halves the step, reversing it when the rule's answer changed; `go` becomes false once the step falls
    // below one increment or the total would pass the limit the search started from.
    void NarrowCurrentAdjustment(const FixViolationResult& current, const FixViolationResult& previous, int16& go);

    void ResetCurrentAttributeValues();
    void RecordCurrentAttributeValuesAsFixed();
    const RunValues& GetCurrentValues() const { return fCurrentValues; }
    const RunValues& GetFixedValues() const { return fFixedValues; }

    // The changes of this manager's step for one run of the attribute-run walk: each class in order, moved by
    // the step and held within the attribute's limits and the change bounds (the walk lists the strand's
    // change-tracker class too); remembered as the run's current values. A class the
    // run lacks, or an auto leading that cannot be computed, ends the walk of the classes: what was read
    // before is still added and remembered, and the result tells the failure.
    ErrorCode CreateAttributeChangeInfos(const TextAttributeRunIterator& run, ITextModel* model, const RangeData& range,
                                         K2Vector<AttributeChangeInfo>& changes);
    // The changes that set every run back to its last fixed values, added to `changes` per run range.
    void CreateLastFixedAttributeChangeInfos(RunChanges& changes) const;

    // Frame-height managers: moves the bottom of the frame holding the first range's start by the step, and
    // sets the frame back to the height that was last reported fixed; each a tracked change of the paragraph
    // holding the (first) range's start.
    ErrorCode ApplyFrameHeightStep(const K2Vector<Host::TextRange>& ranges);
    ErrorCode RestoreFixedFrameHeight(const Host::TextRange& range) const;

private:
    ErrorCode SetTrackedFrameHeight(const Host::TextRange& range, double height) const;

    K2Vector<ClassID> fClasses;
    ClassID fStrand;
    PMReal fMaximum;
    PMReal fMinimum;
    PMReal fIncrement;
    PMReal fStartMagnitude = 0;
    PMReal fTotal = 0;
    PMReal fStep = 0;
    RunValues fFixedValues;
    RunValues fCurrentValues;
    Target fTarget;
    corvane::model::ChangeBounds fBounds;
    // The frame a frame-height manager moves, found at its first step; its values are the frame's height.
    UIDRef fFrame;
};
