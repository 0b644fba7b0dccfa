// Justification: the spacing that brings a line's content width to the column width, moving word spacing,
// then letter spacing, then glyph scaling within the paragraph's ranges.
#pragma once

#include <cmath>

#include "font/LineBreaker.h"

namespace host::font {

// A justification solution is accepted when the line is this close to the column width.
constexpr double kJustifyTolerance = 1e-9;

// Spacing that brings the content width, `width(spacing)`, to `target`: stretching moves word spacing up to its
// maximum, then letter spacing, then glyph scaling (and word spacing beyond its maximum when all are at their
// maximum); shrinking moves them the same way down to their minimums. `natural` is the width at `desired`.
template <class Width>
Spacing Justify(const Width& width, double target, double natural, bool hasWordSpaces, const Spacing& desired,
                const ParaStyle& para) {
    using Field = double Spacing::*;
    struct Stage {
        Field field;
        const SpacingRange* range;
    };
    const Stage stages[] = {{&Spacing::wordSpacing, &para.wordSpacing},
                            {&Spacing::letterSpacing, &para.letterSpacing},
                            {&Spacing::glyphScaling, &para.glyphScaling}};
    // The value of `field` between lo and hi (wLo <= target <= wHi) that meets the target. The width is linear
    // in one field unless a tab stop or a clamp at zero intervenes, so try the straight line first, then
    // bisect, keeping the side that does not exceed the target.
    auto solve = [&](Spacing lo, double wLo, Spacing hi, double wHi, Field field) {
        if (wHi - wLo > 0) {
            Spacing guess = lo;
            guess.*field = lo.*field + (target - wLo) / (wHi - wLo) * (hi.*field - lo.*field);
            if (std::abs(width(guess) - target) <= kJustifyTolerance) return guess;
        }
        for (int i = 0; i < 60; ++i) {
            Spacing mid = lo;
            mid.*field = 0.5 * (lo.*field + hi.*field);
            (width(mid) <= target ? lo : hi) = mid;
        }
        return lo;
    };

    Spacing p = desired;
    double w = natural;
    if (w <= target) {
        for (const Stage& st : stages) {
            Spacing next = p;
            next.*st.field = st.range->maximum;
            const double wNext = next.*st.field == p.*st.field ? w : width(next);
            if (wNext >= target) return solve(p, w, next, wNext, st.field);
            p = next;
            w = wNext;
        }
        if (!hasWordSpaces) return p;
        Spacing wide = p;
        double wWide = w;
        for (int i = 0; i < 40 && wWide < target; ++i) {
            wide.wordSpacing = 2 * wide.wordSpacing + 1;
            wWide = width(wide);
        }
        return solve(p, w, wide, wWide, &Spacing::wordSpacing);
    }
    for (const Stage& st : stages) {
        Spacing next = p;
        next.*st.field = st.range->minimum;
        const double wNext = next.*st.field == p.*st.field ? w : width(next);
        if (wNext <= target) return solve(next, wNext, p, w, st.field);
        p = next;
        w = wNext;
    }
    return p;  // wider than the column even at the minimums (a line of a single overlong character)
}

}  // namespace host::font
