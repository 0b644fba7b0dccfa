#include "support/ScriptedAlerts.h"

#include <gtest/gtest.h>

namespace {

std::string Describe(const AlertRequest& request) {
    return "alert " + std::to_string(request.kind) + " \"" + request.message.GetString() + "\" (key \"" +
           request.message.GetKey() + "\")";
}

// Answers alerts that no script expects: they fail the running test.
class UnexpectedAlerts final : public IAlertPresenter {
public:
    int16 Present(const AlertRequest& request) override {
        ADD_FAILURE() << "an alert nobody expected: " << Describe(request);
        return request.defaultButton;
    }
};

// Puts the failing presenter in place for the whole test program.
class AlertEnvironment final : public ::testing::Environment {
public:
    void SetUp() override { fPrevious = AlertPresenter::Set(&fUnexpected); }
    void TearDown() override { (void)AlertPresenter::Set(fPrevious); }

private:
    UnexpectedAlerts fUnexpected;
    IAlertPresenter* fPrevious = nullptr;
};

[[maybe_unused]] ::testing::Environment* const gAlertEnvironment =
    ::testing::AddGlobalTestEnvironment(new AlertEnvironment);

}  // namespace

ScriptedAlerts::ScriptedAlerts() : fPrevious(AlertPresenter::Set(this)) {}

ScriptedAlerts::~ScriptedAlerts() {
    (void)AlertPresenter::Set(fPrevious);
    for (const Expected& e : fExpected) ADD_FAILURE() << "an expected alert was not shown: \"" << e.text << "\"";
}

void ScriptedAlerts::Expect(CAlert::AlertKind kind, std::string text, int16 answer, bool dontShowAgain) {
    fExpected.push_back({kind, std::move(text), answer, dontShowAgain});
}

int16 ScriptedAlerts::PresentWithDontShowAgain(const AlertRequest& request, bool* dontShowAgain) {
    *dontShowAgain = !fExpected.empty() && fExpected.front().dontShowAgain;
    return Present(request);
}

int16 ScriptedAlerts::Present(const AlertRequest& request) {
    fShown.push_back(request);
    const bool matches = !fExpected.empty() && fExpected.front().kind == request.kind &&
                         (request.message.GetKey().find(fExpected.front().text) != std::string::npos ||
                          request.message.GetString().find(fExpected.front().text) != std::string::npos);
    if (!matches) {
        ADD_FAILURE() << "an alert nobody expected: " << Describe(request)
                      << (fExpected.empty() ? "" : "; expected \"" + fExpected.front().text + "\"");
        return request.defaultButton;
    }
    const int16 answer = fExpected.front().answer;
    fExpected.pop_front();
    return answer;
}
