#include "support/ScriptedAlerts.h"

#include <gtest/gtest.h>

namespace {

void FailTheTest(const std::string& problem) { ADD_FAILURE() << problem; }

// Puts a script without expectations in place for the whole test program: every alert fails the test.
class AlertEnvironment final : public ::testing::Environment {
public:
    void SetUp() override { fScript = std::make_unique<host::ui::AlertScript>(&FailTheTest); }
    void TearDown() override { fScript.reset(); }

private:
    std::unique_ptr<host::ui::AlertScript> fScript;
};

[[maybe_unused]] ::testing::Environment* const gAlertEnvironment =
    ::testing::AddGlobalTestEnvironment(new AlertEnvironment);

}  // namespace

ScriptedAlerts::ScriptedAlerts() : host::ui::AlertScript(&FailTheTest) {}
