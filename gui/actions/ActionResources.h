// The plug-in's menu actions as the host sees them: their declarations, the menu items and default shortcuts,
// and the web pages of the help items.
#pragma once

#include "base/StringTable.h"
#include "objmodel/ObjectModel.h"
#include "ui/UIResources.h"

#include <vector>

namespace corvane::gui {

// The classes of the action component and of the load-styles dialog.
std::vector<ClassDecl> VessaActionClasses();
std::vector<ActionDecl> VessaActions();
std::vector<MenuDecl> VessaMenus();
std::vector<ShortcutDecl> VessaShortcuts();
// The menu items' texts and the actions' messages.
std::vector<StringTableEntry> VessaActionStrings();
// True for an action this plug-in declares.
bool IsVessaAction(ActionID action);
// The key of the action's name (its menu item's text), which also names the undo step it makes; nil for an
// action this plug-in does not declare.
const char* ActionNameKey(ActionID action);
// The web address a help item opens; nil for any other action.
const char* HelpPageAddress(ActionID action);

}  // namespace corvane::gui
