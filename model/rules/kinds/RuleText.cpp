/*
 * Builds a rule kind's report text from a localisation key and up to two values.
 */
#include "model/rules/kinds/RuleText.h"

namespace corvane::model {

void SetRuleText(PMString* out, const char* key, const PMString& first, const PMString& second) {
    if (!out) return;
    PMString text;
    text.SetKey(key);
    text.Translate();
    // When both values are empty, no replacement runs and the text keeps its ^1 and ^2 marks.
    if (!first.empty() || !second.empty()) StringUtils::ReplaceStringParameters(&text, first, second);
    text.SetTranslatable(kFalse);
    *out = text;
}

}  // namespace corvane::model
