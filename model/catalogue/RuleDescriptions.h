// Sentences about rules for the user: what a rule looks for, which attributes it adjusts and which
// paragraphs it applies to; and per rule kind, a violation description and a recommended fix. Each sentence
// is a translated localisation key whose markers ^1, ^2, ^3 are filled with other sentences, lists and
// numbers.
#pragma once

#include "base/PMString.h"
#include "model/interfaces/IPellixRule.h"
#include "objmodel/ObjectModel.h"

#include <vector>

class IWorkspace;

namespace corvane::model {

// The description of a rule of kind `ruleKind`; empty for a kind without one (the keep-violation kind and
// classes that are no rule kind), for a nil rule, and for a kind with a number whose rule has no options.
PMString RuleDescription(ClassID ruleKind, const IPellixRule* rule);
// "A", "A and B", "A, B, and C" of the attribute names; the no-attributes text for an empty list.
PMString AttributesDescription(const std::vector<IPellixRule::PellixAttributeInfo>& attributes);
// The rule's paragraph styles by group path and name ("A, B and C"), or the all-styles text; empty for a nil
// rule. A style that cannot be found ends the list.
PMString StyleListDescription(const IPellixRule* rule);
// The violation text of a rule kind with the measured value `first` and the rule's value `second`; empty
// without a workspace with preferences, and for the kinds that describe their violations themselves.
PMString RuleViolationDescription(ClassID ruleKind, IWorkspace* workspace, PMReal first, PMReal second);
// What a value of a violation text counts or measures.
enum class ValueUnit { kLines, kCharacters, kPercent };
// `value` as the violation texts show it, with its unit, the singular for exactly one: "1 line", "4 lines",
// "2.5 lines", "1 character", "15%".
PMString ViolationValueText(PMReal value, ValueUnit unit);
// The recommended fix of a rule kind; empty for a kind without one.
PMString RecommendedFixMessage(ClassID ruleKind);

// The texts of the description keys, for the plug-in's string table.
std::vector<StringTableEntry> RuleDescriptionStrings();

}  // namespace corvane::model
