// What both fuzz targets do with a document once it is open, the way a user of the host program would:
// compose every story to its end, describe the composition, draw every page, save the document and open the
// saved file again. A document that was opened or built must save and reopen; anything else is a finding and
// aborts the run.
#pragma once

#include "base/UIDRef.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace corvane::fuzz {

// Starts the host session with the three plug-ins of the build, once per process. The session is never
// ended: the process ends with it running, as a fuzzing run does.
void StartSession();

// A scratch file of this process (fuzzing jobs run side by side) for `what`.
std::string ScratchPath(const char* what);

// Writes `bytes` to `path`, replacing it; aborts when that fails (the run could not go on meaningfully).
void WriteScratch(const std::string& path, const uint8_t* bytes, size_t size);

// Uses, saves, reopens and closes `document` (and the reopened copy). Aborts on a broken promise: a save
// that fails, a saved file that does not open again, a document left open.
void Exercise(const UIDRef& document);

// Checks what a refusal leaves: a message saying why and no document open; aborts otherwise.
void CheckRefusal(const std::string& message);

}  // namespace corvane::fuzz
