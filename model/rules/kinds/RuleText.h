// The texts a rule kind writes when it reports a violation: a localisation key (one of the kinds' texts,
// model/catalogue/RuleKindTexts.h) translated when it is set, values (ViolationValueText) put in for its ^1
// (threshold or target) and ^2 (measured value), and then kept as it is.
#pragma once

#include "base/PMString.h"
#include "model/catalogue/RuleDescriptions.h"
#include "model/catalogue/RuleKindTexts.h"
#include "objmodel/ObjectModel.h"

namespace corvane::model {

// The localisation keys of a found violation's two texts; no keys when nothing was found.
struct RuleVerdict {
    const char* found = nullptr;
    const char* recommended = nullptr;
};

// `out` (when given) := the translated text of `key` with ^1 and ^2 replaced by `first` and `second`,
// marked as not to be translated again.
void SetRuleText(PMString* out, const char* key, const PMString& first = PMString(),
                 const PMString& second = PMString());

}  // namespace corvane::model
