#include "gui/prefs/PrefsFields.h"

#include "ui/IControlView.h"
#include "ui/IWidgetData.h"

#include <cmath>

namespace corvane::gui {

PMReal CopyfitIncrement(const PMReal& minimum, const PMReal& maximum, const PMReal& sliderLimit) {
    if (!(sliderLimit.Get() > 0)) return 0;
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

PMReal ReadNumber(IPanelControlData* panel, WidgetID field, bool* ok) {
    InterfacePtr<ITextValue> value(panel ? panel->FindWidget(field) : nullptr, UseDefaultIID());
    bool16 blank = kFalse, invalid = kFalse;
    const PMReal number = value ? value->GetTextAsValue(&blank, &invalid) : PMReal(0);
    *ok = value && !blank && !invalid && std::isfinite(number.Get());
    return number;
}

}  // namespace corvane::gui
