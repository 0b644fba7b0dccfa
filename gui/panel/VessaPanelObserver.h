// The observer of the fitting panel: it hears the panel's widgets, the active context and the active
// selection at once, and lazily the style commands of the active workspace and the rule runner of the front
// document. It fills the two drop-downs, dispatches the panel's search buttons, folds the two sections,
// enables the widgets, drives the copy-fit slider with its edit box and value boxes, and shows the runner's
// results.
#pragma once

#include "gui/helper/JustificationValues.h"

#include "model/interfaces/IPellixRuleRunner.h"

#include "base/PMReal.h"
#include "ui/CObserver.h"
#include "ui/IActionComponent.h"

#include <utility>

class IControlView;
class IPellixRuleRunner;
class ISelectionManager;
class IVessaFitTypeSuite;
class IVessaStyle;

namespace corvane::gui {

struct PanelPress;

// Raises a flag for as long as it lives, then gives it back the value it had.
class RaisedFlag {
public:
    explicit RaisedFlag(bool& flag) : fFlag(flag), fBefore(std::exchange(flag, true)) {}
    ~RaisedFlag() { fFlag = fBefore; }
    RaisedFlag(const RaisedFlag&) = delete;
    RaisedFlag& operator=(const RaisedFlag&) = delete;

private:
    bool& fFlag;
    bool fBefore;
};

class VessaPanelObserver final : public CObserver {
public:
    using Scope = IPellixRuleRunner::Scope;
    using Direction = IPellixRuleRunner::Direction;
    enum ErrorCountStatus : int32 { kNoErrors = 1, kErrors = 2 };

    explicit VessaPanelObserver(IPMUnknown* boss);
    ~VessaPanelObserver() override;

    void AutoAttach() override;
    void AutoDetach() override;
    void Update(const ClassID& theChange, ISubject* theSubject, const PMIID& protocol, void* changedBy) override;
    void LazyUpdate(ISubject* theSubject, const PMIID& protocol, const LazyNotificationData* data) override;

    void ResizePanel();
    void selectSearchScope(Scope scope);
    // Shows the stored scope and remembers it as the one last shown.
    void showStoredScope(Scope stored);
    Scope getSelectedSearchScope() const;
    // `userSelected`: the user changed the selection (no search of the panel's did): the chosen scope may come back.
    void updateButtons(bool userSelected = false);

    // ---- Results of the runner and the panel's own search ----
    void updateRuleResults(ISubject* document, int16 showNoViolations);
    PMString getViolationsDescription(IPellixRuleRunner* runner) const;
    void updateErrorCountStatement(int32 count);
    void updateErrorStatusCircle(int32 status);
    // Find next or previous, fix and find next: the scope's violations found again (the one shown fixed first,
    // with `fix`), then the next one in the direction from the one shown.
    // `askAtTheEnd` false: past the last violation the step goes on from the first without asking.
    ErrorCode handleFindRuleViolations(IVessaStyle* style, Scope scope, Direction direction, int16 fix,
                                       bool askAtTheEnd = true);
    // Find all and fix all: the scope's violations found (and fixed, with `fix`), then the first one from the
    // selection shown, as find next shows it, or the scope's first when none follows the selection (the whole scope
    // was searched: there is no end to ask about going on from).
    void handleFindFixAllViolations(Scope scope, IVessaStyle* style, int16 fix);
    // In the Selection and To End of Story scopes, a selection that is the violation a step showed gives way to the
    // selection the search started from, which is the scope a search or fix of the whole scope works in.
    static void SelectTheSearchedSelection(IPellixRuleRunner* runner, Scope scope);
    // After a fix of the story: what is left in the story with its footnotes and cells, from the selection; false,
    // showing nothing, without selected text.
    bool ShowWhatIsLeftInTheStory(IPellixRuleRunner* runner, IVessaStyle* style);

    // ---- The copy-fit slider, its edit box and the value boxes ----
    void setSliderValue(const PMReal& value, uint8 noAlert);
    void setSliderValueInEditBox(const PMReal& value, uint8 noAlert);
    PMReal getSliderValue() const;
    PMReal getSliderValueInEditBox() const;
    ErrorCode updateTightenORLoosenessBySilderValue(IVessaFitTypeSuite* suite, const PMReal& value);
    JustificationValues getJustificationValues(const UIDRef& textModel, const RangeData& range) const;
    void setJustificationValues(const JustificationValues& values);
    void setDefaultValues();

private:
    // Steps to the next violation, asking at an end of the scope whether to go on from the other end (going on
    // without asking when `askAtTheEnd` is false).
    ErrorCode stepTo(IPellixRuleRunner* runner, Scope scope, Host::TextRange& range, Direction direction,
                     bool askAtTheEnd = true);
    void HandleSelectionChanged();
    // Puts the runner's results away and shows the panel as before a search.
    void clearResults();
    static UID CurrentStyleUID();
    // Copy-fits the selection to `value` as one undo step named `undoName`.
    ErrorCode applyCopyfit(IVessaFitTypeSuite* suite, const PMReal& value, const char* undoName);
    void HandleSliderMoved(IVessaFitTypeSuite* suite);
    void HandleValueTyped(IVessaFitTypeSuite* suite);
    void HandleSelectionAttributes(IVessaFitTypeSuite* suite);
    template <class Observer>
    friend bool DispatchPress(Observer& o, ClassID message, const PanelPress& p);
    static constexpr bool kIsButtonObserver = false;

    void HandleStyleChosen(ISubject* dropDown);
    void HandleScopeChosen();
    void ToggleUpperSection();
    void ToggleLowerSection();
    void HandleContextChanged();
    void attachWidgets();
    void detachWidgets();
    // Follows the active context: the selection (at once), the workspace's styles and the document's runner
    // (lazily); what was followed before is left first.
    void FollowActiveContext();
    void LeaveFollowed();
    void setKeyboardShortcutKey(ActionID action, VirtualKey key, int16 modifiers) const;
    // Shows the selection's slider value and justification values (zeros and the defaults without a suite).
    void ShowSelectionValues(IVessaFitTypeSuite* suite, uint8 noAlert);

    int32 fUpperSectionCollapsed = 1;
    int32 fLowerSectionCollapsed = 0;
    InterfacePtr<ISubject> fContext;    // the active context, followed at once
    InterfacePtr<ISubject> fSelection;  // the active selection, followed at once
    InterfacePtr<ISubject> fWorkspace;  // the active workspace, followed lazily for its styles
    InterfacePtr<ISubject> fDocument;   // the front document, followed lazily for its runner
    UID fResultsStyle;                  // the style whose results the panel shows
    // While the panel itself moves the scope drop-down to what the selection can take: nothing is stored (a step
    // made then, while following an undo, would lose the redo).
    bool fAdjustingScope = false;
    // The drop-down shows another scope than the chosen one because the selection could not take it: the chosen
    // one comes back when the user selects what can take it again (what a search selects leaves the scope shown,
    // so that the next search runs in the scope the last one ran in).
    bool fScopeToComeBack = false;
    bool fSearching = false;  // one of the panel's searches runs: the selection changes are its own
    // The stored scope the panel last showed or stored: an undo or redo that changes it takes the drop-down
    // along, one that leaves it (a change of the text) leaves the drop-down as the user last saw it.
    Scope fStoredScope = IPellixRuleRunner::kDocumentScope;
};

// The panel layout of the two section states: the tops of the two groups below the sections and the panel's
// height.
struct PanelGeometry {
    PMReal searchTop, resultsTop, height;
};
PanelGeometry PanelGeometryFor(bool upperCollapsed, bool lowerCollapsed);
// Moves a group of the panel to the top `top`, when it is not there already.
void MoveGroupTop(IControlView* group, const PMReal& top);
constexpr PMReal kPanelWidth = 254;

}  // namespace corvane::gui
