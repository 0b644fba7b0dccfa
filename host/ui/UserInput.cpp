#include "ui/UserInput.h"

#include "app/ISession.h"
#include "base/Utf8.h"
#include "objmodel/ObjectModel.h"
#include "ui/IActionComponent.h"
#include "ui/IActiveContext.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "ui/IDropDownList.h"
#include "ui/IEventHandler.h"
#include "ui/IWidgetData.h"

namespace host::ui::UserInput {
namespace {

// Sends one event to the widget's handler.
bool Send(IControlView* widget, IEvent::EventType type, const PMPoint& where, VirtualKey key, int16 modifiers) {
    InterfacePtr<IEventHandler> handler(widget, IID_IEVENTHANDLER);
    InterfacePtr<IEvent> event(CreateObject2<IEvent>(kEventBoss));
    if (!handler || !event || !IsReachable(widget)) return false;
    event->Set(type, where, key, modifiers);
    switch (type) {
        case IEvent::kLButtonDn: return handler->LButtonDn(event);
        case IEvent::kLButtonUp: return handler->LButtonUp(event);
        case IEvent::kMouseDrag: return handler->MouseDrag(event);
        case IEvent::kMouseMove: return handler->MouseMove(event);
        case IEvent::kMouseExit: return handler->MouseExit(event);
        case IEvent::kKeyDown: return handler->KeyDown(event);
        case IEvent::kButtonDblClk: return handler->ButtonDblClk(event);
    }
    return false;
}

PMPoint Middle(const IControlView* widget) {
    const PMRect f = WindowFrame(widget);
    return PMPoint((f.Left() + f.Right()) / 2, (f.Top() + f.Bottom()) / 2);
}

IActiveContext* Context() {
    InterfacePtr<IActiveContext> context(GetExecutionContextSession(), IID_IACTIVECONTEXT);
    return context.get();  // the session holds it
}

}  // namespace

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

PMRect WindowFrame(const IControlView* widget) {
    if (!widget) return PMRect();
    PMRect f = widget->GetFrame();
    const PMPoint origin = widget->WindowToFrame(PMPoint(0, 0));
    f.MoveBy(-origin.X(), -origin.Y());
    return f;
}

bool Click(IControlView* widget) {
    if (!IsReachable(widget)) return false;
    const PMPoint where = Middle(widget);
    const bool down = Send(widget, IEvent::kLButtonDn, where, 0, 0);
    const bool up = Send(widget, IEvent::kLButtonUp, where, 0, 0);
    return down || up;
}

bool Type(IControlView* widget, const PMString& text) {
    if (!IsReachable(widget) || !ObjectModel::IsClassDerivedFrom(GetClass(widget), kTextEditBoxWidgetBoss))
        return false;
    for (char32_t c : Utf8::ToUtf32(text.GetString()))
        if (!Send(widget, IEvent::kKeyDown, PMPoint(), static_cast<VirtualKey>(c), 0)) return false;
    return true;
}

bool Clear(IControlView* widget) {
    InterfacePtr<ITextControlData> data(widget, IID_ITEXTCONTROLDATA);
    if (!data || !IsReachable(widget) || !ObjectModel::IsClassDerivedFrom(GetClass(widget), kTextEditBoxWidgetBoss))
        return false;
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

bool MouseDown(IControlView* widget, const PMPoint& where, int16 modifiers) {
    return Send(widget, IEvent::kLButtonDn, where, 0, modifiers);
}
bool MouseUp(IControlView* widget, const PMPoint& where, int16 modifiers) {
    return Send(widget, IEvent::kLButtonUp, where, 0, modifiers);
}
bool MouseDrag(IControlView* widget, const PMPoint& where) { return Send(widget, IEvent::kMouseDrag, where, 0, 0); }
bool MouseMove(IControlView* widget, const PMPoint& where) { return Send(widget, IEvent::kMouseMove, where, 0, 0); }
bool MouseExit(IControlView* widget) { return Send(widget, IEvent::kMouseExit, PMPoint(), 0, 0); }
bool KeyDown(IControlView* widget, VirtualKey key, int16 modifiers) {
    return Send(widget, IEvent::kKeyDown, PMPoint(), key, modifiers);
}
bool DoubleClick(IControlView* widget) { return Send(widget, IEvent::kButtonDblClk, Middle(widget), 0, 0); }

bool SelectRow(IControlView* tree, const NodeID& node, bool extend) {
    InterfacePtr<ITreeViewMgr> mgr(tree, IID_ITREEVIEWMGR);
    IControlView* row = mgr ? mgr->GetWidgetFromNode(node) : nullptr;
    return row && MouseDown(row, Middle(row), extend ? ModifierKeys::kCommand : ModifierKeys::kNone);
}

bool DoubleClickRow(IControlView* tree, const NodeID& node) {
    InterfacePtr<ITreeViewMgr> mgr(tree, IID_ITREEVIEWMGR);
    return mgr && DoubleClick(mgr->GetWidgetFromNode(node));
}

bool DoAction(ActionID action) {
    InterfacePtr<IActionManager> manager(GetExecutionContextSession(), IID_IACTIONMANAGER);
    return manager && manager->PerformAction(Context(), action);
}

bool PressShortcut(VirtualKey key, int16 modifiers) {
    InterfacePtr<IShortcutManager> shortcuts(GetExecutionContextSession(), IID_ISHORTCUTMANAGER);
    const ActionID action =
        shortcuts ? shortcuts->GetActionForShortcut(PMString("DefaultContext"), key, modifiers) : ActionID();
    return action.IsValid() && DoAction(action);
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
