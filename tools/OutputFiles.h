// The files a command of the host program writes, checked before it does any work: an output replaces what
// is there (through a new file renamed over it), so a name that would destroy something the user did not ask
// to lose is refused up front, with the reason, rather than found out after the work is done.
#pragma once

#include <string>
#include <vector>

namespace corvane::tools {

// A file the command reads, and what it is to the user ("the input document", "the script").
struct CommandInput {
    std::string path;
    std::string role = "the input document";
};

// Empty when `output` may be written; otherwise why not. Refused: any of the `inputs`, however it is named (a
// relative path, a hard link, a symbolic link to it); a path that is not a regular file (a folder, a device, a
// pipe, a symbolic link, which would be replaced by a file rather than written through); a file the user has
// made read-only or may not write; and a path whose folder does not exist or cannot be written.
std::string CheckOutputFile(const std::string& output, const std::vector<CommandInput>& inputs);

// Whether `path` ends in `extension` (".cvd"), in any case; a name that is only the extension is a hidden file's.
bool HasExtension(const std::string& path, const std::string& extension);

}  // namespace corvane::tools
