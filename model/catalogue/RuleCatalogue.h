// The catalogue of rule kinds and adjustable attributes: the tables behind the utility service, also used
// directly by the plug-in's own code (rule equality, the rule stream).
#pragma once

#include "model/interfaces/IPellixRule.h"

class IVessaStyle;

namespace corvane::model {

// A four-character scripting code as a 32-bit number, the first character in the highest byte.
constexpr ScriptID FourCharCode(const char (&c)[5]) {
    return ScriptID((uint32(uint8(c[0])) << 24) | (uint32(uint8(c[1])) << 16) | (uint32(uint8(c[2])) << 8) |
                    uint32(uint8(c[3])));
}

// Host strands of text attributes.
constexpr ClassID kCharAttrStrand{565};
constexpr ClassID kParaAttrStrand{566};

// The category of a rule kind; kNoRuleCategory for a class that is no rule kind.
IPellixRule::RuleCategory RuleCategory(ClassID ruleKind);
// The scripting object type of a rule kind; 0 for none.
ScriptID RuleScriptID(ClassID ruleKind);
// The rule kind of a scripting object type; 0 for none.
ClassID RuleClassOfScriptID(ScriptID scriptID);
// The rule kind of a rule object (its class, when it lies in a persistent style) or of a placeholder (the
// class in its class-ID data); 0 when it cannot be told.
ClassID RuleClassOf(const IPellixRule* rule);
// Untranslated name keys; empty for values outside the tables.
PMString RuleCategoryName(IPellixRule::RuleCategory category);
PMString AttributeName(int32 kind);
// The measuring unit of an attribute kind (IPellixPrivateUtils::MeasuringUnit); 0 outside 0 .. 17.
int32 AttributeMeasuringUnit(int32 kind);
// The strand holding a host text attribute class (565 characters, 566 paragraphs), 0 for others.
ClassID AttributeStrand(ClassID attribute);
// The default record of an attribute kind, with the limits of `style` for the kinds that read them (a nil
// style gives zero limits there).
IPellixRule::PellixAttributeInfo DefaultAttributeInfo(int32 kind, const IVessaStyle* style);

}  // namespace corvane::model
