// Reading a number the user is typing into a field of the dialogs, one keystroke at a time.
#pragma once

#include "base/PMReal.h"
#include "ui/UIIDs.h"

class IPanelControlData;

namespace corvane::gui {

enum class Typed {
    kValue,       // a finite number within the range of a 32-bit integer
    kIncomplete,  // nothing yet, or only the start of a number ("-", ".")
    kRefused      // not a number, not finite, or beyond a 32-bit integer: refused before any conversion
};

// What the field `widget` of `panel` holds; `value` is set only for kValue.
Typed ReadTypedValue(IPanelControlData* panel, WidgetID widget, PMReal& value);
// True while the field holds no digit but zeros ("0", "0.", "-0.0"): the start of a number such as 0.5.
bool HoldsOnlyZeros(IPanelControlData* panel, WidgetID widget);

}  // namespace corvane::gui
