// The fields of the edit-style dialog's panels of values, with the working copy's accessors behind them: the
// rule limits (steps, minimum and maximum of the fourteen attributes rules step) and the copy-fit slider
// settings (minimum and maximum of four elements, and the slider limit).
#pragma once

#include "gui/plugin/GuiIDs.h"

#include "model/interfaces/IVessaStyle.h"

#include <array>

namespace corvane::gui {

// One row of the rule-limits panel: the widgets of one stepped attribute and the working copy's
// accessors behind them, as member-function pointers called like (working->*getMinimum)(). The
// increment has a getter only, because the panel shows it but never stores it.
struct LimitFields {
    const char* label;  // localisation key
    // The observer listens to minimum, maximum and steps; increment is only written, with what
    // getIncrement returns once the other three are stored.
    WidgetID minimum, maximum, steps, increment;
    // These signatures must match IVessaStyle's accessors exactly, or taking their addresses in
    // the macro below does not compile.
    const PMReal& (IVessaStyle::*getMinimum)() const;
    void (IVessaStyle::*setMinimum)(const PMReal&);
    const PMReal& (IVessaStyle::*getMaximum)() const;
    void (IVessaStyle::*setMaximum)(const PMReal&);
    const PMReal& (IVessaStyle::*getSteps)() const;
    void (IVessaStyle::*setSteps)(const PMReal&);
    // Returns by value, unlike the stored values' getters, which return references.
    PMReal (IVessaStyle::*getIncrement)() const;
};

// Pastes Element into the seven accessor names. For example, FontSize gives
// GetMinimumFontSizeAdjustment, SetMinimumFontSizeAdjustment and so on through
// GetIncrementFontSizeAdjustment. The arguments fill the struct in its member order.
#define CORVANE_LIMIT(Element, Label, Min, Max, Steps, Increment)                                             \
    LimitFields {                                                                                             \
        Label, WidgetID(Min), WidgetID(Max), WidgetID(Steps), WidgetID(Increment),                            \
            &IVessaStyle::GetMinimum##Element##Adjustment, &IVessaStyle::SetMinimum##Element##Adjustment,     \
            &IVessaStyle::GetMaximum##Element##Adjustment, &IVessaStyle::SetMaximum##Element##Adjustment,     \
            &IVessaStyle::GetSteps##Element##Adjustment, &IVessaStyle::SetSteps##Element##Adjustment,         \
            &IVessaStyle::GetIncrement##Element##Adjustment                                                   \
    }

// Built once on the first call and shared after that. Its row order is the order in which the
// panel fills the fields and attaches to them.
inline const std::array<LimitFields, 14>& RuleLimitFields() {
    // A row missing from the initializer would leave a value-initialised row with a null label and
    // null pointers, so the count must match.
    static const std::array<LimitFields, 14> fields{
        CORVANE_LIMIT(FontSize, "0x10BA00kLimitsFontSizeKey", 0x10BB06, 0x10BB1C, 0x10BBF6, 0x10BAF0),
        CORVANE_LIMIT(Leading, "0x10BA00kLimitsLeadingKey", 0x10BB07, 0x10BB1D, 0x10BBF7, 0x10BAF1),
        CORVANE_LIMIT(AutoLeading, "0x10BA00kLimitsAutoLeadingKey", 0x10BB08, 0x10BB1E, 0x10BBFF, 0x10BAF2),
        CORVANE_LIMIT(Tracking, "0x10BA00kLimitsTrackingKey", 0x10BB09, 0x10BB1F, 0x10BBF8, 0x10BAF3),
        CORVANE_LIMIT(HorizontalScale, "0x10BA00kLimitsHorizontalScaleKey", 0x10BB0A, 0x10BB20, 0x10BBF9, 0x10BAF4),
        CORVANE_LIMIT(SpaceBefore, "0x10BA00kLimitsSpaceBeforeKey", 0x10BB0C, 0x10BB22, 0x10BBFA, 0x10BAF6),
        CORVANE_LIMIT(SpaceAfter, "0x10BA00kLimitsSpaceAfterKey", 0x10BB0D, 0x10BB23, 0x10BBFB, 0x10BAF7),
        CORVANE_LIMIT(SpaceBetween, "0x10BA00kLimitsSpaceBetweenKey", 0x10BC32, 0x10BC34, 0x10BC36, 0x10BC31),
        CORVANE_LIMIT(TextFrameHeight, "0x10BA00kLimitsTextFrameHeightKey", 0x10BB0E, 0x10BB24, 0x10BC00, 0x10BAF8),
        CORVANE_LIMIT(MiniSpaceBeforeFootnote, "0x10BA00kLimitsSpaceBeforeFootnoteKey", 0x10BB0F, 0x10BB25, 0x10BC01,
                      0x10BAF9),
        CORVANE_LIMIT(SpaceBetweenFootnote, "0x10BA00kLimitsSpaceBetweenFootnotesKey", 0x10BB10, 0x10BB26, 0x10BC02,
                      0x10BAFA),
        CORVANE_LIMIT(WordSpacing, "0x10BA00kLimitsWordSpacingKey", 0x10BB3C, 0x10BB42, 0x10BBFC, 0x10BB36),
        CORVANE_LIMIT(LetterSpacing, "0x10BA00kLimitsLetterSpacingKey", 0x10BB3D, 0x10BB43, 0x10BBFD, 0x10BB37),
        CORVANE_LIMIT(GlyphScaling, "0x10BA00kLimitsGlyphScalingKey", 0x10BB3E, 0x10BB44, 0x10BBFE, 0x10BB38),
    };
    return fields;
}
#undef CORVANE_LIMIT

// Like LimitFields but without steps, and with an alertKey that is passed on when a typed minimum
// or maximum is refused.
struct CopyfitFields {
    const char* label;     // localisation key
    const char* alertKey;  // shown when the minimum passes the maximum
    WidgetID minimum, maximum, increment;
    const PMReal& (IVessaStyle::*getMinimum)() const;
    void (IVessaStyle::*setMinimum)(const PMReal&);
    const PMReal& (IVessaStyle::*getMaximum)() const;
    void (IVessaStyle::*setMaximum)(const PMReal&);
    PMReal (IVessaStyle::*getIncrement)() const;
};

// Pastes Element after GetCopyfitMinimum, SetCopyfitMinimum, GetCopyfitMaximum, SetCopyfitMaximum
// and GetCopyfitIncrement; WordSpacing gives GetCopyfitMinimumWordSpacing, for example.
#define CORVANE_COPYFIT(Element, Label, Alert, Min, Max, Increment)                                          \
    CopyfitFields {                                                                                          \
        Label, Alert, WidgetID(Min), WidgetID(Max), WidgetID(Increment), &IVessaStyle::GetCopyfitMinimum##Element, \
            &IVessaStyle::SetCopyfitMinimum##Element, &IVessaStyle::GetCopyfitMaximum##Element,              \
            &IVessaStyle::SetCopyfitMaximum##Element, &IVessaStyle::GetCopyfitIncrement##Element             \
    }

// Built once, four rows; the copy-fit observer writes, attaches and shows increments in this
// order.
inline const std::array<CopyfitFields, 4>& CopyfitSettingFields() {
    static const std::array<CopyfitFields, 4> fields{
        CORVANE_COPYFIT(WordSpacing, "0x10BA00kVessaGuiWordSpacingKey", "0x10BA00kWordSpacingAlertKey", 0x10BA1D,
                        0x10BA1F, 0x10BAE9),
        CORVANE_COPYFIT(LetterSpacing, "0x10BA00kVessaGuiLetterSpacingKey", "0x10BA00kLetterSpacingAlertKey",
                        0x10BA20, 0x10BA22, 0x10BAEA),
        CORVANE_COPYFIT(GlyphScaling, "0x10BA00kVessaGuiGlyphScalingKey", "0x10BA00kGlyphScalingAlertKey", 0x10BA23,
                        0x10BA25, 0x10BAEB),
        CORVANE_COPYFIT(Tracking, "0x10BA00kVessaGuiTrackingKey", "0x10BA00kTrackingAlertKey", 0x10BA2A, 0x10BAE6,
                        0x10BAE7),
    };
    return fields;
}
#undef CORVANE_COPYFIT

// The slider limit sits outside the rows: it has no minimum-maximum pair and is read and written
// through GetCopyfitSliderLimit and SetCopyfitSliderLimit.
constexpr WidgetID kCopyfitSliderLimitField{0x10BAE2};

}  // namespace corvane::gui
