/*
 * Converts between code points and UTF-8 and quotes text for messages. Encoding goes through
 * Append, which turns any non-scalar value into U+FFFD; decoding takes each sequence's length from
 * its lead byte alone; EscapeControls asks SequenceLength at each byte whether well-formed UTF-8
 * starts there before keeping it.
 */
#include "Utf8.h"

namespace Utf8 {

void Append(std::string& out, char32_t c) {
    if (!IsValidCodePoint(c)) c = kReplacementCharacter;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // Two bytes for U+0080..U+07FF: U+00E9 gives 0xC0|0x03 = 0xC3, then 0x80|0x29 = 0xA9.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string FromUtf32(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) Append(out, c);
    return out;
}

std::u32string ToUtf32(std::string_view s) {
    std::u32string out;
    AppendUtf32(s, out);
    return out;
}

void AppendUtf32(std::string_view s, std::u32string& out) {
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        // Stops when the sequence would run past the end: a lone 0xC3 in a one-byte string has 0 +
        // 1 >= 1 and is dropped.
        if (extra > 0 && i + static_cast<size_t>(extra) >= s.size()) break;
        for (int k = 1; k <= extra; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0x3F);
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
}

namespace {

// The length of the well-formed UTF-8 sequence `text` starts with (no overlong form, no surrogate, nothing past
// U+10FFFF); 0 when it starts with none.
size_t SequenceLength(std::string_view text) {
    const auto at = [&text](size_t n) { return n < text.size() ? static_cast<unsigned char>(text[n]) : 0u; };
    const unsigned lead = at(0);
    if (lead < 0x80) return 1;
    size_t length = 0;
    // Only the second byte's range depends on the lead; narrowing it excludes overlong forms,
    // surrogates and values past U+10FFFF.
    unsigned low = 0x80, high = 0xBF;  // the bounds of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // E0 needs A0..BF to exclude overlong forms; ED needs 80..9F to exclude the surrogates
        // U+D800..U+DFFF.
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // F0 needs 90..BF to exclude overlong forms; F4 needs 80..8F to stay at or below U+10FFFF.
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // at() gives 0 past the end, which fails every range test, so a truncated sequence counts as
    // none.
    if (at(1) < low || at(1) > high) return 0;
    for (size_t n = 2; n < length; ++n)
        if (at(n) < 0x80 || at(n) > 0xBF) return 0;
    return length;
}

}  // namespace

std::string EscapeControls(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        if (byte == '\n') {
            out += "\\n";
        } else if (byte == '\t') {
            out += "\\t";
        } else if (byte == '\r') {
            out += "\\r";
        } else if (byte < 0x20 || byte == 0x7F) {
            out += {'\\', 'x', kHex[byte >> 4], kHex[byte & 0xF]};
        } else if (byte == 0xC2 && next >= 0x80 && next <= 0x9F) {  // U+0080..U+009F, the C1 controls
            out += {'\\', 'u', '0', '0', kHex[next >> 4], kHex[next & 0xF]};
            ++i;
        } else if (const size_t length = SequenceLength(text.substr(i)); length > 0) {
            out.append(text.substr(i, length));
            // Skips the rest of the sequence; the loop's ++i moves past its last byte.
            i += length - 1;
        } else {
            out += {'\\', 'x', kHex[byte >> 4], kHex[byte & 0xF]};  // a byte that is no UTF-8
        }
    }
    return out;
}

}  // namespace Utf8
