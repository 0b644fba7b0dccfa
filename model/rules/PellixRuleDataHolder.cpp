// The rule placeholder: a rule outside any database that carries a rule kind (in its class-ID data), the
// settings of a rule and its options, without finding or fixing anything. Style copies, the style command
// data and the rule commands carry rules this way.
#include "model/catalogue/RuleCatalogue.h"
#include "model/rules/CPellixRule.h"

#include "cmd/CommandData.h"

namespace corvane::model {
namespace {

class PellixRuleDataHolder final : public CPellixRule {
public:
    explicit PellixRuleDataHolder(IPMUnknown* boss) : CPellixRule(boss) {}

    // The category of the kind it stands for; -1 without class-ID data.
    RuleCategory GetCategory() const override {
        InterfacePtr<const IClassIDData> kind(this, UseDefaultIID());
        return kind ? corvane::model::RuleCategory(kind->GetClassID()) : kNoRuleCategory;
    }
    ErrorCode Execute(Host::TextRange, bool16&) override { return kFailure; }
    bool16 IsFixed(const Host::TextRange&, PMString*, PMString*, RangeData*) const override { return kFalse; }
};

}  // namespace
}  // namespace corvane::model

CREATE_PMINTERFACE(corvane::model::PellixRuleDataHolder, kPellixRuleDataHolderImpl);
