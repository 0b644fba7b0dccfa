/*
 * Helpers for the copy-fit slider: a range test that allows for tolerance, the signed edit-box
 * text, the range warning, and the mapping from a mouse x position to a slider value.
 */
#include "gui/panel/SliderRange.h"

#include "ui/CAlert.h"
#include "ui/IWidgetData.h"

#include <cmath>

namespace corvane::gui {
namespace {

PMString Number(const PMReal& value) {
    PMString text;
    text.AppendNumber(value, ITextValue::kDefaultPrecision);
    text.SetTranslatable(kFalse);
    return text;
}

}  // namespace

// PMReal's comparisons allow its tolerance.
bool IsWithinSliderLimit(const PMReal& value, const PMReal& limit) { return value >= -limit && value <= limit; }

PMString SliderValueText(const PMReal& value) {
    PMString text;
    if (value > 0) text.Append("+");
    text.Append(Number(value));
    text.SetTranslatable(kFalse);
    return text;
}

void ShowSliderRangeAlert(const PMReal& limit) {
    PMString message;
    message.SetKey("0x10BA00kIntEditBoxAlertStringKey");
    message.Translate();
    StringUtils::ReplaceStringParameters(&message, PMString("-") + Number(limit), Number(limit));
    message.SetTranslatable(kFalse);
    CAlert::WarningAlert(message);
}

PMReal SliderValueAt(PMReal x, PMReal left, PMReal right, PMReal minimum, PMReal maximum) {
    if (maximum.Get() <= 0) return minimum;
    // The step is the frame width over twice the maximum, which spans a range from -maximum to
    // maximum. For example, left 0, right 200, maximum 10 and minimum -10 give a step of 10, and x
    // 105 gives floor(10.5 + 0.5) - 10 = 1.
    const double step = (right - left).Get() / (2 * maximum.Get());
    if (x.Get() <= left.Get() + step + PMReal::kTolerance) return minimum;
    if (x.Get() >= right.Get() - step - PMReal::kTolerance) return maximum;
    return std::floor((x - left).Get() / step + 0.5) + minimum.Get();
}

}  // namespace corvane::gui
