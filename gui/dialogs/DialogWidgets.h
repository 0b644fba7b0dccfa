// Finding the dialog a widget of the plug-in's dialogs belongs to, and widgets of that dialog.
#pragma once

#include "ui/IControlView.h"
#include "ui/IDialog.h"

namespace corvane::gui {

// The dialog a widget belongs to (with a reference); nil outside one.
inline InterfacePtr<IDialog> DialogOf(const IPMUnknown* widget) {
    InterfacePtr<IWidgetParent> up(widget, IID_IWIDGETPARENT);
    return InterfacePtr<IDialog>(up ? static_cast<IDialog*>(up->QueryParentFor(IID_IDIALOG)) : nullptr);
}

// The dialog panel of the dialog a widget belongs to, without a reference (the dialog holds it).
inline IPanelControlData* DialogPanelOf(const IPMUnknown* widget) {
    InterfacePtr<IDialog> dialog = DialogOf(widget);
    return dialog ? dialog->GetDialogPanel() : nullptr;
}

// An interface of the widget `widget` anywhere in the dialog of `anyWidget`.
template <class I>
InterfacePtr<I> QueryOnDialogWidget(const IPMUnknown* anyWidget, WidgetID widget) {
    IPanelControlData* panel = DialogPanelOf(anyWidget);
    return InterfacePtr<I>(panel ? panel->FindWidget(widget) : nullptr, UseDefaultIID());
}

}  // namespace corvane::gui
