// The limit fields of a style (and of the style command data): name, copy-fit slider settings and the
// fourteen adjustment triples, with the increments computed from them. The copy-fit part is the
// preferences' too. The elements are those of model/interfaces/StyleElements.def.
#pragma once

#include "base/PMReal.h"
#include "base/PMString.h"

#include <array>
#include <cmath>

namespace corvane::model {

enum CopyfitElement {
#define PELLIX_COPYFIT_ELEMENT(Element, ...) kCopyfit##Element,
#include "model/interfaces/StyleElements.def"
    kCopyfitCount
};

enum AdjustmentElement {
#define PELLIX_ADJUSTMENT_ELEMENT(Element, ...) kAdjust##Element,
#include "model/interfaces/StyleElements.def"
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

// a / b, or 0 when |b| is below PMReal's tolerance or either is not a finite number: a slider limit or a step count of 0
// (or one too small to divide by) gives no increment rather than a huge or undefined one. The raw values are
// compared: PMReal's tolerant comparison would take every small divisor for a non-zero one.
inline PMReal SafeDivide(PMReal a, PMReal b) {
    const double x = a.Get(), y = b.Get();
    if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(y) < PMReal::kTolerance) return PMReal(0.0);
    const double q = x / y;
    return std::isfinite(q) ? PMReal(q) : PMReal(0.0);
}

// The copy-fit slider's limit and the range of change of each copy-fit element.
struct CopyfitLimits {
    PMReal sliderLimit;
    std::array<CopyfitRange, kCopyfitCount> copyfit{};

    // The values new preferences start with.
    static CopyfitLimits PreferencesDefaults() {
        return {10,
                {{
#define PELLIX_COPYFIT_ELEMENT(Element, StyleMinimum, StyleMaximum, PreferencesMinimum, PreferencesMaximum) \
    {PreferencesMinimum, PreferencesMaximum},
#include "model/interfaces/StyleElements.def"
                }}};
    }

    // Change per unit of slider amount. Word spacing keeps its sign (a minimum above the maximum gives a
    // negative increment); the other elements use the absolute span.
    PMReal CopyfitIncrement(CopyfitElement e) const {
        const CopyfitRange& r = copyfit[e];
        PMReal span = r.maximum - r.minimum;
        if (e != kCopyfitWordSpacing) span = Abs(span);
        return SafeDivide(span, 2.0 * sliderLimit);
    }
};

struct StyleLimits : CopyfitLimits {
    PMString name;
    std::array<Adjustment, kAdjustmentCount> adjustments{};

    // The values a new style starts with.
    static StyleLimits Defaults() {
        StyleLimits l;
        l.sliderLimit = 5;
        l.copyfit = {{
#define PELLIX_COPYFIT_ELEMENT(Element, StyleMinimum, StyleMaximum, PreferencesMinimum, PreferencesMaximum) \
    {StyleMinimum, StyleMaximum},
#include "model/interfaces/StyleElements.def"
        }};
        l.adjustments = {{
#define PELLIX_ADJUSTMENT_ELEMENT(Element, Steps, Minimum, Maximum) {Steps, Minimum, Maximum},
#include "model/interfaces/StyleElements.def"
        }};
        return l;
    }

    // The size of one step of an adjustment element.
    PMReal AdjustmentIncrement(AdjustmentElement e) const {
        const Adjustment& a = adjustments[e];
        return SafeDivide(Abs(a.maximum - a.minimum), a.steps);
    }
};

}  // namespace corvane::model
