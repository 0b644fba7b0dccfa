// A small plug-in with a user interface, for the tests of the widget model: a panel of the panel manager and a
// dialog, declared in its resources as the user-interface plug-in declares its own.
//
// The panel (kPanel): a drop-down of localisation keys, an edit box, a push button whose click is a
// kPressedMessage, an icon button whose click is a kTrueStateMessage, a check box, a slider and a tree view listing
// TreeItems(). Its observer (on the panel) attaches to all of them and logs what it hears; the push button carries
// an observer of its own; a double click on a row that the host does not handle is logged by the row's handler.
// Actions: kEnabledAction (with a shortcut), kDisabledAction and kCheckedAction, in the menu kMenu.
// The dialog (kDialog, layout kDialogLayout): a name field, OK and Cancel. Its controller logs each step, fills
// the field in InitializeDialogFields, refuses an empty name (an error alert, focus on the field) and keeps the
// name it applies; its observer refuses a name with a digit when it is committed (an error alert, the field back
// to the name it held). The preferences panel (kPrefsPanel) joins the host's preferences dialog.
#pragma once

#include "support/InProcessPlugIn.h"
#include "ui/UIIDs.h"

#include <string>
#include <vector>

namespace uitest {

constexpr PluginID kPlugInID{0x7F0B00};
constexpr WidgetID kPanel{0x7F0B00};
constexpr WidgetID kDropDown{0x7F0B01};
constexpr WidgetID kEditBox{0x7F0B02};
constexpr WidgetID kPushButton{0x7F0B03};
constexpr WidgetID kIconButton{0x7F0B04};
constexpr WidgetID kCheckBox{0x7F0B05};
constexpr WidgetID kSlider{0x7F0B06};
constexpr WidgetID kGroup{0x7F0B07};
constexpr WidgetID kTree{0x7F0B08};
constexpr WidgetID kRowName{0x7F0B31};
constexpr WidgetID kDialogPanel{0x7F0B10};
constexpr WidgetID kNameField{0x7F0B11};
constexpr WidgetID kPrefsPanel{0x7F0B20};
constexpr WidgetID kPrefsCheckBox{0x7F0B21};
constexpr int32 kPanelLayout = 100;
constexpr int32 kDialogLayout = 200;
constexpr int32 kPrefsLayout = 300;
constexpr int32 kRowLayout = 400;
constexpr ActionID kEnabledAction{0x7F0B40};
constexpr ActionID kDisabledAction{0x7F0B41};
constexpr ActionID kCheckedAction{0x7F0B42};
constexpr const char* kMenu = "0x7F0B00kTestMenuKey";
constexpr ClassID kDialogClass{0x7F0B10};
constexpr const char* kDropDownItems[] = {"0x7F0B00kFirstKey", "0x7F0B00kSecondKey", "0x7F0B00kThirdKey"};

// What the plug-in's observers and controllers did, in order ("panel attach", "button 0x767", "init", ...).
std::vector<std::string>& Log();
// The name the dialog applied last.
std::string& AppliedName();
// When set, the panel's observer forgets to detach from its edit box.
bool& PanelForgetsToDetach();
// When not empty, the push button's observer (on every click it hears) and the action component (on every action
// it does) throw a standard error saying this, after logging what they heard.
std::string& PlugInThrows();
// The items the tree view (kTree) lists, one row each.
std::vector<std::string>& TreeItems();

InProcessPlugIn& PlugIn();

}  // namespace uitest
