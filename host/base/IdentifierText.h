// An identifier as messages name it: an object's UID, a class or an implementation ID in upper-case hexadecimal
// ("0x5C"), the way a refused file's objects are named.
#pragma once

#include "base/CoreTypes.h"

#include <string>

std::string IdentifierText(uint32 value);

template <class Tag>
std::string IdentifierText(IDType<Tag> id) {
    return IdentifierText(id.Get());
}
