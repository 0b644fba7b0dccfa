// Hashing the identifier types (base/CoreTypes.h), for unordered containers keyed by them. Apart from
// CoreTypes.h, which nearly every file includes, so that only the files that hash identifiers read what
// std::hash needs. <typeindex> is the smallest standard header that declares std::hash with its integer
// specializations.
#pragma once

#include "base/CoreTypes.h"

#include <typeindex>

namespace std {
template <class Tag>
struct hash<IDType<Tag>> {
    size_t operator()(IDType<Tag> id) const noexcept { return std::hash<uint32>()(id.Get()); }
};
template <>
struct hash<ErrorCode> : hash<IDType<ErrorCodeTag>> {};
}  // namespace std
