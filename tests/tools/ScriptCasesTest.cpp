// The JavaScript front end as data: each case in tests/scripting/cases/ is a script NAME.js with what
// `corvane-host script NAME.js DOC -o OUT.cvd` prints beside it (NAME.out), DOC being NAME.json when the case has
// one and document.json otherwise, the saved document's path written as OUT. When the script fails, NAME.out
// ends with the line "exit N: " and what the program wrote on stderr. A script that succeeds leaves a saved
// document, which must open and check again.
//
// CORVANE_UPDATE_CASES=1 in the environment writes each case's output to its NAME.out instead of comparing
// (look at the differences before committing them).
#include "HostProgramRun.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kCases = fs::path(CORVANE_SOURCE_DIR) / "tests" / "scripting" / "cases";

std::vector<std::string> CaseNames() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(kCases))
        if (entry.path().extension() == ".js") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

using corvane::test::ReadFile;
using Result = corvane::test::ProgramRun;

class ScriptCase : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        fDir = fs::path(::testing::TempDir()) / ("corvane-script-case-" + GetParam() + "-" + std::to_string(getpid()));
        fs::create_directories(fDir);
    }
    void TearDown() override { fs::remove_all(fDir); }

    // Runs the program in the cases' folder, so that messages name the script as the case does.
    Result Run(const std::vector<std::string>& args) const { return corvane::test::RunHostProgram(args, fDir, kCases); }

    fs::path fDir;
};

TEST_P(ScriptCase, PrintsWhatItsOutSaysAndLeavesADocumentThatOpens) {
    const std::string name = GetParam();
    const std::string doc = fs::exists(kCases / (name + ".json")) ? name + ".json" : "document.json";
    const std::string saved = (fDir / "saved.cvd").string();
    const Result run = Run({"script", name + ".js", doc, "-o", saved});
    std::string shown = run.out;
    if (run.exit != 0) shown += "exit " + std::to_string(run.exit) + ": " + run.err;
    for (size_t at = shown.find(saved); at != std::string::npos; at = shown.find(saved))
        shown.replace(at, saved.size(), "OUT");
    const fs::path expected = kCases / (name + ".out");
    if (std::getenv("CORVANE_UPDATE_CASES")) {
        std::ofstream(expected, std::ios::binary) << shown;
        return;
    }
    EXPECT_EQ(shown, ReadFile(expected));
    if (run.exit != 0) return;
    const Result check = Run({"check", saved});
    EXPECT_TRUE(check.exit == 0 || check.exit == 3) << "the saved document opens and checks: " << check.err;
}

INSTANTIATE_TEST_SUITE_P(Cases, ScriptCase, ::testing::ValuesIn(CaseNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
