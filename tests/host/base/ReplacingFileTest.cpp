// The replacing file writer: what it leaves on disk, and the permissions of a file it replaces.
#include "base/ReplacingFile.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

class ReplacingFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        fDir = fs::path(::testing::TempDir()) /
               ("replacing-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                std::to_string(::getpid()));
        fs::create_directories(fDir);
    }
    void TearDown() override { fs::remove_all(fDir); }

    static bool Replace(const fs::path& path, const std::string& text) {
        host::base::ReplacingFile file(path.string());
        return file.Write(text.data(), text.size()) && file.Commit();
    }
    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static mode_t Mode(const fs::path& path) {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
    }

    fs::path fDir;
};

// A file the user made private, or shared with a group, keeps those permissions when it is replaced, but not a
// set-user or set-group bit, which vouched for the content it held; a new file gets those the process's file
// mode mask leaves.
TEST_F(ReplacingFileTest, AReplacedFileKeepsItsPermissions) {
    const struct {
        mode_t before, after;
    } cases[] = {{0600, 0600}, {0640, 0640}, {0664, 0664}, {04755, 0755}, {02750, 0750}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        const fs::path path = fDir / "kept.txt";
        std::ofstream(path) << "the old text";
        ASSERT_EQ(::chmod(path.c_str(), c.before), 0);
        ASSERT_TRUE(Replace(path, "the new text"));
        EXPECT_EQ(Read(path), "the new text");
        EXPECT_EQ(Mode(path), c.after);
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ASSERT_TRUE(Replace(fDir / "new.txt", "a new file"));
    EXPECT_EQ(Mode(fDir / "new.txt"), 0666 & ~mask);
}

// The process's file-size limit (as `ulimit -f` sets it) lowered to `bytes` for as long as this lives.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &fBefore);
        rlimit lower = fBefore;
        lower.rlim_cur = bytes;
        fSet = ::setrlimit(RLIMIT_FSIZE, &lower) == 0;
    }
    ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &fBefore); }
    bool Set() const { return fSet; }

private:
    rlimit fBefore {};
    bool fSet = false;
};

void (*FileSizeSignalHandler())(int) {
    struct sigaction now {};
    ::sigaction(SIGXFSZ, nullptr, &now);
    return now.sa_handler;
}

// A write past the file-size limit fails like one to a full disk instead of ending the process: the error says
// why, the old file stays as it was and the new one is gone. The process's handling of the signal that limit
// raises is what it was once the file is done.
TEST_F(ReplacingFileTest, AWritePastTheFileSizeLimitFailsAndKeepsTheOldFile) {
    const fs::path path = fDir / "kept.txt";
    std::ofstream(path) << "the old text";
    const std::string big(64 * 1024, 'x');
    const auto before = FileSizeSignalHandler();
    {
        FileSizeLimit limit(4096);
        ASSERT_TRUE(limit.Set());
        host::base::ReplacingFile file(path.string());
        EXPECT_FALSE(file.Write(big.data(), big.size()));
        EXPECT_FALSE(file.Commit());
        EXPECT_EQ(file.Error(), "cannot write " + path.string() + ": File too large");
    }
    EXPECT_EQ(Read(path), "the old text");
    EXPECT_EQ(std::distance(fs::directory_iterator(fDir), fs::directory_iterator()), 1);
    EXPECT_EQ(FileSizeSignalHandler(), before);
}

// An interrupt while a file is being written removes the new file and still ends the process by that signal
// (its exit status is the signal's); the old file keeps its content.
TEST_F(ReplacingFileTest, AnInterruptRemovesTheNewFileAndEndsTheProcessBySignal) {
    const fs::path path = fDir / "kept.txt";
    // (Ctrl+\ is handled alike; it is left out here, as its default action may write a core file.)
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGALRM, SIGUSR1}) {
        SCOPED_TRACE(signal);
        std::ofstream(path) << "the old text";
        EXPECT_EXIT(
            {
                ::signal(signal, SIG_DFL);  // as a program started from a shell has it
                host::base::ReplacingFile file(path.string());
                file.Write("the new text", 12);
                ::raise(signal);
            },
            ::testing::KilledBySignal(signal), "");
        EXPECT_EQ(Read(path), "the old text");
        EXPECT_EQ(std::distance(fs::directory_iterator(fDir), fs::directory_iterator()), 1);
    }
}

// Any name the folder takes is written, up to its longest, though the new file's name adds to it; one longer
// than the folder takes fails and leaves nothing. A cut in the new file's name falls between characters.
TEST_F(ReplacingFileTest, EveryNameTheFolderTakesIsWritten) {
    const long longest = ::pathconf(fDir.c_str(), _PC_NAME_MAX);
    ASSERT_GT(longest, 40);
    const auto name = [&](long length, const std::string& inside) {
        return inside + std::string(size_t(length) - inside.size() - 4, 'n') + ".cvd";
    };
    const std::string accents = std::string(size_t(longest) - 20, 'a') + "\xC3\xA9\xC3\xA9\xC3\xA9";
    for (const std::string& written :
         {name(longest - 15, ""), name(longest - 14, ""), name(longest, ""), name(longest, accents)}) {
        SCOPED_TRACE(written.size());
        fs::remove_all(fDir);
        fs::create_directories(fDir);
        ASSERT_TRUE(Replace(fDir / written, "the new text"));
        EXPECT_EQ(Read(fDir / written), "the new text");
        EXPECT_EQ(std::distance(fs::directory_iterator(fDir), fs::directory_iterator()), 1);
    }
    const fs::path tooLong = fDir / name(longest + 1, "");
    host::base::ReplacingFile file(tooLong.string());
    EXPECT_FALSE(file.Write("x", 1) && file.Commit());
    EXPECT_EQ(file.Error(), "cannot write " + tooLong.string() + ": File name too long");
}

}  // namespace
