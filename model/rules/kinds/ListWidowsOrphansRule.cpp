// The numbered-list widow and orphan rule: a kind that can be chosen, stored, copied and scripted like every
// other, but that reports no violation. Since it never finds one, its repair has nothing to do: asked to
// repair a range it answers fixed and changes nothing.
#include "model/rules/CPellixRule.h"

namespace corvane::model {

namespace {

class PellixRuleFixListWidowsOrphans final : public CPellixRulePersist {
public:
    explicit PellixRuleFixListWidowsOrphans(IPMUnknown* boss) : CPellixRulePersist(boss) {}

    RuleCategory GetCategory() const override { return kParagraphRule; }
    bool16 IsFixed(const Host::TextRange&, PMString*, PMString*, RangeData*) const override { return kTrue; }
    ErrorCode Execute(Host::TextRange range, bool16& fixed) override {
        if (range.IsValid() && range.End() > range.Start()) fixed = kTrue;
        return kSuccess;
    }
    FixViolationResult getFixViolationResult(const K2Vector<Host::TextRange>&) const override { return kNotApplicable; }
};

CREATE_PERSIST_PMINTERFACE(PellixRuleFixListWidowsOrphans, kPellixRuleFixListWidowsOrphansImpl);

}  // namespace

}  // namespace corvane::model
