/*
 * Holds the six change-amount properties of text in one table, built on the first call, and finds
 * an entry by its script ID. Each entry gives the tracked attribute class (character runs or
 * paragraphs), the set it reads (rule fixes or copy-fit) and the first scripting version that
 * serves it. The two entries served from 5.0 read the rule-fix set, as the two from 6.0 with the
 * same attribute classes do.
 */
#include "scripting/text/ChangeAmounts.h"

#include "model/interfaces/ModelIDs.h"

const std::vector<ChangeAmountProperty>& ChangeAmountProperties() {
    using T = IPellixChangesTracker;
    static const std::vector<ChangeAmountProperty> properties{
        {MakeScriptID("tfCh"), "characterChanges", kPellixCharChangesAttrBoss, T::kRuleFixChanges, kScriptVersion50},
        {MakeScriptID("tfPa"), "paragraphChanges", kPellixParaChangesAttrBoss, T::kRuleFixChanges, kScriptVersion50},
        {MakeScriptID("trcc"), "characterRuleFixChanges", kPellixCharChangesAttrBoss, T::kRuleFixChanges,
         kScriptVersion60},
        {MakeScriptID("trpc"), "paragraphRuleFixChanges", kPellixParaChangesAttrBoss, T::kRuleFixChanges,
         kScriptVersion60},
        {MakeScriptID("tscc"), "characterCopyfitChanges", kPellixCharChangesAttrBoss, T::kCopyfitChanges,
         kScriptVersion60},
        {MakeScriptID("tspc"), "paragraphCopyfitChanges", kPellixParaChangesAttrBoss, T::kCopyfitChanges,
         kScriptVersion60},
    };
    return properties;
}

// A linear search that returns nullptr for an ID not in the table; the pointer it returns stays
// valid because the table is a function-local static.
const ChangeAmountProperty* FindChangeAmountProperty(ScriptID id) {
    for (const ChangeAmountProperty& p : ChangeAmountProperties())
        if (p.id == id) return &p;
    return nullptr;
}
