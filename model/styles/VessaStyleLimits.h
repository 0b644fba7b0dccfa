// The limit fields of a style (and of the style command data): name, copy-fit slider settings and the
// fourteen adjustment triples, with the increments computed from them.
#pragma once

#include "base/PMReal.h"
#include "base/PMString.h"

#include <array>

namespace corvane::model {

// Copy-fit elements, in the order of the style's fields.
enum CopyfitElement {
    kCopyfitWordSpacing,
    kCopyfitLetterSpacing,
    kCopyfitGlyphScaling,
    kCopyfitTracking,
    kCopyfitCount
};

// Adjustment elements, in the order of the style's fields.
enum AdjustmentElement {
    kAdjustFontSize,
    kAdjustLeading,
    kAdjustTracking,
    kAdjustHorizontalScale,
    kAdjustSpaceBefore,
    kAdjustSpaceAfter,
    kAdjustSpaceBetween,
    kAdjustWordSpacing,
    kAdjustLetterSpacing,
    kAdjustGlyphScaling,
    kAdjustAutoLeading,
    kAdjustTextFrameHeight,
    kAdjustMiniSpaceBeforeFootnote,
    kAdjustSpaceBetweenFootnote,
    kAdjustmentCount
};

struct CopyfitRange {
    PMReal minimum;
    PMReal maximum;
};

struct Adjustment {
    PMReal steps;
    PMReal minimum;
    PMReal maximum;
};

// a / b, or 0 when b is 0 (within 1e-8): a slider limit or a step count of 0 gives no increment rather than an infinity.
inline PMReal SafeDivide(PMReal a, PMReal b) {
    return Abs(b) < PMReal::kTolerance ? PMReal(0.0) : PMReal(a.Get() / b.Get());
}

struct StyleLimits {
    PMString name;
    PMReal sliderLimit;
    std::array<CopyfitRange, kCopyfitCount> copyfit{};
    std::array<Adjustment, kAdjustmentCount> adjustments{};

    // The values a new style starts with.
    static StyleLimits Defaults() {
        StyleLimits l;
        l.sliderLimit = 5;
        l.copyfit = {{{-5, 5}, {-1.5, 1.5}, {-2.5, 2.5}, {0, 0}}};
        l.adjustments = {{
            {10, -2, 2},       // FontSize
            {10, -2, 2},       // Leading
            {10, -50, 50},     // Tracking
            {10, -2, 2},       // HorizontalScale
            {10, -2, 4},       // SpaceBefore
            {10, -3, 6},       // SpaceAfter
            {10, -3, 6},       // SpaceBetween
            {10, -10, 10},     // WordSpacing
            {10, -2, 2},       // LetterSpacing
            {10, -2, 3},       // GlyphScaling
            {10, 0, 20},       // AutoLeading
            {3, -14.4, 14.4},  // TextFrameHeight
            {10, 0, 24},       // MiniSpaceBeforeFootnote
            {10, -3, 12},      // SpaceBetweenFootnote
        }};
        return l;
    }

    // Change per unit of slider amount. Word spacing keeps its sign (a minimum above the maximum gives a
    // negative increment); the other elements use the absolute span.
    PMReal CopyfitIncrement(CopyfitElement e) const {
        const CopyfitRange& r = copyfit[e];
        PMReal span = r.maximum - r.minimum;
        if (e != kCopyfitWordSpacing) span = Abs(span);
        return SafeDivide(span, 2.0 * sliderLimit);
    }
    // The size of one step of an adjustment element.
    PMReal AdjustmentIncrement(AdjustmentElement e) const {
        const Adjustment& a = adjustments[e];
        return SafeDivide(Abs(a.maximum - a.minimum), a.steps);
    }
};

}  // namespace corvane::model
