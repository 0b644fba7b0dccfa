#include "base/ReplacingFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace host::base {

namespace {

// A write past the process's file-size limit (ulimit -f) raises SIGXFSZ, whose default action ends the process
// before the write can fail, leaving the new file behind and the user without a word. While a replacing file is
// open the signal is ignored, so that such a write fails with EFBIG and is reported like a full disk; the
// disposition the process had is restored when the last open one is done. The host runs on one thread.
int gOpenFiles = 0;
struct sigaction gFileSizeAction {};

void IgnoreFileSizeSignal() {
    if (gOpenFiles++ > 0) return;
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, &gFileSizeAction);
}

void RestoreFileSizeSignal() {
    if (--gOpenFiles == 0) ::sigaction(SIGXFSZ, &gFileSizeAction, nullptr);
}

}  // namespace

ReplacingFile::ReplacingFile(std::string path) : fPath(std::move(path)) {
    if (fPath.empty()) {
        fError = "cannot write a file without a name";
        return;
    }
    // A unique name in the target's folder, so that the rename stays on one file system.
    std::vector<char> name(fPath.begin(), fPath.end());
    const char suffix[] = ".writing-XXXXXX";
    name.insert(name.end(), suffix, suffix + sizeof suffix);
    fFD = ::mkstemp(name.data());
    if (fFD < 0) {
        Fail("cannot write", errno);
        return;
    }
    fTemp = name.data();
    IgnoreFileSizeSignal();
    fIgnoresFileSizeSignal = true;
    // mkstemp makes the file private. A file that replaces another keeps the read, write and execute
    // permissions the user gave that one (a private file stays private), never a set-user or set-group bit
    // for content it did not hold; a new one gets those a newly created file gets.
    struct stat target {};
    if (::stat(fPath.c_str(), &target) == 0 && S_ISREG(target.st_mode)) {
        ::fchmod(fFD, target.st_mode & 0777);
        return;
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fFD, 0666 & ~mask);
}

ReplacingFile::~ReplacingFile() {
    if (!fCommitted) Discard();
    if (fIgnoresFileSizeSignal) RestoreFileSizeSignal();
}

void ReplacingFile::Fail(const char* what, int error) {
    if (fError.empty()) fError = std::string(what) + " " + fPath + ": " + std::strerror(error);
}

void ReplacingFile::Discard() {
    if (fFD >= 0) ::close(fFD);
    fFD = -1;
    if (!fTemp.empty()) ::unlink(fTemp.c_str());
    fTemp.clear();
}

bool ReplacingFile::Write(const void* data, size_t size) {
    if (Failed() || fCommitted) return false;
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fFD, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            Fail("cannot write", n < 0 ? errno : ENOSPC);
            Discard();
            return false;
        }
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool ReplacingFile::Commit() {
    if (fCommitted) return true;
    if (!Failed() && ::fsync(fFD) != 0) Fail("cannot write", errno);
    if (!Failed()) {
        const int fd = fFD;
        fFD = -1;
        if (::close(fd) != 0) Fail("cannot write", errno);
    }
    if (!Failed() && std::rename(fTemp.c_str(), fPath.c_str()) != 0) Fail("cannot replace", errno);
    if (Failed()) {
        Discard();
        return false;
    }
    fTemp.clear();
    fCommitted = true;
    return true;
}

}  // namespace host::base
