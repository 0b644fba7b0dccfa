// The options of the rule kinds, each named once in model/interfaces/RuleKinds.def with its key, type and
// fallback (k<Name>Option here), and a rule kind's view of its options (IPellixRuleData on the rule object):
// each value read with the option's fallback when the key is missing or holds a value of another type. Reals
// that are not numbers (NaN, infinities) count as another type.
#pragma once

#include "base/PMString.h"
#include "model/interfaces/IPellixRuleData.h"
#include "objmodel/IPMUnknown.h"

namespace corvane::model {

// An option: its key as stored, and the value a rule works with when the key is missing or holds another type.
template <class T>
struct RuleOption {
    const char* key;
    T fallback;
};

// The value types of RuleKinds.def's Type column.
using RuleOptionInt32 = int32;
using RuleOptionReal = double;
using RuleOptionBoolean = bool;
using RuleOptionString = const char*;

#define PELLIX_RULE_OPTION(Name, Key, Type, Fallback) \
    inline constexpr RuleOption<RuleOption##Type> k##Name##Option{Key, Fallback};
#include "model/interfaces/RuleKinds.def"

class RuleOptions {
public:
    // The options of the rule object `rule` (none when it has no IPellixRuleData).
    explicit RuleOptions(const IPMUnknown* rule);

    bool Exist() const { return fData != nullptr; }
    template <class T>
    bool Has(const RuleOption<T>& option) const {
        return fData && fData->KeyExists(PMString(option.key));
    }
    int32 Get(const RuleOption<int32>& option) const;
    double Get(const RuleOption<double>& option) const;
    bool Get(const RuleOption<bool>& option) const;
    // The string stored under the key; the fallback when there is none or it holds another type.
    PMString Get(const RuleOption<const char*>& option) const;
    // A real held within [low, high]; the fallback when it is missing or not a number.
    double GetWithin(const RuleOption<double>& option, double low, double high) const;

private:
    InterfacePtr<const IPellixRuleData> fData;
};

}  // namespace corvane::model
