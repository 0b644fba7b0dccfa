// The paragraph widow and orphan rule: a paragraph that a column break splits so that its first line stands
// alone at the bottom of a column (an orphaned line) or its last line alone at the top of the next (a
// widowed line); across a page break two lines alone count as well. Paragraphs of a generated table of
// contents and paragraphs that anchor a table are left to their own kinds. It reports nothing unless the
// workspace's preferences switch widow and orphan checking and its paragraph check on. The repair tightens,
// then loosens, with keep lines and keep rows set from their records in the first pass only.
#include "model/catalogue/RuleOptions.h"
#include "model/rules/CPellixRule.h"
#include "model/rules/kinds/ParagraphSplitTests.h"
#include "model/rules/kinds/RuleKindSupport.h"
#include "model/rules/kinds/RuleText.h"
#include "model/rules/kinds/WidowOrphanRepair.h"

#include "layout/ILayoutUtils.h"
#include "layout/IParcel.h"
#include "text/ITextModel.h"

namespace corvane::model {

namespace {

class PellixRuleFixParagraphWidowsOrphans final : public CPellixRulePersist {
public:
    explicit PellixRuleFixParagraphWidowsOrphans(IPMUnknown* boss) : CPellixRulePersist(boss) {}

    bool16 IsFixed(const Host::TextRange& range, PMString* found, PMString* recommendedFix,
                   RangeData* examined) const override;
    ErrorCode Execute(Host::TextRange range, bool16& fixed) override {
        const uint32 keeps = KindBit(KeepLinesTogether) | KindBit(KeepRowsTogether);
        return RepairWidowOrOrphan(
            this, range, KeepPasses{keeps, keeps, 0, false}, false,
            [this, &range] { return IsFixed(range, nullptr, nullptr, nullptr) != kFalse; }, fixed);
    }

    bool16 isTOCEntry(const Host::TextRange& range, UIDList& entryStyles) const {
        return IsTOCEntry(range, entryStyles);
    }
    bool16 isContainOrphanOrWidowsLineInParagraph(const Host::TextRange& range, const PMReal&,
                                                  const short& orphan) const {
        return IsContainOrphanOrWidowsLineInParagraph(range, orphan);
    }

private:
    // Brings the composition of the parcel remembered from the last test up to date, then remembers the
    // parcel that holds the range's start; false when there is none.
    bool RememberParcel(ITextParcelList* textParcels, IParcelList* parcels, TextIndex start) const;

    // The parcel that held the range start at the last test. A key of another story or of an earlier layout
    // is simply not found in the current parcel list.
    mutable ParcelKey fRememberedParcel;
};

bool PellixRuleFixParagraphWidowsOrphans::RememberParcel(ITextParcelList* textParcels, IParcelList* parcels,
                                                         TextIndex start) const {
    const int32 place = parcels->GetParcelIndex(fRememberedParcel);
    if (place >= 0 && textParcels->IsDamaged(fRememberedParcel)) {
        InterfacePtr<IFrameListComposer> composer(textParcels, UseDefaultIID());
        if (!composer) return false;
        composer->RecomposeThruParcel(fRememberedParcel);
        fRememberedParcel = parcels->GetParcelKey(place);
        if (!fRememberedParcel.IsValid()) return false;
    }
    fRememberedParcel = textParcels->GetParcelContaining(start);
    return fRememberedParcel.IsValid();
}

bool16 PellixRuleFixParagraphWidowsOrphans::IsFixed(const Host::TextRange& range, PMString* found,
                                                    PMString* recommendedFix, RangeData* examined) const {
    InterfacePtr<ITextModel> model(range.GetModel(), UseDefaultIID());
    if (!RuleOptions(this).Exist() || !model || !range.IsValid()) return kTrue;
    InterfacePtr<ITextParcelList> textParcels(LayoutUtils::QueryTextParcelList(model, range.Start()));
    InterfacePtr<IParcelList> parcels(textParcels, UseDefaultIID());
    if (!textParcels || !parcels || !RememberParcel(textParcels, parcels, range.Start())) return kTrue;
    InterfacePtr<IPellixPreferences> preferences = QueryRangePreferences(range);
    if (!preferences || !preferences->GetWidowsAndOrphansEnabled()) return kTrue;

    PMString violation, recommendation;
    bool fixed = true;
    if (preferences->GetWidowsAndOrphansParagraphsEnabled()) {
        const char* key = ParagraphSplitViolation(range);
        fixed = key == nullptr;
        if (!fixed) SetRuleText(&violation, key);
        SetRuleText(&recommendation, kWidowsOrOrphansFixText);
    }
    violation.SetTranslatable(kFalse);
    if (found) *found = violation;
    if (recommendedFix) *recommendedFix = recommendation;
    PutRange(examined, ParagraphAround(model, range.Start()));
    return fixed ? kTrue : kFalse;
}

CREATE_PERSIST_PMINTERFACE(PellixRuleFixParagraphWidowsOrphans, kPellixRuleFixParagraphsWidowsOrphansImpl);

}  // namespace

}  // namespace corvane::model
