/*
 * Works out the value one text attribute takes on one run when a rule fix steps it. HeldValueOf
 * reads what the walk's current run holds: automatic leading becomes the leading it computes to,
 * and it also picks up the run's tracked rule-fix change and the attribute's own limits.
 * SteppedFrom adds the step, caps it so the tracked sum stays within the ChangeBounds, and then
 * clamps it to those limits. ChangeBoundsOf and StepBoundsOf derive the bounds from the style or
 * the record, and SteppingWalkClasses makes the walk list the tracker class so each run can carry
 * one.
 */
#include "model/fixengine/SteppedValue.h"

#include "larchmoss/TextAttributeHelper.h"
#include "model/catalogue/AttributeCatalogue.h"
#include "model/interfaces/IPellixChangesTracker.h"
#include "model/interfaces/IVessaStyle.h"
#include "model/tracking/VessaTextStyleHelper.h"

#include "text/ITextAttr.h"
#include "text/TextAttributeRunIterator.h"
#include "text/TextIDs.h"

#include <algorithm>
#include <cmath>

namespace corvane::model {

namespace {

// Leading held as -1 (within tolerance) counts as automatic; only the leading class is tested, so
// -1 in any other attribute is an ordinary value.
bool IsAutoLeading(ClassID cls, double value) {
    return cls == kTextAttrLeadingBoss && std::fabs(value + 1) < PMReal::kTolerance;
}

// The rule-fix change of `cls` that the run's tracker records; 0 without a tracker.
double TrackedChange(const TextAttributeRunIterator& run, ClassID trackerClass, ClassID cls) {
    // An invalid tracker class (a strand other than paragraph or character, per
    // ChangesTrackerClassOf) counts as no earlier change, so the bounds are measured from zero.
    if (!trackerClass.IsValid()) return 0;
    const IPMUnknown* attr = run.GetAttributeOf(trackerClass);
    InterfacePtr<const IPellixChangesTracker> tracker(
        attr ? static_cast<const IPellixChangesTracker*>(attr->QueryInterface(IID_IPELLIXCHANGESTRACKER)) : nullptr);
    return tracker ? tracker->GetAttributeChange(cls, IPellixChangesTracker::kRuleFixChanges).Get() : 0.0;
}

// Holds `value` (current + a step) where the run's summed change stays within `bounds`, without moving it
// back past `current`.
double WithinBounds(double current, double value, double tracked, const ChangeBounds& bounds) {
    // The room left is the bound minus what the tracker already holds, measured from current; the
    // inner max/min with current stops a run already past its bound from being pushed back.
    // Example: current 12, step +2, tracked 1.5, maximum 2 gives min(14, max(12, 12.5)) = 12.5;
    // with tracked 3 the cap is 11, so the value stays 12.
    if (value < current) return std::max(value, std::min(current, current + bounds.minimum - tracked));
    if (value > current) return std::min(value, std::max(current, current + bounds.maximum - tracked));
    return value;
}

// Limits read in the attributes' unit, the lower first; not numbers when the limits are not.
ChangeBounds InAttributeUnit(const AttributeKind& kind, PMReal minimum, PMReal maximum) {
    const double scale = kind.limits == LimitReading::kScaled ? kind.scale : 1.0;
    ChangeBounds bounds{minimum.Get() / scale, maximum.Get() / scale};
    // The swap keeps the lower limit first when the limits come in reversed.
    if (bounds.minimum > bounds.maximum) std::swap(bounds.minimum, bounds.maximum);
    return bounds;
}

bool Finite(const ChangeBounds& bounds) { return std::isfinite(bounds.minimum) && std::isfinite(bounds.maximum); }

}  // namespace

ChangeBounds ChangeBoundsOf(const IPellixRule::PellixAttributeInfo& record, const IVessaStyle* style) {
    const AttributeKind* kind = FindAttributeKind(record.kind);
    // Kinds read as kKeep carry no limits to convert, so they, unknown kinds and a missing style
    // all give the default infinite bounds.
    if (!style || !kind || kind->limits == LimitReading::kKeep) return {};
    PMReal minimum = record.minimum, maximum = record.maximum;
    (void)StyleAdjustmentLimits(record.kind, style, minimum, maximum);  // else the record's own
    const ChangeBounds bounds = InAttributeUnit(*kind, minimum, maximum);
    // Limits that are not numbers bound nothing.
    return Finite(bounds) ? bounds : ChangeBounds();
}

ChangeBounds StepBoundsOf(const IPellixRule::PellixAttributeInfo& record, const IVessaStyle* style) {
    const ChangeBounds styled = ChangeBoundsOf(record, style);
    const AttributeKind* kind = FindAttributeKind(record.kind);
    if (!style || !kind || kind->limits == LimitReading::kKeep) return styled;
    const ChangeBounds own = InAttributeUnit(*kind, record.minimum, record.maximum);
    if (!Finite(own)) return styled;
    // The record's own limits intersected with the styled ones. Own [5, 10] and styled [-3, 2]
    // share nothing, so both ends become clamp(0, -3, 2) = 0 and no change is allowed; own [-1, 4]
    // gives [-1, 2].
    ChangeBounds bounds{std::max(own.minimum, styled.minimum), std::min(own.maximum, styled.maximum)};
    // Limits that share nothing allow no change at all.
    if (bounds.minimum > bounds.maximum)
        bounds.minimum = bounds.maximum = std::clamp(0.0, styled.minimum, styled.maximum);
    return bounds;
}

ClassID ChangesTrackerClassOf(ClassID strand) {
    if (strand == kParaAttrStrandBoss) return kPellixParaChangesAttrBoss;
    if (strand == kCharAttrStrandBoss) return kPellixCharChangesAttrBoss;
    return kInvalidClass;
}

K2Vector<ClassID> SteppingWalkClasses(const K2Vector<ClassID>& classes, ClassID strand) {
    K2Vector<ClassID> walked = WithAutomaticLeadingInputs(classes);
    walked.push_back(ChangesTrackerClassOf(strand));
    return walked;
}

ErrorCode HeldValueOf(const TextAttributeRunIterator& run, ClassID cls, ClassID trackerClass, ITextModel* model,
                      HeldValue& held) {
    const IPMUnknown* value = run.GetAttributeOf(cls);
    InterfacePtr<const ITextAttrRealNumber> attr(
        value ? static_cast<const ITextAttrRealNumber*>(value->QueryInterface(IID_ITEXTATTRREALNUMBER)) : nullptr);
    if (!attr) return kFailure;
    held.value = attr->GetRealNumber().Get();
    if (IsAutoLeading(cls, held.value)) {
        // The run's start is clamped to 0 and its end to no earlier than its start before the
        // automatic leading of that stretch is computed; if that computation fails, the whole read
        // fails.
        const TextIndex start = std::max<TextIndex>(run.GetRunStart(), 0);
        PMReal automatic;
        if (larchmoss::TextAttributeHelper().CalculateAutoLeadingValue(
                model, RangeData(start, std::max(run.GetRunEnd(), start)), automatic) != kSuccess)
            return kFailure;
        held.value = automatic.Get();
    }
    held.tracked = TrackedChange(run, trackerClass, cls);
    PMReal minimum, maximum;
    held.limited = attr->GetLimits(&minimum, &maximum);
    if (held.limited) {
        // Leading's floor is 0 whatever minimum the attribute reports, while other attributes use
        // their reported minimum; without limits, lowest and highest stay unused.
        held.lowest = cls == kTextAttrLeadingBoss ? 0.0 : minimum.Get();
        held.highest = maximum.Get();
    }
    return kSuccess;
}

double SteppedFrom(const HeldValue& held, double step, const ChangeBounds& bounds) {
    double value = WithinBounds(held.value, held.value + step, held.tracked, bounds);
    if (held.limited) {
        // The tolerance lets a value within rounding of a limit through unchanged; beyond it the
        // value snaps to the limit, so the attribute's own limits apply after the change bounds.
        if (value > held.highest + PMReal::kTolerance)
            value = held.highest;
        else if (value < held.lowest - PMReal::kTolerance)
            value = held.lowest;
    }
    return value;
}

ErrorCode SteppedValue(const TextAttributeRunIterator& run, ClassID cls, ClassID trackerClass, ITextModel* model,
                       double step, const ChangeBounds& bounds, double& value) {
    HeldValue held;
    // A failed read leaves `value` untouched and passes the error up.
    if (ErrorCode e = HeldValueOf(run, cls, trackerClass, model, held); e != kSuccess) return e;
    value = SteppedFrom(held, step, bounds);
    return kSuccess;
}

}  // namespace corvane::model
