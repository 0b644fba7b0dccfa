// The files tests write go to a folder of the build (CORVANE_TEST_TMPDIR) rather than the machine's shared
// temporary folder: builds of several worktrees run their tests at once, and with the same file names they
// would overwrite each other's files. Set before any test runs; programs the tests start inherit it.
#include <cstdlib>
#include <filesystem>

namespace {

[[maybe_unused]] const bool gTempDirSet = [] {
    std::error_code ignored;  // without the folder, writing the files fails and the tests say so
    std::filesystem::create_directories(CORVANE_TEST_TMPDIR, ignored);
    setenv("TEST_TMPDIR", CORVANE_TEST_TMPDIR, 1);  // ::testing::TempDir()
    setenv("TMPDIR", CORVANE_TEST_TMPDIR, 1);       // std::filesystem::temp_directory_path()
    return true;
}();

}  // namespace
