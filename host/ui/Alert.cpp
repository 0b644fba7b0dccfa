/*
 * Sends every alert through one Show function. Show translates the message and buttons, clamps the
 * default button, counts the alert as shown while the presenter holds it, and maps any
 * out-of-range answer to the default. The CAlert entry points build the button lists, and the
 * don't-show-again warning also reads and writes the saved settings. The presenter is whatever
 * AlertPresenter::Set installed, or else a static one that writes to standard error.
 */
#include "ui/CAlert.h"

#include "ui/SavedSettings.h"

#include <cstdio>

namespace host::ui {
namespace {

// Writes the message and the buttons to standard error and takes the default button.
class StandardErrorPresenter final : public IAlertPresenter {
public:
    int16 Present(const AlertRequest& request) override {
        static const char* const kKinds[] = {"information", "warning", "error", "question"};
        std::fprintf(stderr, "%s: %s\n", kKinds[request.kind], request.message.c_str());
        return request.defaultButton;
    }
};

StandardErrorPresenter& Standard() {
    static StandardErrorPresenter presenter;
    return presenter;
}

IAlertPresenter*& Current() {
    static IAlertPresenter* presenter = nullptr;
    return presenter;
}

PMString Translated(PMString text) {
    text.Translate();
    return text;
}

// Alerts on screen now, which can exceed one when alerts nest; GetIsAlertShown reads it.
int& ShownAlerts() {
    static int shown = 0;
    return shown;
}

// Never decremented, so the difference between two readings of ShownSoFar is what ran in between.
uint64& AlertsEverShown() {
    static uint64 shown = 0;
    return shown;
}

// Counts the alert as shown while the presenter has it.
struct Showing {
    // The destructor lowers the count even if the presenter throws, so GetIsAlertShown does not
    // stay true afterwards.
    Showing() {
        ++ShownAlerts();
        ++AlertsEverShown();
    }
    ~Showing() { --ShownAlerts(); }
};

int16 Show(CAlert::AlertKind kind, const PMString& message, std::vector<PMString> buttons, int16 defaultButton,
           int32 alertID = 0, bool* dontShowAgain = nullptr) {
    AlertRequest request;
    request.kind = kind;
    request.message = Translated(message);
    for (PMString& b : buttons) request.buttons.push_back(Translated(b));
    const auto count = static_cast<int16>(request.buttons.size());
    // With two buttons and defaultButton 3, the default falls back to 1.
    request.defaultButton = defaultButton >= 1 && defaultButton <= count ? defaultButton : 1;
    request.alertID = alertID;
    Showing showing;
    const int16 chosen = dontShowAgain ? AlertPresenter::Get()->PresentWithDontShowAgain(request, dontShowAgain)
                                       : AlertPresenter::Get()->Present(request);
    // An answer of 0 or 4 with three buttons becomes the default button.
    return chosen >= 1 && chosen <= count ? chosen : request.defaultButton;
}

}  // namespace
}  // namespace host::ui

using namespace host::ui;

void CAlert::InformationAlert(const PMString& message) { (void)Show(kInformation, message, {PMString("OK")}, 1); }
void CAlert::WarningAlert(const PMString& message) { (void)Show(kWarning, message, {PMString("OK")}, 1); }
void CAlert::ErrorAlert(const PMString& message) { (void)Show(kError, message, {PMString("OK")}, 1); }

int16 CAlert::ModalAlert(const PMString& message, const PMString& button1, const PMString& button2,
                         const PMString& button3, int16 defaultButton, AlertKind kind) {
    // Empty texts are skipped rather than left as gaps, so with an empty button2 and a non-empty
    // button3, button3 becomes button 2.
    std::vector<PMString> buttons{button1.empty() ? PMString("OK") : button1};
    for (const PMString* b : {&button2, &button3})
        if (!b->empty()) buttons.push_back(*b);
    return Show(kind, message, std::move(buttons), defaultButton);
}

int16 CAlert::WarningAlertWithDontShowAgain(const PMString& message, int32 alertID) {
    // A suppressed alert returns without showing anything and without counting as shown.
    if (SavedSettings::IsAlertSuppressed(alertID)) return kConfirmedAndSuppressed;
    bool dontShowAgain = false;
    const int16 chosen = Show(kWarning, message, {PMString("OK"), PMString("Cancel")}, 1, alertID, &dontShowAgain);
    // Any answer other than button 1 cancels, and a ticked choice is then not saved.
    if (chosen != 1) return kCancelled;
    if (!dontShowAgain) return kConfirmed;
    SavedSettings::SuppressAlert(alertID);
    return kConfirmedAndSuppressed;
}

bool16 CAlert::GetIsAlertShown() { return ShownAlerts() > 0; }

IAlertPresenter* AlertPresenter::Set(IAlertPresenter* presenter) {
    IAlertPresenter* previous = Get();
    Current() = presenter;
    return previous;
}

IAlertPresenter* AlertPresenter::Get() { return Current() ? Current() : &Standard(); }

uint64 AlertPresenter::ShownSoFar() { return AlertsEverShown(); }
