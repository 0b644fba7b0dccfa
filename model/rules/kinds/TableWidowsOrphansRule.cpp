// The table widow and orphan rule: a table split over frames so that one part of it holds a single row. The
// paragraph it is asked about is the one whose first character anchors the table.
#include "model/rules/CPellixRule.h"
#include "model/rules/kinds/RuleKindSupport.h"
#include "model/rules/kinds/RuleText.h"
#include "model/rules/kinds/TableRowSplit.h"
#include "model/rules/kinds/WidowOrphanRepair.h"

namespace corvane::model {

namespace {

class PellixRuleFixTableWidowsOrphans final : public CPellixRulePersist {
public:
    explicit PellixRuleFixTableWidowsOrphans(IPMUnknown* boss) : CPellixRulePersist(boss) {}

    bool16 IsFixed(const Host::TextRange& range, PMString* found, PMString* recommended, RangeData*) const override {
        InterfacePtr<IPellixPreferences> preferences = QueryWidowOrphanChecking(this, range);
        if (!preferences) return kTrue;
        const RuleVerdict verdict =
            preferences->GetWidowsAndOrphansTablesEnabled() ? LoneTableRowVerdict(range) : RuleVerdict();
        PMString violation, recommendation;
        if (verdict.found) {
            SetRuleText(&violation, verdict.found);
            SetRuleText(&recommendation, verdict.recommended);
        }
        violation.SetTranslatable(kFalse);
        recommendation.SetTranslatable(kFalse);
        if (found) *found = violation;
        if (recommended) *recommended = recommendation;
        return verdict.found == nullptr;
    }

    ErrorCode Execute(Host::TextRange range, bool16& fixed) override {
        // Keep rows together is set from the record, in the first pass only.
        const KeepPasses keeps{KindBit(KeepRowsTogether), KindBit(KeepRowsTogether), 0, false};
        return RepairWidowOrOrphan(
            this, range, keeps, true, [this, &range] { return IsFixed(range, nullptr, nullptr, nullptr) != kFalse; },
            fixed);
    }
};

CREATE_PERSIST_PMINTERFACE(PellixRuleFixTableWidowsOrphans, kPellixRuleFixTableWidowsOrphansImpl);

}  // namespace

}  // namespace corvane::model
