/*
 * Builds the one table of script types, collections, properties, methods and enumerators that the
 * scripting plug-in declares. Each Declare function appends its own group and names the provider
 * boss that serves it. The groups cover fitting styles, rules and their kinds, rule options,
 * selected-attribute and selected-paragraph-style lists, the change amounts of text, and the
 * preference and find-options objects. Several entries come from tables kept next to the code that
 * serves them, such as the style, rule, rule-data, preference and change-amount lists. The table
 * is built once, on the first call to ScriptingResources, and that single copy is returned on
 * every later call.
 */
#include "scripting/plugin/ScriptingResources.h"

#include "scripting/ScriptingIDs.h"
#include "scripting/prefs/PreferenceValues.h"
#include "scripting/ruledata/RuleDataKinds.h"
#include "scripting/text/ChangeAmounts.h"
#include "scripting/rules/RuleKinds.h"
#include "scripting/styles/StyleProperties.h"

namespace {

// The parents under which styles, the preferences property and the find-options property are
// declared; each of them is declared once under each of these two.
constexpr ScriptID kApplication = MakeScriptID("capp");
constexpr ScriptID kDocument = MakeScriptID("docu");

void DeclareStyles(ScriptResources& r) {
    const ClassID provider = kPellixStyleScriptProviderBoss;
    // The second field is the type an entry hangs under: rule kinds give kRuleScriptType there,
    // and every base type here gives ScriptID(0).
    r.types.push_back({kStyleScriptType, ScriptID(0), "FittingStyle"});
    for (ScriptID parent : {kApplication, kDocument})
        r.elements.push_back({parent, kStyleScriptType, "fittingStyles", provider});
    // The boolean in a property entry marks it writable, as the read-only version preference
    // shows; the name can be written.
    r.properties.push_back({kStyleScriptType, kNameProperty, "name", {ScriptValueKind::kString}, true, provider});
    for (const StyleRealProperty& p : StyleRealProperties())
        r.properties.push_back({kStyleScriptType, p.id, p.name, {ScriptValueKind::kReal}, true, provider});
    // Real-valued properties come from two tables: those of StyleRealProperties are writable and
    // the increments are read-only.
    for (const StyleIncrementProperty& p : StyleIncrementProperties())
        r.properties.push_back({kStyleScriptType, p.id, p.name, {ScriptValueKind::kReal}, false, provider});
    r.methods.push_back({kStyleScriptType, kCreateMethod, "add", {}, provider});
    r.methods.push_back({kStyleScriptType, kDeleteMethod, "remove", {}, provider});
    // Only duplicate takes a parameter, a string "name"; add and remove take none.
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
        // Only the kind whose type is 'twor' adds enumerator 'trwo'; any other kind sharing that
        // enumerator skips it, so the name is declared once.
        if (k.type == MakeScriptID("twor") || k.enumerator != MakeScriptID("trwo"))  // one name per enumerator
            r.enumerators.push_back({k.enumerator, k.enumeratorName});
    }
    // The attribute enumerators follow all the kind enumerators in the list.
    for (const ScriptRuleAttribute& a : ScriptRuleAttributes()) r.enumerators.push_back({a.enumerator, a.name});
    // The kind of a rule is read-only.
    r.properties.push_back(
        {kRuleScriptType, MakeScriptID("rltp"), "kind", {ScriptValueKind::kEnumeration}, false, provider});
    // A list of enumerations, written as a whole.
    r.properties.push_back({kRuleScriptType,
                            MakeScriptID("tral"),
                            "attributes",
                            {ScriptValueKind::kList, ScriptValueKind::kEnumeration},
                            true,
                            provider});
    r.properties.push_back(
        {kRuleScriptType, MakeScriptID("trlc"), "lineCount", {ScriptValueKind::kReal}, true, provider});
    // A list of objects, writable.
    r.properties.push_back({kRuleScriptType,
                            MakeScriptID("trsl"),
                            "paragraphStyles",
                            {ScriptValueKind::kList, ScriptValueKind::kObject},
                            true,
                            provider});
    r.methods.push_back({kRuleScriptType, kDeleteMethod, "remove", {}, provider});
    // Finding, fixing and removing changes on text (of every kind), stories and documents.
    const ScriptParameterDecl style{kStyleScriptType, "style", {ScriptValueKind::kObject}};
    for (ScriptID type : {MakeScriptID("ctxt"), MakeScriptID("cflo"), kDocument}) {
        r.methods.push_back({type, kFindViolationsMethod, "findViolations", {style}, provider});
        r.methods.push_back({type, kFixViolationsMethod, "fixViolations", {style}, provider});
        // removeChanges takes no style.
        r.methods.push_back({type, kRemoveChangesMethod, "removeChanges", {}, provider});
    }
}

void DeclareRuleData(ScriptResources& r) {
    const ClassID provider = kPellixRuleDataScriptProviderBoss;
    r.types.push_back({kRuleDataScriptType, ScriptID(0), "RuleOption"});
    r.elements.push_back({kRuleScriptType, kRuleDataScriptType, "options", provider});
    // The key and the kind of an option are read-only; only the value can be written, and the
    // value may be of any kind.
    r.properties.push_back({kRuleDataScriptType, kNameProperty, "key", {ScriptValueKind::kString}, false, provider});
    r.properties.push_back(
        {kRuleDataScriptType, kKindProperty, "kind", {ScriptValueKind::kEnumeration}, false, provider});
    r.properties.push_back({kRuleDataScriptType, kValueProperty, "value", {ScriptValueKind::kAny}, true, provider});
    // The value parameter of add carries an empty declaration, so the declaration puts no kind on
    // what it accepts.
    r.methods.push_back({kRuleDataScriptType,
                         kCreateMethod,
                         "add",
                         {{kNameProperty, "key", {ScriptValueKind::kString}}, {kValueProperty, "value", {}}},
                         provider});
    // One enumerator per rule-data kind, which the read-only "kind" property above shows.
    for (const RuleDataKind& k : RuleDataKinds()) r.enumerators.push_back({k.enumerator, k.name});
}

// A list object of a rule ('crel' on a rule gives it) and its elements ('crel' on the list gives one past the
// end), with the elements' properties.
void DeclareRuleList(ScriptResources& r, ScriptID listType, const char* listName, const char* listsName,
                     ClassID listProvider, ScriptID elementType, const char* elementName, const char* elementsName,
                     ClassID elementProvider) {
    r.types.push_back({listType, ScriptID(0), listName});
    r.types.push_back({elementType, ScriptID(0), elementName});
    // The list hangs under a rule and its elements under the list; each level has its own
    // provider, and the element provider also serves the element properties declared by the
    // caller.
    r.elements.push_back({kRuleScriptType, listType, listsName, listProvider});
    r.elements.push_back({listType, elementType, elementsName, elementProvider});
    r.methods.push_back({listType, kCreateMethod, "add", {}, listProvider});
    r.methods.push_back({elementType, kCreateMethod, "add", {}, elementProvider});
}

void DeclareRuleLists(ScriptResources& r) {
    const ClassID attributes = kPellixRuleSelectedAttributeProviderBoss;
    // The attribute provider serves both the elements and their five properties declared below.
    DeclareRuleList(r, kSelectedAttributeListScriptType, "SelectedAttributeList", "selectedAttributeLists",
                    kPellixRuleSelectedAttributeListProviderBoss, kSelectedAttributeScriptType, "SelectedAttribute",
                    "selectedAttributes", attributes);
    const ScriptValueDecl real{ScriptValueKind::kReal};
    // All five are written as one insert. Kind is a list of enumerations, minimum, steps and
    // maximum are writable reals, and increment is a read-only real.
    r.properties.insert(
        r.properties.end(),
        {{kSelectedAttributeScriptType, MakeScriptID("rsap"), "kind",
          {ScriptValueKind::kList, ScriptValueKind::kEnumeration}, true, attributes},
         {kSelectedAttributeScriptType, MakeScriptID("rapn"), "minimum", real, true, attributes},
         {kSelectedAttributeScriptType, MakeScriptID("raps"), "steps", real, true, attributes},
         {kSelectedAttributeScriptType, MakeScriptID("rapx"), "maximum", real, true, attributes},
         {kSelectedAttributeScriptType, MakeScriptID("rapi"), "increment", real, false, attributes}});

    DeclareRuleList(r, kSelectedParaListScriptType, "SelectedParagraphStyleList", "selectedParagraphStyleLists",
                    kPellixRuleSelectedParaListProviderBoss, kSelectedParaScriptType, "SelectedParagraphStyle",
                    "selectedParagraphStyles", kPellixRuleSelectedParaProviderBoss);
    // The boolean belongs to the list object, the name to each element, and each is served by its
    // own provider.
    r.properties.push_back({kSelectedParaListScriptType, MakeScriptID("iaps"), "allParagraphStyles",
                            {ScriptValueKind::kBoolean}, true, kPellixRuleSelectedParaListProviderBoss});
    r.properties.push_back({kSelectedParaScriptType, MakeScriptID("rpsp"), "name", {ScriptValueKind::kString}, true,
                            kPellixRuleSelectedParaProviderBoss});
}

// The change amounts of text: at 5.0 from the first provider, from 6.0 on from the second.
void DeclareChangeAmounts(ScriptResources& r) {
    const ScriptID text = MakeScriptID("ctxt");
    const ScriptValueDecl list{ScriptValueKind::kList};
    for (const ChangeAmountProperty& p : ChangeAmountProperties()) {
        // A property whose first version is 5.0 is declared twice, once per provider, and the 5.0
        // entry is limited to 5.0 alone. Any other value of p.first gives only the 6.0 entry.
        if (p.first == kScriptVersion50)
            r.properties.push_back(
                {text, p.id, p.name, list, true, kPellixTextScriptProvider50Boss, {kScriptVersion50, kScriptVersion50}});
        r.properties.push_back({text, p.id, p.name, list, true, kPellixTextScriptProvider60Boss, {kScriptVersion60}});
    }
}

// A preference object reached through `property` of the application and of each document, with its properties.
void DeclarePreferenceObject(ScriptResources& r, ScriptID type, const char* typeName, ScriptID property,
                             const char* propertyName, ClassID provider,
                             const std::vector<PreferenceProperty>& properties) {
    r.types.push_back({type, ScriptID(0), typeName});
    for (ScriptID parent : {kApplication, kDocument})
        r.properties.push_back({parent, property, propertyName, {ScriptValueKind::kObject}, false, provider});
    for (const PreferenceProperty& p : properties)
        r.properties.push_back({type, p.id, p.name, p.Declared(), p.kind != PreferenceProperty::kVersion, provider});
}

void DeclarePreferences(ScriptResources& r) {
    DeclarePreferenceObject(r, kPreferencesScriptType, "FittingPreferences", kPreferencesProperty,
                            "fittingPreferences", kPellixPrefsScriptProviderBoss, PreferenceProperties());
    // The current style is not in PreferenceProperties(), so it is declared here separately, under
    // the same provider.
    r.properties.push_back({kPreferencesScriptType, kCurrentStyleProperty, "currentStyle", {ScriptValueKind::kObject},
                            true, kPellixPrefsScriptProviderBoss});
    // The scope enumerators are added between the two preference objects.
    for (const ScopeEnumerator& s : ScopeEnumerators()) r.enumerators.push_back({s.id, s.name});
    // The find-options object has its own type, property name and provider boss, but is reached
    // from the same two parents.
    DeclarePreferenceObject(r, kFindOptionsScriptType, "FittingFindOptions", kFindOptionsProperty,
                            "fittingFindOptions", kCorvaneFindOptionsScriptProviderBoss, FindOptionProperties());
}

}  // namespace

const ScriptResources& ScriptingResources() {
    // A function-local static initialized by a lambda, so the table is built on the first call
    // only; C++ guarantees that this initialization runs once even with concurrent callers.
    static const ScriptResources r = [] {
        ScriptResources resources;
        // The call order fixes the order of entries within each vector.
        DeclareStyles(resources);
        DeclareRules(resources);
        DeclarePreferences(resources);
        DeclareRuleData(resources);
        DeclareRuleLists(resources);
        DeclareChangeAmounts(resources);
        return resources;
    }();
    return r;
}
