// Hashing the identifier types (base/CoreTypes.h), for unordered containers keyed by them. Apart from
// CoreTypes.h, which nearly every file includes, so that only the files that hash identifiers read what
// std::hash needs. <functional> is the header the standard names for std::hash of the integer types; any other
// that happens to declare it with one library may not with the next.
#pragma once

#include "base/CoreTypes.h"

#include <functional>

namespace std {
template <class Tag>
struct hash<IDType<Tag>> {
    size_t operator()(IDType<Tag> id) const noexcept { return std::hash<uint32>()(id.Get()); }
};
template <>
struct hash<ErrorCode> : hash<IDType<ErrorCodeTag>> {};
}  // namespace std
