// The fitting panel's copy-fit slider, its edit box and the value boxes beside them: the slider applies whole
// copy-fit steps to the selected text within the current style's slider limit, the edit box shows and takes
// the same value, the boxes show the selected paragraph's spacing and the selection's tracking.
#include "gui/helper/FrontView.h"
#include "gui/helper/VessaGUIHelper.h"
#include "gui/panel/SliderRange.h"
#include "gui/panel/VessaPanelObserver.h"
#include "gui/plugin/GuiIDs.h"

#include "model/interfaces/IVessaFitTypeSuite.h"
#include "model/interfaces/IVessaStyle.h"

#include "cmd/ICommand.h"
#include "objmodel/Utils.h"
#include "select/ISelection.h"
#include "ui/IControlView.h"
#include "ui/IWidgetData.h"

#include <algorithm>
#include <cmath>

namespace corvane::gui {
namespace {

using namespace VessaWidgets;

struct SelectionInfo {
    bool16 hasText = kFalse;
    UIDRef story;
    RangeData range;
    PMReal slider = 0;
};

SelectionInfo ReadSelection(IVessaFitTypeSuite* suite) {
    SelectionInfo info;
    if (suite) suite->GetTextSelectionInformation(&info.hasText, nullptr, &info.story, &info.range, &info.slider);
    return info;
}

// The current style's slider limit; false without a current style.
bool CurrentSliderLimit(PMReal& limit) {
    InterfacePtr<IVessaStyle> style(VessaGUIHelper().QueryCurrentPellixStyle());
    if (!style) return false;
    limit = style->GetCopyfitSliderLimit();
    return true;
}


// A value within the style's limit: a slider whose range was widened elsewhere never fits beyond it.
PMReal WithinLimit(const PMReal& value, const PMReal& limit) {
    return std::clamp(value.Get(), -std::abs(limit.Get()), std::abs(limit.Get()));
}

}  // namespace

void VessaPanelObserver::setSliderValue(const PMReal& value, uint8 noAlert) {
    IPanelControlData* panel = GetPanelControlData();
    InterfacePtr<ISliderControlData> slider(panel ? panel->FindWidget(kSlider) : nullptr, UseDefaultIID());
    PMReal limit;
    if (!slider || !CurrentSliderLimit(limit)) return;
    if (IsWithinSliderLimit(value, limit)) {
        if (slider->GetValue() != value) {
            slider->SetMinimum(-limit, kTrue, kFalse);
            slider->SetMaximum(limit, kTrue, kFalse);
            slider->SetValue(value, kTrue, kFalse);
            setSliderValueInEditBox(value, noAlert);
        }
        slider->SetMinimum(-limit, kTrue, kFalse);
        slider->SetMaximum(limit, kTrue, kFalse);
    } else if (!noAlert) {
        ShowSliderRangeAlert(limit);
    }
    InterfacePtr<IVessaFitTypeSuite> suite = ActiveSuite();
    if (suite) {
        const SelectionInfo info = ReadSelection(suite.get());
        setJustificationValues(getJustificationValues(info.story, info.range));
    }
}

void VessaPanelObserver::setSliderValueInEditBox(const PMReal& value, uint8 noAlert) {
    IPanelControlData* panel = GetPanelControlData();
    InterfacePtr<ITextControlData> box(panel ? panel->FindWidget(kSliderEditBox) : nullptr, UseDefaultIID());
    PMReal limit;
    if (!box || !CurrentSliderLimit(limit)) return;
    if (IsWithinSliderLimit(value, limit)) {
        box->SetString(SliderValueText(value), kTrue, kFalse);
        setSliderValue(value, noAlert);
    } else if (!noAlert) {
        ShowSliderRangeAlert(limit);
    }
}

PMReal VessaPanelObserver::getSliderValue() const {
    IPanelControlData* panel = GetPanelControlData();
    InterfacePtr<ISliderControlData> slider(panel ? panel->FindWidget(kSlider) : nullptr, UseDefaultIID());
    return slider ? slider->GetValue() : PMReal(0);
}

PMReal VessaPanelObserver::getSliderValueInEditBox() const {
    IPanelControlData* panel = GetPanelControlData();
    InterfacePtr<ITextValue> box(panel ? panel->FindWidget(kSliderEditBox) : nullptr, UseDefaultIID());
    return box ? box->GetTextAsValue() : PMReal(0);
}

ErrorCode VessaPanelObserver::updateTightenORLoosenessBySilderValue(IVessaFitTypeSuite* suite, const PMReal& value) {
    InterfacePtr<IVessaStyle> style(VessaGUIHelper().QueryCurrentPellixStyle());
    if (!style || !suite) return kFailure;
    if (suite->RestoreTextStyle() == kFailure) return kFailure;
    const PMReal steps = WithinLimit(value, style->GetCopyfitSliderLimit());
    const auto element = steps > PMReal::kTolerance ? IVessaStyle::kDesiredAndMaximum : IVessaStyle::kMinimumAndDesired;
    return suite->FitType(style.get(), element, steps);
}

ErrorCode VessaPanelObserver::applyCopyfit(IVessaFitTypeSuite* suite, const PMReal& value, const char* undoName) {
    // Taking the old copy-fit off and putting the new one on are one change of the user's, one undo step; a
    // failure rolls both back, so that the text keeps the value it had.
    CmdUtils::AbortableSequence sequence{PMString(undoName)};
    if (updateTightenORLoosenessBySilderValue(suite, value) == kFailure) return kFailure;
    return sequence.End();
}

void VessaPanelObserver::HandleSliderMoved(IVessaFitTypeSuite* suite) {
    PMReal limit;
    if (!CurrentSliderLimit(limit)) return;
    const PMReal value = WithinLimit(getSliderValue(), limit);
    const SelectionInfo info = ReadSelection(suite);
    if (info.slider == value) return;
    if (applyCopyfit(suite, value, "0x10BA00kCopyfitBySliderUndoKey") == kFailure) {
        // Back to the value shown before the move, which the text kept.
        setSliderValue(getSliderValueInEditBox(), 0);
        return;
    }
    setSliderValueInEditBox(value, 0);
    setJustificationValues(getJustificationValues(info.story, info.range));
}

void VessaPanelObserver::HandleValueTyped(IVessaFitTypeSuite* suite) {
    IPanelControlData* panel = GetPanelControlData();
    InterfacePtr<ITextValue> box(panel ? panel->FindWidget(kSliderEditBox) : nullptr, UseDefaultIID());
    if (!box) return;
    bool16 blank = kFalse, invalid = kFalse;
    const PMReal value = box->GetTextAsValue(&blank, &invalid);
    PMReal limit;
    if (!CurrentSliderLimit(limit)) return;
    if (blank) {
        // Nothing typed changes nothing: the box shows the value the text has again.
        setSliderValueInEditBox(getSliderValue(), 0);
        return;
    }
    const SelectionInfo info = ReadSelection(suite);
    if (!invalid && value == getSliderValue()) return;
    if (invalid || !IsWithinSliderLimit(value, limit)) {
        ShowSliderRangeAlert(limit);
        setSliderValueInEditBox(getSliderValue(), 0);
        return;
    }
    if (applyCopyfit(suite, value, "0x10BA00kCopyfitByValueUndoKey") == kFailure) {
        // Back to the value shown before, which the text kept.
        setSliderValueInEditBox(getSliderValue(), 0);
        return;
    }
    setSliderValue(value, 0);
    setSliderValueInEditBox(value, 0);
    setJustificationValues(getJustificationValues(info.story, info.range));
}

void VessaPanelObserver::HandleSelectionAttributes(IVessaFitTypeSuite* suite) {
    const SelectionInfo info = ReadSelection(suite);
    if (info.hasText) {
        setSliderValue(info.slider, 1);
        setSliderValueInEditBox(info.slider, 1);
    }
    setJustificationValues(getJustificationValues(info.story, info.range));
}

void VessaPanelObserver::ShowSelectionValues(IVessaFitTypeSuite* suite, uint8 noAlert) {
    const SelectionInfo info = ReadSelection(suite);
    setSliderValue(info.slider, noAlert);
    setJustificationValues(suite ? getJustificationValues(info.story, info.range) : JustificationValues{});
}

JustificationValues VessaPanelObserver::getJustificationValues(const UIDRef& textModel, const RangeData& range) const {
    return ReadJustificationValues(textModel, range);
}

void VessaPanelObserver::setJustificationValues(const JustificationValues& values) {
    ShowJustificationValues(GetPanelControlData(), values);
}

void VessaPanelObserver::setDefaultValues() {
    InterfacePtr<ISelectionManager> selection = ActiveSelection();
    InterfacePtr<IVessaFitTypeSuite> suite(selection.get(), UseDefaultIID());
    if (!selection || suite) return;
    setJustificationValues(JustificationValues{});
    setSliderValue(0, 0);
}

}  // namespace corvane::gui
