// The plug-in's helper between its panel, actions and dialogs and the model: the style drop-down, the current
// style, the road of find next and of fix and find next through the selection suite, bringing found text into
// view, the next overset story, removing tracked changes with the value display, the rule-type keys and small
// widget helpers. It holds no data; callers make one on the stack for a call.
#pragma once

#include "base/PMReal.h"
#include "base/UIDRef.h"
#include "base/PMString.h"
#include "model/interfaces/ICorvaneFacade.h"
#include "model/interfaces/IPellixRuleRunner.h"
#include "objmodel/IPMUnknown.h"
#include "ui/UIIDs.h"

#include <vector>

class IDropDownListController;
class NodeID;
class IPanelControlData;
class ISelectionManager;
class ISubject;
class IVessaFitTypeSuite;
class IVessaStyle;
class IWorkspace;

class VessaGUIHelper {
public:
    using Scope = IPellixRuleRunner::Scope;
    using Direction = IPellixRuleRunner::Direction;

    // The open panel's children, without a reference; nil when the panel is not open.
    IPanelControlData* GetPanelControlData(WidgetID panel) const;
    // 0 and the drop-down's chosen string, or 1.
    int32 GetSelection(WidgetID panel, WidgetID dropDown, PMString& out) const;
    int32 GetSelectedStyle(ISubject* dropDown, PMString& out) const;
    // Refills the style drop-down of `panel` (any interface of the panel's root widget; nil: the open fitting
    // panel) with the names of the styles of `workspace` (nil: the active workspace) and chooses the current one.
    void UpdatePaletteStyleList(IWorkspace* workspace, IPMUnknown* panel) const;
    // The order of the style list: bracketed names ("[Default]") first, then case-insensitively, ties broken
    // case-sensitively. A strict ordering: false for equal names.
    static bool StyleNameComesBefore(const PMString& a, const PMString& b);
    // The styles of `workspace` (nil: the active workspace) in the order the style list shows them: by their
    // shown names, styles that show one name in the workspace's order. The list's n-th item is the n-th style,
    // which tells apart two styles that show the same name.
    struct ListedStyle {
        PMString shownName;
        UID style;
    };
    std::vector<ListedStyle> ListedStyles(IWorkspace* workspace) const;
    // The current style of the active workspace, with a reference; nil when there is none.
    IVessaStyle* QueryCurrentPellixStyle() const;

    // Fixes (with `fix`) and selects the next violation, asking at the end of the scope whether to go on from
    // the other end. 0 after a find, the end code after "No" or after the second end, 1 when nothing could be
    // searched, kVessaActionNotAvailable when the suite refused.
    ErrorCode FindFixNextRuleViolation(ISelectionManager* selection, Scope scope, IVessaStyle* style,
                                       Direction direction, int16 fix) const;
    // Fixes the violations the runner holds to fix (those of the last search, or the one a step shows) through
    // the selection's suite, warning when one could not be fixed: the suite's result.
    ErrorCode FixFoundRuleViolations(IVessaFitTypeSuite* suite, IVessaStyle* style) const;
    // The cannot-fix warning when the runner's last fix left a violation it tried unfixed.
    void WarnOfUnfixed(const IPellixRuleRunner* runner) const;
    // Whether the runner's fix results hold something tried and not fixed (what WarnOfUnfixed warns of).
    static bool HasUnfixed(const IPellixRuleRunner* runner);
    // The warning itself.
    static void WarnCannotFix();
    // Finds (with `fix`, fixes) every violation of the scope: through the active selection's suite when it allows
    // it, else, in document scope, through the front document's runner.
    void FindFixAllRuleViolations(Scope scope, IVessaStyle* style, int16 fix) const;
    // At an end `code` of a search's scope: asks whether to go on from the other end, in the search's direction's
    // words (true: the user said yes). When the scope holds no violation or its end was reached a second time in
    // a row (`previous`), says instead that the search is finished (false).
    bool GoOnFromOtherEnd(ErrorCode code, ErrorCode previous, Direction direction, int32 violationsInScope) const;
    // Says that the search of the scope whose end is `code` is finished.
    static void ShowFinishedMessage(ErrorCode code);
    // Scrolls the front view to the frame holding the end of the selected text; for selected cells or text in a
    // cell, to the frame holding the table.
    void CenterTextFrame() const;
    // Shows a violation a search selected: its frame centred, then the selection brings into view the line where
    // the violation is seen (a runt's at its paragraph's end, a story's where its visible text ends).
    void ShowFoundViolation(ISelectionManager* selection) const;
    // Where the violation the runner shows is seen, when the selection is its text; -1 otherwise.
    TextIndex SeenCharacterOfShownViolation(ISelectionManager* selection) const;
    ErrorCode SelectNextOverset() const;
    ErrorCode SelectNextOversetInDocument() const;
    ErrorCode SelectNextOrphanInDocument(const int32& minimum) const;

    // Opens the edit-style dialog on `workspace`'s styles, showing the panel `firstPanel` first: a new style
    // (mode 0, `style` nil: the dialog starts from the limits of a fresh style), or the style `style` edited
    // (mode 1) or duplicated (mode 2). 0 when the dialog was opened (a modal dialog: it has closed), else 1.
    ErrorCode OpenEditPellixStyleDialog(WidgetID firstPanel, IWorkspace* workspace, int32 mode,
                                        const UIDRef* style) const;
    // The working copy of the style that the edit-style dialog edits, found from any widget of the dialog or of
    // the dialogs opened from it (with a reference); nil outside them.
    IVessaStyle* QueryPellixStyleFromDialogWidget(const IPMUnknown* widget) const;
    // Opens the edit-rule dialog from a widget of the edit-style dialog, for a new rule (mode 1) or the rule
    // chosen in the rules panel (mode 2), and puts what it made into the working copy. 0 when applied or
    // cancelled, 1 when it could not be done (the alerts are shown).
    enum EditRuleMode : int32 { kCreateRule = 1, kEditRule = 2 };
    ErrorCode OpenEditRuleDialog(EditRuleMode mode, IPMUnknown* widget) const;
    // The rule chosen in the rules panel's list (found from `widget`): its node and its index. 1 with an alert
    // when none is chosen or a node of no rule is; 1 without an alert when the list cannot be found.
    ErrorCode GetSelectedRuleNode(IPMUnknown* widget, int32& index, NodeID& node) const;
    // The index of the rule a node of the rules panel stands for in `style`; 1 for any other node.
    ErrorCode GetRuleInfoFromNodeID(const NodeID* node, IVessaStyle* style, int32& index) const;

    PMString GetRuleStringFromType(ClassID ruleClass) const;
    ClassID GetRuleTypeFromString(const PMString& key) const;

    void SetWidgetVisibility(IPanelControlData* panel, WidgetID widget, int16 show) const;
    void SetWidgetStatus(IPanelControlData* panel, WidgetID widget, int16 enable) const;
    void SetWidgetValue(IPanelControlData* panel, WidgetID widget, const PMReal& value) const;
    void setDropDownListStatus(IDropDownListController* controller, int16 enable, int32 item) const;
    void arrangeWidget(IPanelControlData* panel, WidgetID widget, PMReal left, PMReal right) const;

    // Asks, then removes the tracked changes of the story (1), the document (2), the rest of the story (3) or
    // the selection (4); refreshes the value display. 0 when removed or declined, 1 when nothing could be done.
    ErrorCode RemovePellixChanges(Scope scope) const;
    // The fitting panel's results as before a search: no description, no count.
    void ShowNoResults(IPanelControlData* panel) const;
    // Resets the slider to 0 and shows the values of the selected text (the defaults without one).
    void DoSliderAndDisclosureBoxValuesDefault() const;
    // One default text attribute of the front document (the session's without one); 0 when missing.
    PMReal GetDefaultTextAttributeValue(ClassID attribute) const;

    // Runs the modal load-styles dialog `dialog` of `plugin` and sets `option` to the choice confirmed with OK;
    // leaves it as it was when the user cancels or confirms without a choice.
    void GetLoadOption(ICorvaneFacade::LoadOptions* option, PluginID plugin, const uint32& dialog) const;

private:
    // The suite of the active selection, with a reference; nil when there is none.
    static IVessaFitTypeSuite* QueryActiveSuite();
    // The same, for an operation the user asked for: a selection without the suite shows the invalid-selection
    // alert; without a selection, nil quietly.
    static IVessaFitTypeSuite* QuerySuiteOrAlert();
    // Brings found text into view, or says that nothing was found; 0.
    ErrorCode ShowWhatWasFound(bool16 found, const char* notFoundKey) const;
    static void ShowFinishedMessageOfScope(Scope scope);
};
