// Alerts as message boxes over the active window.
#pragma once

#include "ui/CAlert.h"

namespace host::qtui {

// Shows each alert as a message box over the active window; an alert that offers "don't show again" has a check
// box. Of two or more buttons the last is the answer that declines (No, Cancel): Escape and the window's close
// button give it. A box of one button gives that button.
class MessageBoxPresenter final : public IAlertPresenter {
public:
    int16 Present(const AlertRequest& request) override { return Show(request, nullptr); }
    int16 PresentWithDontShowAgain(const AlertRequest& request, bool* dontShowAgain) override {
        return Show(request, dontShowAgain);
    }

private:
    static int16 Show(const AlertRequest& request, bool* dontShowAgain);
};

}  // namespace host::qtui
