// The plug-ins' menus in the window's menu bar, after the window's own menus. Before a menu shows, the action
// manager updates its actions' states (enabled, checked) and names; choosing an item does the action. Each
// action's shortcuts of the "DefaultContext" are live in the window: pressing one runs its action the way the
// test driver presses it (host/ui/UserInput.h). When plug-ins add actions, menus or shortcuts, or rename an item,
// the menus follow.
#pragma once

#include "base/CoreTypes.h"
#include "ui/IActionComponent.h"
#include "ui/Menus.h"
#include "ui/UIListener.h"

#include <QKeySequence>
#include <QObject>

#include <functional>
#include <vector>

class QAction;
class QMainWindow;
class QMenu;

namespace host::qtui {

// The key sequence of a key with modifiers (ui/IActionComponent.h's codes); empty for a key Qt has no name for.
QKeySequence KeySequenceOf(VirtualKey key, int16 modifiers);

class ActionMenus final : public host::ui::IUIListener {
public:
    // Adds the menus to `window`'s menu bar; `done` is called after an action ran (the document may have changed).
    ActionMenus(QMainWindow* window, std::function<void()> done);
    ~ActionMenus() override;
    ActionMenus(const ActionMenus&) = delete;
    ActionMenus& operator=(const ActionMenus&) = delete;

    // The item of an action; nil when no menu shows it.
    QAction* ItemOf(ActionID action) const;
    // Brings the items of `menu` (all menus: nil) up to date: states from the action manager, names.
    void UpdateStates(QMenu* menu = nullptr);

    void MenusChanged() override;

private:
    void Build();
    void Clear();
    void Do(ActionID action);
    // Whether an action has shortcuts but no item yet.
    bool ShortcutsWithoutItem() const;

    QMainWindow* fWindow;
    std::function<void()> fDone;
    std::vector<host::ui::Menu> fShown;  // what the menus were built from
    std::vector<QMenu*> fMenus;
    std::vector<QAction*> fHidden;  // the window's items of actions no menu shows
    std::vector<std::pair<ActionID, QAction*>> fItems;
    bool fRebuildPending = false;
    QObject fPending;  // a rebuild waiting for the event loop is dropped with the menus
};

}  // namespace host::qtui
