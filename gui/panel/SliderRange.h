// What the copy-fit slider, its edit box and its event handler share: the range test, the edit box's text and
// the range alert, and the value a mouse position on the slider stands for.
#pragma once

#include "base/PMReal.h"
#include "base/PMString.h"

namespace corvane::gui {

// Whether `value` lies within [-limit, limit], allowing the tolerance.
bool IsWithinSliderLimit(const PMReal& value, const PMReal& limit);
// The edit box's text: a leading "+" for values above 0, then the value in the host's default format.
PMString SliderValueText(const PMReal& value);
// Warns that values go from -limit to limit.
void ShowSliderRangeAlert(const PMReal& limit);
// The value at the horizontal position `x` on a slider whose frame spans [left, right] and whose range is
// [minimum, maximum]: whole steps counted from the minimum, the ends within one step of an edge.
PMReal SliderValueAt(PMReal x, PMReal left, PMReal right, PMReal minimum, PMReal maximum);

}  // namespace corvane::gui
