// Observers left attached fail the test that leaves them: every test program puts this reporter in place.
#include "notify/Attachments.h"

#include <gtest/gtest.h>

namespace {

void FailTheTest(const std::string& problem) { ADD_FAILURE() << "observer problem: " << problem; }

class ObserverProblemEnvironment final : public ::testing::Environment {
public:
    void SetUp() override { fPrevious = host::notify::SetProblemReporter(&FailTheTest); }
    void TearDown() override { (void)host::notify::SetProblemReporter(fPrevious); }

private:
    host::notify::ProblemReporter fPrevious = nullptr;
};

[[maybe_unused]] ::testing::Environment* const gObserverProblemEnvironment =
    ::testing::AddGlobalTestEnvironment(new ObserverProblemEnvironment);

}  // namespace
