// Conversions between UTF-8 (PMString, files) and UTF-32 (story text).
#pragma once

#include <string>
#include <string_view>

namespace Utf8 {
constexpr char32_t kReplacementCharacter = 0xFFFD;
// A Unicode scalar value: at most U+10FFFF and no surrogate.
constexpr bool IsValidCodePoint(char32_t c) { return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }
// Appends the UTF-8 form of one code point (U+FFFD for a value that is none).
void Append(std::string& out, char32_t c);
std::string FromUtf32(std::u32string_view text);
// Decodes UTF-8; a truncated sequence at the end is dropped.
std::u32string ToUtf32(std::string_view utf8);
// Decodes UTF-8 as ToUtf32 does onto the end of `out`.
void AppendUtf32(std::string_view utf8, std::u32string& out);
// `text` as a message quotes it: its control characters (C0, DEL and C1) written as escapes ("\n", "\x1B",
// "\u009B"), so that a name read from a file shows on a terminal instead of moving its cursor or changing
// its colours; a byte that is no UTF-8 (a stray byte, an encoded surrogate) is written "\xFF" too, so that what is
// quoted is UTF-8. Everything else is kept byte for byte.
std::string EscapeControls(std::string_view text);
}  // namespace Utf8
