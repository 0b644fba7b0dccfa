// Copy-fit of a text range: the justification settings (word and letter spacing, glyph scaling) and the
// tracking move by a number of the style's copy-fit steps, tracked as copy-fit changes of each run.
//
// Every change is checked before any is made: a value outside its attribute's range, or a justification
// triple that would no longer be in order, is told to the user in an error alert and nothing changes.
#include "model/interfaces/IVessaStyle.h"
#include "model/interfaces/ModelIDs.h"
#include "model/tracking/VessaTextStyleHelper.h"

#include "cmd/ICommand.h"
#include "larchmoss/TextAttributeHelper.h"
#include "text/IStrand.h"
#include "text/ITextAttr.h"
#include "text/ITextModel.h"
#include "text/TextAttributeRunIterator.h"
#include "ui/CAlert.h"

#include <cmath>
#include <vector>

namespace {

using Deltas = VessaTextStyleHelper::Deltas;
using RunChange = VessaTextStyleHelper::RunChange;

// The justification attributes, each triple as minimum, desired, maximum; and tracking alone.
const K2Vector<ClassID> kJustificationClasses{
    kTextAttrWordSpaceMinBoss,   kTextAttrWordSpaceDesiredBoss,   kTextAttrWordSpaceMaxBoss,
    kTextAttrLetterSpaceMinBoss, kTextAttrLetterSpaceDesiredBoss, kTextAttrLetterSpaceMaxBoss,
    kTextAttrGlyphScaleMinBoss,  kTextAttrGlyphScaleDesiredBoss,  kTextAttrGlyphScaleMaxBoss};
const K2Vector<ClassID> kTrackingClasses{kTextAttrTrackingBoss};

// What a delta of the style's unit is in the attribute's own: percent and thousandths of an em.
double Divisor(ClassID cls) { return cls == kTextAttrTrackingBoss ? 1000 : 100; }

double DeltaOf(const Deltas& deltas, ClassID cls) {
    auto it = deltas.find(cls);
    return it == deltas.end() ? 0 : it->second.Get() / Divisor(cls);
}

// The range a value must stay in, with the name of what it is for the message; none for the desired values.
struct Limit {
    double minimum, maximum;
    const char* what;  // a key; nil for tracking, whose message is a key of its own
};

bool LimitOf(ClassID cls, Limit* limit) {
    if (cls == kTextAttrTrackingBoss)
        *limit = {-1, 10, nullptr};
    else if (cls == kTextAttrWordSpaceMinBoss || cls == kTextAttrWordSpaceMaxBoss)
        *limit = {0, 10, "0xBA400kVessaAttrWordKey"};
    else if (cls == kTextAttrLetterSpaceMinBoss || cls == kTextAttrLetterSpaceMaxBoss)
        *limit = {-1, 5, "0xBA400kVessaAttrLetterKey"};
    else if (cls == kTextAttrGlyphScaleMinBoss || cls == kTextAttrGlyphScaleMaxBoss)
        *limit = {0.5, 2, "0xBA400kVessaAttrGlyphKey"};
    else
        return false;
    return true;
}

PMString Translated(const char* key) {
    PMString s(key);
    s.Translate();
    return s;
}

void ShowRangeError(const Limit& limit) {
    if (!limit.what) {
        CAlert::ErrorAlert(PMString("0xBA400kVessaTrackingValueErrorKey"));
        return;
    }
    PMString message = Translated(limit.what);
    message.Append(Translated("0xBA400urkVessaSpacingRangeErrorKey"));
    message.SetTranslated();
    CAlert::ErrorAlert(message);
}

void ShowOrderError(ClassID lastOfTriple) {
    const char* key = lastOfTriple == kTextAttrLetterSpaceMaxBoss ? "0xBA400kVessaLetterSpacingErrorKey"
                      : lastOfTriple == kTextAttrWordSpaceMaxBoss ? "0xBA400kVessaWordSpacingErrorKey"
                                                                  : "0xBA400kVessaGlyphSpacingErrorKey";
    CAlert::ErrorAlert(PMString(key));
}

}  // namespace

ErrorCode VessaTextStyleHelper::FitTextStyle(IVessaStyle* style, IVessaStyle::PellixStyleElement element,
                                             ITextModel* model, RangeData& range, PMReal factor) const {
    CmdUtils::SequenceContext sequence;
    if (!model) return kFailure;
    if (range.IsInsertionPoint()) {
        // An insertion point copy-fits its whole paragraph, the paragraph mark included.
        InterfacePtr<IStrand> paragraphs(static_cast<IStrand*>(model->QueryStrand(kParaAttrStrandBoss, IID_ISTRAND)));
        if (!paragraphs) return kSuccess;
        const TextIndex position = range.Start();
        const TextIndex start = paragraphs->GetRunStart(position);
        // A caret that no paragraph holds (behind the story's last character) selects no text to fit; that is
        // told, not passed over as done.
        if (start < 0 || position < 0 || position >= model->TotalLength()) {
            ErrorUtils::PMSetGlobalErrorCode(kPellixNoTextSelectionError);
            return kPellixNoTextSelectionError;
        }
        range = RangeData(start, position + paragraphs->GetRunLength(position));
    }
    const K2Vector<Host::TextRange> ranges{Host::TextRange(model, RangeData(range.Start(), range.End()))};
    Deltas deltas;
    (void)getStyleTypeData(style, element, factor, &deltas);  // fails only without a map
    ErrorCode result = kSuccess;
    std::vector<RunChange> justification, tracking;
    if (validateStyleTypeData(deltas, ranges, kJustificationClasses, model, justification) != kSuccess ||
        validateStyleTypeData(deltas, ranges, kTrackingClasses, model, tracking) != kSuccess)
        result = kFailure;
    const larchmoss::TextAttributeHelper helper;
    for (const auto* list : {&justification, &tracking}) {
        for (const RunChange& run : *list) {
            if (result != kSuccess || run.changes.empty()) continue;
            result = ApplyPMRealTextAttrAndAdornment(helper, run.changes, run.changes.front().fStrand, model, run.run,
                                                     IPellixChangesTracker::kCopyfitChanges);
        }
    }
    if (result != kSuccess) ErrorUtils::PMSetGlobalErrorCode(result);
    return result;
}

ErrorCode VessaTextStyleHelper::getStyleTypeData(IVessaStyle* style, IVessaStyle::PellixStyleElement element,
                                                 PMReal factor, Deltas* deltas) const {
    if (!deltas) return kFailure;
    if (!style) return kSuccess;
    const double f = factor.Get();
    const double w = style->GetCopyfitIncrementWordSpacing().Get() * f;
    const double l = style->GetCopyfitIncrementLetterSpacing().Get() * f;
    const double g = style->GetCopyfitIncrementGlyphScaling().Get() * f;
    const bool upper = element != IVessaStyle::kMinimumAndDesired;
    const std::pair<ClassID, double> moves[] = {
        {upper ? kTextAttrWordSpaceMaxBoss : kTextAttrWordSpaceMinBoss, w},      {kTextAttrWordSpaceDesiredBoss, w},
        {upper ? kTextAttrLetterSpaceMaxBoss : kTextAttrLetterSpaceMinBoss, l},  {kTextAttrLetterSpaceDesiredBoss, l},
        {upper ? kTextAttrGlyphScaleMaxBoss : kTextAttrGlyphScaleMinBoss, g},    {kTextAttrGlyphScaleDesiredBoss, g},
        {kTextAttrTrackingBoss, style->GetCopyfitIncrementTracking().Get() * f},
    };
    for (const auto& [cls, delta] : moves) deltas->emplace(cls, delta);
    return kSuccess;
}

ErrorCode VessaTextStyleHelper::validateStyleTypeData(const Deltas& deltas, const K2Vector<Host::TextRange>& ranges,
                                                      const K2Vector<ClassID>& classes, const ITextModel* model,
                                                      std::vector<RunChange>& changes) const {
    changes.clear();
    if (classes.empty()) return kSuccess;
    const ClassID strand = TextAttr::GetStrandOf(classes.front());
    for (TextAttributeRunIterator it(ranges, classes); it; ++it) {
        RunChange& run = changes.emplace_back();
        run.run = RangeData(std::max<TextIndex>(it.GetRunStart(), 0), std::max(it.GetRunEnd(), it.GetRunStart()));
        std::vector<double> triple;
        for (int32 i = 0; i < static_cast<int32>(classes.size()); ++i) {
            const ClassID cls = classes[static_cast<size_t>(i)];
            PMReal current;
            if (!model || !TextAttr::GetAsReal(it.GetAttribute(i), &current)) return kFailure;
            const double value = current.Get() + DeltaOf(deltas, cls);
            Limit limit;
            if (LimitOf(cls, &limit) &&
                (value < limit.minimum - PMReal::kTolerance || value > limit.maximum + PMReal::kTolerance)) {
                ShowRangeError(limit);
                return kFailure;
            }
            triple.push_back(value);
            if (triple.size() == 3) {
                const bool ordered =
                    triple[0] <= triple[1] + PMReal::kTolerance && triple[1] <= triple[2] + PMReal::kTolerance;
                triple.clear();
                if (!ordered) {
                    ShowOrderError(cls);
                    return kFailure;
                }
            }
            if (std::fabs(value - current.Get()) >= PMReal::kTolerance)
                run.changes.push_back(AttributeChangeInfo(cls, strand, PMReal(value)));
        }
    }
    return kSuccess;
}
