/*
 * Runs the step search of one adjustable rule attribute and turns each step into tracked changes.
 * InitializeCurrentAdjustment sets the step and the total to the limit in the wanted direction,
 * and NarrowCurrentAdjustment then halves the step until `go` turns false.
 * CreateAttributeChangeInfos turns the step into per-run attribute values and stores them in
 * fCurrentValues; RecordCurrentAttributeValuesAsFixed copies them to fFixedValues, which
 * CreateLastFixedAttributeChangeInfos replays. Frame-height managers instead resize one frame,
 * found on their first step and kept in fFrame, storing its height under kFrameKey, and every
 * height is applied as a rule-fix change on a paragraph's tracker.
 */
#include "model/fixengine/AttributeChangeInfoManager.h"

#include "larchmoss/TextAttributeHelper.h"
#include "model/fixengine/SteppedValue.h"

#include "layout/IHierarchy.h"
#include "layout/ILayoutUtils.h"
#include "layout/IParcel.h"
#include "objmodel/IDataBase.h"
#include "objmodel/Utils.h"
#include "text/IComposeScanner.h"
#include "text/ITextAttr.h"
#include "text/ITextModel.h"
#include "text/TextAttributeRunIterator.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A frame keeps at least this height in points.
constexpr double kMinimumFrameHeight = 1;
// The key under which a frame-height manager keeps the frame's height.
const RangeData kFrameKey(0, 0);

// The spline of the text frame whose column holds the first range's start.
UIDRef FrameHolding(const K2Vector<Host::TextRange>& ranges) {
    // With no ranges, or without a parcel or hierarchy at the start, the result is an invalid
    // UIDRef, and ApplyFrameHeightStep then fails.
    if (ranges.empty()) return UIDRef();
    InterfacePtr<ITextModel> model(ranges.front().GetModel(), UseDefaultIID());
    InterfacePtr<IParcel> parcel(LayoutUtils::QueryParcelContaining(model, ranges.front().Start()));
    IDataBase* db = ::GetDataBase(model);
    InterfacePtr<IHierarchy> frame(db, parcel ? parcel->GetFrameUID() : kInvalidUID, UseDefaultIID());
    return frame ? UIDRef(db, frame->GetParentUID()) : UIDRef();
}

// The lowest the frame's bottom may go: the bottom of its page, and of its parent (a group) when that has
// bounds; a frame that lies below them already may not grow at all. No limit for a frame on no page.
double LowestBottom(const UIDRef& frame, const PMRect& bounds) {
    // Infinity stays when the frame has neither an owner page nor a parent with geometry, so
    // growth is then limited only by the change bounds.
    double lowest = std::numeric_limits<double>::infinity();
    Utils<ILayoutUtils> layout;
    InterfacePtr<IGeometry> page(layout ? layout->GetOwnerPageRef(frame) : UIDRef(), UseDefaultIID());
    if (page) lowest = page->GetBounds().Bottom().Get();
    InterfacePtr<IHierarchy> item(frame, UseDefaultIID());
    InterfacePtr<IGeometry> parent(frame.GetDataBase(), item ? item->GetParentUID() : kInvalidUID, UseDefaultIID());
    if (parent) lowest = std::min(lowest, parent->GetBounds().Bottom().Get());
    // The max with the current bottom keeps the room non-negative: page bottom 700 and frame
    // bottom 720 give 720, so the frame gets 0 points of growth.
    return std::max(lowest, bounds.Bottom().Get());
}

// The frame's summed rule-fix change of height that the paragraph holding `at` records.
double TrackedFrameChange(ITextModel* model, TextIndex at, UID frame) {
    InterfacePtr<IComposeScanner> scanner(model, UseDefaultIID());
    InterfacePtr<IPellixChangesTracker> tracker(
        scanner ? static_cast<IPellixChangesTracker*>(
                      scanner->QueryAttributeAt(at, at + 1, kPellixParaChangesAttrBoss, IID_IPELLIXCHANGESTRACKER))
                : nullptr);
    if (!tracker) return 0;
    // The first frame-height entry for this frame gives the answer; no tracker or no such entry
    // counts as 0.
    for (const IPellixChangesTracker::LayoutChange& entry :
         tracker->GetLayoutChanges(IPellixChangesTracker::kRuleFixChanges))
        if (entry.target.kind == IPellixChangesTracker::kFrameHeight && entry.target.object == frame)
            return entry.delta.Get();
    return 0;
}

}  // namespace

AttributeChangeInfoManager::AttributeChangeInfoManager(const K2Vector<ClassID>& classes, const ClassID& strand,
                                                       const PMReal& minimum, const PMReal& maximum,
                                                       const PMReal& increment, Target target)
    : fClasses(classes),
      fStrand(strand),
      fMaximum(maximum),
      fMinimum(minimum),
      fIncrement(increment),
      fTarget(target) {}

bool AttributeChangeInfoManager::TakesPart() const {
    // The finiteness checks reject NaN and infinite values; minimum -2, maximum 2 and increment
    // 0.5 take part, while increment 0 does not.
    const double inc = fIncrement.Get(), lo = fMinimum.Get(), hi = fMaximum.Get();
    return std::isfinite(inc) && std::isfinite(lo) && std::isfinite(hi) && inc > PMReal::kTolerance &&
           lo <= hi + PMReal::kTolerance;
}

bool AttributeChangeInfoManager::HasRoomToward(const FixViolationResult& result) const {
    // A limit of zero on the wanted side means there is no room in that direction.
    if (result == IPellixRule::kNeedsLessRoom) return std::fabs(fMinimum.Get()) >= PMReal::kTolerance;
    if (result == IPellixRule::kNeedsMoreRoom) return std::fabs(fMaximum.Get()) >= PMReal::kTolerance;
    return false;
}

void AttributeChangeInfoManager::InitializeCurrentAdjustment(const FixViolationResult& result) {
    if (result != IPellixRule::kNeedsLessRoom && result != IPellixRule::kNeedsMoreRoom) return;
    // The search begins with a full jump to the limit, and that limit's magnitude caps every later
    // total; maximum 4 gives step 4, total 4 and magnitude 4.
    const PMReal start = result == IPellixRule::kNeedsLessRoom ? fMinimum : fMaximum;
    fStep = start;
    fTotal = start;
    fStartMagnitude = std::fabs(start.Get());
}

void AttributeChangeInfoManager::NarrowCurrentAdjustment(const FixViolationResult& current,
                                                         const FixViolationResult& previous, int16& go) {
    const double increment = fIncrement.Get();
    // The same answer keeps the direction at half size, and a changed answer reverses it at half
    // size.
    double step = fStep.Get() * (current == previous ? 0.5 : -0.5);
    const double magnitude = std::fabs(step);
    // A halved step lying strictly between half an increment and one increment is rounded up to a
    // whole increment with its sign; step 1.5 with increment 1 becomes 0.75 and then 1.
    if (increment - PMReal::kTolerance > magnitude && magnitude > 0.5 * increment + PMReal::kTolerance)
        step = step >= -PMReal::kTolerance ? increment : -increment;
    fStep = step;
    fTotal = fTotal.Get() + step;
    // Trace with maximum 4 and increment 1: a changed answer gives -2 and total 2; another change
    // gives +1 and total 3; then 0.5 stops the search. The total already includes the step that
    // sets `go` false.
    go = std::fabs(step) >= increment - PMReal::kTolerance &&
                 std::fabs(fTotal.Get()) <= fStartMagnitude.Get() + PMReal::kTolerance
             ? kTrue
             : kFalse;
}

void AttributeChangeInfoManager::ResetCurrentAttributeValues() { fCurrentValues.clear(); }

// The fixed values become a copy, so later ResetCurrentAttributeValues calls do not touch them.
void AttributeChangeInfoManager::RecordCurrentAttributeValuesAsFixed() { fFixedValues = fCurrentValues; }

ErrorCode AttributeChangeInfoManager::CreateAttributeChangeInfos(const TextAttributeRunIterator& run, ITextModel* model,
                                                                 const RangeData& range,
                                                                 K2Vector<AttributeChangeInfo>& changes) {
    K2Vector<PMReal> values;
    ErrorCode result = kSuccess;
    const ClassID trackerClass = corvane::model::ChangesTrackerClassOf(fStrand);
    for (ClassID cls : fClasses) {
        double value = 0;
        result = corvane::model::SteppedValue(run, cls, trackerClass, model, fStep.Get(), fBounds, value);
        if (result != kSuccess) break;
        values.push_back(value);
    }
    // If the first class fails, nothing is added and fCurrentValues keeps any older entry for the
    // range. `values` never outgrows fClasses, so fClasses[i] stays in range.
    if (values.empty()) return result;
    for (size_t i = 0; i < values.size(); ++i) changes.emplace_back(fClasses[i], fStrand, values[i]);
    // The same range seen again replaces its earlier values.
    fCurrentValues[range] = values;
    return result;
}

void AttributeChangeInfoManager::CreateLastFixedAttributeChangeInfos(RunChanges& changes) const {
    // Frame-height managers add nothing here; their fixed height is set back by
    // RestoreFixedFrameHeight.
    if (fTarget != kTextAttributes) return;
    for (const auto& [range, values] : fFixedValues) {
        K2Vector<AttributeChangeInfo>& run = changes[range];
        for (size_t i = 0; i < values.size() && i < fClasses.size(); ++i)
            run.emplace_back(fClasses[i], fStrand, values[i]);
    }
}

ErrorCode AttributeChangeInfoManager::ApplyFrameHeightStep(const K2Vector<Host::TextRange>& ranges) {
    // The frame is looked up only once, so later calls move the same frame even when the ranges
    // change.
    if (!fFrame.IsValid()) fFrame = FrameHolding(ranges);
    InterfacePtr<IGeometry> geometry(fFrame, UseDefaultIID());
    if (!geometry || ranges.empty()) return kFailure;
    const PMRect bounds = geometry->GetBounds();
    InterfacePtr<ITextModel> model(ranges.front().GetModel(), UseDefaultIID());
    const double current = bounds.Bottom().Get() - bounds.Top().Get();
    // The frame grows inside its page (and its group), and the change recorded for the paragraph stays
    // within the style's limits.
    double change = fStep.Get();
    const double tracked = TrackedFrameChange(model, ranges.front().Start(), fFrame.GetUID());
    // Growth with step +10, 6 points left on the page, maximum 20 and 15 already tracked gives
    // min(10, 6, 5) = 5. Shrinking with step -10, minimum -8 and -3 tracked gives max(-10, -5) =
    // -5.
    if (change > 0)
        change = std::min(
            {change, LowestBottom(fFrame, bounds) - bounds.Bottom().Get(), std::max(0.0, fBounds.maximum - tracked)});
    else
        change = std::max(change, std::min(0.0, fBounds.minimum - tracked));
    const double height = std::max(current + change, kMinimumFrameHeight);
    // The height is remembered before it is applied, so it stays recorded even when the
    // application fails.
    fCurrentValues[kFrameKey] = K2Vector<PMReal>{height};
    return SetTrackedFrameHeight(ranges.front(), height);
}

ErrorCode AttributeChangeInfoManager::RestoreFixedFrameHeight(const Host::TextRange& range) const {
    auto fixed = fFixedValues.find(kFrameKey);
    // With no fixed height recorded, the frame is left as it is.
    if (fixed == fFixedValues.end() || fixed->second.empty()) return kFailure;
    return SetTrackedFrameHeight(range, fixed->second.front().Get());
}

ErrorCode AttributeChangeInfoManager::SetTrackedFrameHeight(const Host::TextRange& range, double height) const {
    InterfacePtr<ITextModel> model(range.GetModel(), UseDefaultIID());
    TextIndex start = -1;
    int32 length = 0;
    // This fails when no frame has been found yet, as with a restore before any step, or when the
    // paragraph cannot be found.
    if (!model || !fFrame.IsValid() || !model->GetParagraph(range.Start(), &start, &length)) return kFailure;
    // The frame's new height is recorded on the paragraph the fix is made for.
    const IPellixChangesTracker::LayoutTarget target{IPellixChangesTracker::kFrameHeight, fFrame.GetUID(), 0};
    // The change covers the whole paragraph holding the range's start, with a negative start or
    // length clamped to 0.
    return VessaTextStyleHelper().ApplyPMRealTextAttrAndAdornment(
        larchmoss::TextAttributeHelper(), AttributeChangeInfo::Layout(target, kParaAttrStrandBoss, height), model,
        RangeData(std::max<TextIndex>(start, 0), std::max<TextIndex>(start, 0) + std::max(length, 0)),
        IPellixChangesTracker::kRuleFixChanges);
}
