/*
 * Turns failures into what the user sees: readable descriptions of widgets and other objects, and
 * an error alert with a stderr fallback. A handler installed during static initialisation sends
 * exceptions that observers throw during broadcasts into the same alert path.
 */
#include "ui/Failures.h"

#include "notify/ISubject.h"
#include "objmodel/ObjectModel.h"
#include "ui/CAlert.h"
#include "ui/IControlView.h"
#include "ui/IWidgetData.h"

#include <cstdio>

namespace host::ui {
namespace {

std::string Hex(uint32 value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", unsigned(value));
    return text;
}

// What the observers of a broadcast were handling when one of them threw.
void ShowObserverFailure(const host::notify::ObserverFailure& failure) {
    ShowFailure("Handling a change of " + DescribeObject(failure.subject), failure.error);
}

// The lambda runs once, when this file's statics are initialised. The flag exists only so that the
// handler is installed then.
[[maybe_unused]] const bool gShowsObserverFailures = [] {
    (void)host::notify::SetObserverFailureHandler(&ShowObserverFailure);
    return true;
}();

}  // namespace

std::string DescribeWidget(const IControlView* widget) {
    if (!widget) return "a widget that is gone";
    InterfacePtr<ITextControlData> text(widget, IID_ITEXTCONTROLDATA);
    PMString shown = text ? text->GetString() : PMString();
    shown.Translate();
    const std::string id = "widget " + Hex(widget->GetWidgetID().Get());
    // When the translated text is empty, only the ID is given, for example "widget 0x1f".
    return shown.empty() ? id : "\"" + shown.GetString() + "\" (" + id + ")";
}

std::string DescribeObject(const IPMUnknown* object) {
    InterfacePtr<IControlView> widget(object, IID_ICONTROLVIEW);
    if (widget) return DescribeWidget(widget);
    return object ? "an object of class " + Hex(GetClass(object).Get()) : std::string("an object that is gone");
}

void ShowFailure(const std::string& what, const std::string& error) noexcept {
    try {
        PMString message(what + " failed: " + error + ". The document stays open.");
        message.SetTranslatable(kFalse);
        CAlert::ErrorAlert(message);
    } catch (...) {
        std::fprintf(stderr, "%s failed: %s\n", what.c_str(), error.c_str());
    }
}

}  // namespace host::ui
