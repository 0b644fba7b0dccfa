// Numbers the user commits in the fields of the dialogs (Return, Tab, leaving the field, OK): read, checked
// against what the field takes, and refused with one alert that names the field and the range it takes. A field
// is read only once its text is committed, so a number half typed ("-", "0.", "1e") is never judged. What is
// judged is what the user typed: a field that still shows the value the dialog was given keeps that value as it
// is, even one beyond what the field takes (a script may store such values).
#pragma once

#include "base/PMReal.h"
#include "base/PMString.h"
#include "ui/CAlert.h"
#include "ui/UIIDs.h"

#include <optional>

class IPanelControlData;

namespace corvane::gui {

// The largest magnitude a field takes: what a 32-bit integer holds. A value beyond it is refused rather than
// stored as a number nobody could type back or read whole.
constexpr double kLargestFieldValue = 2147483647;

// What a field takes: a number from `lowest` to `highest` (PMReal's tolerance allowed at both ends), above
// `lowest` when `aboveLowest`, a whole number when `whole`.
struct FieldRange {
    double lowest = -kLargestFieldValue;
    double highest = kLargestFieldValue;
    bool whole = false;
    bool aboveLowest = false;

    bool Takes(double value) const;
};

// The copy-fit values, in the style panels and the preferences alike. The slider moves in whole steps between
// -limit and limit: a limit below half a step leaves it no whole step to span.
constexpr double kSmallestSliderLimit = 0.5;
inline FieldRange SliderLimitRange() { return {kSmallestSliderLimit, kLargestFieldValue}; }
// A count: a whole number from `lowest` up to what a field holds.
inline FieldRange WholeRange(double lowest) { return {lowest, kLargestFieldValue, true}; }
// A minimum up to its maximum, a maximum from its minimum.
inline FieldRange MinimumRange(const PMReal& maximum) { return {-kLargestFieldValue, maximum.Get()}; }
inline FieldRange MaximumRange(const PMReal& minimum) { return {minimum.Get(), kLargestFieldValue}; }
// Steps between a minimum and a maximum: at least one (fewer would divide by zero).
inline FieldRange StepsRange() { return {1, kLargestFieldValue}; }

// The number the field holds; nothing for a missing field, a blank text or one that is no finite number.
std::optional<PMReal> ReadNumber(IPanelControlData* panel, WidgetID field);
// The number the field holds when `range` takes it; nothing otherwise.
std::optional<PMReal> ReadFieldValue(IPanelControlData* panel, WidgetID field, const FieldRange& range);
// Whether the field shows `given` as the dialog wrote it there: the user left it as it was given.
bool ShowsGiven(IPanelControlData* panel, WidgetID field, const PMReal& given);
// What the user left in the field: `given`, unjudged, while the field shows it; otherwise what was typed, when
// `range` takes it, and nothing when it does not.
std::optional<PMReal> ReadTypedOrGiven(IPanelControlData* panel, WidgetID field, const FieldRange& range,
                                       const PMReal& given);

// A field's name in alerts: the translation of `label` (a localisation key), then ", " and the translation of
// `part` when there is one ("Word spacing, maximum").
PMString FieldName(PMString label, const char* part = nullptr);
// The keys of a field's part, for FieldName.
constexpr const char* kMinimumPart = "0x10BA00kFieldMinimumKey";
constexpr const char* kMaximumPart = "0x10BA00kFieldMaximumKey";
constexpr const char* kStepsPart = "0x10BA00kFieldStepsKey";
// The alert of a value refused: `key` (whose text holds ^1 for the field, ^2 and ^3 for the ends of the range)
// as an alert of `kind`. Without a key, the error alert of a number out of range, or of a whole number out of
// range for a range of whole numbers.
void RefuseFieldValue(const PMString& field, const FieldRange& range, const char* key = nullptr,
                      CAlert::AlertKind kind = CAlert::kError);

}  // namespace corvane::gui
