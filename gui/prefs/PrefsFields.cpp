/*
 * Works out the copy-fit step and its text, and picks the accepted range and the refusal alert for
 * each copy-fit field of the preferences panel.
 */
#include "gui/prefs/PrefsFields.h"

#include "ui/IWidgetData.h"

#include <cmath>

namespace corvane::gui {

PMReal CopyfitIncrement(const PMReal& minimum, const PMReal& maximum, const PMReal& sliderLimit) {
    // A NaN limit also fails this test, and the test keeps the division below off a zero divisor.
    if (!(sliderLimit.Get() > 0)) return 0;
    // Rounds half up to hundredths: minimum 0, maximum 10 and limit 3 give 10 / 6 = 1.667; times
    // 100 plus 0.5 is 167.17, floored to 167, so the result is 1.67.
    return std::floor((maximum - minimum).Get() / (2 * sliderLimit.Get()) * 100 + 0.5) / 100;
}

PMString IncrementText(const PMReal& increment, bool percent) {
    PMString text;
    text.AppendW(U'\u00B1');
    text.AppendNumber(increment, ITextValue::kDefaultPrecision);
    if (percent) text.Append("%");
    text.SetTranslatable(kFalse);
    return text;
}

FieldRange PrefsCopyfitRange(WidgetID field, const PMReal& minimum, const PMReal& maximum) {
    if (field == PrefsWidgets::kSliderLimit) return SliderLimitRange();
    for (const CopyfitElementFields& element : kCopyfitElementFields)
        if (field == element.minimum) return MinimumRange(maximum);
    // Any field that is neither the slider limit nor a minimum is taken as a maximum, bounded from
    // the minimum passed in.
    return MaximumRange(minimum);
}

void RefusePrefsCopyfit(WidgetID field, const FieldRange& range) {
    if (field == PrefsWidgets::kSliderLimit) {
        RefuseFieldValue(FieldName("0x10BA00kPrefsSliderLimitKey"), range, "0x10BA00kPrefsSliderLimitAlertKey");
        return;
    }
    // A field matching no element shows nothing.
    for (const CopyfitElementFields& element : kCopyfitElementFields)
        if (field == element.minimum || field == element.maximum)
            RefuseFieldValue(FieldName(field == element.minimum ? kMinimumPart : kMaximumPart), range, element.alertKey,
                             CAlert::kInformation);
}

}  // namespace corvane::gui
