// The user-interface resources of a plug-in: layouts of panels, dialogs and tree rows, the panels of the panel
// manager, actions, menus and shortcuts. A plug-in declares them in C++ tables, the way it declares its classes,
// and points its PluginResources::userInterface at them:
//
//     const UIResources& UI() {
//         static const UIResources ui{
//             .layouts = {{.resourceID = 1100, .widgets = {
//                 {.id = 0x10BA00, .kind = kVessaPanelWidgetBoss, .frame = {0, 0, 254, 471}, .text = "0x10BA00kPanelKey"},
//                 {.id = 0x10BA03, .kind = kDropDownListWidgetBoss, .parent = 0x10BA00, .frame = {10, 10, 240, 30}},
//                 {.id = 0x10BA33, .kind = kVessaButtonWidgetBoss, .parent = 0x10BA00, .frame = {10, 40, 120, 60},
//                  .text = "0x10BA00kFixNextKey", .clickMessage = kPressedMessage}}}},
//             .panels = {{.panel = 0x10BA00, .layout = 1100, .name = "0x10BA00kPanelKey"}},
//             .actions = {{.action = 0x10BA05, .component = kVessaActionComponentBoss, .name = "0x10BA00kNewKey"}},
//             .menus = {{.action = 0x10BA05, .menu = "0x10BA00kCorvaneMenuKey", .position = 1.0}}};
//         return ui;
//     }
//
// A widget's kind is a widget class of UIIDs.h, or a class of the plug-in deriving from one (adding an observer,
// an event handler, a tree view's adapter and widget manager...). Layouts are checked when a plug-in loads: a
// layout whose root is not first, whose parent is missing or comes later, whose kind is no widget class, or
// whose widget carries the host's OK or Cancel ID without being a push button, is refused with a message.
#pragma once

#include "base/PMRect.h"
#include "base/CoreTypes.h"

#include <vector>

struct WidgetDecl {
    WidgetID id{};
    ClassID kind{};
    WidgetID parent{};  // kInvalidWidgetID for the layout's root (its first widget)
    PMRect frame{};     // in the parent's coordinates
    const char* text = "";  // a localisation key, or a literal shown as it stands
    bool visible = true;
    bool enabled = true;
    // Buttons: the message a click broadcasts, kPressedMessage or kTrueStateMessage.
    ClassID clickMessage = ClassID(0x768);
    // Drop-downs: the items (localisation keys or literals).
    std::vector<const char*> items = {};
    // Sliders: the range; edit boxes and sliders: the starting value.
    double minimum = 0, maximum = 0, value = 0;
};

// A view resource of a plug-in: a panel, a dialog, a selectable dialog's panel or a tree row.
struct LayoutDecl {
    int32 resourceID = 0;
    std::vector<WidgetDecl> widgets = {};  // the root first, every parent before its children
};

// A panel of the panel manager, docked beside the pages in the window.
struct PanelDecl {
    WidgetID panel{};        // the root widget of its layout
    int32 layout = 0;        // the layout's resource ID
    const char* name = "";   // its title
};

// An action: what a menu item or a shortcut does. The component class carries IActionComponent.
struct ActionDecl {
    ActionID action{};
    ClassID component{};
    const char* name = "";  // the menu item's text
    bool checkable = false;
};

// A menu item: the action, the menu it sits in (its title, a localisation key; a plug-in's items share the menu
// of the same title) and its place there (ascending; a separator before it when `separatorBefore`).
struct MenuDecl {
    ActionID action{};
    const char* menu = "";
    double position = 0;
    bool separatorBefore = false;
};

// A shortcut: a key with modifiers (ShortcutKeys.h) in a shortcut context ("DefaultContext").
struct ShortcutDecl {
    ActionID action{};
    int32 key = 0;
    int16 modifiers = 0;
    const char* context = "DefaultContext";
};

struct UIResources {
    std::vector<LayoutDecl> layouts = {};
    std::vector<PanelDecl> panels = {};
    std::vector<ActionDecl> actions = {};
    std::vector<MenuDecl> menus = {};
    std::vector<ShortcutDecl> shortcuts = {};
};
