// Alerts in tests: every test program answers alerts from a script. An alert that no script expects fails
// the running test (and is answered with its default button). A test that expects alerts scripts them:
//
//     ScriptedAlerts alerts;
//     alerts.Expect(CAlert::kError, "0xBA400kVessaTrackingValueErrorKey");   // answered with button 1
//     alerts.Expect(CAlert::kQuestion, "0x10BA00kContinueKey", 2);           // answered with button 2
//     alerts.Expect(CAlert::kWarning, "0x10BA00kRemoveKey", 1, true);        // OK, "don't show again" ticked
//     ... code that shows them ...
//
// An expectation matches an alert of its kind whose message key or text contains the expected text. When
// the script goes, every expected alert must have been shown. Scripts nest: the innermost answers.
#pragma once

#include "ui/AlertScript.h"

class ScriptedAlerts final : public host::ui::AlertScript {
public:
    ScriptedAlerts();
};
