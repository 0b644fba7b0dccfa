// What the preferences panel's controller and observer share: the copy-fit elements with their fields, the
// increment each pair of limits gives and how it is written.
#pragma once

#include "gui/dialogs/TypedValues.h"
#include "gui/plugin/GuiIDs.h"

#include "base/PMReal.h"
#include "base/PMString.h"

class IPanelControlData;

namespace corvane::gui {

struct CopyfitElementFields {
    WidgetID minimum, maximum, increment;
    const char* alertKey;  // a minimum or maximum refused (names the element)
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

// A copy-fit value the panel takes, as the style panels take it (TypedValues.h): a slider limit that spans a whole
// step, a minimum up to its maximum and a maximum from its minimum, nothing beyond what a field holds. `minimum`
// and `maximum` are the element's other field's value; the one of `field` is not read.
FieldRange PrefsCopyfitRange(WidgetID field, const PMReal& minimum, const PMReal& maximum);
// Shows why the value of `field` is refused (the slider limit, or a minimum or maximum of an element).
void RefusePrefsCopyfit(WidgetID field, const FieldRange& range);

// The change of one slider step, rounded to hundredths: (maximum - minimum) / (2 x limit); 0 for a limit that
// is not above 0, which the panel refuses on OK.
PMReal CopyfitIncrement(const PMReal& minimum, const PMReal& maximum, const PMReal& sliderLimit);
// "±", the increment in the host's default number format, then "%" when `percent`.
PMString IncrementText(const PMReal& increment, bool percent);

}  // namespace corvane::gui
