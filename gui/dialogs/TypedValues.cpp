/*
 * Reads a committed number from a panel's text widget, judges it against a FieldRange, and builds
 * the alert that refuses it. ReadNumber fetches and parses the widget's text, and ReadFieldValue
 * adds the range check. ReadTypedOrGiven first compares the widget's text with the given value as
 * formatted by Number, so an untouched field skips the check. RefuseFieldValue formats the range
 * ends through the same Number helper and puts them, with a name from FieldName, into a translated
 * message.
 */
#include "gui/dialogs/TypedValues.h"

#include "ui/IControlView.h"
#include "ui/IWidgetData.h"

#include <cmath>
#include <utility>

namespace corvane::gui {
namespace {

// ShowsGiven matches a field's text against this exact string, so a value written into a field
// with any other formatting never counts as given.
PMString Number(double value) {
    PMString text;
    text.AppendNumber(PMReal(value), ITextValue::kDefaultPrecision);
    text.SetTranslatable(kFalse);
    return text;
}

}  // namespace

// Non-finite values fail first, and both ends are widened by the tolerance. With aboveLowest,
// lowest itself and anything within tolerance above it are refused. The whole check has no
// tolerance: 3.0 passes, while 3.5 and 2.9999 fail.
bool FieldRange::Takes(double value) const {
    if (!std::isfinite(value) || value < lowest - PMReal::kTolerance || value > highest + PMReal::kTolerance)
        return false;
    if (aboveLowest && value <= lowest + PMReal::kTolerance) return false;
    return !whole || value == std::trunc(value);
}

std::optional<PMReal> ReadNumber(IPanelControlData* panel, WidgetID field) {
    InterfacePtr<ITextValue> number(panel ? panel->FindWidget(field) : nullptr, UseDefaultIID());
    bool16 blank = kFalse, invalid = kFalse;
    const PMReal read = number ? number->GetTextAsValue(&blank, &invalid) : PMReal(0);
    // A missing panel or widget, a blank text and a text the widget cannot parse all give nothing.
    if (!number || blank || invalid || !std::isfinite(read.Get())) return std::nullopt;
    return read;
}

std::optional<PMReal> ReadFieldValue(IPanelControlData* panel, WidgetID field, const FieldRange& range) {
    const std::optional<PMReal> read = ReadNumber(panel, field);
    if (!read || !range.Takes(read->Get())) return std::nullopt;
    return read;
}

bool ShowsGiven(IPanelControlData* panel, WidgetID field, const PMReal& given) {
    InterfacePtr<ITextControlData> text(panel ? panel->FindWidget(field) : nullptr, UseDefaultIID());
    // The comparison is on exact text. A field whose text differs from Number's output by even a
    // trailing zero typed after it no longer shows the given value and is judged as typed. A
    // non-finite given never matches.
    return text && std::isfinite(given.Get()) && text->GetString().GetString() == Number(given.Get()).GetString();
}

std::optional<PMReal> ReadTypedOrGiven(IPanelControlData* panel, WidgetID field, const FieldRange& range,
                                       const PMReal& given) {
    if (ShowsGiven(panel, field, given)) return given;
    return ReadFieldValue(panel, field, range);
}

PMString FieldName(PMString label, const char* part) {
    PMString name = std::move(label);
    name.Translate();
    if (part) {
        name.Append(", ");
        name.Append(PMString(part, PMString::kTranslateDuringCall));
    }
    name.SetTranslatable(kFalse);
    return name;
}

void RefuseFieldValue(const PMString& field, const FieldRange& range, const char* key, CAlert::AlertKind kind) {
    // A key from the caller wins; otherwise the whole flag picks between the two range keys.
    if (!key) key = range.whole ? "0x10BA00kFieldWholeRangeAlertStringKey" : "0x10BA00kFieldRangeAlertStringKey";
    PMString message;
    message.SetKey(key);
    message.Translate();
    StringUtils::ReplaceStringParameters(&message, field, Number(range.lowest), Number(range.highest));
    message.SetTranslatable(kFalse);
    // Any kind but information or warning, the default kError included, shows an error alert.
    switch (kind) {
    case CAlert::kInformation: CAlert::InformationAlert(message); break;
    case CAlert::kWarning: CAlert::WarningAlert(message); break;
    default: CAlert::ErrorAlert(message); break;
    }
}

}  // namespace corvane::gui
