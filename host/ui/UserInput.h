// What a user does, as messages to the widget model (host internal). The desktop window turns the user's input
// into these calls and the test driver sends the same ones, so that both reach the plug-ins by one road.
//
// Every call is refused (false, nothing sent) for a widget the user could not reach: one that is hidden or
// disabled, or inside a hidden or disabled panel, and for a widget of the wrong kind.
#pragma once

#include "base/PMRect.h"
#include "base/PMString.h"
#include "base/CoreTypes.h"

class IControlView;
class IDialog;

namespace host::ui::UserInput {

// True when the widget and every widget above it are visible and enabled.
bool IsReachable(const IControlView* widget);

// A click on a push button or an icon button (it broadcasts its click message), a check box (it toggles:
// selected, else unselected) or a radio button (it becomes selected).
bool Click(IControlView* widget);
// Typing into an edit box or a text: each character is one keystroke, and each keystroke one change of the text
// (one kTextChangedMessage), the text growing by that character.
bool Type(IControlView* widget, const PMString& text);
// Erasing the text of an edit box as one keystroke (select all, delete): one change.
bool Clear(IControlView* widget);
// Choosing an item of a drop-down (refused for a disabled item or an index outside the list).
bool Choose(IControlView* dropDown, int32 index);
// Choosing a swatch of a colour list.
bool ChooseSwatch(IControlView* colorList, UID swatch);

// OK and Cancel of a dialog: a click on its OK or Cancel button.
bool PressOK(IDialog* dialog);
bool PressCancel(IDialog* dialog);

}  // namespace host::ui::UserInput
