// What the preferences panel's controller and observer share: the copy-fit elements with their fields, the
// increment each pair of limits gives and how it is written.
#pragma once

#include "gui/plugin/GuiIDs.h"

#include "base/PMReal.h"
#include "base/PMString.h"

class IPanelControlData;

namespace corvane::gui {

struct CopyfitElementFields {
    WidgetID minimum, maximum, increment;
    const char* alertKey;  // minimum above maximum
    bool percent;          // its increment is written with a percent sign
};
inline constexpr CopyfitElementFields kCopyfitElementFields[] = {
    {PrefsWidgets::kWordSpacingMinimum, PrefsWidgets::kWordSpacingMaximum, PrefsWidgets::kWordSpacingIncrement,
     "0x10BA00kWordSpacingAlertKey", true},
    {PrefsWidgets::kLetterSpacingMinimum, PrefsWidgets::kLetterSpacingMaximum, PrefsWidgets::kLetterSpacingIncrement,
     "0x10BA00kLetterSpacingAlertKey", true},
    {PrefsWidgets::kGlyphScalingMinimum, PrefsWidgets::kGlyphScalingMaximum, PrefsWidgets::kGlyphScalingIncrement,
     "0x10BA00kGlyphScalingAlertKey", true},
    {PrefsWidgets::kTrackingMinimum, PrefsWidgets::kTrackingMaximum, PrefsWidgets::kTrackingIncrement,
     "0x10BA00kTrackingAlertKey", false},
};

// The change of one slider step, rounded to hundredths: (maximum - minimum) / (2 x limit); 0 for a limit that
// is not above 0, which the panel refuses on OK.
PMReal CopyfitIncrement(const PMReal& minimum, const PMReal& maximum, const PMReal& sliderLimit);
// "±", the increment in the host's default number format, then "%" when `percent`.
PMString IncrementText(const PMReal& increment, bool percent);

// A number field's value; `ok` is false for a blank text or one that is no finite number.
PMReal ReadNumber(IPanelControlData* panel, WidgetID field, bool* ok);

}  // namespace corvane::gui
