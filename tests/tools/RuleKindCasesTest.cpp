// Every rule kind end to end through the host program, as data: a case is a small description in
// tests/tools/cases/ that declares one fitting style (its first entry of "fittingStyles"), with the output of
// `check --style STYLE` expected beside it (NAME.check, the document's path written as DOC). A new case is a
// new pair of files.
//
// For each case: check finds what NAME.check says; the document saved as it is and opened again finds the
// same; fix fixes all of it and a check of the fixed document finds nothing; removing the changes from the
// fixed document gives every violation back.
//
// When the wording of check's lines changes, CORVANE_UPDATE_CASES=1 in the environment writes each case's
// output to its NAME.check instead of comparing (look at the differences before committing them).
#include "HostProgramRun.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kCases = fs::path(CORVANE_SOURCE_DIR) / "tests" / "tools" / "cases";

using corvane::test::ReadFile;
using Result = corvane::test::ProgramRun;

// The cases by name: every NAME.json of the folder.
std::vector<std::string> CaseNames() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(kCases))
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

class RuleKindCase : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        fDir = fs::path(::testing::TempDir()) / ("corvane-case-" + GetParam() + "-" + std::to_string(getpid()));
        fs::create_directories(fDir);
        fDoc = (kCases / (GetParam() + ".json")).string();
        fExpected = ReadFile(kCases / (GetParam() + ".check"));
        const auto description = nlohmann::ordered_json::parse(ReadFile(fDoc));
        ASSERT_TRUE(description.contains("fittingStyles") && !description["fittingStyles"].empty())
            << "a case declares its fitting style";
        fStyle = description["fittingStyles"].begin().key();
    }
    void TearDown() override { fs::remove_all(fDir); }

    Result Run(const std::vector<std::string>& args) const { return corvane::test::RunHostProgram(args, fDir); }

    // `check` of a document with the case's style, its path written as DOC; the exit code it ended with.
    std::string Check(const std::string& doc, int* exit = nullptr) const {
        Result r = Run({"check", doc, "--style", fStyle});
        if (exit) *exit = r.exit;
        EXPECT_TRUE(r.exit == 0 || r.exit == 3) << r.err;
        for (size_t at = r.out.find(doc); at != std::string::npos; at = r.out.find(doc, at + 3))
            r.out.replace(at, doc.size(), "DOC");
        return r.out;
    }

    int ExpectedViolations() const {
        return static_cast<int>(std::count(fExpected.begin(), fExpected.end(), '\n')) - 1;
    }

    std::string Path(const char* name) const { return (fDir / name).string(); }

    fs::path fDir;
    std::string fDoc, fExpected, fStyle;
};

TEST_P(RuleKindCase, FoundFixedCleanAfterFixAndBackAfterRemoval) {
    int exit = -1;
    if (std::getenv("CORVANE_UPDATE_CASES")) {
        std::ofstream(kCases / (GetParam() + ".check"), std::ios::binary) << Check(fDoc);
        fExpected = ReadFile(kCases / (GetParam() + ".check"));
    }
    EXPECT_EQ(Check(fDoc, &exit), fExpected);
    EXPECT_EQ(exit, ExpectedViolations() > 0 ? 3 : 0);

    // Saved as it is and opened again, the document finds the same.
    const Result plain = Run({"remove-changes", fDoc, "-o", Path("plain.cvd")});
    ASSERT_EQ(plain.exit, 0) << plain.err;
    EXPECT_EQ(Check(Path("plain.cvd")), fExpected) << "saved and opened again";

    const Result fix = Run({"fix", fDoc, "-o", Path("fixed.cvd"), "--style", fStyle});
    ASSERT_EQ(fix.exit, 0) << fix.err;
    EXPECT_NE(fix.out.find(", left 0\n"), std::string::npos) << fix.out;
    if (ExpectedViolations() > 0) {
        EXPECT_EQ(fix.out.find("fixed 0,"), std::string::npos) << fix.out;
    }
    EXPECT_EQ(Check(Path("fixed.cvd"), &exit), "0 violations of \"" + fStyle + "\" in DOC\n") << "after fix";
    EXPECT_EQ(exit, 0);

    const Result removed = Run({"remove-changes", Path("fixed.cvd"), "-o", Path("restored.cvd")});
    ASSERT_EQ(removed.exit, 0) << removed.err;
    EXPECT_EQ(Check(Path("restored.cvd")), fExpected) << "after removing the changes";
}

INSTANTIATE_TEST_SUITE_P(Cases, RuleKindCase, ::testing::ValuesIn(CaseNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             std::replace_if(
                                 name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
                             return name;
                         });

}  // namespace
