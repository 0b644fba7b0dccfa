#include "base/ReplacingFile.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <iterator>

#include <fcntl.h>
#include <pthread.h>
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

// An interrupt (Ctrl+C or Ctrl+\, a terminal hung up, a request to end, a timer or user signal nobody handles)
// ends the process without running any destructor, which would leave the new files beside their targets for
// good. While a replacing file is open, such a signal whose action is the default one first removes the new
// files, then ends the process by the same signal, so that its exit status stays the signal's. A signal the
// process ignores (nohup) or handles itself is left alone.
constexpr int kInterrupts[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGALRM, SIGUSR1, SIGUSR2};
struct sigaction gInterruptActions[std::size(kInterrupts)]{};
bool gInterruptHandled[std::size(kInterrupts)]{};

// The new files being written, for the handler, which may only read them: a name is copied in before its slot is
// marked used and the slot marked free before the name changes. More open files than slots is not seen in the
// host (one document, one rendering); those past the slots are only not removed on an interrupt.
constexpr size_t kTrackedFiles = 8;
char gTrackedNames[kTrackedFiles][PATH_MAX];
volatile sig_atomic_t gTracked[kTrackedFiles];

extern "C" void RemoveNewFilesAndEnd(int signal) {
    for (size_t i = 0; i < kTrackedFiles; ++i)
        if (gTracked[i]) ::unlink(gTrackedNames[i]);
    // Back to the default action only now (not by SA_RESETHAND, which would let a second signal sent at once end
    // the process before this has run): the signal, blocked while this runs, ends the process as soon as the
    // handler returns.
    struct sigaction end {};
    end.sa_handler = SIG_DFL;
    sigemptyset(&end.sa_mask);
    ::sigaction(signal, &end, nullptr);
    ::raise(signal);
}

// Blocks the interrupts while a new file is made and tracked, so that none comes between the two.
class InterruptsHeld {
public:
    InterruptsHeld() {
        sigset_t interrupts;
        sigemptyset(&interrupts);
        for (int signal : kInterrupts) sigaddset(&interrupts, signal);
        ::pthread_sigmask(SIG_BLOCK, &interrupts, &fBefore);
    }
    ~InterruptsHeld() { ::pthread_sigmask(SIG_SETMASK, &fBefore, nullptr); }
    InterruptsHeld(const InterruptsHeld&) = delete;
    InterruptsHeld& operator=(const InterruptsHeld&) = delete;

private:
    sigset_t fBefore;
};

void HoldSignals() {
    if (gOpenFiles++ > 0) return;
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, &gFileSizeAction);
    struct sigaction remove {};
    remove.sa_handler = RemoveNewFilesAndEnd;
    sigemptyset(&remove.sa_mask);
    for (int signal : kInterrupts) sigaddset(&remove.sa_mask, signal);
    for (size_t i = 0; i < std::size(kInterrupts); ++i) {
        ::sigaction(kInterrupts[i], nullptr, &gInterruptActions[i]);
        gInterruptHandled[i] = gInterruptActions[i].sa_handler == SIG_DFL &&
                               (gInterruptActions[i].sa_flags & SA_SIGINFO) == 0 &&
                               ::sigaction(kInterrupts[i], &remove, nullptr) == 0;
    }
}

void ReleaseSignals() {
    if (--gOpenFiles > 0) return;
    ::sigaction(SIGXFSZ, &gFileSizeAction, nullptr);
    for (size_t i = 0; i < std::size(kInterrupts); ++i)
        if (gInterruptHandled[i]) ::sigaction(kInterrupts[i], &gInterruptActions[i], nullptr);
}

// The slot now holding `name`; -1 when every slot is taken or the name is too long for one.
int Track(const std::string& name) {
    if (name.size() >= PATH_MAX) return -1;
    for (size_t i = 0; i < kTrackedFiles; ++i) {
        if (gTracked[i]) continue;
        std::memcpy(gTrackedNames[i], name.c_str(), name.size() + 1);
        gTracked[i] = 1;
        return int(i);
    }
    return -1;
}

void Untrack(int slot) {
    if (slot >= 0) gTracked[slot] = 0;
}

// The template of the new file's name: the target's with ".writing-XXXXXX" after it, the target's name part
// cut where the whole would pass the folder's limit on a name's length (at a character's start in UTF-8), so
// that every name the folder takes can be written. Empty when the target's name is already too long.
std::string NewFileTemplate(const std::string& path) {
    constexpr char kSuffix[] = ".writing-XXXXXX";
    constexpr size_t kSuffixLength = sizeof kSuffix - 1;
    const size_t slash = path.rfind('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::string folder = nameStart == 0 ? "." : path.substr(0, nameStart);
    const long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    const size_t longest = limit > 0 ? size_t(limit) : 255;
    size_t nameLength = path.size() - nameStart;
    if (nameLength > longest) return {};
    if (nameLength + kSuffixLength > longest) {
        nameLength = longest > kSuffixLength ? longest - kSuffixLength : 0;
        while (nameLength > 0 && (static_cast<unsigned char>(path[nameStart + nameLength]) & 0xC0) == 0x80)
            --nameLength;
    }
    return path.substr(0, nameStart + nameLength) + kSuffix;
}

}  // namespace

ReplacingFile::ReplacingFile(std::string path) : fPath(std::move(path)) {
    if (fPath.empty()) {
        fError = "cannot write a file without a name";
        return;
    }
    // A unique name in the target's folder, so that the rename stays on one file system.
    std::string name = NewFileTemplate(fPath);
    if (name.empty()) {
        Fail("cannot write", ENAMETOOLONG);
        return;
    }
    {
        InterruptsHeld held;
        HoldSignals();
        fHoldsSignals = true;
        fFD = ::mkstemp(name.data());
        if (fFD < 0) {
            Fail("cannot write", errno);
            return;
        }
        fTemp = name;
        fSlot = Track(fTemp);
    }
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
    if (fHoldsSignals) ReleaseSignals();
}

void ReplacingFile::Fail(const char* what, int error) {
    if (fError.empty()) fError = std::string(what) + " " + fPath + ": " + std::strerror(error);
}

void ReplacingFile::Discard() {
    if (fFD >= 0) ::close(fFD);
    fFD = -1;
    if (!fTemp.empty()) ::unlink(fTemp.c_str());
    Untrack(fSlot);
    fSlot = -1;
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
    Untrack(fSlot);
    fSlot = -1;
    fTemp.clear();
    fCommitted = true;
    return true;
}

}  // namespace host::base
