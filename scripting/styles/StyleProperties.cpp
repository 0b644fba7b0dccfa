/*
 * Builds the two lookup tables that the style script provider scans. One holds the real
 * properties, each with a script ID, a name, a getter, a command-data setter and an accepted
 * range; the other holds read-only increments with a getter only. The macros paste one element
 * name into the matching IVessaStyle getter and IPellixStyleCmdData setter, so a misspelled
 * element fails to compile rather than pair an ID with the wrong members. Each table is a
 * function-local static built on its first call and returned by reference.
 */
#include "scripting/styles/StyleProperties.h"

#include <limits>

namespace {
// The largest double. Bounds of minus and plus kAny therefore accept every finite value, while
// Accepted rejects infinities and NaN separately.
constexpr double kAny = std::numeric_limits<double>::max();
}

// clang-format off
#define COPYFIT(Element, minID, maxID)                                                                            \
    {MakeScriptID(minID), "copyfitMinimum" #Element, &IVessaStyle::GetCopyfitMinimum##Element,                    \
     &IPellixStyleCmdData::SetCopyfitMinimum##Element, -kAny, kAny},                                              \
    {MakeScriptID(maxID), "copyfitMaximum" #Element, &IVessaStyle::GetCopyfitMaximum##Element,                    \
     &IPellixStyleCmdData::SetCopyfitMaximum##Element, -kAny, kAny}
// The arguments give the maximum ID before the minimum ID, the reverse of COPYFIT. Both bounds are
// plus and minus `range`, so the FontSize limits accept -1295.9 to 1295.9.
#define LIMITS(Element, maxID, minID, range)                                                                      \
    {MakeScriptID(maxID), "maximum" #Element, &IVessaStyle::GetMaximum##Element##Adjustment,                      \
     &IPellixStyleCmdData::SetMaximum##Element##Adjustment, -(range), range},                                     \
    {MakeScriptID(minID), "minimum" #Element, &IVessaStyle::GetMinimum##Element##Adjustment,                      \
     &IPellixStyleCmdData::SetMinimum##Element##Adjustment, -(range), range}
// Steps range from `lowest` to 1000. SpaceBetween passes 0, so its steps may be 0, while every
// other element needs at least 1.
#define STEPS(Element, stepsID, lowest)                                                                           \
    {MakeScriptID(stepsID), "steps" #Element, &IVessaStyle::GetSteps##Element##Adjustment,                        \
     &IPellixStyleCmdData::SetSteps##Element##Adjustment, lowest, 1000}

const std::vector<StyleRealProperty>& StyleRealProperties() {
    // Only copyfitSliderLimit passes the positive flag, so it accepts any finite value above 0.
    // The last three elements have limits but no steps entries.
    static const std::vector<StyleRealProperty> properties{
        {MakeScriptID("ctsl"), "copyfitSliderLimit", &IVessaStyle::GetCopyfitSliderLimit,
         &IPellixStyleCmdData::SetCopyfitSliderLimit, -kAny, kAny, true},
        COPYFIT(WordSpacing, "cwsi", "cwsx"),
        COPYFIT(LetterSpacing, "clsi", "clsx"),
        COPYFIT(GlyphScaling, "cgsi", "cgsx"),
        COPYFIT(Tracking, "ctri", "ctrx"),
        LIMITS(FontSize, "mafo", "mifs", 1295.9),        STEPS(FontSize, "safs", 1),
        LIMITS(Leading, "male", "mile", 5000),           STEPS(Leading, "sale", 1),
        LIMITS(Tracking, "matr", "mint", 11000),         STEPS(Tracking, "sats", 1),
        LIMITS(HorizontalScale, "mahs", "mihs", 999),    STEPS(HorizontalScale, "sahs", 1),
        LIMITS(SpaceBefore, "masb", "misb", 8640),       STEPS(SpaceBefore, "sasb", 1),
        LIMITS(SpaceAfter, "masa", "misa", 8640),        STEPS(SpaceAfter, "sasa", 1),
        LIMITS(SpaceBetween, "mast", "mist", 8640),      STEPS(SpaceBetween, "sasu", 0),
        LIMITS(WordSpacing, "maws", "miws", 1000),       STEPS(WordSpacing, "saws", 1),
        LIMITS(LetterSpacing, "mals", "mils", 600),      STEPS(LetterSpacing, "sals", 1),
        LIMITS(GlyphScaling, "mxgs", "migs", 150),       STEPS(GlyphScaling, "sags", 1),
        LIMITS(AutoLeading, "maal", "mial", 500),        STEPS(AutoLeading, "saal", 1),
        LIMITS(TextFrameHeight, "matf", "mitf", kAny),
        LIMITS(MiniSpaceBeforeFootnote, "mmsf", "mimf", kAny),
        LIMITS(SpaceBetweenFootnote, "mabf", "mibf", kAny),
    };
    return properties;
}

// Increment entries carry no setter. The provider answers gets for them and passes puts on to the
// base provider.
#define INCREMENT(Element, id) {MakeScriptID(id), "increment" #Element, &IVessaStyle::GetIncrement##Element##Adjustment}

const std::vector<StyleIncrementProperty>& StyleIncrementProperties() {
    static const std::vector<StyleIncrementProperty> properties{
        INCREMENT(FontSize, "sifs"),        INCREMENT(Leading, "sile"),         INCREMENT(Tracking, "sitr"),
        INCREMENT(HorizontalScale, "sihs"), INCREMENT(SpaceBefore, "sisb"),     INCREMENT(SpaceAfter, "sisa"),
        INCREMENT(SpaceBetween, "sist"),    INCREMENT(WordSpacing, "siws"),     INCREMENT(LetterSpacing, "sils"),
        INCREMENT(GlyphScaling, "sigs"),    INCREMENT(AutoLeading, "sial"),     INCREMENT(TextFrameHeight, "sitf"),
        INCREMENT(MiniSpaceBeforeFootnote, "simf"), INCREMENT(SpaceBetweenFootnote, "sibf"),
    };
    return properties;
}
// clang-format on
