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
// The key under which a frame-height manager keeps the frame's height.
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
    if (!geometry || ranges.empty()) return kFailure;
    const PMRect bounds = geometry->GetBounds();
    const double height = std::max(bounds.Bottom().Get() - bounds.Top().Get() + fStep.Get(), kMinimumFrameHeight);
    fCurrentValues[kFrameKey] = K2Vector<PMReal>{height};
    return SetTrackedFrameHeight(ranges.front(), height);
}

ErrorCode AttributeChangeInfoManager::RestoreFixedFrameHeight(const Host::TextRange& range) const {
    auto fixed = fFixedValues.find(kFrameKey);
    if (fixed == fFixedValues.end() || fixed->second.empty()) return kFailure;
    return SetTrackedFrameHeight(range, fixed->second.front().Get());
}

ErrorCode AttributeChangeInfoManager::SetTrackedFrameHeight(const Host::TextRange& range, double height) const {
    InterfacePtr<ITextModel> model(range.GetModel(), UseDefaultIID());
    TextIndex start = -1;
    int32 length = 0;
    if (!model || !fFrame.IsValid() || !model->GetParagraph(range.Start(), &start, &length)) return kFailure;
    // The frame's new height is recorded on the paragraph the fix is made for.
    const IPellixChangesTracker::LayoutTarget target{IPellixChangesTracker::kFrameHeight, fFrame.GetUID(), 0};
    return VessaTextStyleHelper().ApplyPMRealTextAttrAndAdornment(
        larchmoss::TextAttributeHelper(), AttributeChangeInfo::Layout(target, kParaAttrStrandBoss, height), model,
        RangeData(std::max<TextIndex>(start, 0), std::max<TextIndex>(start, 0) + std::max(length, 0)),
        IPellixChangesTracker::kRuleFixChanges);
}
