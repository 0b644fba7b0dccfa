#include "ui/UserInput.h"

#include "objmodel/ObjectModel.h"
#include "base/Utf8.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "ui/IDropDownList.h"
#include "ui/IWidgetData.h"

namespace host::ui::UserInput {

bool IsReachable(const IControlView* widget) {
    const IPMUnknown* node = widget;
    while (node) {
        InterfacePtr<IControlView> view(node, IID_ICONTROLVIEW);
        if (!view) break;  // above the widgets: a dialog, or nothing
        if (!view->IsVisible() || !view->IsEnabled()) return false;
        InterfacePtr<IWidgetParent> up(node, IID_IWIDGETPARENT);
        node = up ? up->GetParent() : nullptr;
    }
    return widget != nullptr;
}

bool Click(IControlView* widget) {
    if (!IsReachable(widget)) return false;
    const ClassID kind = GetClass(widget);
    InterfacePtr<ITriStateControlData> state(widget, IID_ITRISTATECONTROLDATA);
    if (state && ObjectModel::IsClassDerivedFrom(kind, kRadioButtonWidgetBoss)) {
        state->Select(kTrue, kTrue);
        return true;
    }
    if (state && ObjectModel::IsClassDerivedFrom(kind, kCheckBoxWidgetBoss)) {
        state->SetState(state->IsSelected() ? ITriStateControlData::kUnselected : ITriStateControlData::kSelected,
                        kTrue, kTrue);
        return true;
    }
    if (InterfacePtr<IButtonState> button(widget, IID_IBUTTONSTATE); button) {
        button->Click(kTrue);
        return true;
    }
    return false;
}

bool Type(IControlView* widget, const PMString& text) {
    InterfacePtr<ITextControlData> data(widget, IID_ITEXTCONTROLDATA);
    if (!data || !IsReachable(widget) || ObjectModel::IsClassDerivedFrom(GetClass(widget), kButtonWidgetBoss))
        return false;
    for (char32_t c : Utf8::ToUtf32(text.GetString())) {
        PMString grown(data->GetString().GetString());
        grown.AppendW(c);
        grown.SetTranslatable(kFalse);
        data->SetString(grown, kTrue, kTrue);
    }
    return true;
}

bool Clear(IControlView* widget) {
    InterfacePtr<ITextControlData> data(widget, IID_ITEXTCONTROLDATA);
    if (!data || !IsReachable(widget)) return false;
    PMString empty;
    empty.SetTranslatable(kFalse);
    data->SetString(empty, kTrue, kTrue);
    return true;
}

bool Choose(IControlView* dropDown, int32 index) {
    InterfacePtr<IDropDownListController> list(dropDown, IID_IDROPDOWNLISTCONTROLLER);
    if (!list || !IsReachable(dropDown) || !list->IsItemEnabled(index)) return false;
    list->Select(index, kTrue, kTrue);
    return true;
}

bool ChooseSwatch(IControlView* colorList, UID swatch) {
    InterfacePtr<IColorListControlData> list(colorList, IID_ICOLORLISTCONTROLDATA);
    return list && IsReachable(colorList) && list->Select(swatch, kTrue, kTrue);
}

namespace {
bool PressDialogButton(IDialog* dialog, WidgetID button) {
    IPanelControlData* root = dialog && dialog->IsOpen() ? dialog->GetDialogPanel() : nullptr;
    return root && Click(root->FindWidget(button));
}
}  // namespace

bool PressOK(IDialog* dialog) { return PressDialogButton(dialog, kOKButtonWidgetID); }
bool PressCancel(IDialog* dialog) { return PressDialogButton(dialog, kCancelButtonWidgetID); }

}  // namespace host::ui::UserInput
