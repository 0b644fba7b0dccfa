// A rule's options: named values (line counts, thresholds) in a key-ordered store on the rule object.
//
// Keys are ordered by PMString's less-than and unique; values are scripting values so scripts read and write
// them directly. Option keys in use: "line_count", "min_line_count_in_last_column", "max_distance_to_bottom",
// "ignore_holes_greater_than", "runts_based_on_characters", "runts_characters", "runts_line_length",
// "widow_orphan_option", "widow_orphan_para_level", "widow_orphan_para_line",
// "widow_orphan_minimum_number_of_lines", "widow_orphan_paragraphs", "widow_orphan_numbered_ist",
// "widow_orphan_table_of_content", "widow_orphan_indexes", "widow_orphan_tables". Any other key is kept too.
//
// No store holds a number that is not finite (NaN, an infinity), alone or in a list: a saved document could
// not be read back with one. SetData and CopyFrom leave such a value out; the facade's SetPellixRuleData
// refuses it with kPellixRuleOptionNotFiniteError, descriptions and the dialogs' fields with a message of their
// own, and a stored one is left out when read.
#pragma once

#include "base/PMString.h"
#include "base/ScriptData.h"
#include "model/interfaces/ModelIDs.h"
#include "objmodel/IPMUnknown.h"

#include <cmath>
#include <optional>
#include <vector>

class IPellixRuleData : public IPMUnknown {
public:
    enum { kDefaultIID = kIPellixRuleDataIIDValue };

    // The key that stands for "no key": the empty string.
    virtual PMString AnInvalidKey() const = 0;
    virtual bool KeyExists(const PMString& key) const = 0;
    // The stored value's ScriptData type; 0 (empty) when the key is missing.
    virtual int32 GetValueType(const PMString& key) const = 0;
    // `out` becomes the stored value (and *found true), or `defaultValue` (and *found false). found may be nil.
    virtual void GetData(const PMString& key, const ScriptData& defaultValue, ScriptData& out, bool* found) const = 0;
    // Appends every key in key order (the vector is not emptied first).
    virtual void GetAllKeys(std::vector<PMString>& keys) const = 0;
    // The first key in key order, or AnInvalidKey() when the store is empty.
    virtual PMString GetKey() const = 0;
    virtual void SetData(const PMString& key, const ScriptData& value) = 0;
    virtual void RemoveKey(const PMString& key) = 0;
    virtual void RemoveAllKeys() = 0;
    // The entries become exactly those of `other`; nil or this store itself: nothing.
    virtual void CopyFrom(const IPellixRuleData* other) = 0;
    // Same keys with equal values; nil: false. Two empty stores are equal.
    virtual bool IsEqual(const IPellixRuleData* other) const = 0;
};

// Whether a rule may hold `value` as an option: any value but a number that is not finite, in the value itself
// or in an item of a list.
inline bool IsStorableOptionValue(const ScriptData& value) {
    PMReal number;
    if (value.GetType() == ScriptData::s_real || value.GetType() == ScriptData::s_float)
        return value.GetPMReal(&number) == kSuccess && std::isfinite(number.Get());
    std::vector<ScriptData> items;
    if (value.GetList(items) != kSuccess) return true;
    for (const ScriptData& item : items)
        if (!IsStorableOptionValue(item)) return false;
    return true;
}

// The least number the rule kinds' option `key` takes: 1 for a whole-number option (a count of lines), 0 for a
// real one (a number of characters, a percentage or a distance); none for an option that is no number and for a
// key no kind reads. A description, the rule dialog and the facade's SetPellixRuleData refuse a number below it.
inline std::optional<double> LeastOptionNumber(const PMString& key) {
    static constexpr struct {
        const char* key;
        double least;
        bool number;
    } kOptions[] = {
#define PELLIX_OPTION_LEAST_Int32 1.0, true
#define PELLIX_OPTION_LEAST_Real 0.0, true
#define PELLIX_OPTION_LEAST_Boolean 0.0, false
#define PELLIX_OPTION_LEAST_String 0.0, false
#define PELLIX_RULE_OPTION(Name, Key, Type, Fallback) {Key, PELLIX_OPTION_LEAST_##Type},
#include "model/interfaces/RuleKinds.def"
#undef PELLIX_OPTION_LEAST_Int32
#undef PELLIX_OPTION_LEAST_Real
#undef PELLIX_OPTION_LEAST_Boolean
#undef PELLIX_OPTION_LEAST_String
    };
    for (const auto& option : kOptions)
        if (option.number && key == PMString(option.key)) return option.least;
    return std::nullopt;
}
