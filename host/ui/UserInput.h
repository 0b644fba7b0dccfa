// What a user does, as messages to the widget model (host internal). The desktop window turns the user's input
// into these calls and the test driver sends the same ones, so that both reach the plug-ins by one road: mouse and
// keys go to the widget's event handler (IEventHandler.h), menus and shortcuts to the action manager.
//
// Every widget call is refused (false, nothing sent) for a widget the user could not reach: one that is hidden or
// disabled, or inside a hidden or disabled panel, and for a widget of the wrong kind.
//
// Typing and committing. Typing changes an edit box's text (the presenter shows it at once) but tells no observer:
// a number half typed ("-", "1e") is nobody's business yet. The text is committed, one kTextChangedMessage that
// the box's observers check and take, when the user presses Return or Tab in the box, or leaves it: any input to
// another widget (a click, a choice, a key), a menu item or shortcut, OK. Cancel of a dialog drops the typed text
// unsent. Escape in the box gives it back the text it had before the typing began and commits nothing. When committing shows an alert (the value was refused), the input that left the box is dropped, as a
// modal alert swallows the click that raised it: OK after a refused value leaves the dialog open.
#pragma once

#include "base/PMRect.h"
#include "base/PMString.h"
#include "base/CoreTypes.h"
#include "ui/IActionComponent.h"
#include "ui/ITreeView.h"

class IControlView;
class IDialog;

namespace host::ui::UserInput {

// True when the widget and every widget above it are visible and enabled.
bool IsReachable(const IControlView* widget);
// The widget's frame in the window's coordinates.
PMRect WindowFrame(const IControlView* widget);

// A click (the button going down and up over the widget's middle): a push button or an icon button broadcasts
// its click message, a check box toggles (selected, else unselected), a radio button becomes selected.
bool Click(IControlView* widget);
// Typing: each character is one key going down, and each key one change of the text, the text growing by that
// character; nothing is committed.
bool Type(IControlView* widget, const PMString& text);
// Erasing the text of an edit box in one go (select all, delete): one change, not committed.
bool Clear(IControlView* widget);
// The text of an edit box after the user changed it in the window (a keystroke, a paste, an undo of the window's
// own): one change, not committed.
bool EditText(IControlView* widget, const PMString& text);
// Leaves the edit box being typed in for `next`, the widget the user turns to (nil: something that is no widget,
// a menu): its text is committed, unless `next` is the box itself or a dialog's Cancel button (the typed text is
// dropped). False when committing showed an alert: the input that left the box is to be dropped.
bool LeaveField(IControlView* next);
// The edit box whose text was typed and not committed yet; nil when none is.
IControlView* TypingIn();
// For the edit boxes' own handlers: `box` shows `text` as typed (not committed); the box another text was typed
// into is left first.
void TextTyped(IControlView* box, const PMString& text);
// Commits the text typed into `box` (Return, Tab): false when committing showed an alert.
bool CommitTyped(IControlView* box);
// Drops the text typed into `box` (Escape): the box shows the text it had before the typing began, and no
// observer hears of it. False when nothing was being typed into `box`.
bool CancelTyped(IControlView* box);
// An edit box's text going away forgets what was typed into it.
void ForgetTyped(const IPMUnknown* textData);
// Choosing an item of a drop-down (refused for a disabled item or an index outside the list).
bool Choose(IControlView* dropDown, int32 index);
// Choosing a swatch of a colour list.
bool ChooseSwatch(IControlView* colorList, UID swatch);

// The mouse and keys, to the widget's event handler; true when the handler handled the event. Points are in the
// window's coordinates (WindowFrame gives a widget's).
bool MouseDown(IControlView* widget, const PMPoint& where, int16 modifiers = 0);
bool MouseUp(IControlView* widget, const PMPoint& where, int16 modifiers = 0);
bool MouseDrag(IControlView* widget, const PMPoint& where);
bool MouseMove(IControlView* widget, const PMPoint& where);
bool MouseExit(IControlView* widget);
bool KeyDown(IControlView* widget, VirtualKey key, int16 modifiers = 0);
bool DoubleClick(IControlView* widget);

// Clicking the row of `node` in a tree view; `extend` adds it to the selection (as command-click does).
bool SelectRow(IControlView* tree, const NodeID& node, bool extend = false);
// Double-clicking the row of `node`.
bool DoubleClickRow(IControlView* tree, const NodeID& node);

// A menu item: the action's state is updated first; a disabled action is refused.
bool DoAction(ActionID action);
// A shortcut of the "DefaultContext": the action it runs, as DoAction.
bool PressShortcut(VirtualKey key, int16 modifiers);

// OK and Cancel of a dialog: a click on its OK or Cancel button.
bool PressOK(IDialog* dialog);
bool PressCancel(IDialog* dialog);

}  // namespace host::ui::UserInput
