/*
 * Implements ScriptData's kind mapping and typed getters. A numeric getter widens whichever
 * numeric alternative fValue holds to a double through NumberOf, then narrows it only when nothing
 * is lost; every other getter accepts only its own alternative.
 */
#include "ScriptData.h"

#include <cmath>
#include <limits>
#include <optional>

namespace {

// The value of a numeric alternative as a double (every int16, int32 and float is exact in a double); none for
// the other kinds.
template <class Variant>
std::optional<double> NumberOf(const Variant& v) {
    // A variant holds exactly one alternative, so the order of these tests does not matter;
    // booleans and enumerations give none and never read as numbers.
    if (auto i = std::get_if<int32>(&v)) return double(*i);
    if (auto s = std::get_if<int16>(&v)) return double(*s);
    if (auto r = std::get_if<double>(&v)) return *r;
    if (auto f = std::get_if<float>(&v)) return double(*f);
    return std::nullopt;
}

// `v` as a whole number of type T when it is one within T's range.
template <class T>
std::optional<T> WholeNumber(double v) {
    if (!std::isfinite(v) || v != std::floor(v)) return std::nullopt;
    // The range test runs in double before the cast, because casting an out-of-range double is
    // undefined; an int32 of 40000 reads as 40000.0, exceeds 32767 and fails as int16.
    if (v < double(std::numeric_limits<T>::min()) || v > double(std::numeric_limits<T>::max())) return std::nullopt;
    return static_cast<T>(v);
}

}  // namespace

ScriptData::Kind ScriptData::GetKind() const {
    switch (GetType()) {
    case s_empty: return kEmptyKind;
    case s_boolean: return kBooleanKind;
    case s_string: return kStringKind;
    case s_int16: return kInt16Kind;
    case s_int32: return kInt32Kind;
    case s_real: return kRealKind;
    case s_float: return kFloatKind;
    case s_enum: return kEnumerationKind;
    case s_object: return kObjectKind;
    case s_list: return kListKind;
    }
    // A stored type the switch does not list reads as the empty kind.
    return kEmptyKind;
}

ErrorCode ScriptData::GetBoolean(bool16* out) const {
    if (!out) return kFailure;
    if (auto b = std::get_if<Bool>(&fValue)) {
        *out = b->v ? kTrue : kFalse;
        return kSuccess;
    }
    return kFailure;
}

ErrorCode ScriptData::GetInt16(int16* out) const {
    if (!out) return kFailure;
    const auto n = NumberOf(fValue);
    // A value that is no number, or no whole number in range, leaves whole empty: a real of 12.0
    // reads as 12, one of 12.5 fails.
    const auto whole = n ? WholeNumber<int16>(*n) : std::nullopt;
    if (!whole) return kFailure;
    *out = *whole;
    return kSuccess;
}

ErrorCode ScriptData::GetInt32(int32* out) const {
    if (!out) return kFailure;
    const auto n = NumberOf(fValue);
    const auto whole = n ? WholeNumber<int32>(*n) : std::nullopt;
    if (!whole) return kFailure;
    *out = *whole;
    return kSuccess;
}

ErrorCode ScriptData::GetPMReal(PMReal* out) const {
    if (!out) return kFailure;
    const auto n = NumberOf(fValue);
    if (!n) return kFailure;
    *out = PMReal(*n);
    return kSuccess;
}

ErrorCode ScriptData::GetFloat(float* out) const {
    if (!out) return kFailure;
    const auto n = NumberOf(fValue);
    if (!n) return kFailure;
    // The round trip decides: 0.5 narrows to 0.5f and compares equal, while 0.1 widens back to a
    // different double and fails.
    const float f = static_cast<float>(*n);
    // Exactly representable only: a NaN stays a NaN, anything else must come back unchanged.
    if (!(std::isnan(*n) || double(f) == *n)) return kFailure;
    *out = f;
    return kSuccess;
}

ErrorCode ScriptData::GetPMString(PMString& out) const {
    if (auto s = std::get_if<std::string>(&fValue)) {
        // Only a string alternative succeeds, and the copy is marked not translatable.
        out = PMString(*s);
        out.SetTranslatable(kFalse);
        return kSuccess;
    }
    return kFailure;
}

ErrorCode ScriptData::GetEnumeration(ScriptID* out) const {
    if (!out) return kFailure;
    if (auto e = std::get_if<Enum>(&fValue)) {
        *out = ScriptID(e->v);
        return kSuccess;
    }
    return kFailure;
}

ErrorCode ScriptData::GetObject(ObjectRef* out) const {
    if (!out) return kFailure;
    if (auto o = std::get_if<ObjectRef>(&fValue)) {
        *out = *o;
        return kSuccess;
    }
    return kFailure;
}

ErrorCode ScriptData::GetList(std::vector<ScriptData>& out) const {
    if (auto l = std::get_if<List>(&fValue)) {
        // Replaces what out held with copies of the items.
        out = l->items;
        return kSuccess;
    }
    return kFailure;
}
