// The key of a parcel: a number unique in the process, so that a key handed to a parcel list it does not
// belong to is simply not found there. A key stays valid across recomposition for as long as its parcel
// exists (a column of a threaded frame, a footnote with a composed reference, a table cell).
#pragma once

#include "base/CoreTypes.h"

#include <functional>
#include <ostream>

class ParcelKey {
public:
    constexpr ParcelKey() = default;
    constexpr explicit ParcelKey(uint32 v) : fValue(v) {}
    constexpr uint32 Get() const { return fValue; }
    constexpr bool IsValid() const { return fValue != 0; }
    constexpr explicit operator bool() const { return fValue != 0; }
    friend constexpr bool operator==(ParcelKey a, ParcelKey b) { return a.fValue == b.fValue; }
    friend constexpr auto operator<=>(ParcelKey a, ParcelKey b) { return a.fValue <=> b.fValue; }
    friend std::ostream& operator<<(std::ostream& os, ParcelKey k) { return os << "parcel#" << k.fValue; }

private:
    uint32 fValue = 0;
};

constexpr ParcelKey kInvalidParcelKey{};

namespace std {
template <>
struct hash<ParcelKey> {
    size_t operator()(ParcelKey k) const noexcept { return std::hash<uint32>()(k.Get()); }
};
}  // namespace std
