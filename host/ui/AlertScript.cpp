/*
 * Implements the scripted presenter. Constructing a script installs it and keeps the one it
 * replaced; destroying it restores that presenter and reports every unmet expectation. Each alert
 * is recorded, then checked against the front expectation only and consumed when it matches, so
 * expectations must be given in the order the alerts appear.
 */
#include "ui/AlertScript.h"

namespace host::ui {
namespace {

std::string Describe(const AlertRequest& request) {
    static const char* const kKinds[] = {"information", "warning", "error", "question"};
    return std::string(kKinds[request.kind]) + " alert \"" + request.message.GetString() + "\" (key \"" +
           request.message.GetKey() + "\")";
}

}  // namespace

AlertScript::AlertScript(Reporter report) : fReport(std::move(report)), fPrevious(AlertPresenter::Set(this)) {}

AlertScript::~AlertScript() {
    (void)AlertPresenter::Set(fPrevious);
    for (const Expected& e : fExpected) fReport("an expected alert was not shown: \"" + e.text + "\"");
}

void AlertScript::Expect(CAlert::AlertKind kind, std::string text, int16 answer, bool dontShowAgain) {
    fExpected.push_back({kind, std::move(text), answer, dontShowAgain});
}

int16 AlertScript::PresentWithDontShowAgain(const AlertRequest& request, bool* dontShowAgain) {
    *dontShowAgain = !fExpected.empty() && fExpected.front().dontShowAgain;
    return Present(request);
}

int16 AlertScript::Present(const AlertRequest& request) {
    fShown.push_back(request);
    // A match needs the same kind and the expected text as a substring of the message's key or of
    // its translated text, so an empty expected text matches any alert of that kind.
    const bool matches = !fExpected.empty() && fExpected.front().kind == request.kind &&
                         (request.message.GetKey().find(fExpected.front().text) != std::string::npos ||
                          request.message.GetString().find(fExpected.front().text) != std::string::npos);
    // An unmatched alert leaves the expectation in place for the next alert and is answered with
    // its default button.
    if (!matches) {
        fReport("an alert nobody expected: " + Describe(request) +
                (fExpected.empty() ? "" : "; expected \"" + fExpected.front().text + "\""));
        return request.defaultButton;
    }
    const int16 answer = fExpected.front().answer;
    fExpected.pop_front();
    return answer;
}

}  // namespace host::ui
