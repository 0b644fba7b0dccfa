// Bodies of the limit operations of the style, the style command data and the preferences (IVessaStyle.h,
// IPellixPreferences.h), over a corvane::model::StyleLimits or CopyfitLimits member. Every setter calls
// `changeHook()` first (the persistent objects mark themselves changed there, on every call).
#pragma once

#include "model/limits/VessaStyleLimits.h"

#define VESSA_SLIDER_ACCESSORS(limits, changeHook)                                      \
    const PMReal& GetCopyfitSliderLimit() const override { return limits.sliderLimit; } \
    void SetCopyfitSliderLimit(const PMReal& v) override {                              \
        changeHook();                                                                   \
        limits.sliderLimit = v;                                                         \
    }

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

#define VESSA_ADJUSTMENT_FIELD_ACCESSORS(Element, Field, field, limits, changeHook) \
    const PMReal& Get##Field##Element##Adjustment() const override {                \
        return limits.adjustments[corvane::model::kAdjust##Element].field;          \
    }                                                                               \
    void Set##Field##Element##Adjustment(const PMReal& v) override {                \
        changeHook();                                                               \
        limits.adjustments[corvane::model::kAdjust##Element].field = v;             \
    }

#define VESSA_ADJUSTMENT_ACCESSORS(Element, limits, changeHook)                     \
    VESSA_ADJUSTMENT_FIELD_ACCESSORS(Element, Steps, steps, limits, changeHook)     \
    VESSA_ADJUSTMENT_FIELD_ACCESSORS(Element, Minimum, minimum, limits, changeHook) \
    VESSA_ADJUSTMENT_FIELD_ACCESSORS(Element, Maximum, maximum, limits, changeHook) \
    PMReal GetIncrement##Element##Adjustment() const override {                     \
        return limits.AdjustmentIncrement(corvane::model::kAdjust##Element);        \
    }

// A name is kept as it is saved: its text, and whether that text is a key to translate. A key the string was
// once made from (the new-style text with a number appended) is not kept, or lists would show that key.
#define VESSA_NAME_AND_SLIDER_ACCESSORS(limits, changeHook)          \
    const PMString& GetName() const override { return limits.name; } \
    void SetName(const PMString& name) override {                    \
        if (&name == &limits.name) return;                           \
        changeHook();                                                \
        limits.name = PMString(name.GetString());                    \
        limits.name.SetTranslatable(name.IsTranslatable());          \
    }                                                                \
    VESSA_SLIDER_ACCESSORS(limits, changeHook)
