// The menus the plug-ins declare, as the presenter shows them (host internal).
#pragma once

#include "base/PMString.h"
#include "base/CoreTypes.h"

#include <vector>

namespace host::ui {

struct MenuItem {
    ActionID action;
    PMString name;  // the action's current name (a key)
    bool separatorBefore = false;
    bool checkable = false;
};

struct Menu {
    PMString title;  // a key
    std::vector<MenuItem> items;
};

// The menus in the order their titles first appear in the plug-ins' resources (host first, then the plug-ins in
// load order), each menu's items by position.
std::vector<Menu> Menus();

}  // namespace host::ui
