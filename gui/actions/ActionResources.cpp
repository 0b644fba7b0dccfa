// The menu actions, listed once: each with its menu item's key and text, whether it carries a checkmark, and its
// place in the plug-in's menu. The declarations, the menu items and the strings are made from this list.
#include "gui/actions/ActionResources.h"

#include "gui/plugin/GuiIDs.h"

#include "notify/ISubject.h"
#include "ui/IActionComponent.h"

namespace corvane::gui {
namespace {

// The key of the plug-in's own menu. Every item from VessaMenus is placed under it, and
// VessaActionStrings gives it the menu's title.
constexpr const char* kMenu = "0x10BA00kCorvaneMenuKey";

// One row per action. The key is used as the action's name, as the menu item's key and as the
// string-table key for the text. The two flags default to false, so most rows give only three
// fields. separatorBefore puts a separator above the item in VessaMenus.
struct MenuAction {
    ActionID action;
    const char* key;
    const char* text;
    bool checkable = false;
    bool separatorBefore = false;
};

// In the menu's order.
const MenuAction kMenuActions[] = {
    {kFindNextActionID, "0x10BA00kVessaGuiFindNextMenuItemKey", "Find Next Violation"},
    {kFindPreviousActionID, "0x10BA00kVessaGuiFindPreviousMenuItemKey", "Find Previous Violation"},
    {kFixFindNextActionID, "0x10BA00kVessaGuiFixFindNextMenuItemKey", "Fix and Find Next"},
    {kFixFindPreviousActionID, "0x10BA00kVessaGuiFixFindPreviousMenuItemKey", "Fix and Find Previous"},
    {kFixFoundActionID, "0x10BA00kVessaGuiFixFoundMenuItemKey", "Fix Found Violations"},
    {kFindAllActionID, "0x10BA00kVessaGuiFindAllInDocMenuItemKey", "Find All in Document", false, true},
    {kFixAllActionID, "0x10BA00kVessaGuiFixAllInDocMenuItemKey", "Fix All in Document"},
    {kNextRuntActionID, "0x10BA00kVessaGuiNextRuntMenuItemKey", "Select Next Runt"},
    {kNextOversetActionID, "0x10BA00kVessaGuiNextOversetMenuItemKey", "Select Next Overset Story"},
    {kTightenOneStepActionID, "0x10BA00kVessaGuiTightenOneMenuItemKey", "Tighten by One Step", false, true},
    {kTightenTwoStepsActionID, "0x10BA00kVessaGuiTightenTwoMenuItemKey", "Tighten by Two Steps"},
    {kLoosenOneStepActionID, "0x10BA00kVessaGuiLoosenOneMenuItemKey", "Loosen by One Step"},
    {kLoosenTwoStepsActionID, "0x10BA00kVessaGuiLoosenTwoMenuItemKey", "Loosen by Two Steps"},
    {kRemoveChangesActionID, "0x10BA00kVessaGuiRemoveChangesMenuItemKey", "Remove Changes", false, true},
    {kRemoveDocumentChangesActionID, "0x10BA00kVessaGuiRemoveDocChangesMenuItemKey", "Remove Changes in Document"},
    {kToggleShowChangesActionID, "0x10BA00kVessaGuiShowChangesMenuItemKey", "Highlight Changes", true, true},
    {kToggleShowRiversActionID, "0x10BA00kVessaGuiShowRiversMenuItemKey", "Highlight Whitespace Rivers", true},
    {kToggleShowKeepViolationsActionID, "0x10BA00kVessaGuiShowKeepsMenuItemKey", "Highlight Keep Violations", true},
    {kIncludeMasterPagesActionID, "0x10BA00kVessaGuiIncludeMastersMenuItemKey", "Include Master Pages", true, true},
    {kIncludeFootnotesActionID, "0x10BA00kVessaGuiIncludeFootnotesMenuItemKey", "Include Footnotes", true},
    {kIncludeTablesActionID, "0x10BA00kVessaGuiIncludeTablesMenuItemKey", "Include Tables", true},
    {kNewStyleActionID, "0x10BA00kVessaGuiNewStyleMenuItemKey", "New Fitting Style...", false, true},
    {kEditStyleActionID, "0x10BA00kVessaGuiEditStyleMenuItemKey", "Edit Fitting Style..."},
    {kDuplicateStyleActionID, "0x10BA00kVessaGuiDuplicateStyleMenuItemKey", "Duplicate Fitting Style..."},
    {kDeleteStyleActionID, "0x10BA00kVessaGuiDeleteStyleMenuItemKey", "Delete Fitting Style"},
    {kLoadStylesActionID, "0x10BA00kVessaGuiLoadStylesMenuItemKey", "Load Fitting Styles..."},
    {kPreferencesActionID, "0x10BA00kVessaGuiPreferencesMenuItemKey", "Copy Fitting Preferences...", false, true},
    {kWhatsNewActionID, "0x10BA00kVessaGuiWhatsNewMenuItemKey", "What's New", false, true},
    {kSupportPageActionID, "0x10BA00kVessaGuiSupportMenuItemKey", "Support"},
    {kAskForHelpActionID, "0x10BA00kVessaGuiAskForHelpMenuItemKey", "Ask for Help..."},
};

// Actions without a menu item of their own: the preferences panel's second entry, reached from elsewhere.
const MenuAction kOtherActions[] = {
    {kPreferencesPanelActionID, "0x10BA00kVessaGuiPreferencesMenuItemKey", "Copy Fitting Preferences..."},
};

// Pairs a help action with the page it opens. Only HelpPageAddress reads this table.
struct HelpPage {
    ActionID action;
    const char* address;
};
constexpr HelpPage kHelpPages[] = {
    {kWhatsNewActionID, "https://corvane.example/whats-new"},
    {kSupportPageActionID, "https://corvane.example/support"},
    {kAskForHelpActionID, "https://corvane.example/ask"},
};

}  // namespace

// Two classes. The action component has no parent class and carries only the action-component
// implementation. The load-styles dialog extends the dialog panel with an observer and tri-state
// control data, where the dialog keeps the radio choice until GetLoadOption reads it.
std::vector<ClassDecl> VessaActionClasses() {
    return {{kVessaActionComponentBoss,
             kInvalidClass,
             {{IID_IACTIONCOMPONENT, kVessaActionComponentImpl}},
             "kVessaActionComponentBoss"},
            {kVessaLoadStyleDialogBoss,
             kDialogPanelBoss,
             {{IID_IOBSERVER, kVessaLoadStyleDialogObserverImpl}, {IID_ITRISTATECONTROLDATA, kTriStateControlDataImpl}},
             "kVessaLoadStyleDialogBoss"}};
}

// Menu rows come first, then kOtherActions, and every action is tied to the same component boss.
// Only the menu rows pass their checkable flag, so the other actions stay unchecked. The
// preferences panel action reuses the preferences menu item's key, so both actions carry the same
// name.
std::vector<ActionDecl> VessaActions() {
    std::vector<ActionDecl> actions;
    for (const MenuAction& a : kMenuActions)
        actions.push_back({.action = a.action, .component = kVessaActionComponentBoss, .name = a.key,
                           .checkable = a.checkable});
    for (const MenuAction& a : kOtherActions)
        actions.push_back({.action = a.action, .component = kVessaActionComponentBoss, .name = a.key});
    return actions;
}

std::vector<MenuDecl> VessaMenus() {
    std::vector<MenuDecl> menus;
    // Positions count up by one in table order. For example, Find Next gets 1 and Find All gets 6,
    // with a separator above it. kOtherActions rows get no menu item.
    double position = 1;
    for (const MenuAction& a : kMenuActions)
        menus.push_back({.action = a.action, .menu = kMenu, .position = position++, .separatorBefore = a.separatorBefore});
    return menus;
}

std::vector<ShortcutDecl> VessaShortcuts() {
    // Both shortcuts use Command, Shift and Option together: ';' switches the highlighting of
    // changes and '-' the highlighting of rivers.
    constexpr int16 kModifiers = ModifierKeys::kCommand | ModifierKeys::kShift | ModifierKeys::kOption;
    return {{.action = kToggleShowChangesActionID, .key = ';', .modifiers = kModifiers},
            {.action = kToggleShowRiversActionID, .key = '-', .modifiers = kModifiers}};
}

std::vector<StringTableEntry> VessaActionStrings() {
    // The fixed entries are the menu title, the story-scope names that UpdateActionStates swaps
    // onto Find All and Fix All, and the style messages the component shows. Each menu row then
    // adds its own key and text. kOtherActions adds nothing here, because its only key is already
    // listed by the preferences row.
    std::vector<StringTableEntry> strings{
        {kMenu, "Copy Fitting"},
        {"0x10BA00kVessaGuiFindAllInStoryMenuItemKey", "Find All in Story"},
        {"0x10BA00kVessaGuiFixAllInStoryMenuItemKey", "Fix All in Story"},
        {"0x10BA00kVessaGuiStyleNameErrorKey", "The chosen fitting style cannot be found."},
        {"0xBA400kVessaSelectedStyleNotFoundWarningKey", "The fitting style cannot be found."},
        {"0xBA400kErrorFailedDeleteVessaCmdKey", "The fitting style could not be deleted."},
    };
    for (const MenuAction& a : kMenuActions) strings.push_back({a.key, a.text});
    return strings;
}

// Linear search, menu rows first; the first match wins. Returns nullptr when neither table holds
// the action. For example, kPreferencesPanelActionID is found only in the second table, yet it
// yields the same key as kPreferencesActionID.
const char* ActionNameKey(ActionID action) {
    for (const MenuAction& a : kMenuActions)
        if (a.action == action) return a.key;
    for (const MenuAction& a : kOtherActions)
        if (a.action == action) return a.key;
    return nullptr;
}

// Derived from the two tables, so adding a row to either one also makes the component's state
// update treat that action as its own.
bool IsVessaAction(ActionID action) { return ActionNameKey(action) != nullptr; }

// Returns nullptr for any action not in kHelpPages. DoAction opens a page only on a non-null
// result.
const char* HelpPageAddress(ActionID action) {
    for (const HelpPage& page : kHelpPages)
        if (page.action == action) return page.address;
    return nullptr;
}

}  // namespace corvane::gui
