// Alerts answered from a script (host internal: the test driver and the tests' own scripts). While a script
// lives it is the alert presenter. Each expectation answers the next alert if the alert is of its kind and its
// message's key or text contains the expected text; any other alert is reported as unexpected (and answered
// with its default button). When the script goes, every expectation left is reported. Scripts nest: the
// innermost answers.
#pragma once

#include "ui/CAlert.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace host::ui {

class AlertScript : public IAlertPresenter {
public:
    using Reporter = std::function<void(const std::string& problem)>;
    explicit AlertScript(Reporter report);
    ~AlertScript() override;
    AlertScript(const AlertScript&) = delete;
    AlertScript& operator=(const AlertScript&) = delete;

    // `answer`: the button chosen; `dontShowAgain`: the choice ticked (alerts that offer it).
    void Expect(CAlert::AlertKind kind, std::string text, int16 answer = 1, bool dontShowAgain = false);
    int16 Present(const AlertRequest& request) override;
    int16 PresentWithDontShowAgain(const AlertRequest& request, bool* dontShowAgain) override;
    // Every alert shown while the script was in place, in order.
    const std::vector<AlertRequest>& Shown() const { return fShown; }
    size_t Pending() const { return fExpected.size(); }

private:
    struct Expected {
        CAlert::AlertKind kind;
        std::string text;
        int16 answer;
        bool dontShowAgain;
    };
    Reporter fReport;
    std::deque<Expected> fExpected;
    std::vector<AlertRequest> fShown;
    IAlertPresenter* fPrevious;
};

}  // namespace host::ui
