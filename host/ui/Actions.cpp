// Actions, menus and shortcuts: the action manager, the shortcut manager and the action state list.
#include "app/ISession.h"
#include "objmodel/HostClasses.h"
#include "ui/IActionComponent.h"
#include "ui/Layouts.h"
#include "ui/Menus.h"
#include "ui/UIListener.h"
#include "ui/UIState.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace host::ui {
namespace {

constexpr ImplementationID kActionManagerImpl{0x70090038};
constexpr ImplementationID kShortcutManagerImpl{0x70090039};
constexpr ImplementationID kActionStateListImpl{0x7009003A};
// This is the only context IsShortcutContext accepts, and it is the context given to declared
// shortcuts that name none.
const char* const kDefaultContext = "DefaultContext";

// One binding of a key and modifiers within a context to an action; Give keeps each context, key
// and modifiers triple bound to at most one action.
struct Shortcut {
    ActionID action;
    std::string context;
    VirtualKey key;
    int16 modifiers;
};

// seeded records whether the declared shortcuts have been loaded this session; names holds
// overrides keyed by the action ID's raw value and wins over declared names.
struct ActionsState {
    bool seeded = false;
    std::map<uint32, PMString> names;  // names set by components
    std::vector<Shortcut> shortcuts;
};

ActionsState& State() {
    // Allocated once and never deleted, so it outlives static destruction; ResetActions replaces
    // its contents rather than the object.
    static auto* s = new ActionsState;  // reset when the session ends
    return *s;
}

// Searches every plugin's declared actions in the order Layouts::All yields them, so if two
// plugins declare one ID the first wins; the result points into layout data.
const ActionDecl* FindAction(ActionID action) {
    for (const auto& [plugin, res] : Layouts::All())
        for (const ActionDecl& a : res->actions)
            if (a.action == action) return &a;
    return nullptr;
}

// Rebuilt on every call, so the indices in ActionManager::GetNthAction only hold while the loaded
// layouts stay the same.
std::vector<const ActionDecl*> AllActions() {
    std::vector<const ActionDecl*> all;
    for (const auto& [plugin, res] : Layouts::All())
        for (const ActionDecl& a : res->actions) all.push_back(&a);
    return all;
}

// An identical binding leaves the list untouched; otherwise any binding of the same context, key
// and modifiers is dropped first. For example, with Ctrl+S bound to A, giving Ctrl+S to B removes
// A's binding and appends B's.
void Give(std::vector<Shortcut>& list, const Shortcut& s) {
    const bool exists = std::any_of(list.begin(), list.end(), [&](const Shortcut& x) {
        return x.action == s.action && x.context == s.context && x.key == s.key && x.modifiers == s.modifiers;
    });
    if (exists) return;
    std::erase_if(list, [&](const Shortcut& x) {
        return x.context == s.context && x.key == s.key && x.modifiers == s.modifiers;
    });
    list.push_back(s);
}

// The declared shortcuts, given when first needed in a session.
std::vector<Shortcut>& Shortcuts() {
    ActionsState& s = State();
    // Seeding runs once per session; declarations for undeclared actions or key 0 are skipped, and
    // a later declaration of the same key replaces an earlier one through Give.
    if (!s.seeded) {
        s.seeded = true;
        for (const auto& [plugin, res] : Layouts::All())
            for (const ShortcutDecl& d : res->shortcuts)
                if (FindAction(d.action) && d.key != 0)
                    Give(s.shortcuts, {d.action, d.context ? d.context : kDefaultContext, d.key, d.modifiers});
    }
    return s.shortcuts;
}

// An ordered list of action and state pairs; an out-of-range index reads as an invalid ActionID or
// kDisabled, and writes to it are ignored.
class ActionStateList final : public CPMUnknown<IActionStateList> {
public:
    explicit ActionStateList(IPMUnknown* boss) : CPMUnknown<IActionStateList>(boss) {}
    int32 Length() const override { return static_cast<int32>(fEntries.size()); }
    ActionID GetNthAction(int32 index) const override { return Valid(index) ? At(index).first : ActionID(); }
    int16 GetNthActionState(int32 index) const override { return Valid(index) ? At(index).second : int16(kDisabled); }
    void SetNthActionState(int32 index, int16 state) override {
        if (Valid(index)) fEntries[static_cast<size_t>(index)].second = state;
    }
    // A duplicate action is ignored, so the first state given for an action is kept.
    void AddAction(ActionID action, int16 state) override {
        for (const auto& e : fEntries)
            if (e.first == action) return;
        fEntries.emplace_back(action, state);
    }
    int16 GetActionState(ActionID action) const override {
        for (const auto& e : fEntries)
            if (e.first == action) return e.second;
        return kDisabled;
    }

private:
    bool Valid(int32 index) const { return index >= 0 && index < Length(); }
    const std::pair<ActionID, int16>& At(int32 index) const { return fEntries[static_cast<size_t>(index)]; }
    std::vector<std::pair<ActionID, int16>> fEntries;
};

class ActionManager final : public CPMUnknown<IActionManager> {
public:
    explicit ActionManager(IPMUnknown* boss) : CPMUnknown<IActionManager>(boss) {}
    bool16 IsValidAction(ActionID action) const override { return FindAction(action) != nullptr; }
    int32 GetActionCount() const override { return static_cast<int32>(AllActions().size()); }
    ActionID GetNthAction(int32 index) const override {
        const auto all = AllActions();
        return index >= 0 && index < static_cast<int32>(all.size()) ? all[static_cast<size_t>(index)]->action
                                                                    : ActionID();
    }
    bool16 IsCheckable(ActionID action) const override {
        const ActionDecl* a = FindAction(action);
        return a && a->checkable;
    }
    // A name set through SetActionName wins over the declared one; an undeclared action without an
    // override yields an empty string.
    PMString GetActionName(ActionID action) const override {
        if (auto it = State().names.find(action.Get()); it != State().names.end()) return it->second;
        const ActionDecl* a = FindAction(action);
        return a ? PMString(a->name) : PMString();
    }
    // Undeclared actions are ignored, and menus are told only when the stored name differs from
    // the new one in its text or its key.
    void SetActionName(ActionID action, const PMString& key) override {
        if (!FindAction(action)) return;
        PMString& name = State().names[action.Get()];
        if (name == key && name.GetKey() == key.GetKey()) return;
        name = key;
        Tell::MenusChanged();
    }
    // Every entry is first reset to disabled while the distinct declaring components are gathered.
    // Each component is then created once and sets the states of the actions it knows, so an
    // undeclared action, or one whose component cannot be created, stays disabled.
    void UpdateActionStates(IActiveContext* context, IActionStateList* list) override {
        if (!list) return;
        std::vector<ClassID> components;
        for (int32 i = 0; i < list->Length(); ++i) {
            list->SetNthActionState(i, IActionStateList::kDisabled);
            const ActionDecl* a = FindAction(list->GetNthAction(i));
            if (a && std::find(components.begin(), components.end(), a->component) == components.end())
                components.push_back(a->component);
        }
        for (ClassID c : components)
            if (InterfacePtr<IActionComponent> component(CreateObject2<IActionComponent>(c)); component)
                component->UpdateActionStates(context, list, SysPoint(), nullptr);
    }
    // The same state update that menus use runs on a one-entry list; DoAction runs only when the
    // kEnabled bit is set, and kTrue means the component was called.
    bool16 PerformAction(IActiveContext* context, ActionID action) override {
        const ActionDecl* a = FindAction(action);
        if (!a) return kFalse;
        InterfacePtr<IActionStateList> list(CreateObject2<IActionStateList>(kActionStateListBoss));
        if (!list) return kFalse;
        list->AddAction(action);
        UpdateActionStates(context, list);
        if (!(list->GetActionState(action) & IActionStateList::kEnabled)) return kFalse;
        InterfacePtr<IActionComponent> component(CreateObject2<IActionComponent>(a->component));
        if (!component) return kFalse;
        component->DoAction(context, action, SysPoint(), nullptr);
        return kTrue;
    }
};

class ShortcutManager final : public CPMUnknown<IShortcutManager> {
public:
    explicit ShortcutManager(IPMUnknown* boss) : CPMUnknown<IShortcutManager>(boss) {}
    // Only the default context is accepted, so AddShortcut refuses shortcuts in any other context.
    bool16 IsShortcutContext(const PMString& context) const override {
        return context.GetString() == kDefaultContext;
    }
    // Fails for an undeclared action, another context or key 0. Re-adding a binding the action
    // already has changes nothing and sends no notice; a new binding, even one taking a key from
    // another action, tells the menus.
    ErrorCode AddShortcut(ActionID action, const PMString& context, VirtualKey key, int16 modifiers) override {
        if (!FindAction(action) || !IsShortcutContext(context) || key == 0) return kFailure;
        const size_t before = Shortcuts().size();
        const bool existed = ActionForShortcut(context, key, modifiers) == action;
        Give(Shortcuts(), {action, context.GetString(), key, modifiers});
        if (!existed || Shortcuts().size() != before) Tell::MenusChanged();
        return kSuccess;
    }
    // Only an exact match of action, context, key and modifiers is removed, and menus are told
    // only if something was.
    void RemoveShortcut(ActionID action, const PMString& context, VirtualKey key, int16 modifiers) override {
        const size_t before = Shortcuts().size();
        std::erase_if(Shortcuts(), [&](const Shortcut& s) {
            return s.action == action && s.context == context.GetString() && s.key == key && s.modifiers == modifiers;
        });
        if (Shortcuts().size() != before) Tell::MenusChanged();
    }
    ActionID GetActionForShortcut(const PMString& context, VirtualKey key, int16 modifiers) const override {
        return ActionForShortcut(context, key, modifiers);
    }
    int32 CountShortcuts(ActionID action) const override {
        return static_cast<int32>(
            std::count_if(Shortcuts().begin(), Shortcuts().end(), [&](const Shortcut& s) { return s.action == action; }));
    }
    // The index counts only this action's bindings, in list order: with index 1, the first match
    // takes it to 0 and is skipped, and the second match is returned.
    bool16 GetNthShortcut(ActionID action, int32 index, PMString* context, VirtualKey* key,
                          int16* modifiers) const override {
        for (const Shortcut& s : Shortcuts()) {
            if (s.action != action || index-- > 0) continue;
            if (context) *context = PMString(s.context);
            if (key) *key = s.key;
            if (modifiers) *modifiers = s.modifiers;
            return kTrue;
        }
        return kFalse;
    }

private:
    // Yields an invalid ActionID when the key is unbound; with Give keeping triples unique there
    // is at most one match.
    static ActionID ActionForShortcut(const PMString& context, VirtualKey key, int16 modifiers) {
        for (const Shortcut& s : Shortcuts())
            if (s.context == context.GetString() && s.key == key && s.modifiers == modifiers) return s.action;
        return ActionID();
    }
};

}  // namespace

// Groups menu declarations by title, with titles in the order they first appear and a null title
// treated as an empty string; items for undeclared actions are dropped.
std::vector<Menu> Menus() {
    struct Placed {
        double position;
        size_t order;
        const MenuDecl* decl;
    };
    std::vector<std::string> titles;
    std::map<std::string, std::vector<Placed>> items;
    size_t order = 0;
    for (const auto& [plugin, res] : Layouts::All())
        for (const MenuDecl& m : res->menus) {
            const std::string title = m.menu ? m.menu : "";
            if (!FindAction(m.action)) continue;
            if (!items.count(title)) titles.push_back(title);
            items[title].push_back({m.position, order++, &m});
        }
    InterfacePtr<IActionManager> manager(GetExecutionContextSession(), IID_IACTIONMANAGER);
    std::vector<Menu> menus;
    for (const std::string& title : titles) {
        auto& placed = items[title];
        // The sort is stable, so items with equal positions stay in declaration order.
        std::stable_sort(placed.begin(), placed.end(),
                         [](const Placed& a, const Placed& b) { return a.position < b.position; });
        Menu menu{PMString(title), {}};
        for (const Placed& p : placed) {
            const ActionDecl* a = FindAction(p.decl->action);
            // Names come from the session's action manager when one exists, so SetActionName
            // overrides show in menus; otherwise the declared name is used.
            menu.items.push_back({p.decl->action, manager ? manager->GetActionName(p.decl->action) : PMString(a->name),
                                  p.decl->separatorBefore, a->checkable});
        }
        menus.push_back(std::move(menu));
    }
    return menus;
}

// Drops name overrides, shortcuts and the seeded flag, so the next call to Shortcuts reloads the
// declared shortcuts.
void ResetActions() { State() = ActionsState(); }

}  // namespace host::ui

using namespace host::ui;
CREATE_PMINTERFACE(ActionManager, kActionManagerImpl);
CREATE_PMINTERFACE(ShortcutManager, kShortcutManagerImpl);
CREATE_PMINTERFACE(ActionStateList, kActionStateListImpl);
// The state-list class that PerformAction creates for its one-action check.
HOST_CLASS({kActionStateListBoss, kInvalidClass, {{IID_IACTIONSTATELIST, kActionStateListImpl}}, "kActionStateListBoss"});
// Both managers are added to the session boss, where Menus queries the action manager.
HOST_ADDIN({kSessionBoss, {{IID_IACTIONMANAGER, kActionManagerImpl}, {IID_ISHORTCUTMANAGER, kShortcutManagerImpl}}});
