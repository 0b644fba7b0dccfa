// The document description: a small JSON text that builds a document (page size and margins, master pages,
// frames with columns threaded into stories, paragraph and character styles, stories as paragraphs with
// styles and local attributes, footnotes, inline objects, tables, contents and index). Tests, examples and the host program
// make documents from it. The format is described in DocumentDescription.md next to this file.
#pragma once

#include "base/UIDRef.h"

#include <string>
#include <utility>
#include <vector>

namespace host::desc {

// What a description built.
struct Built {
    UIDRef document;                                   // (document database, document root)
    std::vector<std::pair<std::string, UID>> stories;  // the stories by name, in description order
    std::vector<UID> frames;                           // the text frames (multi-column items) in description order
    // The story of that name; kInvalidUID when the description has none.
    UID Story(const std::string& name) const;
};

// Builds a new document of the running session from a description. On bad input (JSON that does not parse,
// an unknown key, a value out of range, a style or story that does not exist, ...) the result is
// kLayoutDescriptionError with `message` naming the problem, and no document is left open.
ErrorCode Read(const std::string& json, Built* built, std::string* message = nullptr);
// The same from a file (kFileNotFoundError when it cannot be read); a file larger than the largest
// description is refused by its size, before it is read.
ErrorCode ReadFile(const std::string& path, Built* built, std::string* message = nullptr);

}  // namespace host::desc
