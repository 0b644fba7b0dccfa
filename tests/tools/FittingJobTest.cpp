// The host program's fitting jobs called in process: an exception thrown by the program's own progress
// observer, at any point of a fix, leaves no command sequence open and the document as it was, and the job
// reports an error instead of letting the exception through the model plug-in.
#include "DocumentReport.h"
#include "FittingJob.h"

#include "cmd/CommandProcessor.h"
#include "cmd/ICommand.h"
#include "model/interfaces/IVessaStyle.h"
#include "objmodel/IDataBase.h"
#include "support/CaseName.h"
#include "support/HostSession.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using corvane::tools::Finding;

// The sample book: several stories, with runts that "[Default]" fixes in more than one of them.
const std::string kBook = std::string(CORVANE_SOURCE_DIR) + "/examples/sample-book.json";

std::vector<std::string> Described(const std::vector<Finding>& findings) {
    std::vector<std::string> lines;
    for (const Finding& f : findings) lines.push_back(corvane::tools::DescribeFinding(f));
    return lines;
}

struct ThrowingObserverCase {
    const char* name;
    // The report that throws: `done` of `total` stories.
    std::function<bool(int32 done, int32 total)> throwsAt;
    std::function<void()> raise;
    std::string error;
    friend void PrintTo(const ThrowingObserverCase& c, std::ostream* os) { *os << c.name; }
};

class FittingJob : public ::testing::TestWithParam<ThrowingObserverCase> {
protected:
    void SetUp() override {
        std::string error;
        fDB = corvane::tools::LoadDocument(kBook, &error);
        ASSERT_NE(fDB, nullptr) << error;
        fStyle = InterfacePtr<IVessaStyle>(corvane::tools::QueryDocumentStyle(fDB, "[Default]", &error));
        ASSERT_NE(fStyle, nullptr) << error;
    }
    std::vector<std::string> Check() const {
        std::vector<Finding> found;
        std::string error;
        EXPECT_TRUE(corvane::tools::CheckDocument(fDB, fStyle, corvane::tools::CheckScope::kDocument, nullptr, &found,
                                                  &error))
            << error;
        return Described(found);
    }

    HostSession fSession{HostSession::kPlugIns};
    IDataBase* fDB = nullptr;
    InterfacePtr<IVessaStyle> fStyle;
};

TEST_P(FittingJob, AnObserverThatThrowsLeavesNoSequenceOpenAndTheDocumentAsItWas) {
    const ThrowingObserverCase& c = GetParam();
    const std::string composition = corvane::tools::DescribeDocument(fDB);
    const std::vector<std::string> violations = Check();
    ASSERT_FALSE(violations.empty());
    const int32 undoSteps = CmdUtils::GetUndoDepth();
    const bool16 modified = fDB->IsModified();

    int32 reports = 0;
    auto observer = [&](int32 done, int32 total) {
        ++reports;
        if (c.throwsAt(done, total)) c.raise();
    };
    corvane::tools::FixOutcome outcome;
    std::string error;
    EXPECT_FALSE(corvane::tools::FixDocument(fDB, fStyle, observer, &outcome, &error));
    EXPECT_EQ(error, c.error);
    EXPECT_GT(reports, 0);

    EXPECT_EQ(CmdUtils::GetSequenceDepth(), 0);
    EXPECT_FALSE(host::cmd::CommandProcessor::IsOpen());
    EXPECT_EQ(CmdUtils::GetUndoDepth(), undoSteps);
    EXPECT_EQ(fDB->IsModified(), modified);
    EXPECT_EQ(corvane::tools::DescribeDocument(fDB), composition);
    EXPECT_EQ(Check(), violations);

    // The same fix, heard by an observer that does not throw, changes the document: the rollback above undid
    // real fixes.
    ASSERT_TRUE(corvane::tools::FixDocument(fDB, fStyle, [](int32, int32) {}, &outcome, &error)) << error;
    EXPECT_NE(corvane::tools::DescribeDocument(fDB), composition);
    EXPECT_LT(Check().size(), violations.size());
}

INSTANTIATE_TEST_SUITE_P(
    Tools, FittingJob,
    ::testing::Values(
        ThrowingObserverCase{"BeforeTheFirstStory", [](int32 done, int32) { return done == 0; },
                             [] { throw std::runtime_error("stop"); }, "the rules could not be run (error 1)"},
        ThrowingObserverCase{"AfterTheFirstStory", [](int32 done, int32) { return done == 1; },
                             [] { throw std::bad_alloc(); }, "the rules could not be run (error 2)"},
        ThrowingObserverCase{"AfterEveryStoryWasFixed", [](int32 done, int32 total) { return done == total; },
                             [] { throw 7; }, "the rules could not be run (error 1)"}),
    CaseName());

}  // namespace
