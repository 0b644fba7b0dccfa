// The paragraph widow and orphan rule: a paragraph that a column break splits so that its first line stands
// alone at the bottom of a column (an orphaned line) or its last line alone at the top of the next (a
// widowed line); across a page break two lines alone count as well. Paragraphs of a generated table of
// contents and paragraphs that anchor a table are left to their own kinds. It reports nothing unless the
// workspace's preferences switch widow and orphan checking and its paragraph check on. The repair tightens,
// then loosens.
#include "model/interfaces/IPellixPreferences.h"
#include "model/interfaces/IPellixRuleData.h"
#include "model/rules/CPellixRule.h"
#include "model/rules/ParagraphSplitTests.h"
#include "model/rules/WidowOrphanRepair.h"

#include "db/IWorkspace.h"
#include "larchmoss/Accessors.h"
#include "layout/ILayoutUtils.h"
#include "layout/IParcel.h"
#include "text/ITextModel.h"

using namespace corvane::model;

namespace {

class PellixRuleFixParagraphWidowsOrphans final : public CPellixRulePersist {
public:
    explicit PellixRuleFixParagraphWidowsOrphans(IPMUnknown* boss) : CPellixRulePersist(boss) {}

    RuleCategory GetCategory() const override { return kParagraphRule; }
    ErrorCode Execute(Host::TextRange range, bool16& fixed) override {
        return fRepair.Execute(*this, range, fixed, /*needsRuleData*/ false);
    }
    bool16 IsFixed(const Host::TextRange& range, PMString* found, PMString* recommendedFix,
                   RangeData* examined) const override;
    FixViolationResult getFixViolationResult(const K2Vector<Host::TextRange>&) const override { return kNotApplicable; }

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

    WidowOrphanRepair fRepair{kParagraphWidowOrphanKeeps};
    // The parcel that held the range start at the last test. A key of another story or an earlier layout is
    // simply not found in the current parcel list.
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
    InterfacePtr<const IPellixRuleData> data(this, UseDefaultIID());
    InterfacePtr<ITextModel> model(range.GetModel(), UseDefaultIID());
    if (!data || !model || !range.IsValid()) return kTrue;
    InterfacePtr<ITextParcelList> textParcels(LayoutUtils::QueryTextParcelList(model, range.Start()));
    InterfacePtr<IParcelList> parcels(textParcels, UseDefaultIID());
    if (!textParcels || !parcels || !RememberParcel(textParcels, parcels, range.Start())) return kTrue;
    InterfacePtr<IWorkspace> workspace(larchmoss::Accessors().QueryWorkspaceFromDB(::GetDataBase(model)));
    InterfacePtr<IPellixPreferences> preferences(workspace, UseDefaultIID());
    if (!preferences || !preferences->GetWidowsAndOrphansEnabled()) return kTrue;

    PMString violation, recommendation;
    bool16 fixed = kTrue;
    if (preferences->GetWidowsAndOrphansParagraphsEnabled()) {
        UIDList entryStyles(::GetDataBase(model));
        if (!isTOCEntry(range, entryStyles)) {
            const bool16 orphaned = isContainOrphanOrWidowsLineInParagraph(range, PMReal(0), kTrue);
            const bool16 widowed = isContainOrphanOrWidowsLineInParagraph(range, PMReal(0), kFalse);
            if (widowed) violation.SetKey("0xBA400kFixParagraphWidowedLineViolationStringKey");
            if (orphaned) violation.SetKey("0xBA400kFixParagraphOrphenedLineViolationStringKey");
            fixed = orphaned || widowed ? kFalse : kTrue;
        }
        recommendation.SetKey("0xBA400kRecommendedFixWidowsOrOrphansViolationStringKey");
    }
    for (PMString* text : {&violation, &recommendation}) {
        text->Translate();
        text->SetTranslatable(kFalse);
    }
    if (found) *found = violation;
    if (recommendedFix) *recommendedFix = recommendation;
    if (examined) {
        TextIndex start = 0;
        int32 length = 0;
        if (!model->GetParagraph(range.Start(), &start, &length)) start = 0, length = 0;
        const TextIndex from = start < 1 ? 0 : start;
        const TextIndex to = std::max(from, start + length < 1 ? 0 : start + length);
        *examined = RangeData(from, to);
    }
    return fixed;
}

}  // namespace

CREATE_PERSIST_PMINTERFACE(PellixRuleFixParagraphWidowsOrphans, kPellixRuleFixParagraphsWidowsOrphansImpl);
