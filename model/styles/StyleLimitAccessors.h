// Bodies of the limit operations shared by the style and the style command data (VESSA_STYLE_LIMIT_OPERATIONS
// of IVessaStyle.h), over a corvane::model::StyleLimits member. Every setter calls `changeHook()` first (the
// persistent style marks itself changed there, on every call).
#pragma once

#include "model/styles/VessaStyleLimits.h"

// Expands to the copyfit methods of one element. The increment is computed by
// limits.CopyfitIncrement and returned by value, so it has no setter. The minimum and maximum are
// returned by reference into limits.copyfit, so a later setter changes what an earlier getter's
// reference shows. Each setter calls changeHook() before writing, even when the value stays the
// same. Element is pasted into both the method names and the kCopyfit constant, so it must fit
// both: with (Tracking, fLimits, WillChange), GetCopyfitMinimumTracking reads
// fLimits.copyfit[kCopyfitTracking].minimum.
#define VESSA_COPYFIT_ACCESSORS(Element, limits, changeHook)               \
    PMReal GetCopyfitIncrement##Element() const override {                 \
        return limits.CopyfitIncrement(corvane::model::kCopyfit##Element); \
    }                                                                      \
    const PMReal& GetCopyfitMinimum##Element() const override {            \
        return limits.copyfit[corvane::model::kCopyfit##Element].minimum;  \
    }                                                                      \
    void SetCopyfitMinimum##Element(const PMReal& v) override {            \
        changeHook();                                                      \
        limits.copyfit[corvane::model::kCopyfit##Element].minimum = v;     \
    }                                                                      \
    const PMReal& GetCopyfitMaximum##Element() const override {            \
        return limits.copyfit[corvane::model::kCopyfit##Element].maximum;  \
    }                                                                      \
    void SetCopyfitMaximum##Element(const PMReal& v) override {            \
        changeHook();                                                      \
        limits.copyfit[corvane::model::kCopyfit##Element].maximum = v;     \
    }

// Expands to the getter and setter of one stored field of one adjustment element. Field is the
// capitalised word that goes before Element in the method name, and field is the member of the
// adjustments entry: (FontSize, Steps, steps) gives GetStepsFontSizeAdjustment and
// SetStepsFontSizeAdjustment over adjustments[kAdjustFontSize].steps.
#define VESSA_ADJUSTMENT_FIELD_ACCESSORS(Element, Field, field, limits, changeHook) \
    const PMReal& Get##Field##Element##Adjustment() const override {                \
        return limits.adjustments[corvane::model::kAdjust##Element].field;          \
    }                                                                               \
    void Set##Field##Element##Adjustment(const PMReal& v) override {                \
        changeHook();                                                               \
        limits.adjustments[corvane::model::kAdjust##Element].field = v;             \
    }

// Expands to seven methods per element. Steps, minimum and maximum are stored and each has a
// getter and a setter that calls the hook first. The increment is derived by
// limits.AdjustmentIncrement, returned by value and has no setter. With Leading, the methods are
// Get and Set of StepsLeadingAdjustment, MinimumLeadingAdjustment and MaximumLeadingAdjustment,
// plus GetIncrementLeadingAdjustment.
#define VESSA_ADJUSTMENT_ACCESSORS(Element, limits, changeHook)                     \
    VESSA_ADJUSTMENT_FIELD_ACCESSORS(Element, Steps, steps, limits, changeHook)     \
    VESSA_ADJUSTMENT_FIELD_ACCESSORS(Element, Minimum, minimum, limits, changeHook) \
    VESSA_ADJUSTMENT_FIELD_ACCESSORS(Element, Maximum, maximum, limits, changeHook) \
    PMReal GetIncrement##Element##Adjustment() const override {                     \
        return limits.AdjustmentIncrement(corvane::model::kAdjust##Element);        \
    }

// Expands to the whole limit set: the name, the slider limit, four copyfit elements and fourteen
// adjustment elements. SetName is the one setter that can skip the hook: when it is handed the
// stored name object itself, it returns before calling changeHook(), so nothing is marked changed.
// Any other name, even an equal copy, calls the hook and is assigned. An element added here must
// also have its kCopyfit or kAdjust constant and the matching interface methods, or the overrides
// fail to compile.
#define VESSA_STYLE_LIMIT_ACCESSORS(limits, changeHook)                                 \
    const PMString& GetName() const override { return limits.name; }                    \
    void SetName(const PMString& name) override {                                       \
        if (&name == &limits.name) return;                                              \
        changeHook();                                                                   \
        limits.name = name;                                                             \
    }                                                                                   \
    const PMReal& GetCopyfitSliderLimit() const override { return limits.sliderLimit; } \
    void SetCopyfitSliderLimit(const PMReal& v) override {                              \
        changeHook();                                                                   \
        limits.sliderLimit = v;                                                         \
    }                                                                                   \
    VESSA_COPYFIT_ACCESSORS(WordSpacing, limits, changeHook)                            \
    VESSA_COPYFIT_ACCESSORS(LetterSpacing, limits, changeHook)                          \
    VESSA_COPYFIT_ACCESSORS(GlyphScaling, limits, changeHook)                           \
    VESSA_COPYFIT_ACCESSORS(Tracking, limits, changeHook)                               \
    VESSA_ADJUSTMENT_ACCESSORS(FontSize, limits, changeHook)                            \
    VESSA_ADJUSTMENT_ACCESSORS(Leading, limits, changeHook)                             \
    VESSA_ADJUSTMENT_ACCESSORS(Tracking, limits, changeHook)                            \
    VESSA_ADJUSTMENT_ACCESSORS(HorizontalScale, limits, changeHook)                     \
    VESSA_ADJUSTMENT_ACCESSORS(SpaceBefore, limits, changeHook)                         \
    VESSA_ADJUSTMENT_ACCESSORS(SpaceAfter, limits, changeHook)                          \
    VESSA_ADJUSTMENT_ACCESSORS(SpaceBetween, limits, changeHook)                        \
    VESSA_ADJUSTMENT_ACCESSORS(WordSpacing, limits, changeHook)                         \
    VESSA_ADJUSTMENT_ACCESSORS(LetterSpacing, limits, changeHook)                       \
    VESSA_ADJUSTMENT_ACCESSORS(GlyphScaling, limits, changeHook)                        \
    VESSA_ADJUSTMENT_ACCESSORS(AutoLeading, limits, changeHook)                         \
    VESSA_ADJUSTMENT_ACCESSORS(TextFrameHeight, limits, changeHook)                     \
    VESSA_ADJUSTMENT_ACCESSORS(MiniSpaceBeforeFootnote, limits, changeHook)             \
    VESSA_ADJUSTMENT_ACCESSORS(SpaceBetweenFootnote, limits, changeHook)
