// Reading a whole input file (a document description, a saved document) safely: only regular files are read,
// their size is checked against a limit before anything is allocated, and every failure is a clear message.
#pragma once

#include <cstddef>
#include <string>

namespace host::base {

enum class InputFileResult {
    kRead,
    kUnreadable,  // missing, not permitted, a folder, a device or a pipe, or reading failed
    kTooLarge,    // larger than the limit the caller gave
};

// Reads the regular file at `path` into `bytes`, which it replaces. Anything else leaves `bytes` empty and
// `message` saying why, starting with the path ("doc.json: is a folder, not a file").
InputFileResult ReadInputFile(const std::string& path, size_t maxBytes, std::string* bytes, std::string* message);

}  // namespace host::base
