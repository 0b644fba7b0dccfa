#include "scripting/plugin/ScriptingResources.h"

#include "scripting/ScriptingIDs.h"
#include "scripting/rules/RuleKinds.h"
#include "scripting/styles/StyleProperties.h"

namespace {

constexpr ScriptID kApplication = MakeScriptID("capp");
constexpr ScriptID kDocument = MakeScriptID("docu");

void DeclareStyles(ScriptResources& r) {
    const ClassID provider = kPellixStyleScriptProviderBoss;
    r.types.push_back({kStyleScriptType, ScriptID(0), "FittingStyle"});
    for (ScriptID parent : {kApplication, kDocument})
        r.elements.push_back({parent, kStyleScriptType, "fittingStyles", provider});
    r.properties.push_back({kStyleScriptType, kNameProperty, "name", {ScriptValueKind::kString}, true, provider});
    for (const StyleRealProperty& p : StyleRealProperties())
        r.properties.push_back({kStyleScriptType, p.id, p.name, {ScriptValueKind::kReal}, true, provider});
    for (const StyleIncrementProperty& p : StyleIncrementProperties())
        r.properties.push_back({kStyleScriptType, p.id, p.name, {ScriptValueKind::kReal}, false, provider});
    r.methods.push_back({kStyleScriptType, kCreateMethod, "add", {}, provider});
    r.methods.push_back({kStyleScriptType, kDeleteMethod, "remove", {}, provider});
    r.methods.push_back({kStyleScriptType,
                         kDuplicateMethod,
                         "duplicate",
                         {{kNameProperty, "name", {ScriptValueKind::kString}, true}},
                         provider});
}

void DeclareRules(ScriptResources& r) {
    const ClassID provider = kPellixRuleScriptProviderBoss;
    r.types.push_back({kRuleScriptType, ScriptID(0), "FittingRule"});
    r.elements.push_back({kStyleScriptType, kRuleScriptType, "rules", provider});
    for (const ScriptRuleKind& k : ScriptRuleKinds()) {
        r.types.push_back({k.type, kRuleScriptType, k.typeName});
        r.elements.push_back({kStyleScriptType, k.type, k.collectionName, provider});
        r.methods.push_back({k.type, kCreateMethod, "add", {}, provider});
        if (k.type == MakeScriptID("twor") || k.enumerator != MakeScriptID("trwo"))  // one name per enumerator
            r.enumerators.push_back({k.enumerator, k.enumeratorName});
    }
    for (const ScriptRuleAttribute& a : ScriptRuleAttributes()) r.enumerators.push_back({a.enumerator, a.name});
    r.properties.push_back(
        {kRuleScriptType, MakeScriptID("rltp"), "kind", {ScriptValueKind::kEnumeration}, false, provider});
    r.properties.push_back({kRuleScriptType,
                            MakeScriptID("tral"),
                            "attributes",
                            {ScriptValueKind::kList, ScriptValueKind::kEnumeration},
                            true,
                            provider});
    r.properties.push_back(
        {kRuleScriptType, MakeScriptID("trlc"), "lineCount", {ScriptValueKind::kInt32}, true, provider});
    r.methods.push_back({kRuleScriptType, kDeleteMethod, "remove", {}, provider});
}

}  // namespace

const ScriptResources& ScriptingResources() {
    static const ScriptResources r = [] {
        ScriptResources resources;
        DeclareStyles(resources);
        DeclareRules(resources);
        return resources;
    }();
    return r;
}
