// The catalogue of rule kinds, made from model/interfaces/RuleKinds.def: the category and scripting type of
// each kind, and the kind of a rule object or placeholder. The utility service answers from it, and the
// plug-in's own code uses it directly (rule equality).
#pragma once

#include "model/interfaces/IPellixRule.h"

namespace corvane::model {

// A four-character scripting code as a 32-bit number, the first character in the highest byte; "" is 0.
template <size_t N>
constexpr ScriptID FourCharCode(const char (&c)[N]) {
    static_assert(N == 5 || N == 1, "a scripting code has four characters");
    if constexpr (N == 1) {
        return ScriptID(0);
    } else {
        return ScriptID((uint32(uint8(c[0])) << 24) | (uint32(uint8(c[1])) << 16) | (uint32(uint8(c[2])) << 8) |
                        uint32(uint8(c[3])));
    }
}

// The category of a rule kind; kNoRuleCategory for a class that is no rule kind.
IPellixRule::RuleCategory RuleCategory(ClassID ruleKind);
// The scripting object type of a rule kind; 0 for none.
ScriptID RuleScriptID(ClassID ruleKind);
// The rule kind of a scripting object type; 0 for none.
ClassID RuleClassOfScriptID(ScriptID scriptID);
// The rule kind of a rule object (its class, when it lies in a persistent style) or of a placeholder (the
// class in its class-ID data); 0 when it cannot be told.
ClassID RuleClassOf(const IPellixRule* rule);
// False for the two kinds that can be chosen but find and repair nothing (numbered-list widows and orphans,
// column balancing) and for a class that is no rule kind: they adjust no attribute.
bool RuleKindRepairs(ClassID ruleKind);
// How many columns before the one holding a violation's start the kind's repair changes text from: the keep
// repair loosens the column before the kept text, which fills the column before the violation's; every other
// kind starts at the violation's own column.
int32 RepairColumnsBefore(ClassID ruleKind);
// Whether the kind's repair changes the text of its column from the column's start, not only from the
// violation's (the widow and orphan kinds and the keep repair take the room they need from the whole column):
// the paragraph that runs into the column from before it changes then as well.
bool RepairWorksFromColumnStart(ClassID ruleKind);
// The untranslated name key of a category; empty for anything but 0, 1 and 2.
PMString RuleCategoryName(IPellixRule::RuleCategory category);

}  // namespace corvane::model
