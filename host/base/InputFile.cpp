/*
 * Opens and reads regular files under a size limit, with each refusal reported as a message
 * beginning with the path. Open checks the type and size on the opened descriptor and keeps it.
 * Read fills a buffer in a loop until done, end of file or error. ReadInputFile allocates the size
 * the file had when opened, then keeps reading in steps of at most 64 KiB, up to one byte past the
 * limit, so that growth beyond the limit is caught. ReadInputFileStart reads only a prefix,
 * without any limit.
 */
#include "base/InputFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace host::base {

namespace {

InputFileResult Refuse(InputFileResult why, const std::string& path, const std::string& text, std::string* message) {
    if (message) *message = path + ": " + text;
    return why;
}

InputFileResult RefuseTooLarge(const std::string& path, size_t maxBytes, std::string* message) {
    return Refuse(InputFileResult::kTooLarge, path,
                  "is larger than the largest input (" + std::to_string(maxBytes) + " bytes)", message);
}

}  // namespace

InputFile::~InputFile() {
    if (fFD >= 0) ::close(fFD);
}

InputFileResult InputFile::Open(const std::string& path, size_t maxBytes, std::string* message) {
    // Opened without blocking, so that a pipe without a writer does not hang; checked on the descriptor, so
    // that what is checked is what is read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return Refuse(InputFileResult::kUnreadable, path, std::string("cannot read: ") + std::strerror(errno), message);
    struct stat st {};
    const int statted = ::fstat(fd, &st);
    // errno is saved right after fstat, before anything else can change it.
    const int statError = errno;
    InputFileResult result = InputFileResult::kRead;
    if (statted != 0)
        result = Refuse(InputFileResult::kUnreadable, path, std::string("cannot read: ") + std::strerror(statError),
                        message);
    else if (S_ISDIR(st.st_mode))
        result = Refuse(InputFileResult::kUnreadable, path, "is a folder, not a document", message);
    else if (!S_ISREG(st.st_mode))
        result = Refuse(InputFileResult::kUnreadable, path, "is not a regular file (a device or a pipe)", message);
    else if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > maxBytes)
        result = RefuseTooLarge(path, maxBytes, message);
    if (result != InputFileResult::kRead) {
        ::close(fd);
        return result;
    }
    // An earlier descriptor is closed only once the new one has passed every check.
    if (fFD >= 0) ::close(fFD);
    fFD = fd;
    fSize = static_cast<size_t>(st.st_size);
    fPath = path;
    return result;
}

size_t InputFile::Read(void* data, size_t n, std::string* message) {
    size_t have = 0;
    // With no open descriptor, nothing is read and 0 is returned.
    while (fFD >= 0 && have < n) {
        const ssize_t got = ::read(fFD, static_cast<char*>(data) + have, n - have);
        // A read interrupted by a signal is simply retried.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            // On failure the bytes read so far are still counted and returned, and `message` says
            // why.
            Refuse(InputFileResult::kUnreadable, fPath, std::string("cannot read: ") + std::strerror(errno), message);
            break;
        }
        if (got == 0) break;
        have += static_cast<size_t>(got);
    }
    return have;
}

InputFileResult ReadInputFile(const std::string& path, size_t maxBytes, std::string* bytes, std::string* message) {
    bytes->clear();
    InputFile file;
    if (InputFileResult opened = file.Open(path, maxBytes, message); opened != InputFileResult::kRead) return opened;
    // The file may change while it is read: read at most one byte more than the limit, to notice growth.
    std::string why;
    bytes->resize(file.Size());
    size_t have = file.Read(bytes->data(), bytes->size(), &why);
    // Growth is checked only when the stat size was read in full. For example, with a limit of 100
    // and a 40-byte file that grew, the buffer becomes min(101, 40+65536) = 101. If 61 more bytes
    // arrive, `have` reaches 101, the loop stops, and the file is refused as too large.
    while (why.empty() && have == bytes->size() && have <= maxBytes) {
        bytes->resize(std::min(maxBytes + 1, have + 65536));
        const size_t got = file.Read(bytes->data() + have, bytes->size() - have, &why);
        have += got;
        // End of file stops the loop even when the buffer is not yet full.
        if (got == 0) break;
    }
    bytes->resize(have);
    // A read error beats a size refusal and leaves `bytes` empty.
    if (!why.empty()) {
        bytes->clear();
        if (message) *message = why;
        return InputFileResult::kUnreadable;
    }
    if (have > maxBytes) {
        bytes->clear();
        return RefuseTooLarge(path, maxBytes, message);
    }
    return InputFileResult::kRead;
}

InputFileResult ReadInputFileStart(const std::string& path, size_t n, std::string* bytes, std::string* message) {
    bytes->clear();
    InputFile file;
    // No limit applies here, since at most min(n, size) bytes are allocated.
    if (InputFileResult opened = file.Open(path, std::numeric_limits<size_t>::max(), message);
        opened != InputFileResult::kRead)
        return opened;
    std::string why;
    bytes->resize(std::min(n, file.Size()));
    // The buffer shrinks to what was read when the file got shorter since it was opened.
    bytes->resize(file.Read(bytes->data(), bytes->size(), &why));
    if (why.empty()) return InputFileResult::kRead;
    bytes->clear();
    if (message) *message = why;
    return InputFileResult::kUnreadable;
}

}  // namespace host::base
