// The model utility service on the host's utilities object: the catalogue operations.
#include "model/catalogue/AttributeCatalogue.h"
#include "model/catalogue/RuleCatalogue.h"
#include "model/interfaces/IPellixPrivateUtils.h"

#include "objmodel/CPMUnknown.h"

namespace corvane::model {
namespace {

// Each method forwards to the catalogue function on the same subject. The object keeps no state of
// its own, so its answers depend only on the compiled tables and the arguments.
class PellixPrivateUtils final : public CPMUnknown<IPellixPrivateUtils> {
public:
    explicit PellixPrivateUtils(IPMUnknown* boss) : CPMUnknown<IPellixPrivateUtils>(boss) {}

    // Kind numbers pass straight to the attribute catalogue. A number it does not know gives an
    // empty name and a zero unit.
    PMString GetAttributeName(IPellixRule::PellixAttribute kind) const override { return AttributeName(kind); }
    IPellixRule::RuleCategory GetRuleCategory(const ClassID& ruleKind) const override { return RuleCategory(ruleKind); }
    PMString GetRuleCategoryName(IPellixRule::RuleCategory category) const override {
        return RuleCategoryName(category);
    }
    ClassID GetAttributeStrandID(const ClassID& attribute) const override { return AttributeStrand(attribute); }
    // The two GetRuleClassID overloads differ in their source. One tells the kind from a rule
    // object or placeholder, the other from a scripting object type.
    ClassID GetRuleClassID(const IPellixRule* rule) const override { return RuleClassOf(rule); }
    ScriptID GetRuleScriptID(const ClassID& ruleKind) const override { return RuleScriptID(ruleKind); }
    ClassID GetRuleClassID(const ScriptID& scriptID) const override { return RuleClassOfScriptID(scriptID); }
    IPellixRule::PellixAttributeInfo getDefaultAttributeInfo(IPellixRule::PellixAttribute kind,
                                                             IVessaStyle* style) const override {
        return DefaultAttributeInfo(kind, style);
    }
    int32 GetAttributeMeasuringUnit(IPellixRule::PellixAttribute kind) const override {
        return AttributeMeasuringUnit(kind);
    }
};

}  // namespace

// Registers the class under kPellixPrivateUtilsImpl so that the object model can make it for the
// boss that lists that implementation.
CREATE_PMINTERFACE(PellixPrivateUtils, kPellixPrivateUtilsImpl);

}  // namespace corvane::model
