// The texts of the rule kinds, each named once in model/interfaces/RuleKinds.def with its localisation key and
// its text: k<Name>Text is the key, and the plug-in's string table holds the texts (RuleKindStrings).
#pragma once

#include "base/StringTable.h"

#include <vector>

namespace corvane::model {

#define PELLIX_RULE_TEXT(Name, Key, Shown) inline constexpr const char* k##Name##Text = Key;
#include "model/interfaces/RuleKinds.def"
// What a kind without a text of a column of RuleKinds.def names there.
inline constexpr const char* kNoneText = nullptr;

// The texts of the rule kinds' keys, for the plug-in's string table.
std::vector<StringTableEntry> RuleKindStrings();

}  // namespace corvane::model
