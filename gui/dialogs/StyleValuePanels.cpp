// The edit-style dialog's two panels of values: the rule limits (steps, minimum and maximum of the fourteen
// attributes rules step, with the step size they give) and the copy-fit slider settings (the range of four
// elements and the slider limit, with the change one slider unit makes). Both work on the dialog's working copy
// only. They fill their fields before they listen to them, so opening changes nothing and shows no alert.
// A value is judged when the user commits it (TypedValues.h): one that is refused shows the field and the range it
// takes, and the fields return to what the working copy holds.
#include "gui/dialogs/StylePanelFields.h"
#include "gui/dialogs/TypedValues.h"
#include "gui/helper/VessaGUIHelper.h"
#include "gui/widgets/UIHelper.h"

#include "objmodel/Utils.h"
#include "ui/CAlert.h"
#include "ui/CDialogController.h"
#include "ui/CObserver.h"
#include "ui/HostRequests.h"
#include "ui/IControlView.h"
#include "ui/IWidgetData.h"

#include <cmath>
#include <optional>

namespace corvane::gui {
namespace {

void Write(IPanelControlData* panel, WidgetID field, const PMReal& value) {
    (void)larchmoss::UIHelper().SetPMRealValue(panel, field, value, kTrue, kFalse);
}

// ---- Rule limits --------------------------------------------------------------------------------------------

class EditPellixStyleRuleLimitsObserver final : public CObserver {
public:
    explicit EditPellixStyleRuleLimitsObserver(IPMUnknown* boss) : CObserver(boss) {}

    void AutoAttach() override {
        IPanelControlData* panel = GetPanelControlData();
        if (!panel) return;
        InterfacePtr<IVessaStyle> working(VessaGUIHelper().QueryPellixStyleFromDialogWidget(this));
        for (const LimitFields& row : RuleLimitFields()) Show(panel, row, working.get());
        for (const LimitFields& row : RuleLimitFields())
            for (WidgetID field : {row.minimum, row.maximum, row.steps})
                (void)AttachToWidget(field, IID_ITEXTCONTROLDATA, panel);
    }
    void AutoDetach() override {
        for (const LimitFields& row : RuleLimitFields())
            for (WidgetID field : {row.minimum, row.maximum, row.steps})
                (void)DetachFromWidget(field, IID_ITEXTCONTROLDATA);
    }

    void Update(const ClassID& theChange, ISubject* theSubject, const PMIID& protocol, void*) override {
        if (theChange != kTextChangedMessage || protocol != IID_ITEXTCONTROLDATA) return;
        const WidgetID field = WidgetIDOf(theSubject);
        for (const LimitFields& row : RuleLimitFields())
            if (field == row.minimum || field == row.maximum || field == row.steps) Changed(row, field);
    }

private:
    // The working copy's three values of a row and the step size they give (zeros without a working copy).
    static void Show(IPanelControlData* panel, const LimitFields& row, const IVessaStyle* working) {
        Write(panel, row.minimum, working ? (working->*row.getMinimum)() : PMReal(0));
        Write(panel, row.maximum, working ? (working->*row.getMaximum)() : PMReal(0));
        Write(panel, row.steps, working ? (working->*row.getSteps)() : PMReal(0));
        Write(panel, row.increment, working ? (working->*row.getIncrement)() : PMReal(0));
    }

    // The field committed is judged against the other two of its row: a minimum up to the maximum, a maximum
    // from the minimum, at least one step. Taken, the three go into the working copy together; refused, the row
    // shows the working copy's values again.
    void Changed(const LimitFields& row, WidgetID field) {
        IPanelControlData* panel = GetPanelControlData();
        InterfacePtr<IVessaStyle> working(VessaGUIHelper().QueryPellixStyleFromDialogWidget(this));
        if (!panel || !working) return;
        // A field left as it shows the working copy keeps the working copy's value exactly.
        const auto shown = [&](WidgetID f, const PMReal& (IVessaStyle::*get)() const) {
            const PMReal stored = (working.get()->*get)();
            return ShowsGiven(panel, f, stored) ? stored : ReadNumber(panel, f).value_or(stored);
        };
        const PMReal minimum = shown(row.minimum, row.getMinimum), maximum = shown(row.maximum, row.getMaximum);
        const FieldRange range = field == row.steps     ? StepsRange()
                                 : field == row.minimum ? MinimumRange(maximum)
                                                        : MaximumRange(minimum);
        const char* part = field == row.steps ? kStepsPart : field == row.minimum ? kMinimumPart : kMaximumPart;
        if (!ReadFieldValue(panel, field, range)) {
            Show(panel, row, working.get());
            RefuseFieldValue(FieldName(row.label, part), range,
                             field == row.steps ? "0x10BA00kStepsAlertStringKey" : "0x10BA00kFieldRangeAlertStringKey");
            return;
        }
        (working.get()->*row.setMinimum)(minimum);
        (working.get()->*row.setMaximum)(maximum);
        (working.get()->*row.setSteps)(shown(row.steps, row.getSteps));
        Show(panel, row, working.get());
    }
};

// ---- Copy-fit slider settings ---------------------------------------------------------------------------------

void RefuseSliderLimit() {
    RefuseFieldValue(FieldName("0x10BA00kCopyfitSliderLimitKey"), SliderLimitRange(),
                     "0x10BA00kCopyfitSliderLimitAlertStringKey", CAlert::kInformation);
}

// "±" and the step rounded half up to two decimals, in percent.
PMString PlusMinus(const PMReal& value) {
    PMString text("\u00B1");
    text.AppendNumber(PMReal(std::floor(value.Get() * 100 + 0.5) / 100), 2);
    text.Append("%");
    text.SetTranslatable(kFalse);
    return text;
}

class TightenOrLoosenPanelObserver final : public CObserver {
public:
    explicit TightenOrLoosenPanelObserver(IPMUnknown* boss) : CObserver(boss) {}

    void AutoAttach() override {
        IPanelControlData* panel = GetPanelControlData();
        if (!panel) return;
        InterfacePtr<IVessaStyle> working(VessaGUIHelper().QueryPellixStyleFromDialogWidget(this));
        for (const CopyfitFields& row : CopyfitSettingFields()) {
            Write(panel, row.minimum, working ? (working.get()->*row.getMinimum)() : PMReal(0));
            Write(panel, row.maximum, working ? (working.get()->*row.getMaximum)() : PMReal(0));
        }
        Write(panel, kCopyfitSliderLimitField, working ? working->GetCopyfitSliderLimit() : PMReal(0));
        ShowIncrements(panel, working.get());
        for (const CopyfitFields& row : CopyfitSettingFields()) {
            (void)AttachToWidget(row.minimum, IID_ITEXTCONTROLDATA, panel);
            (void)AttachToWidget(row.maximum, IID_ITEXTCONTROLDATA, panel);
        }
        (void)AttachToWidget(kCopyfitSliderLimitField, IID_ITEXTCONTROLDATA, panel);
        // The host is told of the panel's view once the panel listens.
        Utils<IViewHostRequests> views;
        InterfacePtr<IControlView> view(this, UseDefaultIID());
        if (views && view) views->ViewAttached(view.get());
    }
    void AutoDetach() override {
        for (const CopyfitFields& row : CopyfitSettingFields()) {
            (void)DetachFromWidget(row.minimum, IID_ITEXTCONTROLDATA);
            (void)DetachFromWidget(row.maximum, IID_ITEXTCONTROLDATA);
        }
        (void)DetachFromWidget(kCopyfitSliderLimitField, IID_ITEXTCONTROLDATA);
    }

    // What is typed is kept in the working copy; the fitting panel's slider follows when the style is applied.
    void Update(const ClassID& theChange, ISubject* theSubject, const PMIID& protocol, void*) override {
        if (theChange != kTextChangedMessage || protocol != IID_ITEXTCONTROLDATA) return;
        IPanelControlData* panel = GetPanelControlData();
        InterfacePtr<IVessaStyle> working(VessaGUIHelper().QueryPellixStyleFromDialogWidget(this));
        if (!panel || !working) return;
        const WidgetID field = WidgetIDOf(theSubject);
        if (field == kCopyfitSliderLimitField) {
            SliderLimitChanged(panel, working.get());
            return;
        }
        for (const CopyfitFields& row : CopyfitSettingFields())
            if (field == row.minimum || field == row.maximum) RangeChanged(panel, working.get(), row, field);
    }

private:
    static void ShowIncrements(IPanelControlData* panel, const IVessaStyle* working) {
        larchmoss::UIHelper ui;
        for (const CopyfitFields& row : CopyfitSettingFields())
            (void)ui.SetTextWidget(panel, row.increment, PlusMinus(working ? (working->*row.getIncrement)() : PMReal(0)),
                                   kTrue, kFalse);
    }

    static void RangeChanged(IPanelControlData* panel, IVessaStyle* working, const CopyfitFields& row,
                             WidgetID field) {
        const bool isMinimum = field == row.minimum;
        const FieldRange range =
            isMinimum ? MinimumRange((working->*row.getMaximum)()) : MaximumRange((working->*row.getMinimum)());
        if (const std::optional<PMReal> typed = ReadFieldValue(panel, field, range); !typed) {
            Write(panel, field, isMinimum ? (working->*row.getMinimum)() : (working->*row.getMaximum)());
            RefuseFieldValue(FieldName(isMinimum ? kMinimumPart : kMaximumPart), range, row.alertKey,
                             CAlert::kInformation);
        } else if (isMinimum) {
            (working->*row.setMinimum)(*typed);
        } else {
            (working->*row.setMaximum)(*typed);
        }
        ShowIncrements(panel, working);
    }

    // A limit too small for a whole step of the slider (every step divides by it) is refused.
    static void SliderLimitChanged(IPanelControlData* panel, IVessaStyle* working) {
        if (const std::optional<PMReal> typed = ReadFieldValue(panel, kCopyfitSliderLimitField, SliderLimitRange())) {
            working->SetCopyfitSliderLimit(*typed);
        } else {
            Write(panel, kCopyfitSliderLimitField, working->GetCopyfitSliderLimit());
            RefuseSliderLimit();
        }
        ShowIncrements(panel, working);
    }
};

// OK with a slider limit typed that the copy-fit panel does not take: refused with the panel shown and the field
// focused. (Committing the field refuses it first.) A field that shows the working copy's limit passes as it
// is, whatever the limit: the user did not type it.
class CopyfitSliderSettingsPanelController final : public CDialogController {
public:
    explicit CopyfitSliderSettingsPanelController(IPMUnknown* boss) : CDialogController(boss) {}
    WidgetID ValidateDialogFields(IActiveContext*) override {
        IPanelControlData* panel = GetPanelControlData();
        InterfacePtr<IVessaStyle> working(VessaGUIHelper().QueryPellixStyleFromDialogWidget(this));
        if (!panel || !panel->FindWidget(kCopyfitSliderLimitField) || !working ||
            ReadTypedOrGiven(panel, kCopyfitSliderLimitField, SliderLimitRange(), working->GetCopyfitSliderLimit()))
            return kInvalidWidgetID;
        RefuseSliderLimit();
        return kCopyfitSliderLimitField;
    }
};

}  // namespace
}  // namespace corvane::gui

using namespace corvane::gui;
CREATE_PMINTERFACE(CopyfitSliderSettingsPanelController, kCopyfitSliderSettingsPanelControllerImpl);
CREATE_PMINTERFACE(EditPellixStyleRuleLimitsObserver, kEditPellixStyleRuleLimitsObserverImpl);
CREATE_PMINTERFACE(TightenOrLoosenPanelObserver, kTightenOrLoosenPanelObserverImpl);
