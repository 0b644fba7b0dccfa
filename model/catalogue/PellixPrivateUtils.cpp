// The model utility service on the host's utilities object: the catalogue operations.
#include "model/IPellixPrivateUtils.h"
#include "model/catalogue/RuleCatalogue.h"

#include "objmodel/CPMUnknown.h"

namespace {

class PellixPrivateUtils final : public CPMUnknown<IPellixPrivateUtils> {
public:
    explicit PellixPrivateUtils(IPMUnknown* boss) : CPMUnknown<IPellixPrivateUtils>(boss) {}

    PMString GetAttributeName(IPellixRule::PellixAttribute kind) const override { return pellix::AttributeName(kind); }
    IPellixRule::RuleCategory GetRuleCategory(const ClassID& ruleKind) const override {
        return pellix::RuleCategory(ruleKind);
    }
    PMString GetRuleCategoryName(IPellixRule::RuleCategory category) const override {
        return pellix::RuleCategoryName(category);
    }
    ClassID GetAttributeStrandID(const ClassID& attribute) const override { return pellix::AttributeStrand(attribute); }
    ClassID GetRuleClassID(const IPellixRule* rule) const override { return pellix::RuleClassOf(rule); }
    ScriptID GetRuleScriptID(const ClassID& ruleKind) const override { return pellix::RuleScriptID(ruleKind); }
    ClassID GetRuleClassID(const ScriptID& scriptID) const override { return pellix::RuleClassOfScriptID(scriptID); }
    IPellixRule::PellixAttributeInfo getDefaultAttributeInfo(IPellixRule::PellixAttribute kind,
                                                             IVessaStyle* style) const override {
        return pellix::DefaultAttributeInfo(kind, style);
    }
    int32 GetAttributeMeasuringUnit(IPellixRule::PellixAttribute kind) const override {
        return pellix::AttributeMeasuringUnit(kind);
    }
};

}  // namespace

CREATE_PMINTERFACE(PellixPrivateUtils, kPellixPrivateUtilsImpl);
