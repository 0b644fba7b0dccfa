#include "base/InputFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace host::base {

namespace {

InputFileResult Refuse(InputFileResult why, const std::string& path, const std::string& text, std::string* message) {
    if (message) *message = path + ": " + text;
    return why;
}

// Closes the descriptor when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd) : fFD(fd) {}
    ~Descriptor() {
        if (fFD >= 0) ::close(fFD);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fFD; }

private:
    int fFD;
};

}  // namespace

InputFileResult ReadInputFile(const std::string& path, size_t maxBytes, std::string* bytes, std::string* message) {
    bytes->clear();
    // Opened without blocking, so that a pipe without a writer does not hang; checked on the descriptor, so
    // that what is checked is what is read.
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.Get() < 0)
        return Refuse(InputFileResult::kUnreadable, path, std::string("cannot read: ") + std::strerror(errno), message);
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0)
        return Refuse(InputFileResult::kUnreadable, path, std::string("cannot read: ") + std::strerror(errno), message);
    if (S_ISDIR(st.st_mode)) return Refuse(InputFileResult::kUnreadable, path, "is a folder, not a document", message);
    if (!S_ISREG(st.st_mode))
        return Refuse(InputFileResult::kUnreadable, path, "is not a regular file (a device or a pipe)", message);
    if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > maxBytes)
        return Refuse(InputFileResult::kTooLarge, path,
                      "is larger than the largest input (" + std::to_string(maxBytes) + " bytes)", message);
    // The file may change while it is read: read at most one byte more than the limit, to notice growth.
    bytes->resize(static_cast<size_t>(st.st_size));
    size_t have = 0;
    for (;;) {
        if (have == bytes->size()) {
            if (bytes->size() > maxBytes) break;
            bytes->resize(std::min(maxBytes + 1, bytes->size() + 65536));
        }
        const ssize_t n = ::read(fd.Get(), bytes->data() + have, bytes->size() - have);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            bytes->clear();
            return Refuse(InputFileResult::kUnreadable, path, std::string("cannot read: ") + std::strerror(errno),
                          message);
        }
        if (n == 0) break;
        have += static_cast<size_t>(n);
    }
    bytes->resize(have);
    if (have > maxBytes) {
        bytes->clear();
        return Refuse(InputFileResult::kTooLarge, path,
                      "is larger than the largest input (" + std::to_string(maxBytes) + " bytes)", message);
    }
    return InputFileResult::kRead;
}

}  // namespace host::base
