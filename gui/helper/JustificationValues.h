// The ten values the fitting panel shows beside its copy-fit slider: word spacing, letter spacing and glyph
// scaling (minimum, desired, maximum, as fractions: 1.0 is 100 %) of the paragraph, and the tracking (in
// thousandths of an em, as the user types it).
#pragma once

#include "base/PMReal.h"
#include "base/PMString.h"
#include "base/UIDRef.h"
#include "text/TextRange.h"

#include <array>

class IPanelControlData;

namespace corvane::gui {

struct JustificationValues {
    static constexpr int32 kCount = 10;
    static constexpr int32 kTracking = 9;
    std::array<PMReal, kCount> values{};
};

// The attribute class each value is read from, in the order of the value boxes.
ClassID JustificationValueClass(int32 index);
// The values in effect at the start of `range` of the story `story`; all zero when the story cannot be read.
JustificationValues ReadJustificationValues(const UIDRef& story, const RangeData& range);
// The defaults of the front document (the session's without one); a value missing from them is 0.
JustificationValues ReadDefaultJustificationValues();
// A value as its box shows it: the spacing values as per cent with one decimal ("90.0%"), the tracking as a
// plain number ("20").
PMString FormatJustificationValue(int32 index, const PMReal& value);
// Writes the ten values into the panel's boxes (redraw, no notification); nothing when a box is missing.
void ShowJustificationValues(IPanelControlData* panel, const JustificationValues& values);

}  // namespace corvane::gui
