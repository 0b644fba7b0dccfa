// What a user does, as messages to the widget model (host internal). The desktop window turns the user's input
// into these calls and the test driver sends the same ones, so that both reach the plug-ins by one road: mouse and
// keys go to the widget's event handler (IEventHandler.h), menus and shortcuts to the action manager.
//
// Every widget call is refused (false, nothing sent) for a widget the user could not reach: one that is hidden or
// disabled, or inside a hidden or disabled panel, and for a widget of the wrong kind.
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
// Typing: each character is one key going down, and each key one change of the text (one kTextChangedMessage),
// the text growing by that character.
bool Type(IControlView* widget, const PMString& text);
// Erasing the text of an edit box in one go (select all, delete): one change.
bool Clear(IControlView* widget);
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
