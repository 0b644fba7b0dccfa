// Every test process gets a temporary folder of its own (::testing::TempDir() and
// std::filesystem::temp_directory_path() answer it): tests write files with fixed names there, and several
// test runs (other build folders, other checkouts) may run at the same time on one machine. The folder is
// removed when the process ends. A TEST_TMPDIR set from outside is kept.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

namespace corvane::test {
namespace {

class PrivateTempDir {
public:
    PrivateTempDir() {
        const char* given = std::getenv("TEST_TMPDIR");
        if (given && given[0] != '\0') return;
        std::error_code ec;
        const std::filesystem::path dir = std::filesystem::temp_directory_path(ec) /
                                          ("corvane-test-" + std::to_string(static_cast<long>(::getpid())));
        if (ec) return;
        std::filesystem::create_directories(dir, ec);
        if (ec) return;
        if (::setenv("TEST_TMPDIR", dir.c_str(), 1) != 0) return;
        ::setenv("TMPDIR", dir.c_str(), 1);  // std::filesystem::temp_directory_path() too
        fDir = dir;
    }
    ~PrivateTempDir() {
        std::error_code ec;
        if (!fDir.empty()) std::filesystem::remove_all(fDir, ec);  // best effort: nothing to report at exit
    }
    PrivateTempDir(const PrivateTempDir&) = delete;
    PrivateTempDir& operator=(const PrivateTempDir&) = delete;

private:
    std::filesystem::path fDir;
};

const PrivateTempDir gPrivateTempDir;

}  // namespace
}  // namespace corvane::test
