// Writing a file so that a failure never damages what was there: the data goes to a new file next to the
// target, which is flushed to disk and renamed over the target only when every write succeeded. A full disk
// or any other failure leaves the old file as it was and no partial file behind.
//
//     ReplacingFile out(path);
//     out.Write(data, size);            // as often as needed; a failure sticks and later writes do nothing
//     if (!out.Commit()) report(out.Error());
//
// Without a successful Commit, the destructor removes the new file; an interrupt or another signal that ends
// the process (left at its default action) removes it too before it ends the process. The new file is named after the target,
// shortened when need be so that any name the folder takes can be written. A file that replaces another takes
// its permissions. A write past the process's file-size limit fails like one to a full disk: while a replacing
// file lives, the signal that limit raises (SIGXFSZ) is ignored.
#pragma once

#include <cstddef>
#include <string>

namespace host::base {

class ReplacingFile {
public:
    // Creates the new file; a failure to create it is reported by the first Write or Commit.
    explicit ReplacingFile(std::string path);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Appends `size` bytes; false once anything has failed.
    bool Write(const void* data, size_t size);
    // Flushes the new file to disk, closes it and renames it over the target. False, with Error() saying
    // why, when anything failed; the target is then untouched.
    bool Commit();
    bool Failed() const { return !fError.empty(); }
    // Why writing failed ("cannot write out.pdf: No space left on device"); empty while all is well.
    const std::string& Error() const { return fError; }
    const std::string& Path() const { return fPath; }

private:
    void Fail(const char* what, int error);
    void Discard();

    std::string fPath, fTemp, fError;
    int fFD = -1;
    int fSlot = -1;  // where an interrupt finds the new file's name
    bool fCommitted = false;
    bool fHoldsSignals = false;
};

}  // namespace host::base
