// The named adjustment limits a new style starts with, and to which the default and starter styles are
// reset: steps, minimum and maximum of each adjustment element (signed amounts of change, in the unit of the
// attribute the element changes), made from the style's element list.
#pragma once

#define PELLIX_ADJUSTMENT_ELEMENT(Element, Steps, Minimum, Maximum)            \
    constexpr double kVessaStyleSteps##Element##AdjustmentDefault = Steps;     \
    constexpr double kVessaStyleMinimum##Element##AdjustmentDefault = Minimum; \
    constexpr double kVessaStyleMaximum##Element##AdjustmentDefault = Maximum;
#include "model/interfaces/StyleElements.def"

// The spacing and scaling elements are also known by their short names (the glyph-scaling maximum's as it
// was first spelled).
constexpr double kVessaStyleStepsWordSpacingDefault = kVessaStyleStepsWordSpacingAdjustmentDefault;
constexpr double kVessaStyleMinimumWordSpacingDefault = kVessaStyleMinimumWordSpacingAdjustmentDefault;
constexpr double kVessaStyleMaximumWordSpacingDefault = kVessaStyleMaximumWordSpacingAdjustmentDefault;
constexpr double kVessaStyleStepsLetterSpacingDefault = kVessaStyleStepsLetterSpacingAdjustmentDefault;
constexpr double kVessaStyleMinimumLetterSpacingDefault = kVessaStyleMinimumLetterSpacingAdjustmentDefault;
constexpr double kVessaStyleMaximumLetterSpacingDefault = kVessaStyleMaximumLetterSpacingAdjustmentDefault;
constexpr double kVessaStyleStepsGlyphScalingDefault = kVessaStyleStepsGlyphScalingAdjustmentDefault;
constexpr double kVessaStyleMinimumGlyphScalingDefault = kVessaStyleMinimumGlyphScalingAdjustmentDefault;
constexpr double kVessaStyleMaximumGlyphScalinDefault = kVessaStyleMaximumGlyphScalingAdjustmentDefault;
