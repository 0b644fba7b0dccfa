// The kinds of value a rule option holds, as scripts see them: the value's kind number, the 'ptdp'
// enumerator that names it, its JavaScript name and the declared kind a value is converted to.
#pragma once

#include "script/ScriptIDs.h"
#include "script/ScriptResources.h"

#include <vector>

constexpr ScriptID kRuleDataScriptType = MakeScriptID("ctdo");
constexpr ScriptID kKindProperty = MakeScriptID("ptdp");
constexpr ScriptID kValueProperty = MakeScriptID("ptrd");

struct RuleDataKind {
    int32 kind;  // ScriptData::GetKind()
    ScriptID enumerator;
    const char* name;
    ScriptValueKind declared;
};

// The scalar kinds: boolean, string, int16, int32, real and float.
const std::vector<RuleDataKind>& RuleDataKinds();
// The kind of kind number `kind`; nil for the empty value, enumerations, objects and lists.
const RuleDataKind* FindRuleDataKind(int32 kind);
