// The JSON text of a document description, parsed with the checks the reader relies on: the text is not
// larger than the largest description, not empty, nests no deeper than any description needs, and no object
// holds a key twice (JSON leaves duplicates open; a description that says a thing twice is refused, naming
// the key, rather than quietly keeping one of the two), and no object holds more names than the most a
// description may hold (base/InputLimits.h).
#pragma once

#include "desc/JsonValues.h"

#include <string>

namespace host::desc {

// Values nested deeper than this are refused: reading and copying them would recurse once per level.
constexpr int kDeepestDescription = 64;

// Parses `text` into `root`. False, with `message` saying why, for text that is too large, empty, no valid
// JSON, nested too deep or holding a key twice in one object; `root` is then left as it was.
bool ParseDescription(const std::string& text, Json* root, std::string* message);

}  // namespace host::desc
