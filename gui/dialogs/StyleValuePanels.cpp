// The edit-style dialog's two panels of values: the rule limits (steps, minimum and maximum of the fourteen
// attributes rules step, with the step size they give) and the copy-fit slider settings (the range of four
// elements and the slider limit, with the change one slider unit makes). Both work on the dialog's working copy
// only. They fill their fields before they listen to them, so opening changes nothing and shows no alert.
// Every keystroke is judged as it comes: a field still empty or holding only the start of a number waits, a
// value that is refused shows why and the fields return to what the working copy holds.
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

namespace corvane::gui {
namespace {

using larchmoss::Key;

void Write(IPanelControlData* panel, WidgetID field, const PMReal& value) {
    (void)larchmoss::UIHelper().SetPMRealValue(panel, field, value, kTrue, kFalse);
}

void RefuseNumber() { CAlert::ErrorAlert(Key("0x10BA00kNotANumberAlertStringKey")); }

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
            if (field == row.minimum || field == row.maximum || field == row.steps) Changed(row);
    }

private:
    // The working copy's three values of a row and the step size they give (zeros without a working copy).
    static void Show(IPanelControlData* panel, const LimitFields& row, const IVessaStyle* working) {
        Write(panel, row.minimum, working ? (working->*row.getMinimum)() : PMReal(0));
        Write(panel, row.maximum, working ? (working->*row.getMaximum)() : PMReal(0));
        Write(panel, row.steps, working ? (working->*row.getSteps)() : PMReal(0));
        Write(panel, row.increment, working ? (working->*row.getIncrement)() : PMReal(0));
    }

    // The three fields of the row are taken together: a minimum above the maximum, or fewer than one step,
    // is refused and the row shows the working copy's values again.
    void Changed(const LimitFields& row) {
        IPanelControlData* panel = GetPanelControlData();
        InterfacePtr<IVessaStyle> working(VessaGUIHelper().QueryPellixStyleFromDialogWidget(this));
        if (!panel || !working) return;
        PMReal minimum, maximum, steps;
        const Typed read[] = {ReadTypedValue(panel, row.minimum, minimum), ReadTypedValue(panel, row.maximum, maximum),
                              ReadTypedValue(panel, row.steps, steps)};
        for (Typed t : read)
            if (t == Typed::kIncomplete) return;
        PMString refusal;
        for (Typed t : read)
            if (t == Typed::kRefused) refusal = Key("0x10BA00kNotANumberAlertStringKey");
        if (refusal.IsEmpty() && minimum.Get() > maximum.Get() + PMReal::kTolerance)
            refusal = PMString("Minimum value greater than maximum value");
        if (refusal.IsEmpty() && steps.Get() < 1 - PMReal::kTolerance) refusal = Key("0x10BA00kStepsAlertStringKey");
        if (refusal.IsEmpty()) {
            (working.get()->*row.setMinimum)(minimum);
            (working.get()->*row.setMaximum)(maximum);
            (working.get()->*row.setSteps)(steps);
        }
        Show(panel, row, working.get());
        if (!refusal.IsEmpty()) CAlert::ErrorAlert(refusal);
    }
};

// ---- Copy-fit slider settings ---------------------------------------------------------------------------------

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
        const PMReal stored = isMinimum ? (working->*row.getMinimum)() : (working->*row.getMaximum)();
        PMReal typed;
        switch (ReadTypedValue(panel, field, typed)) {
        case Typed::kIncomplete: return;
        case Typed::kRefused:
            Write(panel, field, stored);
            RefuseNumber();
            return;
        case Typed::kValue: break;
        }
        const bool crossed = isMinimum ? typed.Get() > (working->*row.getMaximum)().Get() + PMReal::kTolerance
                                       : (working->*row.getMinimum)().Get() - PMReal::kTolerance > typed.Get();
        if (crossed) {
            Write(panel, field, stored);
            CAlert::InformationAlert(Key(row.alertKey));
        } else if (isMinimum) {
            (working->*row.setMinimum)(typed);
        } else {
            (working->*row.setMaximum)(typed);
        }
        ShowIncrements(panel, working);
    }

    // A limit of 0 or less would make every step infinite: it is refused (a bare zero may still become 0.5:
    // it waits, and OK refuses it if it stays).
    static void SliderLimitChanged(IPanelControlData* panel, IVessaStyle* working) {
        PMReal typed;
        const Typed read = ReadTypedValue(panel, kCopyfitSliderLimitField, typed);
        if (read == Typed::kIncomplete || (read == Typed::kValue && HoldsOnlyZeros(panel, kCopyfitSliderLimitField)))
            return;
        if (read == Typed::kValue && typed.Get() > PMReal::kTolerance) {
            working->SetCopyfitSliderLimit(typed);
        } else {
            Write(panel, kCopyfitSliderLimitField, working->GetCopyfitSliderLimit());
            if (read == Typed::kRefused) RefuseNumber();
            else CAlert::InformationAlert(Key("0x10BA00kCopyfitSliderLimitAlertStringKey"));
        }
        ShowIncrements(panel, working);
    }
};

// OK with a slider limit left at zero: refused with the panel shown and the field focused.
class CopyfitSliderSettingsPanelController final : public CDialogController {
public:
    explicit CopyfitSliderSettingsPanelController(IPMUnknown* boss) : CDialogController(boss) {}
    WidgetID ValidateDialogFields(IActiveContext*) override {
        IPanelControlData* panel = GetPanelControlData();
        PMReal typed;
        if (!panel || !panel->FindWidget(kCopyfitSliderLimitField)) return kInvalidWidgetID;
        if (ReadTypedValue(panel, kCopyfitSliderLimitField, typed) == Typed::kValue && typed.Get() > PMReal::kTolerance)
            return kInvalidWidgetID;
        InterfacePtr<IVessaStyle> working(VessaGUIHelper().QueryPellixStyleFromDialogWidget(this));
        if (working) Write(panel, kCopyfitSliderLimitField, working->GetCopyfitSliderLimit());
        CAlert::InformationAlert(Key("0x10BA00kCopyfitSliderLimitAlertStringKey"));
        return kCopyfitSliderLimitField;
    }
};

}  // namespace
}  // namespace corvane::gui

using namespace corvane::gui;
CREATE_PMINTERFACE(CopyfitSliderSettingsPanelController, kCopyfitSliderSettingsPanelControllerImpl);
CREATE_PMINTERFACE(EditPellixStyleRuleLimitsObserver, kEditPellixStyleRuleLimitsObserverImpl);
CREATE_PMINTERFACE(TightenOrLoosenPanelObserver, kTightenOrLoosenPanelObserverImpl);
