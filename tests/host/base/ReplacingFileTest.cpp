// The replacing file writer: what it leaves on disk, and the permissions of a file it replaces.
#include "base/ReplacingFile.h"

#include <gtest/gtest.h>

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

// A file the user made private, or shared with a group, keeps those permissions when it is replaced; a new
// file gets those the process's file mode mask leaves.
TEST_F(ReplacingFileTest, AReplacedFileKeepsItsPermissions) {
    for (const mode_t mode : {mode_t(0600), mode_t(0640), mode_t(0664)}) {
        SCOPED_TRACE(mode);
        const fs::path path = fDir / "kept.txt";
        std::ofstream(path) << "the old text";
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        ASSERT_TRUE(Replace(path, "the new text"));
        EXPECT_EQ(Read(path), "the new text");
        EXPECT_EQ(Mode(path), mode);
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ASSERT_TRUE(Replace(fDir / "new.txt", "a new file"));
    EXPECT_EQ(Mode(fDir / "new.txt"), 0666 & ~mask);
}

}  // namespace
