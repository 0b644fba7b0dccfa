// The files tests write go to a folder of the build (CORVANE_TEST_TMPDIR) rather than the machine's shared
// temporary folder: builds of several worktrees run their tests at once, and with the same file names they
// would overwrite each other's files. Set before any test runs; programs the tests start inherit it (the
// settings folder too).
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

[[maybe_unused]] const bool gTempDirSet = [] {
    std::error_code ignored;  // without the folder, writing the files fails and the tests say so
    std::filesystem::create_directories(CORVANE_TEST_TMPDIR, ignored);
    setenv("TEST_TMPDIR", CORVANE_TEST_TMPDIR, 1);  // ::testing::TempDir()
    setenv("TMPDIR", CORVANE_TEST_TMPDIR, 1);       // std::filesystem::temp_directory_path()
    // The user interface's saved settings (alerts not to show again) in a folder of this process alone, so
    // that tests running at once do not share them, and never in the user's own settings.
    static const std::string settings = std::string(CORVANE_TEST_TMPDIR) + "/settings-" + std::to_string(getpid());
    std::filesystem::remove_all(settings, ignored);
    setenv("CORVANE_SETTINGS_DIR", settings.c_str(), 1);
    std::atexit([] {
        std::error_code gone;
        std::filesystem::remove_all(settings, gone);
    });
    return true;
}();

}  // namespace
