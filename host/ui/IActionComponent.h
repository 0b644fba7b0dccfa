// Actions, menus and shortcuts.
//
// An action (ActionID) is what a menu item or a shortcut does; a plug-in declares its actions with the class of
// the component that answers them, and its menu items and default shortcuts, in its resources (UIResources.h).
// Before a menu is shown (and before a shortcut or a test runs an action) the action manager asks each action's
// component for the states of its actions (UpdateActionStates, every action starting disabled and unchecked);
// an enabled action is then carried out by its component (DoAction).
#pragma once

#include "base/PMRect.h"
#include "base/PMString.h"
#include "objmodel/CPMUnknown.h"
#include "ui/UIIDs.h"

class IActiveContext;

// Where the user clicked (in the window's coordinates); actions chosen from a menu or a shortcut get (0, 0).
using SysPoint = PMPoint;

// Key codes: a character key is its Unicode code point (';' is 0x3B); the others are below.
using VirtualKey = int32;
namespace VirtualKeys {
constexpr VirtualKey kBackspace = 0x08;
constexpr VirtualKey kTab = 0x09;
constexpr VirtualKey kReturn = 0x0D;
constexpr VirtualKey kEscape = 0x1B;
constexpr VirtualKey kDelete = 0x7F;
constexpr VirtualKey kUpArrow = 0x110001;
constexpr VirtualKey kDownArrow = 0x110002;
constexpr VirtualKey kLeftArrow = 0x110003;
constexpr VirtualKey kRightArrow = 0x110004;
}  // namespace VirtualKeys

// Modifier keys, or'ed: 0x111 is command, shift and option together.
namespace ModifierKeys {
constexpr int16 kNone = 0;
constexpr int16 kCommand = 0x001;  // Control on Linux and Windows
constexpr int16 kShift = 0x010;
constexpr int16 kOption = 0x100;  // Alt
constexpr int16 kControl = 0x1000;  // Control on the Mac (Meta)
}  // namespace ModifierKeys

// The actions a menu is about to show, with their states.
class IActionStateList : public IPMUnknown {
public:
    enum { kDefaultIID = 0x7009000D };
    enum State : int16 { kDisabled = 0, kEnabled = 1, kSelected = 2 };  // or'ed: kEnabled | kSelected is checked

    virtual int32 Length() const = 0;
    virtual ActionID GetNthAction(int32 index) const = 0;
    virtual int16 GetNthActionState(int32 index) const = 0;
    virtual void SetNthActionState(int32 index, int16 state) = 0;
    // Adds an action (once) in the given state.
    virtual void AddAction(ActionID action, int16 state = kDisabled) = 0;
    // The state of an action of the list; kDisabled for one that is not in it.
    virtual int16 GetActionState(ActionID action) const = 0;
};

// Answers a plug-in's actions; on the component class that the actions name.
class IActionComponent : public IPMUnknown {
public:
    enum { kDefaultIID = 0x7009000B };
    virtual void UpdateActionStates(IActiveContext* context, IActionStateList* list, const SysPoint& where,
                                    IPMUnknown* widget) = 0;
    virtual void DoAction(IActiveContext* context, ActionID action, const SysPoint& where, IPMUnknown* widget) = 0;
};

// The base of action components: leaves every state as the host gives it and does nothing.
class CActionComponent : public CPMUnknown<IActionComponent> {
public:
    explicit CActionComponent(IPMUnknown* boss) : CPMUnknown<IActionComponent>(boss) {}
    void UpdateActionStates(IActiveContext*, IActionStateList*, const SysPoint&, IPMUnknown*) override {}
    void DoAction(IActiveContext*, ActionID, const SysPoint&, IPMUnknown*) override {}
};

// The action manager (on the application): the actions the loaded plug-ins declare.
class IActionManager : public IPMUnknown {
public:
    enum { kDefaultIID = 0x7009000C };
    virtual bool16 IsValidAction(ActionID action) const = 0;
    virtual int32 GetActionCount() const = 0;
    virtual ActionID GetNthAction(int32 index) const = 0;
    virtual bool16 IsCheckable(ActionID action) const = 0;
    // The action's menu item name: the key its declaration gives, until a component sets another (usually from
    // UpdateActionStates). Setting an unknown action's name does nothing.
    virtual PMString GetActionName(ActionID action) const = 0;
    virtual void SetActionName(ActionID action, const PMString& key) = 0;
    // Fills in the states of the list's actions: each starts disabled and unchecked, then each component with
    // actions in the list updates them.
    virtual void UpdateActionStates(IActiveContext* context, IActionStateList* list) = 0;
    // Updates the action's state and carries it out when it is enabled; answers whether it was carried out.
    virtual bool16 PerformAction(IActiveContext* context, ActionID action) = 0;
};

// The shortcut manager (0xD203, on the application, next to the action manager). Shortcuts live in named
// contexts; "DefaultContext" is the one that holds everywhere.
class IShortcutManager : public IPMUnknown {
public:
    enum { kDefaultIID = 0xD203 };
    // True for a context that exists ("DefaultContext").
    virtual bool16 IsShortcutContext(const PMString& context) const = 0;
    // Gives the action the key with the modifiers in the context. Idempotent: adding a shortcut that exists
    // changes nothing. A key (with its modifiers) taken by another action in the context moves to this one.
    // kFailure for an unknown action or context, or a key of 0.
    virtual ErrorCode AddShortcut(ActionID action, const PMString& context, VirtualKey key, int16 modifiers) = 0;
    virtual void RemoveShortcut(ActionID action, const PMString& context, VirtualKey key, int16 modifiers) = 0;
    // The action the key with the modifiers runs in the context; 0 when none.
    virtual ActionID GetActionForShortcut(const PMString& context, VirtualKey key, int16 modifiers) const = 0;
    // The shortcuts of an action, in the order they were given.
    virtual int32 CountShortcuts(ActionID action) const = 0;
    virtual bool16 GetNthShortcut(ActionID action, int32 index, PMString* context, VirtualKey* key,
                                  int16* modifiers) const = 0;
};
