#include "model/fixengine/AttributeChangeInfoManager.h"

#include "larchmoss/TextAttributeHelper.h"

#include "layout/IHierarchy.h"
#include "layout/ILayoutUtils.h"
#include "layout/IParcel.h"
#include "objmodel/IDataBase.h"
#include "text/ITextAttr.h"
#include "text/ITextModel.h"
#include "text/TextAttributeRunIterator.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kEpsilon = 1e-8;
// A frame keeps at least this height in points.
constexpr double kMinimumFrameHeight = 1;
// The key under which a frame-height manager keeps the frame's bottom.
const RangeData kFrameKey(0, 0);

// The spline of the text frame whose column holds the first range's start.
UIDRef FrameHolding(const K2Vector<Host::TextRange>& ranges) {
    if (ranges.empty()) return UIDRef();
    InterfacePtr<ITextModel> model(ranges.front().GetModel(), UseDefaultIID());
    InterfacePtr<IParcel> parcel(LayoutUtils::QueryParcelContaining(model, ranges.front().Start()));
    IDataBase* db = ::GetDataBase(model);
    InterfacePtr<IHierarchy> frame(db, parcel ? parcel->GetFrameUID() : kInvalidUID, UseDefaultIID());
    return frame ? UIDRef(db, frame->GetParentUID()) : UIDRef();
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
    const double inc = fIncrement.Get(), lo = fMinimum.Get(), hi = fMaximum.Get();
    return std::isfinite(inc) && std::isfinite(lo) && std::isfinite(hi) && inc > kEpsilon && lo <= hi + kEpsilon;
}

bool AttributeChangeInfoManager::HasRoomToward(const FixViolationResult& result) const {
    if (result == IPellixRule::kNeedsLessRoom) return std::fabs(fMinimum.Get()) >= kEpsilon;
    if (result == IPellixRule::kNeedsMoreRoom) return std::fabs(fMaximum.Get()) >= kEpsilon;
    return false;
}

void AttributeChangeInfoManager::InitializeCurrentAdjustment(const FixViolationResult& result) {
    if (result != IPellixRule::kNeedsLessRoom && result != IPellixRule::kNeedsMoreRoom) return;
    const PMReal start = result == IPellixRule::kNeedsLessRoom ? fMinimum : fMaximum;
    fStep = start;
    fTotal = start;
    fStartMagnitude = std::fabs(start.Get());
}

void AttributeChangeInfoManager::NarrowCurrentAdjustment(const FixViolationResult& current,
                                                         const FixViolationResult& previous, int16& go) {
    const double increment = fIncrement.Get();
    double step = fStep.Get() * (current == previous ? 0.5 : -0.5);
    const double magnitude = std::fabs(step);
    if (increment - kEpsilon > magnitude && magnitude > 0.5 * increment + kEpsilon)
        step = step >= -kEpsilon ? increment : -increment;
    fStep = step;
    fTotal = fTotal.Get() + step;
    go = std::fabs(step) >= increment - kEpsilon && std::fabs(fTotal.Get()) <= fStartMagnitude.Get() + kEpsilon
             ? kTrue
             : kFalse;
}

void AttributeChangeInfoManager::ResetCurrentAttributeValues() { fCurrentValues.clear(); }

void AttributeChangeInfoManager::RecordCurrentAttributeValuesAsFixed() { fFixedValues = fCurrentValues; }

ErrorCode AttributeChangeInfoManager::CreateAttributeChangeInfos(const TextAttributeRunIterator& run, ITextModel* model,
                                                                 const RangeData& range,
                                                                 K2Vector<AttributeChangeInfo>& changes) {
    const larchmoss::TextAttributeHelper helper;
    K2Vector<PMReal> values;
    ErrorCode result = kSuccess;
    for (ClassID cls : fClasses) {
        InterfacePtr<ITextAttrRealNumber> attr(
            static_cast<ITextAttrRealNumber*>(run->QueryByClassID(cls, IID_ITEXTATTRREALNUMBER)));
        if (!attr) {
            result = kFailure;
            break;
        }
        double current = attr->GetRealNumber().Get();
        if (cls == kTextAttrLeadingBoss && std::fabs(current + 1) < kEpsilon) {
            PMReal automatic;
            if (ErrorCode e = helper.CalculateAutoLeadingValue(model, range, automatic); e != kSuccess) {
                result = e;
                break;
            }
            current = automatic.Get();
        }
        double value = current + fStep.Get();
        if (PMReal minimum, maximum; attr->GetLimits(&minimum, &maximum)) {
            const double lo = cls == kTextAttrLeadingBoss ? 0.0 : minimum.Get();
            if (value > maximum.Get() + kEpsilon)
                value = maximum.Get();
            else if (value < lo - kEpsilon)
                value = lo;
        }
        values.push_back(value);
    }
    if (values.empty()) return result;
    for (size_t i = 0; i < values.size(); ++i) changes.emplace_back(fClasses[i], fStrand, values[i]);
    fCurrentValues[range] = values;
    return result;
}

void AttributeChangeInfoManager::CreateLastFixedAttributeChangeInfos(RunChanges& changes) const {
    if (fTarget != kTextAttributes) return;
    for (const auto& [range, values] : fFixedValues) {
        K2Vector<AttributeChangeInfo>& run = changes[range];
        for (size_t i = 0; i < values.size() && i < fClasses.size(); ++i)
            run.emplace_back(fClasses[i], fStrand, values[i]);
    }
}

ErrorCode AttributeChangeInfoManager::ApplyFrameHeightStep(const K2Vector<Host::TextRange>& ranges) {
    if (!fFrame.IsValid()) fFrame = FrameHolding(ranges);
    InterfacePtr<IGeometry> geometry(fFrame, UseDefaultIID());
    if (!geometry) return kFailure;
    PMRect bounds = geometry->GetBounds();
    const double bottom = std::max(bounds.Bottom().Get() + fStep.Get(), bounds.Top().Get() + kMinimumFrameHeight);
    fCurrentValues[kFrameKey] = K2Vector<PMReal>{bottom};
    if (std::fabs(bottom - bounds.Bottom().Get()) < kEpsilon) return kSuccess;
    bounds.Bottom(bottom);
    return LayoutCmdUtils::SetBounds(fFrame, bounds);
}

ErrorCode AttributeChangeInfoManager::RestoreFixedFrameHeight() const {
    auto fixed = fFixedValues.find(kFrameKey);
    InterfacePtr<IGeometry> geometry(fFrame, UseDefaultIID());
    if (fixed == fFixedValues.end() || fixed->second.empty() || !geometry) return kFailure;
    PMRect bounds = geometry->GetBounds();
    if (std::fabs(bounds.Bottom().Get() - fixed->second.front().Get()) < kEpsilon) return kSuccess;
    bounds.Bottom(fixed->second.front());
    return LayoutCmdUtils::SetBounds(fFrame, bounds);
}
