/*
 * Converts text between UTF-8 and the engine's form, where each UTF-16 unit, surrogates included,
 * is written as a UTF-8 sequence. Decode reads one character with shortest-form checks and Append
 * writes one; both conversions and the validity scan loop over Decode, stepping by the size it
 * reports.
 */
#include "script/EngineText.h"

#include <cstdint>

namespace host::script {

namespace {

constexpr uint32_t kReplacement = 0xFFFD;

bool IsSurrogate(uint32_t c) { return c >= 0xD800 && c <= 0xDFFF; }
bool IsHighSurrogate(uint32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(uint32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// The character that starts at text[at] (its length in *size), or none (0) when the bytes there are not one
// of shortest form. Surrogates written in three bytes are characters only when `surrogates` is true.
uint32_t Decode(const unsigned char* text, size_t length, size_t at, bool surrogates, size_t* size) {
    const unsigned char lead = text[at];
    *size = 1;
    // A NUL byte also returns 0, so callers tell a real NUL from a failure by testing text[at].
    if (lead < 0x80) return lead;
    size_t n = 0;
    uint32_t c = 0, smallest = 0;
    if ((lead & 0xE0) == 0xC0) {
        n = 2, c = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        n = 3, c = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        n = 4, c = lead & 0x07, smallest = 0x10000;
    } else {
        return 0;
    }
    if (length - at < n) return 0;
    for (size_t k = 1; k < n; ++k) {
        if ((text[at + k] & 0xC0) != 0x80) return 0;
        c = (c << 6) | (text[at + k] & 0x3F);
    }
    // Rejects overlong forms (C0 80 gives 0, below 0x80), values past U+10FFFF, and surrogates
    // unless asked for.
    if (c < smallest || c > 0x10FFFF || (IsSurrogate(c) && !surrogates)) return 0;
    *size = n;
    return c;
}

void Append(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::string ToEngineText(const std::string& utf8) {
    const auto* text = reinterpret_cast<const unsigned char*>(utf8.data());
    std::string out;
    // A four-byte character becomes two three-byte units (six bytes), so text can grow by half.
    out.reserve(utf8.size() + utf8.size() / 2);
    for (size_t at = 0, size = 1; at < utf8.size(); at += size) {
        const uint32_t c = Decode(text, utf8.size(), at, true, &size);
        if (c == 0 && text[at] != 0) {
            Append(out, kReplacement);
        } else if (c >= 0x10000) {
            // Example: U+1F600 less 0x10000 is 0xF600; its top ten bits 0x3D give D83D and its low
            // ten bits 0x200 give DE00.
            Append(out, 0xD800 + ((c - 0x10000) >> 10));
            Append(out, 0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            Append(out, c);
        }
    }
    return out;
}

std::string FromEngineText(const char* engine, size_t length) {
    const auto* text = reinterpret_cast<const unsigned char*>(engine);
    std::string out;
    out.reserve(length);
    for (size_t at = 0, size = 1; at < length; at += size) {
        const uint32_t c = Decode(text, length, at, true, &size);
        if (c == 0 && text[at] != 0) {
            Append(out, kReplacement);
        } else if (IsHighSurrogate(c)) {
            size_t next = 0;
            // The low half is read only when bytes follow; its size is added to the step so the
            // pair is consumed at once.
            const uint32_t low = at + size < length ? Decode(text, length, at + size, true, &next) : 0;
            if (IsLowSurrogate(low)) {
                Append(out, 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00));
                size += next;
            } else {
                Append(out, kReplacement);
            }
        } else {
            Append(out, IsLowSurrogate(c) ? kReplacement : c);
        }
    }
    return out;
}

size_t FirstNonUtf8Byte(const std::string& utf8) {
    const auto* text = reinterpret_cast<const unsigned char*>(utf8.data());
    // Surrogates are refused here, so engine-form text reports its first surrogate's position.
    for (size_t at = 0, size = 1; at < utf8.size(); at += size)
        if (Decode(text, utf8.size(), at, false, &size) == 0 && text[at] != 0) return at;
    return std::string::npos;
}

}  // namespace host::script
