/*
 * Tests whether a vertical chain of word spaces runs through the lines around a given line. A
 * tolerant range test and an overlap test drive the search, which walks the neighbour lines
 * nearest first, widening its window at each line.
 */
#include "model/highlighting/WhitespaceRiverSearch.h"

#include <algorithm>
#include <array>

namespace corvane::model {

namespace {

constexpr std::array<char32_t, 17> kSpaces = {0x0020, 0x00A0, 0x1680, 0x2000, 0x2001, 0x2002, 0x2003, 0x2004, 0x2005,
                                              0x2006, 0x2007, 0x2008, 0x2009, 0x200A, 0x202F, 0x205F, 0x3000};

bool Within(double v, double low, double high) {
    return low <= v + PMReal::kTolerance && v <= high + PMReal::kTolerance;
}

// True when the range touches the window: one of its ends lies in it, or it holds the whole window.
bool Overlaps(const WhiteSpaceRange& range, double a, double b) {
    const double o = range.left.Get(), t = range.right.Get();
    return Within(t, a, b) || Within(o, a, b) || (o <= a + PMReal::kTolerance && b <= t + PMReal::kTolerance);
}

}  // namespace

bool IsWhiteSpace(char32_t c) { return std::find(kSpaces.begin(), kSpaces.end(), c) != kSpaces.end(); }

void searchOverLappedXPositions(PMReal x, PMReal width, const NeighbourMap& map, std::vector<PMReal>& out) {
    double a = x.Get(), b = (x + width).Get();
    const int32 lines = int32(map.size());
    // With size distinct keys, a missing key among 1..size means the keys are not 1, 2, … in turn,
    // so the search stops.
    for (int32 key = 1; key <= lines; ++key) {
        auto entry = map.find(key);
        if (entry == map.end()) return;
        const WhiteSpaceRange* first = nullptr;
        const WhiteSpaceRange* last = nullptr;
        for (const WhiteSpaceRange& range : entry->second) {
            if (!Overlaps(range, a, b)) continue;
            if (!first) first = &range;
            last = &range;
        }
        if (!first) return;
        // Ranges are left to right, so the new window spans every overlapping range. For example,
        // window [10,14] with ranges [8,11] and [13,16] becomes [8,16].
        a = first->left.Get();
        b = last->right.Get();
    }
    // An empty map appends nothing.
    if (lines > 0) out.push_back(x);
}

}  // namespace corvane::model
