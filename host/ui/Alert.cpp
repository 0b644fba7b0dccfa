#include "ui/CAlert.h"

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

int16 Show(CAlert::AlertKind kind, const PMString& message, std::vector<PMString> buttons, int16 defaultButton) {
    AlertRequest request;
    request.kind = kind;
    request.message = Translated(message);
    for (PMString& b : buttons) request.buttons.push_back(Translated(b));
    const auto count = static_cast<int16>(request.buttons.size());
    request.defaultButton = defaultButton >= 1 && defaultButton <= count ? defaultButton : 1;
    const int16 chosen = AlertPresenter::Get()->Present(request);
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
    std::vector<PMString> buttons{button1.empty() ? PMString("OK") : button1};
    for (const PMString* b : {&button2, &button3})
        if (!b->empty()) buttons.push_back(*b);
    return Show(kind, message, std::move(buttons), defaultButton);
}

IAlertPresenter* AlertPresenter::Set(IAlertPresenter* presenter) {
    IAlertPresenter* previous = Get();
    Current() = presenter;
    return previous;
}

IAlertPresenter* AlertPresenter::Get() { return Current() ? Current() : &Standard(); }
