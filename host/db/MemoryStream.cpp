#include "MemoryStream.h"

#include <algorithm>
#include <cstring>

namespace host::db {

void MemoryReadStream::XferBytes(void* data, size_t n) {
    if (n == 0) return;
    if (fError != kSuccess || n > fSize - fPos) {
        SetError(kCorruptDataError);
        fPos = fSize;
        std::memset(data, 0, n);
        return;
    }
    std::memcpy(data, fData + fPos, n);
    fPos += n;
}

void MemoryWriteStream::XferBytes(void* data, size_t n) {
    if (n == 0) return;
    const auto* p = static_cast<const uint8*>(data);
    // Most data written this way is a few values (an attribute's, a small object's): room for them at once
    // rather than growing the block with every value.
    if (fBytes.capacity() == 0) fBytes.reserve(std::max(n, kFirstBlock));
    fBytes.insert(fBytes.end(), p, p + n);
}

void MemoryWriteStream::XferObject(UID& uid) {
    if (uid.IsValid()) fOwned.push_back(uid);
    XferReference(uid);
}

}  // namespace host::db
