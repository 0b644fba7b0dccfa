// Alerts: a message for the user with one to three buttons, shown and answered by the alert presenter.
//
// A warning may offer "don't show again": once the user confirms it with that ticked, the alert of that ID is not
// shown again, in this session or a later one (the user interface's saved settings, ui/SavedSettings.h).
//
// The presenter is replaceable: the desktop window shows message boxes, the command-line host writes the
// message to standard error and takes the default button, and tests answer from a script (an alert that no
// script expects fails the test). Messages and button texts are translated as they are shown (a string that
// is translated already, or marked not translatable, shows as it is).
#pragma once

#include "base/PMString.h"

#include <vector>

class CAlert {
public:
    enum AlertKind : int32 { kInformation = 0, kWarning = 1, kError = 2, kQuestion = 3 };

    static void InformationAlert(const PMString& message);
    static void WarningAlert(const PMString& message);
    static void ErrorAlert(const PMString& message);
    // Shows `message` with the buttons whose texts are not empty (button 1 at least; an empty first text
    // becomes "OK") and returns the number of the button chosen, 1 to 3. `defaultButton` is the button that
    // Return chooses (outside 1 to the number of buttons: button 1).
    static int16 ModalAlert(const PMString& message, const PMString& button1, const PMString& button2,
                            const PMString& button3, int16 defaultButton, AlertKind kind = kQuestion);

    // The answers of WarningAlertWithDontShowAgain.
    enum DontShowAgainAnswer : int16 { kConfirmed = 1, kConfirmedAndSuppressed = 2, kCancelled = 3 };
    // A warning with "OK", "Cancel" and a "don't show again" choice, under `alertID`. Answers kConfirmed,
    // kCancelled, or kConfirmedAndSuppressed when the user ticked the choice and confirmed (the alert is not shown
    // again) and, without showing anything, for an alert the user suppressed before.
    static int16 WarningAlertWithDontShowAgain(const PMString& message, int32 alertID);
    // True only while an alert is shown (the presenter has not answered yet).
    static bool16 GetIsAlertShown();
};

// What the presenter is asked to show.
struct AlertRequest {
    CAlert::AlertKind kind = CAlert::kInformation;
    PMString message;               // translated
    std::vector<PMString> buttons;  // translated, at least one
    int16 defaultButton = 1;        // 1-based
    int32 alertID = 0;              // an alert offering "don't show again": its ID (0 for the others)
};

class IAlertPresenter {
public:
    virtual ~IAlertPresenter() = default;
    // Shows the alert and returns the number of the button chosen (1-based); any other answer counts as the
    // default button.
    virtual int16 Present(const AlertRequest& request) = 0;
    // Shows an alert that offers "don't show again" (request.alertID is set) and sets `dontShowAgain` to whether
    // the user ticked it. The standard answer leaves it unticked.
    virtual int16 PresentWithDontShowAgain(const AlertRequest& request, bool* dontShowAgain) {
        *dontShowAgain = false;
        return Present(request);
    }
};

namespace AlertPresenter {
// Replaces the presenter (nil: the standard one, which writes to standard error and takes the default
// button); returns the one it replaces. The presenter is not owned.
IAlertPresenter* Set(IAlertPresenter* presenter);
IAlertPresenter* Get();
// How many alerts have been shown so far (by any presenter): what an operation showed is the difference.
uint64 ShownSoFar();
}  // namespace AlertPresenter
