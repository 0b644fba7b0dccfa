// The numbered-list widow and orphan rule: a paragraph kind that reports no violation. Since it never finds
// one, its repair has nothing to do.
#include "model/rules/kinds/InertRuleKind.h"

namespace corvane::model {

namespace {

class PellixRuleFixListWidowsOrphans final : public InertRuleKind<CPellixRulePersist> {
public:
    explicit PellixRuleFixListWidowsOrphans(IPMUnknown* boss) : InertRuleKind(boss) {}
};

CREATE_PERSIST_PMINTERFACE(PellixRuleFixListWidowsOrphans, kPellixRuleFixListWidowsOrphansImpl);

}  // namespace

}  // namespace corvane::model
