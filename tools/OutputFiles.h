// The files a command of the host program writes, checked before it does any work: an output replaces what
// is there (through a new file renamed over it), so a name that would destroy something the user did not ask
// to lose is refused up front, with the reason, rather than found out after the work is done.
#pragma once

#include <string>

namespace corvane::tools {

// Empty when `output` may be written; otherwise why not. Refused: the input document itself (`input`, however
// it is named), a path that is not a regular file (a folder, a device, a pipe, a symbolic link, which would be
// replaced by a file rather than written through), and a path whose folder does not exist or cannot be written.
std::string CheckOutputFile(const std::string& output, const std::string& input);

// Whether `path` ends in `extension` (".cvd"), in any case.
bool HasExtension(const std::string& path, const std::string& extension);

}  // namespace corvane::tools
