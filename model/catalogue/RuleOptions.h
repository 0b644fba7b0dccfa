// A rule kind's view of its options (IPellixRuleData on the rule object): each value read with the kind's
// fallback when the key is missing or holds a value of another type. Reals that are not numbers (NaN,
// infinities) count as another type.
#pragma once

#include "base/PMString.h"
#include "model/interfaces/IPellixRuleData.h"
#include "objmodel/IPMUnknown.h"

namespace corvane::model {

class RuleOptions {
public:
    // The options of the rule object `rule` (none when it has no IPellixRuleData).
    explicit RuleOptions(const IPMUnknown* rule);

    bool Exist() const { return fData != nullptr; }
    bool Has(const char* key) const;
    double Real(const char* key, double fallback) const;
    // A real held within [low, high]; the fallback when it is missing or not a number.
    double RealWithin(const char* key, double fallback, double low, double high) const;
    int32 Int32(const char* key, int32 fallback) const;
    bool Boolean(const char* key, bool fallback) const;
    // The string stored under the key; `missing` when there is none, `notAString` when it holds another type.
    PMString String(const char* key, const PMString& missing, const PMString& notAString) const;

private:
    InterfacePtr<const IPellixRuleData> fData;
};

}  // namespace corvane::model
