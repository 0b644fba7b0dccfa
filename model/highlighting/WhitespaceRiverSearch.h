// Whitespace rivers: chains of word spaces in consecutive lines of a column that line up vertically. The
// search works on the horizontal extents of the whitespace glyphs of the lines around a run's line.
#pragma once

#include "model/highlighting/CPellixChangesAdornment.h"

#include <map>
#include <vector>

namespace corvane::model {

using WhiteSpaceRange = CPellixChangesAdornment::WhiteSpaceRange;
// The whitespace ranges of the neighbour lines on one side of a line, by distance (key 1 is the nearest),
// each in left-to-right order.
using NeighbourMap = std::map<int32, std::vector<WhiteSpaceRange>>;

// True for the Unicode space separators (general category Zs).
CORVANE_MODEL_EXPORT bool IsWhiteSpace(char32_t c);

// Appends x to `out` when a chain that starts with the window [x, x + width] runs through every line of the
// map: in each line some whitespace overlaps the window, which then widens to span the overlapping ranges.
// An empty map, or a map whose keys are not 1, 2, ... in turn, appends nothing.
CORVANE_MODEL_EXPORT void searchOverLappedXPositions(PMReal x, PMReal width, const NeighbourMap& map,
                                                     std::vector<PMReal>& out);

}  // namespace corvane::model
