/*
 * Holds the table of scalar rule option kinds and finds a row by its kind number with a linear
 * scan. The table is built once, on first use, and stays alive for the rest of the run.
 */
#include "scripting/ruledata/RuleDataKinds.h"

#include "base/ScriptData.h"

const std::vector<RuleDataKind>& RuleDataKinds() {
    // FindRuleDataKind returns the first row whose kind matches, so a repeated kind number here
    // would hide every later row.
    static const std::vector<RuleDataKind> kinds{
        {ScriptData::kBooleanKind, MakeScriptID("tebo"), "booleanOption", ScriptValueKind::kBoolean},
        {ScriptData::kStringKind, MakeScriptID("test"), "stringOption", ScriptValueKind::kString},
        {ScriptData::kInt16Kind, MakeScriptID("teis"), "shortIntegerOption", ScriptValueKind::kInt16},
        {ScriptData::kInt32Kind, MakeScriptID("teit"), "integerOption", ScriptValueKind::kInt32},
        {ScriptData::kRealKind, MakeScriptID("terl"), "realOption", ScriptValueKind::kReal},
        {ScriptData::kFloatKind, MakeScriptID("tefl"), "floatOption", ScriptValueKind::kFloat},
    };
    return kinds;
}

const RuleDataKind* FindRuleDataKind(int32 kind) {
    for (const RuleDataKind& k : RuleDataKinds())
        if (k.kind == kind) return &k;
    return nullptr;
}
