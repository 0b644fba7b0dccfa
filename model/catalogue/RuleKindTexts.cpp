/*
 * Builds the string-table entries, one {key, text} pair per PELLIX_RULE_TEXT line of
 * RuleKinds.def.
 */
#include "model/catalogue/RuleKindTexts.h"

namespace corvane::model {

std::vector<StringTableEntry> RuleKindStrings() {
    return {
#define PELLIX_RULE_TEXT(Name, Key, Text) {Key, Text},
#include "model/interfaces/RuleKinds.def"
    };
}

}  // namespace corvane::model
