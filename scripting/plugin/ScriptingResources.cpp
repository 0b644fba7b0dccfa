#include "scripting/plugin/ScriptingResources.h"

#include "scripting/ScriptingIDs.h"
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

}  // namespace

const ScriptResources& ScriptingResources() {
    static const ScriptResources r = [] {
        ScriptResources resources;
        DeclareStyles(resources);
        return resources;
    }();
    return r;
}
