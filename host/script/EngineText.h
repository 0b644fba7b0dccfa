// Text between the host (UTF-8) and the script engine, which keeps strings as UTF-16 code units written in
// the manner of UTF-8, three bytes each (so a character above U+FFFF is two such units, a surrogate pair).
// Every string that crosses the boundary goes through one of these, so that scripts see `length` and
// `charCodeAt` as the language defines them and the host never stores the engine's form.
#pragma once

#include <cstddef>
#include <string>

namespace host::script {

// UTF-8 as the engine keeps it: a four-byte character becomes its surrogate pair. A surrogate written in
// three bytes (text saved in the engine's form) passes as it is; a byte that is no part of a UTF-8 character
// becomes U+FFFD.
std::string ToEngineText(const std::string& utf8);

// The engine's text as UTF-8: a surrogate pair becomes its four-byte character; a lone surrogate, or a byte
// that is no part of a character, becomes U+FFFD.
std::string FromEngineText(const char* text, size_t length);

// The position (from 0) of the first byte of `text` that is not part of well-formed UTF-8, or npos when all
// of it is.
size_t FirstNonUtf8Byte(const std::string& text);

}  // namespace host::script
