#include "model/rules/kinds/RuleText.h"

namespace corvane::model {

PMString RuleNumberText(double value) {
    PMString text;
    text.AppendNumber(PMReal(value), 3);
    return text;
}

PMString RuleCountText(double count, const char* singular, const char* plural) {
    PMString text = RuleNumberText(count);
    text.Append(" ");
    text.Append(count == 1 ? singular : plural);
    return text;
}

void SetRuleText(PMString* out, const char* key, const PMString& first, const PMString& second) {
    if (!out) return;
    PMString text;
    text.SetKey(key);
    text.Translate();
    if (!first.empty() || !second.empty()) StringUtils::ReplaceStringParameters(&text, first, second);
    text.SetTranslatable(kFalse);
    *out = text;
}

}  // namespace corvane::model
