// Reading an input file (a document description, a saved document) safely: only regular files are read,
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

// A regular file opened for reading piece by piece: its size is known, and checked against the caller's
// limit, before anything is read. Readers that follow a file's own structure read only what it says is there.
class InputFile {
public:
    InputFile() = default;
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Opens `path`; anything but kRead leaves the file closed and `message` saying why, starting with the path
    // ("doc.json: is a folder, not a document").
    InputFileResult Open(const std::string& path, size_t maxBytes, std::string* message);
    // The size the file had when it was opened.
    size_t Size() const { return fSize; }
    // Reads up to `n` bytes from where the last read ended: the number read, fewer only at the end of the file
    // (it shrank) or when reading failed (`message` then says why).
    size_t Read(void* data, size_t n, std::string* message);

private:
    int fFD = -1;
    size_t fSize = 0;
    std::string fPath;
};

// Reads the regular file at `path` into `bytes`, which it replaces. Anything else leaves `bytes` empty and
// `message` saying why, starting with the path ("doc.json: is a folder, not a document").
InputFileResult ReadInputFile(const std::string& path, size_t maxBytes, std::string* bytes, std::string* message);

// Reads the first `n` bytes of the regular file at `path` (all of it when it is shorter) into `bytes`:
// enough to tell what kind of file it is, whatever its size. Failures as for ReadInputFile.
InputFileResult ReadInputFileStart(const std::string& path, size_t n, std::string* bytes, std::string* message);

}  // namespace host::base
