// The keep-violation rule: a text column whose first line the composer had to place against a keep option.
// The composer breaks a keep when the column before holds nothing but kept text: no break in it keeps the
// keeps. The repair loosens the paragraphs from the column before that one through the violation's column,
// one paragraph and one step at a time, until a line moves on ahead of the kept text and the composer can
// honour the keep; the text of earlier columns stays as it is. It opens no sequence of its own: its changes live in the
// runner's sequence for the violation.
#include "model/catalogue/RuleCatalogue.h"
#include "model/rules/kinds/ColumnRuleKind.h"
#include "model/rules/kinds/RuleKindSupport.h"
#include "model/rules/kinds/RuleParagraphs.h"
#include "model/rules/kinds/RuleText.h"
#include "model/rules/kinds/SteppingPasses.h"

#include "larchmoss/TextAttributeHelper.h"

#include "layout/ILayoutUtils.h"
#include "layout/IParcel.h"
#include "layout/IWaxStrand.h"
#include "text/IComposeScanner.h"
#include "text/ITextModel.h"

#include <algorithm>

namespace corvane::model {

namespace {

// Kinds that change text for this rule: the spacings, sizes and scales (SpaceBefore to HorizontalScaling), and
// space between paragraphs.
bool MovesText(int32 kind) {
    return (kind >= IPellixRule::SpaceBefore && kind <= IPellixRule::HorizontalScaling) ||
           kind == IPellixRule::SpaceBetween;
}

// Only the paragraphs from the last one aligned to the baseline grid on are adjusted: the grid holds the
// lines before it in place. The aligned paragraph itself stays in unless `keepAligned` is false. False when
// the grid setting cannot be read.
bool TrimToLastGridParagraph(Paragraphs& paragraphs, bool keepAligned) {
    if (paragraphs.empty()) return false;
    InterfacePtr<IComposeScanner> scanner(paragraphs.back().GetModel(), UseDefaultIID());
    if (!scanner) return false;
    const larchmoss::TextAttributeHelper helper;
    for (size_t i = paragraphs.size(); i-- > 0;) {
        int16 aligned = 0, second = 0;
        if (helper.GetAlignToGridInfo(scanner, paragraphs[i].Start(), aligned, second) != kSuccess) return false;
        if (!aligned) continue;
        paragraphs.erase(paragraphs.begin(), paragraphs.begin() + static_cast<long>(keepAligned ? i : i + 1));
        return true;
    }
    return true;
}

// True when the kept lines that the column of `at` starts with cannot stand in one column. The composer breaks
// a keep only where the column before holds nothing but lines tied to each other and to the first line of the
// next column. A repair moves those lines on together, into any later column of the story: only when they, with
// that first one, reach past the bottom of the tallest column from the one they start in onward does no step
// before them let them stand together.
bool KeptLinesLongerThanAColumn(ITextParcelList* list, IWaxStrand* wax, TextIndex at) {
    InterfacePtr<IParcelList> parcels(list, UseDefaultIID());
    InterfacePtr<IWaxLine> first(wax->QueryWaxLine(at));
    if (!parcels || !first) return false;
    const ParcelKey column = first->GetParcelKey();
    const ParcelKey before = list->GetPreviousParcelKey(column);
    const RangeData held = before.IsValid() ? list->GetParcelTextRange(before) : RangeData(-1, -1);
    if (held.Start() < 0 || held.End() <= held.Start()) return false;
    InterfacePtr<IWaxLine> last(wax->QueryWaxLine(held.End() - 1));
    InterfacePtr<IParcel> heldParcel(parcels->QueryParcel(before));
    if (!last || !heldParcel) return false;
    const PMRect heldBounds = heldParcel->GetBounds();
    // The depth of the kept lines from the column's top to the first line's descent, that line taken at no
    // more than the distance it now stands below the top of its own column.
    const double depth = (last->GetYPosition() - heldBounds.Top()).Get() + first->GetLeading().Get() +
                         first->GetDescent().Get();
    double room = 0;
    for (ParcelKey key = before; key.IsValid(); key = list->GetNextParcelKey(key)) {
        InterfacePtr<IParcel> parcel(parcels->QueryParcel(key));
        if (parcel) room = std::max(room, parcel->GetBounds().Height().Get());
    }
    return depth > room + PMReal::kTolerance;
}

class PellixRuleFixKeepViolations final : public ColumnRuleKind {
public:
    explicit PellixRuleFixKeepViolations(IPMUnknown* boss) : ColumnRuleKind(boss) {}

    bool16 IsFixed(const Host::TextRange& range, PMString* found, PMString* recommended,
                   RangeData* examined) const override {
        InterfacePtr<ITextModel> model(range.GetModel(), UseDefaultIID());
        if (!model || !range.IsValid()) return kTrue;
        if (range.Length() == 1 && model->GetChar(range.Start()) == TextChar::kParagraphMark) return kTrue;
        InterfacePtr<ITextParcelList> list(LayoutUtils::QueryTextParcelList(model, range.Start()));
        InterfacePtr<IWaxStrand> wax(list ? list->QueryWaxStrand() : nullptr);
        InterfacePtr<IWaxLine> line(wax ? wax->QueryWaxLine(range.Start()) : nullptr);
        if (!line) return kTrue;
        const bool violated = line->GetKeepsViolated() != kFalse;
        SetRuleText(found, kKeepViolationText);
        SetRuleText(recommended, kKeepViolationFixText);
        PutRange(examined, list->GetParcelTextRange(line->GetParcelKey()));
        return !violated;
    }

    ErrorCode Execute(Host::TextRange range, bool16& fixed) override {
        if (!range.IsValid() || !(range.End() > range.Start())) return kSuccess;
        fixed = IsFixed(range, nullptr, nullptr, nullptr);
        if (fixed) return kSuccess;
        InterfacePtr<ITextModel> model(range.GetModel(), UseDefaultIID());
        if (!model) return kFailure;
        // The kept text fills the column before the violation's; the column before that one gives the line
        // that lets it move on.
        const Host::TextRange collection(
            model, RepairWorkingRange(model, range, RepairColumnsBefore(kPellixRuleFixKeepViolationsBoss)));
        Paragraphs paragraphs;
        if (CollectRuleParagraphs(this, collection, paragraphs) != kSuccess) return kFailure;
        if (paragraphs.empty()) return kSuccess;

        InterfacePtr<IVessaStyle> style = QueryOwningStyle(this);
        const auto isFixed = [this, &range] { return IsFixed(range, nullptr, nullptr, nullptr) != kFalse; };
        fixed = RunSteppingPasses(
            GetAttributesToAdjust(), SteppedAlike,
            [&](const PellixAttributeInfo& record) -> std::optional<bool> {
                Paragraphs trimmed = paragraphs;
                if (!MovesText(record.kind) || !TrimToLastGridParagraph(trimmed, record.kind != SpaceBefore))
                    return std::nullopt;
                return StepRecord(record, style, RecordStep(record), WithoutEdgeSpacing(record, trimmed, range),
                                  isFixed);
            },
            isFixed);
        if (fixed) return kSuccess;
        InterfacePtr<ITextParcelList> list(LayoutUtils::QueryTextParcelList(model, range.Start()));
        InterfacePtr<IWaxStrand> wax(list ? list->QueryWaxStrand() : nullptr);
        return wax && KeptLinesLongerThanAColumn(list, wax, range.Start()) ? kPellixKeepLongerThanAColumnError
                                                                            : kSuccess;
    }
};

CREATE_PERSIST_PMINTERFACE(PellixRuleFixKeepViolations, kPellixRuleFixKeepViolationsImpl);

}  // namespace

}  // namespace corvane::model
