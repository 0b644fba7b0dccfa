/*
 * Mirrors the declared menus in a Qt window's menu bar. Build makes one QMenu per menu and one
 * QAction per item, plus hidden window actions for actions that have shortcuts but no item; every
 * pair goes into fItems, which ItemOf, UpdateStates and MenusChanged search. States are asked of
 * the action manager just before a menu opens, and Do runs an action under a guard, then calls
 * `done`. MenusChanged updates names and shortcuts in place or queues a single rebuild.
 */
#include "qtui/ActionMenus.h"

#include "app/ISession.h"
#include "objmodel/ObjectModel.h"
#include "qtui/Translated.h"
#include "ui/Failures.h"
#include "ui/IActiveContext.h"
#include "ui/UserInput.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <cctype>
#include <string>
#include <utility>

namespace host::qtui {

namespace {

// A menu's title key may name a path ("Main:Fitting"): the menu bar shows its last part.
QString MenuTitle(const PMString& key) {
    const QString shown = Translated(key);
    const qsizetype colon = shown.lastIndexOf(':');
    // Example: "Main:Fitting" shows "Fitting"; a title ending in a colon, such as "Main:", is kept
    // whole.
    return colon >= 0 && colon + 1 < shown.size() ? shown.mid(colon + 1) : shown;
}

InterfacePtr<IActionManager> Manager() {
    return InterfacePtr<IActionManager>(GetExecutionContextSession(), IID_IACTIONMANAGER);
}

// An action's shortcuts in the "DefaultContext".
QList<QKeySequence> ShortcutsOf(ActionID action) {
    QList<QKeySequence> keys;
    InterfacePtr<IShortcutManager> shortcuts(GetExecutionContextSession(), IID_ISHORTCUTMANAGER);
    // With no shortcut manager the count is zero; shortcuts of other contexts and keys
    // KeySequenceOf cannot name are skipped.
    for (int32 n = 0, count = shortcuts ? shortcuts->CountShortcuts(action) : 0; n < count; ++n) {
        PMString context;
        VirtualKey key = 0;
        int16 modifiers = 0;
        if (shortcuts->GetNthShortcut(action, n, &context, &key, &modifiers) &&
            context.GetString() == "DefaultContext")
            if (QKeySequence sequence = KeySequenceOf(key, modifiers); !sequence.isEmpty()) keys.push_back(sequence);
    }
    return keys;
}

// Compares titles, item counts, actions and separator flags only; names and checkability are not
// compared, so a rename alone counts as the same items.
bool SameItems(const std::vector<host::ui::Menu>& a, const std::vector<host::ui::Menu>& b) {
    if (a.size() != b.size()) return false;
    for (size_t m = 0; m < a.size(); ++m) {
        if (a[m].title.GetString() != b[m].title.GetString() || a[m].items.size() != b[m].items.size()) return false;
        for (size_t i = 0; i < a[m].items.size(); ++i)
            if (a[m].items[i].action != b[m].items[i].action ||
                a[m].items[i].separatorBefore != b[m].items[i].separatorBefore)
                return false;
    }
    return true;
}

}  // namespace

QKeySequence KeySequenceOf(VirtualKey key, int16 modifiers) {
    namespace VK = VirtualKeys;
    int qtKey = 0;
    switch (key) {
        case VK::kBackspace: qtKey = Qt::Key_Backspace; break;
        case VK::kTab: qtKey = Qt::Key_Tab; break;
        case VK::kReturn: qtKey = Qt::Key_Return; break;
        case VK::kEscape: qtKey = Qt::Key_Escape; break;
        case VK::kDelete: qtKey = Qt::Key_Delete; break;
        case VK::kUpArrow: qtKey = Qt::Key_Up; break;
        case VK::kDownArrow: qtKey = Qt::Key_Down; break;
        case VK::kLeftArrow: qtKey = Qt::Key_Left; break;
        case VK::kRightArrow: qtKey = Qt::Key_Right; break;
        default:
            // Printable characters: Qt names a letter by its capital, the others by their code point.
            if (key > 0x20 && key < 0x7F) qtKey = std::toupper(int(key));
            else if (key > 0xA0 && key < 0x110000) qtKey = int(key);
    }
    if (!qtKey) return QKeySequence();
    int mods = 0;
    if (modifiers & ModifierKeys::kCommand) mods |= Qt::CTRL;
    if (modifiers & ModifierKeys::kShift) mods |= Qt::SHIFT;
    if (modifiers & ModifierKeys::kOption) mods |= Qt::ALT;
    if (modifiers & ModifierKeys::kControl) mods |= Qt::META;
    return QKeySequence(qtKey | mods);
}

ActionMenus::ActionMenus(QMainWindow* window, std::function<void()> done) : fWindow(window), fDone(std::move(done)) {
    host::ui::AddListener(this);
    Build();
}

ActionMenus::~ActionMenus() {
    host::ui::RemoveListener(this);
    Clear();
}

void ActionMenus::Clear() {
    for (QMenu* menu : fMenus) {
        // fItems is cleared after the deletes because its pointers belong to these menus and
        // hidden actions.
        fWindow->menuBar()->removeAction(menu->menuAction());
        delete menu;  // its connections go with it
    }
    for (QAction* hidden : fHidden) delete hidden;
    fMenus.clear();
    fHidden.clear();
    fItems.clear();
}

QAction* ActionMenus::ItemOf(ActionID action) const {
    for (const auto& [a, item] : fItems)
        if (a == action) return item;
    return nullptr;
}

void ActionMenus::Do(ActionID action) {
    const auto what = [&] {
        const QAction* item = ItemOf(action);
        // Mnemonic '&' marks are stripped; an action with no QAction is reported as a shortcut.
        return item ? "The menu item \"" + item->text().remove('&').toStdString() + "\"" : std::string("A shortcut");
    };
    host::ui::RunGuarded(what, [&] { (void)host::ui::UserInput::DoAction(action); });
    if (fDone) fDone();
}

// With `menu` nil every entry of fItems, hidden actions included, is updated, otherwise only that
// menu's items. One state list collects the actions, the manager fills it in one call, and states
// and names are read back per item; without a manager or list nothing changes.
void ActionMenus::UpdateStates(QMenu* menu) {
    InterfacePtr<IActionManager> manager(Manager());
    InterfacePtr<IActionStateList> list(CreateObject2<IActionStateList>(kActionStateListBoss));
    if (!manager || !list) return;
    std::vector<std::pair<ActionID, QAction*>> items;
    for (const auto& [action, item] : fItems)
        if (!menu || item->parent() == menu) {
            list->AddAction(action);
            items.emplace_back(action, item);
        }
    InterfacePtr<IActiveContext> context(GetExecutionContextSession(), IID_IACTIVECONTEXT);
    manager->UpdateActionStates(context, list);
    for (const auto& [action, item] : items) {
        const int16 state = list->GetActionState(action);
        item->setEnabled(state & IActionStateList::kEnabled);
        if (item->isCheckable()) item->setChecked(state & IActionStateList::kSelected);
        item->setText(Translated(manager->GetActionName(action)));  // a component may have renamed it
    }
}

void ActionMenus::Build() {
    fRebuildPending = false;
    Clear();
    fShown = host::ui::Menus();
    for (const host::ui::Menu& declared : fShown) {
        auto* menu = new QMenu(MenuTitle(declared.title), fWindow);
        for (const host::ui::MenuItem& declaredItem : declared.items) {
            // A separator never opens a menu.
            if (declaredItem.separatorBefore && !menu->isEmpty()) menu->addSeparator();
            const ActionID action = declaredItem.action;
            QAction* item = menu->addAction(Translated(declaredItem.name), [this, action] { Do(action); });
            item->setCheckable(declaredItem.checkable);
            item->setShortcuts(ShortcutsOf(action));
            // Entries keep menu order, so ItemOf returns the first item when one action shows in
            // several menus.
            fItems.emplace_back(action, item);
        }
        // The states are the components' to say, just before the menu shows. Once it is gone every item takes
        // its shortcut again: the action manager decides then whether the action runs.
        QObject::connect(menu, &QMenu::aboutToShow, menu, [this, menu] { UpdateStates(menu); });
        QObject::connect(menu, &QMenu::aboutToHide, menu, [menu] {
            for (QAction* item : menu->actions()) item->setEnabled(true);
        });
        fWindow->menuBar()->addMenu(menu);
        fMenus.push_back(menu);
    }
    // Actions that no menu shows keep their shortcuts on the window.
    InterfacePtr<IActionManager> manager(Manager());
    // Hidden actions go into fItems too, so ItemOf finds them and a repeated action is added once,
    // and into fHidden so Clear deletes them.
    for (int32 n = 0, count = manager ? manager->GetActionCount() : 0; n < count; ++n) {
        const ActionID action = manager->GetNthAction(n);
        if (ItemOf(action)) continue;
        const QList<QKeySequence> keys = ShortcutsOf(action);
        if (keys.isEmpty()) continue;
        auto* hidden = new QAction(Translated(manager->GetActionName(action)), fWindow);
        hidden->setShortcuts(keys);
        QObject::connect(hidden, &QAction::triggered, hidden, [this, action] { Do(action); });
        fWindow->addAction(hidden);
        fItems.emplace_back(action, hidden);
        fHidden.push_back(hidden);
    }
}

// After Build every action with shortcuts has a QAction, so true means shortcuts arrived since,
// which an in-place update cannot show.
bool ActionMenus::ShortcutsWithoutItem() const {
    InterfacePtr<IActionManager> manager(Manager());
    for (int32 n = 0, count = manager ? manager->GetActionCount() : 0; n < count; ++n)
        if (const ActionID action = manager->GetNthAction(n); !ItemOf(action) && !ShortcutsOf(action).isEmpty())
            return true;
    return false;
}

void ActionMenus::MenusChanged() {
    // A rename while a menu updates its states must not pull the menu from under the user: names are set in
    // place, and a change of the items rebuilds the menus once the event that caused it is handled.
    const std::vector<host::ui::Menu> now = host::ui::Menus();
    // In place only when the items are unchanged and no hidden action is missing; the existing
    // QActions then take fresh names and shortcuts.
    if (SameItems(now, fShown) && !ShortcutsWithoutItem()) {
        InterfacePtr<IActionManager> manager(Manager());
        for (const auto& [action, item] : fItems) {
            if (manager) item->setText(Translated(manager->GetActionName(action)));
            item->setShortcuts(ShortcutsOf(action));
        }
        return;
    }
    // A queued rebuild already covers this change, so several changes before the event loop runs
    // give one Build.
    if (fRebuildPending) return;
    fRebuildPending = true;
    QTimer::singleShot(0, &fPending, [this] {
        if (fRebuildPending) Build();
    });
}

}  // namespace host::qtui
