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

#include <algorithm>
#include <cmath>
#include <iterator>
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

// How a value fits the rule kinds' option `key`: a whole-number option (a count of lines) takes a whole number from
// 1 to 2147483647, a real one (a number of characters, a percentage or a distance) a number from 0 to 100000, a
// true-or-false one true or false, a text one a string; a key no kind reads takes any value. A description, the
// rule dialog and the facade's SetPellixRuleData refuse what does not fit. `stored` (when given, and the value
// fits) gets the value as the option holds it: a whole number as a 32-bit integer, a real one as a real.
enum class OptionFit { kFits, kWrongKind, kOutOfRange };
inline OptionFit FitOptionValue(const PMString& key, const ScriptData& value, ScriptData* stored = nullptr) {
    enum class Kind { kInt32, kReal, kBoolean, kString };
    static constexpr struct {
        const char* key;
        Kind kind;
    } kOptions[] = {
#define PELLIX_RULE_OPTION(Name, Key, Type, Fallback) {Key, Kind::k##Type},
#include "model/interfaces/RuleKinds.def"
    };
    const auto option = std::find_if(std::begin(kOptions), std::end(kOptions),
                                     [&](const auto& o) { return key == PMString(o.key); });
    if (option == std::end(kOptions)) {
        if (stored) *stored = value;
        return OptionFit::kFits;
    }
    const ScriptData::DataType type = value.GetType();
    const bool number = type == ScriptData::s_int16 || type == ScriptData::s_int32 || type == ScriptData::s_real ||
                        type == ScriptData::s_float;
    PMReal n;
    if (number && value.GetPMReal(&n) != kSuccess) return OptionFit::kWrongKind;
    switch (option->kind) {
    case Kind::kInt32:
        if (!number || std::floor(n.Get()) != n.Get()) return OptionFit::kWrongKind;
        if (n.Get() < 1 || n.Get() > 2147483647.0) return OptionFit::kOutOfRange;
        if (stored) *stored = ScriptData::FromInt32(static_cast<int32>(n.Get()));
        return OptionFit::kFits;
    case Kind::kReal:
        if (!number) return OptionFit::kWrongKind;
        if (!(n.Get() >= 0 && n.Get() <= 100000)) return OptionFit::kOutOfRange;
        if (stored) *stored = ScriptData::FromReal(n);
        return OptionFit::kFits;
    case Kind::kBoolean:
    case Kind::kString:
        if (type != (option->kind == Kind::kBoolean ? ScriptData::s_boolean : ScriptData::s_string))
            return OptionFit::kWrongKind;
        if (stored) *stored = value;
        return OptionFit::kFits;
    }
    return OptionFit::kWrongKind;
}
