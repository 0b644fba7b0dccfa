#include "gui/dialogs/TypedValues.h"

#include "ui/IControlView.h"
#include "ui/IWidgetData.h"

#include <cmath>
#include <limits>
#include <string>

namespace corvane::gui {

Typed ReadTypedValue(IPanelControlData* panel, WidgetID widget, PMReal& value) {
    IControlView* view = panel ? panel->FindWidget(widget) : nullptr;
    InterfacePtr<ITextControlData> text(view, UseDefaultIID());
    InterfacePtr<ITextValue> number(view, UseDefaultIID());
    if (!text || !number) return Typed::kRefused;
    std::string typed = text->GetString().GetString();
    typed.erase(0, typed.find_first_not_of(' '));
    typed.erase(typed.find_last_not_of(' ') + 1);
    if (typed.empty() || typed == "-" || typed == "+" || typed == "." || typed == "-." || typed == "+.")
        return Typed::kIncomplete;
    bool16 blank = kFalse, invalid = kFalse;
    const PMReal read = number->GetTextAsValue(&blank, &invalid);
    constexpr double kLargest = std::numeric_limits<int32>::max();
    if (blank || invalid || !std::isfinite(read.Get()) || std::fabs(read.Get()) > kLargest) return Typed::kRefused;
    value = read;
    return Typed::kValue;
}

bool HoldsOnlyZeros(IPanelControlData* panel, WidgetID widget) {
    InterfacePtr<ITextControlData> text(panel ? panel->FindWidget(widget) : nullptr, UseDefaultIID());
    const std::string typed = text ? text->GetString().GetString() : std::string();
    return typed.find('0') != std::string::npos && typed.find_first_of("123456789") == std::string::npos;
}

}  // namespace corvane::gui
