#include "model/fixengine/SteppedValue.h"

#include "larchmoss/TextAttributeHelper.h"
#include "model/catalogue/AttributeCatalogue.h"
#include "model/interfaces/IPellixChangesTracker.h"
#include "model/interfaces/IVessaStyle.h"

#include "text/ITextAttr.h"
#include "text/TextAttributeRunIterator.h"
#include "text/TextIDs.h"

#include <algorithm>
#include <cmath>

namespace corvane::model {

namespace {

bool IsAutoLeading(ClassID cls, double value) {
    return cls == kTextAttrLeadingBoss && std::fabs(value + 1) < PMReal::kTolerance;
}

// The rule-fix change of `cls` that the run's tracker records; 0 without a tracker.
double TrackedChange(const TextAttributeRunIterator& run, ClassID trackerClass, ClassID cls) {
    if (!trackerClass.IsValid()) return 0;
    InterfacePtr<const IPellixChangesTracker> tracker(
        static_cast<const IPellixChangesTracker*>(run->QueryByClassID(trackerClass, IID_IPELLIXCHANGESTRACKER)));
    return tracker ? tracker->GetAttributeChange(cls, IPellixChangesTracker::kRuleFixChanges).Get() : 0.0;
}

// Holds `value` (current + a step) where the run's summed change stays within `bounds`, without moving it
// back past `current`.
double WithinBounds(double current, double value, double tracked, const ChangeBounds& bounds) {
    if (value < current) return std::max(value, std::min(current, current + bounds.minimum - tracked));
    if (value > current) return std::min(value, std::max(current, current + bounds.maximum - tracked));
    return value;
}

}  // namespace

ChangeBounds ChangeBoundsOf(const IPellixRule::PellixAttributeInfo& record, const IVessaStyle* style) {
    const AttributeKind* kind = FindAttributeKind(record.kind);
    if (!style || !kind || kind->limits == LimitReading::kKeep) return {};
    PMReal minimum = record.minimum, maximum = record.maximum;
    (void)StyleAdjustmentLimits(record.kind, style, minimum, maximum);  // else the record's own
    const double scale = kind->limits == LimitReading::kScaled ? kind->scale : 1.0;
    ChangeBounds bounds{minimum.Get() / scale, maximum.Get() / scale};
    // Limits that are not numbers bound nothing.
    if (!std::isfinite(bounds.minimum) || !std::isfinite(bounds.maximum)) return {};
    if (bounds.minimum > bounds.maximum) std::swap(bounds.minimum, bounds.maximum);
    return bounds;
}

ClassID ChangesTrackerClassOf(ClassID strand) {
    if (strand == kParaAttrStrandBoss) return kPellixParaChangesAttrBoss;
    if (strand == kCharAttrStrandBoss) return kPellixCharChangesAttrBoss;
    return kInvalidClass;
}

ErrorCode SteppedValue(const TextAttributeRunIterator& run, ClassID cls, ClassID trackerClass, ITextModel* model,
                       double step, const ChangeBounds& bounds, double& value) {
    InterfacePtr<const ITextAttrRealNumber> attr(
        static_cast<const ITextAttrRealNumber*>(run->QueryByClassID(cls, IID_ITEXTATTRREALNUMBER)));
    if (!attr) return kFailure;
    double current = attr->GetRealNumber().Get();
    if (IsAutoLeading(cls, current)) {
        const TextIndex start = std::max<TextIndex>(run.GetRunStart(), 0);
        PMReal automatic;
        if (larchmoss::TextAttributeHelper().CalculateAutoLeadingValue(
                model, RangeData(start, std::max(run.GetRunEnd(), start)), automatic) != kSuccess)
            return kFailure;
        current = automatic.Get();
    }
    value = WithinBounds(current, current + step, TrackedChange(run, trackerClass, cls), bounds);
    if (PMReal minimum, maximum; attr->GetLimits(&minimum, &maximum)) {
        const double low = cls == kTextAttrLeadingBoss ? 0.0 : minimum.Get();
        if (value > maximum.Get() + PMReal::kTolerance)
            value = maximum.Get();
        else if (value < low - PMReal::kTolerance)
            value = low;
    }
    return kSuccess;
}

}  // namespace corvane::model
