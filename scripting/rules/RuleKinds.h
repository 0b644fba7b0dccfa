// The rule kinds and adjusted attributes as scripts see them: each kind's object type (under the base type
// 'tfRl' of every rule), its class, its 'rltp' enumerator and the names of the JavaScript front end; the ten
// attribute enumerators of 'tral'.
#pragma once

#include "model/interfaces/IPellixRule.h"
#include "base/ScriptData.h"
#include "script/ScriptIDs.h"

#include <vector>

constexpr ScriptID kRuleScriptType = MakeScriptID("tfRl");

struct ScriptRuleKind {
    ScriptID type;
    ClassID cls;
    ScriptID enumerator;
    const char* typeName;
    const char* collectionName;
    const char* enumeratorName;
};

struct ScriptRuleAttribute {
    ScriptID enumerator;
    IPellixRule::PellixAttribute kind;
    const char* name;
};

const std::vector<ScriptRuleKind>& ScriptRuleKinds();
const std::vector<ScriptRuleAttribute>& ScriptRuleAttributes();
// The attribute of an enumerator; nil for one that names none.
const ScriptRuleAttribute* FindRuleAttribute(ScriptID enumerator);
// An attribute kind as a list item: its enumerator, or the empty value for a kind that has none.
ScriptData RuleAttributeItem(int32 kind);
// The 'rltp' enumerator of a rule class; 0 for the keep-violation kind and any class that is no kind.
ScriptID RuleKindEnumerator(ClassID cls);
