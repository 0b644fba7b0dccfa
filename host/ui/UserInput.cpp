/*
 * Turns a user's actions into calls on the widget model. Mouse and key events go through Send to
 * the widget's IEventHandler, choices go to list controllers, and actions and shortcuts go to the
 * session's action manager. Two statics track the edit box being typed into and its text before
 * the typing began. Presses, key-downs, choices and actions first call LeaveField, which commits
 * that text so observers see the typed value before the new input. If the commit raises an alert,
 * LeaveField returns false and the new input is dropped.
 */
#include "ui/UserInput.h"

#include "app/ISession.h"
#include "base/Utf8.h"
#include "objmodel/ObjectModel.h"
#include "ui/CAlert.h"
#include "ui/IActionComponent.h"
#include "ui/IActiveContext.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "ui/IDropDownList.h"
#include "ui/IEventHandler.h"
#include "ui/IWidgetData.h"

namespace host::ui::UserInput {
namespace {

// The text data of the edit box typed into and not committed yet (not held: its destructor forgets it).
ITextControlData*& Typed() {
    static ITextControlData* typed = nullptr;
    return typed;
}
// The text that box had before the typing began, which Escape gives back.
PMString& TextBeforeTyping() {
    static PMString before;
    return before;
}

bool IsEditBox(const IControlView* widget) {
    return widget && ObjectModel::IsClassDerivedFrom(GetClass(widget), kTextEditBoxWidgetBoss);
}

// Whether the event moves the user's attention to the widget: a press or a key leaves the box typed into.
bool Leaves(IEvent::EventType type) {
    return type == IEvent::kLButtonDn || type == IEvent::kButtonDblClk || type == IEvent::kKeyDown;
}

// Sends one event to the widget's handler.
bool Send(IControlView* widget, IEvent::EventType type, const PMPoint& where, VirtualKey key, int16 modifiers) {
    InterfacePtr<IEventHandler> handler(widget, IID_IEVENTHANDLER);
    InterfacePtr<IEvent> event(CreateObject2<IEvent>(kEventBoss));
    if (!handler || !event || !IsReachable(widget)) return false;
    // Only presses, double-clicks and key-downs leave the box. Moves, drags, releases and exits
    // keep the typing going.
    if (Leaves(type) && !LeaveField(widget)) return false;
    event->Set(type, where, key, modifiers);
    // Any other event type is not sent anywhere and gives false.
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
    // Halves the window frame. For example, a frame from x 10 to 30 gives x 20.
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
        // The walk stops at the first node without IControlView, so only widgets are checked.
        if (!view) break;  // above the widgets: a dialog, or nothing
        if (!view->IsVisible() || !view->IsEnabled()) return false;
        InterfacePtr<IWidgetParent> up(node, IID_IWIDGETPARENT);
        node = up ? up->GetParent() : nullptr;
    }
    // A null widget skips the loop and gives false here.
    return widget != nullptr;
}

PMRect WindowFrame(const IControlView* widget) {
    if (!widget) return PMRect();
    PMRect f = widget->GetFrame();
    const PMPoint origin = widget->WindowToFrame(PMPoint(0, 0));
    // For example, if the window's origin maps to (-100, -50), the frame moves by (100, 50).
    f.MoveBy(-origin.X(), -origin.Y());
    return f;
}

bool Click(IControlView* widget) {
    // Leaving the field first means a refused commit stops the click before any event is sent. The
    // result is true if either the press or the release was handled.
    if (!IsReachable(widget) || !LeaveField(widget)) return false;
    const PMPoint where = Middle(widget);
    const bool down = Send(widget, IEvent::kLButtonDn, where, 0, 0);
    const bool up = Send(widget, IEvent::kLButtonUp, where, 0, 0);
    return down || up;
}

bool Type(IControlView* widget, const PMString& text) {
    if (!IsReachable(widget) || !IsEditBox(widget)) return false;
    for (char32_t c : Utf8::ToUtf32(text.GetString()))
        if (!Send(widget, IEvent::kKeyDown, PMPoint(), static_cast<VirtualKey>(c), 0)) return false;
    return true;
}

bool Clear(IControlView* widget) { return EditText(widget, PMString()); }

bool EditText(IControlView* widget, const PMString& text) {
    // LeaveField is checked here because TextTyped ignores the result of its own LeaveField call.
    if (!IsReachable(widget) || !IsEditBox(widget) || !LeaveField(widget)) return false;
    TextTyped(widget, text);
    return true;
}

void TextTyped(IControlView* box, const PMString& text) {
    InterfacePtr<ITextControlData> data(box, IID_ITEXTCONTROLDATA);
    if (!data || !LeaveField(box)) return;
    // The old text is saved only when typing moves to a new box, so repeated keystrokes keep the
    // first text for Escape to restore.
    if (Typed() != data.get()) TextBeforeTyping() = data->GetString();
    PMString typed(text);
    // Not translatable: the typed text is shown as it stands, never looked up as a key.
    typed.SetTranslatable(kFalse);
    data->SetString(typed, kTrue, kFalse);
    Typed() = data.get();  // the box holds it
}

IControlView* TypingIn() {
    InterfacePtr<IControlView> box(Typed(), IID_ICONTROLVIEW);
    return box.get();  // held by its panel or dialog
}

bool CommitTyped(IControlView* box) {
    InterfacePtr<ITextControlData> data(box, IID_ITEXTCONTROLDATA);
    // Nothing is being typed into this box, so there is nothing to commit and no alert: true.
    if (!data || data.get() != Typed()) return true;
    Typed() = nullptr;  // what the observers do (an alert, a dialog) is no longer typing
    const uint64 alerts = AlertPresenter::ShownSoFar();
    data->SetString(data->GetString(), kFalse, kTrue);
    // Any alert shown by the observers during the commit makes the result false.
    return AlertPresenter::ShownSoFar() == alerts;
}

bool CancelTyped(IControlView* box) {
    InterfacePtr<ITextControlData> data(box, IID_ITEXTCONTROLDATA);
    if (!data || data.get() != Typed()) return false;
    Typed() = nullptr;
    // Uses the same flags as typing, so no observer hears of the restored text.
    data->SetString(TextBeforeTyping(), kTrue, kFalse);
    return true;
}

bool LeaveField(IControlView* next) {
    IControlView* box = TypingIn();
    if (!box || box == next) return true;
    // Cancel drops the typed text without restoring it, and nothing is committed.
    if (next && next->GetWidgetID() == kCancelButtonWidgetID) {
        Typed() = nullptr;
        return true;
    }
    InterfacePtr<IControlView> hold(box, IID_ICONTROLVIEW);  // committing may close what holds it
    return CommitTyped(box);
}

void ForgetTyped(const IPMUnknown* textData) {
    if (textData && static_cast<const IPMUnknown*>(Typed()) == textData) Typed() = nullptr;
}

bool Choose(IControlView* dropDown, int32 index) {
    InterfacePtr<IDropDownListController> list(dropDown, IID_IDROPDOWNLISTCONTROLLER);
    // IsItemEnabled is the only check on `index`. It runs before LeaveField, so refusing a
    // disabled item commits nothing.
    if (!list || !IsReachable(dropDown) || !list->IsItemEnabled(index) || !LeaveField(dropDown)) return false;
    list->Select(index, kTrue, kTrue);
    return true;
}

bool ChooseSwatch(IControlView* colorList, UID swatch) {
    InterfacePtr<IColorListControlData> list(colorList, IID_ICOLORLISTCONTROLDATA);
    // LeaveField runs before Select, so the typed text is committed even when Select then fails.
    return list && IsReachable(colorList) && LeaveField(colorList) && list->Select(swatch, kTrue, kTrue);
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
    // Only the press is sent, with no release. A node that has no row widget gives false.
    return row && MouseDown(row, Middle(row), extend ? ModifierKeys::kCommand : ModifierKeys::kNone);
}

bool DoubleClickRow(IControlView* tree, const NodeID& node) {
    InterfacePtr<ITreeViewMgr> mgr(tree, IID_ITREEVIEWMGR);
    return mgr && DoubleClick(mgr->GetWidgetFromNode(node));
}

bool DoAction(ActionID action) {
    InterfacePtr<IActionManager> manager(GetExecutionContextSession(), IID_IACTIONMANAGER);
    // A null `next` always commits the typed text, since it can match neither the box nor Cancel.
    return manager && LeaveField(nullptr) && manager->PerformAction(Context(), action);
}

bool PressShortcut(VirtualKey key, int16 modifiers) {
    InterfacePtr<IShortcutManager> shortcuts(GetExecutionContextSession(), IID_ISHORTCUTMANAGER);
    const ActionID action =
        shortcuts ? shortcuts->GetActionForShortcut(PMString("DefaultContext"), key, modifiers) : ActionID();
    // An unbound key gives an invalid ActionID and returns false without leaving the field.
    return action.IsValid() && DoAction(action);
}

namespace {
bool PressDialogButton(IDialog* dialog, WidgetID button) {
    // A closed dialog gives false. A button that is not found is null, and Click refuses it.
    IPanelControlData* root = dialog && dialog->IsOpen() ? dialog->GetDialogPanel() : nullptr;
    return root && Click(root->FindWidget(button));
}
}  // namespace

bool PressOK(IDialog* dialog) { return PressDialogButton(dialog, kOKButtonWidgetID); }
bool PressCancel(IDialog* dialog) { return PressDialogButton(dialog, kCancelButtonWidgetID); }

}  // namespace host::ui::UserInput
