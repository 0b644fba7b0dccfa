/*
 * Backs the fitting panel. It fills the style drop-down from the workspace's style table in
 * display order and runs rule-violation searches through the selection's fitting suite or the
 * document's rule runner. It turns the ends of a search into questions or messages, scrolls the
 * front window to what was found, removes changes, resets the panel's slider and value boxes, and
 * maps rule classes to their list keys. Most methods look up the front document, active workspace,
 * selection and panel afresh on each call. The rule runner on the front document is the state they
 * share: searches fill it, and SeenCharacterOfShownViolation, HasUnfixed and RemovePellixChanges
 * read it or clear it.
 */
#include "gui/helper/VessaGUIHelper.h"

#include "gui/helper/FrontView.h"
#include "gui/helper/JustificationValues.h"
#include "gui/panel/SliderRange.h"
#include "gui/plugin/GuiIDs.h"
#include "gui/widgets/UIHelper.h"

#include "model/interfaces/IPellixPrivateUtils.h"
#include "model/interfaces/IVessaFitTypeSuite.h"
#include "model/interfaces/IVessaStyle.h"
#include "model/interfaces/IVessaStyleNameTable.h"
#include "model/interfaces/ViolationPlace.h"

#include "app/IFrontViewUtils.h"
#include "cmd/ICommand.h"
#include "db/IDocument.h"
#include "db/IWorkspace.h"
#include "layout/IHierarchy.h"
#include "layout/ILayoutUtils.h"
#include "layout/IParcel.h"
#include "layout/LayoutIDs.h"
#include "layout/ITableModel.h"
#include "layout/ITextFrame.h"
#include "notify/ISubject.h"
#include "objmodel/IDataBase.h"
#include "objmodel/ObjectModel.h"
#include "objmodel/Utils.h"
#include "select/ISelection.h"
#include "text/IStoryList.h"
#include "text/ITextModel.h"
#include "ui/CAlert.h"
#include "ui/IControlView.h"
#include "ui/IDropDownList.h"
#include "ui/IPanelMgr.h"
#include "ui/IWidgetData.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace {

using larchmoss::Key;

// A name counts as bracketed only with at least two characters, so "[]" does and "[" alone does
// not.
bool IsBracketed(const std::string& name) { return name.size() >= 2 && name.front() == '[' && name.back() == ']'; }

// -1, 0 or 1 as `a` comes before, ties with or comes after `b`, ignoring the case of ASCII letters.
int CompareIgnoringCase(const std::string& a, const std::string& b) {
    // Characters are compared only up to the shorter length; when one name is a prefix of the
    // other, the shorter comes first, so "ab" comes before "Abc".
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        // The cast to unsigned char keeps bytes above 127 from reaching tolower as negative
        // values.
        const int ca = std::tolower(static_cast<unsigned char>(a[i]));
        const int cb = std::tolower(static_cast<unsigned char>(b[i]));
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Only translatable strings are translated, so names sort by the text the user sees.
std::string Shown(PMString s) {
    if (s.IsTranslatable()) s.Translate();
    return s.GetString();
}

IDocument* FrontDocument() {
    Utils<IFrontViewUtils> front;
    return front ? front->GetFrontDocument() : nullptr;
}

// Nil when the front-view utility is missing.
InterfacePtr<IWorkspace> ActiveWorkspace() {
    Utils<IFrontViewUtils> front;
    return InterfacePtr<IWorkspace>(front ? front->QueryActiveWorkspace() : nullptr);
}

// The rule kinds by the key of the edit-rule dialog's rule-type list, in the order the keys are tested.
struct RuleTypeKey {
    // The localisation key of the list entry.
    const char* key;
    // The rule's class as a raw number, compared against ClassID::Get.
    uint32 ruleClass;
};
// Both lookups scan in order and stop at the first match, so a duplicated key or class makes its
// later entry unreachable.
constexpr RuleTypeKey kRuleTypeKeys[] = {
    {"0xBA400kFitParagraphsToMinStringKey", 0xBA418},
    {"0xBA400kFixLastColInStoryStringKey", 0xBA427},
    {"0xBA400tfpkFillColumnHolesStringKey", 0xBA426},
    {"0xBA400kFitParagraphsToMaxStringKey", 0xBA419},
    {"0xBA400kFitParagraphsToExactStringKey", 0xBA41A},
    {"0xBA400kFixParagraphWidowsStringKey", 0xBA417},
    {"0xBA400kFixParagraphWidowsOrOrphansStringKey", 0xBA42B},
    {"0xBA400kFixIndexWidowsOrOrphansStringKey", 0xBA430},
    {"0xBA400kFixParagraphsWidowsOrOrphansStringKey", 0xBA431},
    {"0xBA400kFixListWidowsOrOrphansStringKey", 0xBA432},
    {"0xBA400kFixTableWidowsOrOrphansStringKey", 0xBA42F},
    {"0xBA400kFixTocWidowsOrOrphansStringKey", 0xBA434},
    {"0xBA400kFitColumnsStringKey", 0xBA416},
    {"0xBA400kFixOversetsStringKey", 0xBA415},
    {"0xBA400kFixStoriesKeepViolationsStringKey", 0xBA42C},
};

// The remove-changes question of each scope.
const char* RemoveQuestionKey(IPellixRuleRunner::Scope scope) {
    // Any other scope has no question, and RemovePellixChanges then fails without asking.
    switch (scope) {
    case IPellixRuleRunner::kStoryScope: return "0x10BA00kShouldRemovePellixChangesFromStoryKey";
    case IPellixRuleRunner::kDocumentScope: return "0x10BA00kShouldRemovePellixChangesFromDocKey";
    case IPellixRuleRunner::kEndOfStoryScope: return "0x10BA00kShouldRemovePellixChangesFromEndOfStoryKey";
    case IPellixRuleRunner::kSelectionScope: return "0x10BA00kShouldRemovePellixChangesFromSelectionKey";
    default: return nullptr;
    }
}

}  // namespace

// Nil without the panel manager; otherwise whatever the manager returns for the widget.
IPanelControlData* VessaGUIHelper::GetPanelControlData(WidgetID panel) const {
    Utils<IPanelMgr> panels;
    return panels ? panels->GetPanelControlData(panel) : nullptr;
}

// The result code comes from UIHelper unchanged, with the panel looked up by its widget ID first.
int32 VessaGUIHelper::GetSelection(WidgetID panel, WidgetID dropDown, PMString& out) const {
    return larchmoss::UIHelper().GetSelectedDropDownListString(GetPanelControlData(panel), dropDown, out);
}

// Returns 0 when `out` was set and 1 otherwise, leaving `out` untouched. The failing cases are a
// widget without the drop-down interfaces, no selection, and an index at or past the list's end; a
// three-entry list with entry 3 selected gives 1.
int32 VessaGUIHelper::GetSelectedStyle(ISubject* dropDown, PMString& out) const {
    InterfacePtr<IDropDownListController> controller(dropDown, UseDefaultIID());
    InterfacePtr<IStringListControlData> list(dropDown, UseDefaultIID());
    if (!controller || !list) return 1;
    const int32 chosen = controller->GetSelected();
    if (chosen == IDropDownListController::kNoSelection || chosen >= list->Length()) return 1;
    out = list->GetString(chosen);
    return 0;
}

// Bracketed names come first, then letters compare without case, and a tie is broken by plain byte
// order. "[Basic]" precedes "alpha", "Alpha" precedes "beta", and "Body" precedes "body" because
// 'B' sorts before 'b'.
bool VessaGUIHelper::StyleNameComesBefore(const PMString& a, const PMString& b) {
    const std::string first = Shown(a), second = Shown(b);
    const bool firstBracketed = IsBracketed(first), secondBracketed = IsBracketed(second);
    if (firstBracketed != secondBracketed) return firstBracketed;
    const int order = CompareIgnoringCase(first, second);
    return order != 0 ? order < 0 : first < second;
}

void VessaGUIHelper::UpdatePaletteStyleList(IWorkspace* workspace, IPMUnknown* panel) const {
    InterfacePtr<IPanelControlData> panelData(panel, UseDefaultIID());
    // A `panel` without control data falls back to the palette's own panel.
    IPanelControlData* children = panelData ? panelData.get() : GetPanelControlData(VessaWidgets::kPanel);
    IControlView* dropDown = children ? children->FindWidget(VessaWidgets::kStyleDropDown) : nullptr;
    InterfacePtr<IDropDownListController> controller(dropDown, UseDefaultIID());
    InterfacePtr<IStringListControlData> list(dropDown, UseDefaultIID());
    if (!controller || !list) return;
    // The list is emptied before the workspace is checked, so without a style table it stays
    // empty.
    list->Clear(kTrue, kTrue);

    InterfacePtr<IWorkspace> active;
    // `active` holds the looked-up workspace while the raw pointer is used below.
    if (!workspace) {
        active = ActiveWorkspace();
        workspace = active.get();
    }
    InterfacePtr<IVessaStyleNameTable> table(workspace, UseDefaultIID());
    if (!table) return;
    const std::vector<ListedStyle> styles = ListedStyles(workspace);
    // With no styles the method ends here, before anything is selected and before the overset
    // buttons are touched.
    if (styles.empty()) return;
    // The list is told of once, when it is whole: a list told of each name it gains is shown again each time.
    for (size_t n = 0; n < styles.size(); ++n) {
        const bool16 last = n + 1 == styles.size() ? kTrue : kFalse;
        list->AddString(styles[n].shownName, IStringListControlData::kEnd, last, last);
    }
    // The current style is chosen by its place in the list, not by a name another style may show too.
    const UID current = table->GetCurrentStyle();
    const auto chosen =
        std::find_if(styles.begin(), styles.end(), [current](const ListedStyle& s) { return s.style == current; });
    // With no current style, the first entry is selected. A current style missing from the list
    // returns without changing the overset buttons.
    if (current == kInvalidUID) controller->Select(0, kTrue, kFalse);
    else if (chosen != styles.end()) controller->Select(static_cast<int32>(chosen - styles.begin()), kTrue, kFalse);
    else return;
    // The overset buttons are enabled only when the workspace's class derives from the document
    // workspace; any other workspace disables them.
    const bool16 isDocument = ObjectModel::IsClassDerivedFrom(::GetClass(workspace), kDocWorkspaceBoss);
    SetWidgetStatus(children, VessaWidgets::kNextOverset, isDocument);
    SetWidgetStatus(children, VessaWidgets::kNextOversetPartner, isDocument);
}

std::vector<VessaGUIHelper::ListedStyle> VessaGUIHelper::ListedStyles(IWorkspace* workspace) const {
    InterfacePtr<IWorkspace> active;
    if (!workspace) {
        active = ActiveWorkspace();
        workspace = active.get();
    }
    InterfacePtr<IVessaStyleNameTable> table(workspace, UseDefaultIID());
    if (!table) return {};
    // Each style is instantiated from the workspace's own database by the UID the table lists.
    IDataBase* db = ::GetDataBase(workspace);
    // The names as the user sees them (a starter style's key translated).
    Utils<IPellixPrivateUtils> utils;
    std::vector<ListedStyle> styles;
    for (int32 i = 0; i < table->GetNumStyles(); ++i) {
        const UID uid = table->GetNthStyle(i);
        InterfacePtr<IVessaStyle> style(db, uid, UseDefaultIID());
        // Styles that fail to instantiate are left out. Without the utilities, the stored name is
        // shown as it is.
        if (style) styles.push_back({utils ? utils->GetShownStyleName(style->GetName()) : style->GetName(), uid});
    }
    // A stable sort keeps table order among names that compare equal, which under
    // StyleNameComesBefore means only identical text.
    std::stable_sort(styles.begin(), styles.end(), [](const ListedStyle& a, const ListedStyle& b) {
        return StyleNameComesBefore(a.shownName, b.shownName);
    });
    return styles;
}

// Nil without a style table in the active workspace or with no current style; otherwise the
// current style, instantiated from the workspace's database.
IVessaStyle* VessaGUIHelper::QueryCurrentPellixStyle() const {
    InterfacePtr<IWorkspace> workspace = ActiveWorkspace();
    InterfacePtr<IVessaStyleNameTable> table(workspace.get(), UseDefaultIID());
    if (!table) return nullptr;
    const UID current = table->GetCurrentStyle();
    if (current == kInvalidUID) return nullptr;
    return static_cast<IVessaStyle*>(::InstantiateObject(::GetDataBase(workspace.get()), current, IID_IVESSASTYLE));
}

IVessaFitTypeSuite* VessaGUIHelper::QueryActiveSuite() {
    InterfacePtr<ISelectionManager> selection = corvane::gui::ActiveSelection();
    InterfacePtr<IVessaFitTypeSuite> suite(selection.get(), UseDefaultIID());
    // forget hands the reference to the caller instead of releasing it here, so the caller must
    // release it.
    return suite.forget();
}

namespace {

// What is said at an end of each scope: the question whether to go on from the other end, by direction, and
// the message that the search is finished.
struct ScopeEnd {
    ErrorCode code;
    const char* forwardQuestion;
    const char* backwardQuestion;
    const char* finished;
};
// There is one entry per scope's finished code; any other code gets no question and no message.
constexpr ScopeEnd kScopeEnds[] = {
    {kPellixFinishedSearchingStory, "0x10BA00kContinueFromStoryStartKey", "0x10BA00kContinueFromStoryEndKey",
     "0x10BA00kFinishedSearchingStoryStringKey"},
    // The question the document-wide searches of overset text ask too.
    {kPellixFinishedSearchingDocument, "0xBA400kVessaContinueSearchStringKey", "0x10BA00kContinueFromDocumentEndKey",
     "0x10BA00kFinishedSearchingDocumentStringKey"},
    {kPellixFinishedSearchingEndOfStory, "0x10BA00kContinueFromInsertionPointKey",
     "0x10BA00kContinueFromEndOfStoryKey", "0x10BA00kFinishedSearchingEndOfStoryStringKey"},
    {kPellixFinishedSearchingSelection, "0x10BA00kContinueFromSelectionStartKey",
     "0x10BA00kContinueFromSelectionEndKey", "0x10BA00kFinishedSearchingSelectionStringKey"},
};

// A linear lookup; nil for a code without an entry.
const ScopeEnd* ScopeEndOf(ErrorCode code) {
    for (const ScopeEnd& end : kScopeEnds)
        if (end.code == code) return &end;
    return nullptr;
}

}  // namespace

// A code without an entry shows nothing.
void VessaGUIHelper::ShowFinishedMessage(ErrorCode code) {
    // The end of a search is news, not a failure.
    if (const ScopeEnd* end = ScopeEndOf(code)) CAlert::InformationAlert(Key(end->finished));
}

// The scope is turned into the finished code that IPellixRuleRunner::FinishedCode gives for it, so
// the scope's own message shows.
void VessaGUIHelper::ShowFinishedMessageOfScope(Scope scope) {
    ShowFinishedMessage(IPellixRuleRunner::FinishedCode(scope));
}

// Returns true only when the user picks the first button, Yes. A code without an entry returns
// false without any alert.
bool VessaGUIHelper::GoOnFromOtherEnd(ErrorCode code, ErrorCode previous, Direction direction,
                                      int32 violationsInScope) const {
    const ScopeEnd* end = ScopeEndOf(code);
    if (!end) return false;
    // Nothing to go on to: the scope holds no violation, or its other end was reached just before.
    if (code == previous || violationsInScope == 0) {
        // Example: a forward story search reaches the end, and the user agrees to go on. The
        // search resumes from the start and reaches the end again; previous now equals code, so
        // the finished message shows and the search stops.
        ShowFinishedMessage(code);
        return false;
    }
    const char* question = direction == IPellixRuleRunner::kBackward ? end->backwardQuestion : end->forwardQuestion;
    if (CAlert::ModalAlert(Key(question), PMString("Yes"), PMString("No"), PMString(), 1, CAlert::kQuestion) == 1)
        return true;
    // Declining clears the global error code, so the refusal is not left behind as an error.
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    return false;
}

ErrorCode VessaGUIHelper::FindFixNextRuleViolation(ISelectionManager* selection, Scope scope, IVessaStyle* style,
                                                   Direction direction, int16 fix) const {
    // Fails without a selection or a style.
    if (!selection || !style) return kFailure;
    InterfacePtr<IVessaFitTypeSuite> suite(selection, UseDefaultIID());
    if (!suite) return kFailure;
    // Before any step, the suite must be able to act: fixing needs the current violation to be
    // fixable, and searching needs the scope to allow it. Otherwise kVessaActionNotAvailable is
    // returned.
    const bool16 possible =
        fix ? suite->CanFixCurrentAndSelectNextRuleViolation() : suite->CanSelectNextRuleViolation(scope);
    if (!possible) return kVessaActionNotAvailable;

    int32 result = 1;
    int32 previous = 1;
    bool restarted = false;
    for (;;) {
        // Only the first pass fixes; after a wrap the loop only selects, starting from the
        // boundary it moved to.
        if (fix && !restarted) {
            (void)suite->FixCurrentAndSelectNextRuleViolation(style, direction, scope, result);
        } else {
            IDocument* document = FrontDocument();
            // Without a front document the loop ends and the last result is returned.
            if (!document) break;
            // The search is told which spread the front window shows.
            const UIDRef spread(::GetDataBase(document), corvane::gui::FrontViewSpread());
            (void)suite->SelectNextRuleViolation(style, spread, direction, scope, result);
        }
        if (IPellixRuleRunner::IsFinishedCode(result)) {
            // The step search has refilled the runner's list of the scope's violations.
            InterfacePtr<IPellixRuleRunner> runner(FrontDocument(), UseDefaultIID());
            // A missing runner passes 1, so only reaching the same end twice can stop the wrap.
            if (!GoOnFromOtherEnd(result, previous, direction, runner ? runner->GetAllRuleViolationCount() : 1))
                break;
            (void)suite->SelectBoundary(FrontDocument(), direction, scope);
            restarted = true;
            previous = result;
            continue;
        }
        // The generic finished code is reported with the scope's own message.
        if (result == kPellixFinishedSearching) {
            ShowFinishedMessageOfScope(scope);
        } else if (result == kPellixStyleContainsNoRules) {
            CAlert::ErrorAlert(Key("0xBA400kStyleContainsNoRulesErrorKey"));
        } else if (result == kSuccess) {
            ShowFoundViolation(selection);
        }
        // Any other result, a failure included, ends the loop without a message and is returned.
        break;
    }
    return result;
}

ErrorCode VessaGUIHelper::FixFoundRuleViolations(IVessaFitTypeSuite* suite, IVessaStyle* style) const {
    if (!suite || !style) return kFailure;
    // The suite's result is returned whether or not the warning shows.
    const ErrorCode result = suite->FixFoundRuleViolations(style);
    InterfacePtr<IPellixRuleRunner> runner(FrontDocument(), UseDefaultIID());
    if (runner) WarnOfUnfixed(runner.get());
    return result;
}

void VessaGUIHelper::WarnOfUnfixed(const IPellixRuleRunner* runner) const {
    if (HasUnfixed(runner)) WarnCannotFix();
}

// Static; a nil runner has no results and gives false. Fix results with fixed flags 1, 0, 1 stop
// at the second and give true.
bool VessaGUIHelper::HasUnfixed(const IPellixRuleRunner* runner) {
    // Something that was tried and could not be fixed; nothing tried, nothing to warn about.
    for (int32 i = 0; runner && i < runner->GetFixResultCount(); ++i)
        if (runner->GetFixResult(i).fixed == 0) return true;
    return false;
}

// The warning carries a don't-show-again option under kCannotFixAlertID.
void VessaGUIHelper::WarnCannotFix() {
    (void)CAlert::WarningAlertWithDontShowAgain(Key("0xBA400kErrorCannotFixWarningStringKey"),
                                                kCannotFixAlertID);  // a warning: any answer goes on
}

// A selection and a front document are both required.
void VessaGUIHelper::FindFixAllRuleViolations(Scope scope, IVessaStyle* style, int16 fix) const {
    InterfacePtr<ISelectionManager> selection = corvane::gui::ActiveSelection();
    IDocument* document = FrontDocument();
    if (!selection || !document) return;
    InterfacePtr<IVessaFitTypeSuite> suite(selection.get(), UseDefaultIID());
    // When the suite exists, only the suite is used, even when it cannot search this scope; the
    // runner below is reached only without a suite.
    if (suite) {
        // The runner notifies; its results are what the caller reads.
        if (suite->CanFindAllRuleViolations(scope)) (void)suite->FindAllRuleViolations(style, document, scope, fix, 1);
        return;
    }
    // Without a suite, only a document-wide search is possible, made straight through the runner.
    if (scope != IPellixRuleRunner::kDocumentScope) return;
    InterfacePtr<IPellixRuleRunner> runner(document, UseDefaultIID());
    if (!runner) return;
    if (fix)
        (void)runner->FindAndFixAllRuleViolationsInDocument(style, 1);  // results are read from the runner
    else
        (void)runner->FindAllRuleViolationsInDocument(style, 1);
}

// The window first scrolls to the frame, then the selection scroll moves it to the text itself, so
// the text scroll comes last.
void VessaGUIHelper::ShowFoundViolation(ISelectionManager* selection) const {
    CenterTextFrame();
    corvane::gui::ShowSelectionInFrontView(selection, SeenCharacterOfShownViolation(selection));
}

// Returns -1 unless the selection is exactly the text range of the violation the runner shows, in
// the same story. A result of -1 makes ShowSelectionInFrontView scroll the whole selection.
TextIndex VessaGUIHelper::SeenCharacterOfShownViolation(ISelectionManager* selection) const {
    // The violation the runner shows, when the selection is its text.
    InterfacePtr<IPellixRuleRunner> runner(FrontDocument(), UseDefaultIID());
    InterfacePtr<IPMUnknown> concrete(selection ? selection->QueryConcreteSelection(kTextSelectionBoss) : nullptr);
    InterfacePtr<ITextTarget> target(concrete.get(), UseDefaultIID());
    Utils<IPellixPrivateUtils> utils;
    // A nil selection leaves no concrete selection and no target, so this check returns before
    // `selection` is used.
    if (!runner || !target || !utils || selection->GetSelectionKind() != ISelectionManager::kTextSelected) return -1;
    const int32 index = runner->GetViolationIndex();
    // An index the runner does not hold also gives -1.
    if (index < 0 || index >= runner->GetAllRuleViolationCount()) return -1;
    ClassID kind;
    PMString violation, recommendedFix;
    Host::TextRange range;
    runner->GetRuleViolationInfo(index, kind, violation, recommendedFix, range);
    InterfacePtr<ITextModel> model(range.GetModel(), UseDefaultIID());
    InterfacePtr<ITextModel> selected(target->QueryTextModel());
    // The range must be valid, lie in the selected story's model, and equal the selected range
    // exactly.
    if (!range.IsValid() || !model || model.get() != selected.get() ||
        !(RangeData(range.Start(), range.End()) == target->GetRange()))
        return -1;
    return corvane::model::SeenCharacter(utils->GetRuleCategory(kind), kind, violation, range);
}

namespace {

// The story place of the selected table: of the selected cells, or of the cell that holds the selected text. Nil
// when nothing in a table is selected.
InterfacePtr<ITableTextModel> QuerySelectedTable(const IVessaFitTypeSuite* suite) {
    UIDRef table;
    GridArea cells;
    // A suite that cannot report a table, or a report that fails, gives nil.
    if (!suite->CanGetSelectedTable() || suite->GetSelectedTable(table, cells) != kSuccess) return {};
    return InterfacePtr<ITableTextModel>(table, UseDefaultIID());
}

}  // namespace

void VessaGUIHelper::CenterTextFrame() const {
    InterfacePtr<IVessaFitTypeSuite> suite(QueryActiveSuite());
    if (!suite) return;
    bool16 hasText = kFalse;
    UIDRef story;
    // The range stays (-1, -1) until the suite fills it.
    RangeData range(-1, -1);
    suite->GetTextSelectionInformation(&hasText, nullptr, &story, &range, nullptr);
    InterfacePtr<ITableTextModel> table = QuerySelectedTable(suite.get());
    // When cells are selected without text, the table's own story is used.
    if (!hasText && table) story = table->GetTextModelRef();
    InterfacePtr<ITextModel> model(story, UseDefaultIID());
    if (!model) return;
    InterfacePtr<IFrameList> frames(story.GetDataBase(), model->GetFrameListUID(), UseDefaultIID());
    if (!frames || frames->GetFrameCount() == 0) return;
    // With text selected, the frame that holds the selection's end is looked for.
    int32 index = hasText ? frames->GetFrameIndexContaining(range.End()) : -1;
    // Frames hold the story's primary text only: selected cells, and text in a cell, show the frame that holds the
    // table's anchor. What no frame holds (overset text, a table anchored in overset text) shows the last frame.
    if (index < 0 && table && table->GetAnchorIndex() >= 0)
        index = frames->GetFrameIndexContaining(table->GetAnchorIndex());
    // Example: with three frames and no index found, the last frame, index 2, is used.
    if (index < 0) index = frames->GetFrameCount() - 1;
    InterfacePtr<IMultiColumnTextFrame> frame(frames->QueryNthFrame(index));
    InterfacePtr<IHierarchy> hierarchy(frame.get(), UseDefaultIID());
    // The frame's parent in the hierarchy is the page item that the window scrolls to.
    InterfacePtr<IHierarchy> item(hierarchy ? hierarchy->QueryParent() : nullptr);
    if (item) corvane::gui::ScrollFrontViewTo(UIDRef(story.GetDataBase(), hierarchy->GetParentUID()));
}

// Returns nil silently without a selection. A selection without the suite shows the
// invalid-selection alert and returns nil. The returned reference is the caller's to release.
IVessaFitTypeSuite* VessaGUIHelper::QuerySuiteOrAlert() {
    InterfacePtr<ISelectionManager> selection = corvane::gui::ActiveSelection();
    if (!selection) return nullptr;
    InterfacePtr<IVessaFitTypeSuite> suite(selection.get(), UseDefaultIID());
    if (!suite) CAlert::InformationAlert(Key("0x10BA00kInvalidSelectionStringKey"));
    return suite.forget();
}

// Always returns kSuccess, whether or not anything was found.
ErrorCode VessaGUIHelper::ShowWhatWasFound(bool16 found, const char* notFoundKey) const {
    if (found)
        CenterTextFrame();
    else
        CAlert::InformationAlert(Key(notFoundKey));
    return kSuccess;
}

ErrorCode VessaGUIHelper::SelectNextOverset() const {
    InterfacePtr<IVessaFitTypeSuite> suite(QuerySuiteOrAlert());
    bool16 found = kFalse;
    // A failure from the suite returns kFailure with no message of its own.
    if (!suite || suite->SelectNextOverset(found) == kFailure) return kFailure;
    return ShowWhatWasFound(found, "0x10BA00kVessaGuiEndOfStoryReachedStringKey");
}

namespace {

// Whether the story's frames stand on master pages alone: one of them on a master spread, none on a spread of the
// document's pages (the pasteboard included).
bool OnMasterPagesAlone(IDataBase* db, ITextModel* model) {
    // Climbs at most 16 levels up from each frame. A spread of document pages returns false at
    // once, while a master spread marks the story and ends that frame's climb; a frame with
    // neither within 16 levels counts for neither. A master frame followed by a page frame gives
    // false.
    InterfacePtr<IFrameList> frames(db, model->GetFrameListUID(), UseDefaultIID());
    bool onMaster = false;
    for (int32 n = 0; frames && n < frames->GetFrameCount(); ++n) {
        InterfacePtr<IHierarchy> item(db, frames->GetNthFrameUID(n), UseDefaultIID());
        for (int32 depth = 0; item && depth < 16; ++depth) {
            const ClassID cls = db->GetClass(::GetUID(item));
            if (cls == kSpreadBoss) return false;
            if (cls == kMasterSpreadBoss) {
                onMaster = true;
                break;
            }
            item = InterfacePtr<IHierarchy>(item->QueryParent());
        }
    }
    return onMaster;
}

// Whether a story that does not fit its frames stands on master pages alone, which the window does not show.
bool OversetOnMastersOnly(IDocument* document) {
    // Each user-accessible story that stands on master pages alone is checked, and the first
    // overset one gives true.
    IDataBase* db = ::GetDataBase(document);
    InterfacePtr<IStoryList> stories(db, db ? db->GetRootUID() : kInvalidUID, UseDefaultIID());
    for (int32 i = 0; stories && i < stories->GetUserAccessibleStoryCount(); ++i) {
        InterfacePtr<ITextModel> model(db, stories->GetNthUserAccessibleStoryUID(i), UseDefaultIID());
        if (!model || !OnMasterPagesAlone(db, model)) continue;
        InterfacePtr<ITextParcelList> list(
            LayoutUtils::QueryTextParcelList(model, std::max(model->GetPrimaryStoryThreadSpan() - 1, 0)));
        if (list && list->IsOverset()) return true;
    }
    return false;
}

}  // namespace

// The master-pages message is chosen only when nothing was found.
ErrorCode VessaGUIHelper::SelectNextOversetInDocument() const {
    InterfacePtr<IVessaFitTypeSuite> suite(QuerySuiteOrAlert());
    IDocument* document = FrontDocument();
    if (!suite || !document) return kFailure;
    bool16 found = kFalse;
    (void)suite->SelectNextOversetInDocument(document, found);  // `found` tells what happened
    // The search goes through the pages the window shows: text that does not fit on master pages is said to be there.
    return ShowWhatWasFound(found, !found && OversetOnMastersOnly(document) ? "0x10BA00kNoMoreOversetsOnPagesStringKey"
                                                                           : "0x10BA00kNoMoreOversetsStringKey");
}

// `minimum` is passed to the suite unchanged.
ErrorCode VessaGUIHelper::SelectNextOrphanInDocument(const int32& minimum) const {
    InterfacePtr<IVessaFitTypeSuite> suite(QuerySuiteOrAlert());
    IDocument* document = FrontDocument();
    if (!suite || !document) return kFailure;
    bool16 found = kFalse;
    (void)suite->SelectNextOrphanInDocument(document, minimum, found);  // `found` tells what happened
    return ShowWhatWasFound(found, "0xBA400kNoMoreWidowsAlertStringKey");
}

// An unknown class gives an empty string.
PMString VessaGUIHelper::GetRuleStringFromType(ClassID ruleClass) const {
    for (const RuleTypeKey& entry : kRuleTypeKeys)
        if (entry.ruleClass == ruleClass.Get()) return PMString(entry.key);
    return PMString();
}

// The key is compared as text with each entry, so only the untranslated key matches; an unknown
// key gives kInvalidClass.
ClassID VessaGUIHelper::GetRuleTypeFromString(const PMString& key) const {
    for (const RuleTypeKey& entry : kRuleTypeKeys)
        if (key.GetString() == entry.key) return ClassID(entry.ruleClass);
    return kInvalidClass;
}

// A `show` of 1 shows and enables the widget; any other value hides it and leaves its enabled
// state as it is.
void VessaGUIHelper::SetWidgetVisibility(IPanelControlData* panel, WidgetID widget, int16 show) const {
    IControlView* view = panel ? panel->FindWidget(widget) : nullptr;
    if (!view) return;
    if (show == 1) {
        view->Show(kTrue);
        view->Enable(kTrue);
    } else {
        view->Hide();
    }
}

// A value of 1 enables the widget; any other value, 2 included, disables it.
void VessaGUIHelper::SetWidgetStatus(IPanelControlData* panel, WidgetID widget, int16 enable) const {
    IControlView* view = panel ? panel->FindWidget(widget) : nullptr;
    if (!view) return;
    if (enable == 1)
        view->Enable(kTrue);
    else
        view->Disable(kTrue);
}

void VessaGUIHelper::SetWidgetValue(IPanelControlData* panel, WidgetID widget, const PMReal& value) const {
    (void)larchmoss::UIHelper().SetPMRealValue(panel, widget, value, kTrue, kTrue);  // a missing widget is skipped
}

// Enabling only enables the item. Disabling also moves a chosen Selection scope to Story, whatever
// `item` is.
void VessaGUIHelper::setDropDownListStatus(IDropDownListController* controller, int16 enable, int32 item) const {
    if (!controller) return;
    if (enable) {
        if (!controller->IsItemEnabled(item)) controller->EnableItem(item, kTrue);
        return;
    }
    if (controller->IsItemEnabled(item)) controller->DisableItem(item, kTrue);
    if (controller->GetSelected() == VessaScopeItems::kSelection) controller->Select(VessaScopeItems::kStory, kTrue, kTrue);
}

void VessaGUIHelper::arrangeWidget(IPanelControlData* panel, WidgetID widget, PMReal left, PMReal right) const {
    IControlView* view = panel ? panel->FindWidget(widget) : nullptr;
    if (!view) return;
    PMRect frame = view->GetFrame();
    // SetFrame is called only when an edge differs, so a call with the current edges changes
    // nothing.
    bool changed = false;
    if (frame.Left() != left) {
        frame.Left(left);
        changed = true;
    }
    if (frame.Right() != right) {
        frame.Right(right);
        changed = true;
    }
    if (changed) view->SetFrame(frame, kTrue);
}

// The order is document, then suite (which may show an alert), then the scope's question, so
// nothing is removed before the user confirms.
ErrorCode VessaGUIHelper::RemovePellixChanges(Scope scope) const {
    IDocument* document = FrontDocument();
    if (!document) return kFailure;
    InterfacePtr<IVessaFitTypeSuite> suite(QuerySuiteOrAlert());
    if (!suite) return kFailure;
    const char* question = RemoveQuestionKey(scope);
    if (!question) return kFailure;
    // One alert ID for the four questions: silencing one silences them all.
    if (CAlert::WarningAlertWithDontShowAgain(Key(question), kRemoveChangesAlertID) > CAlert::kConfirmedAndSuppressed)
        return kSuccess;

    ErrorCode result = kFailure;
    // Document scope goes through the utilities, not the suite. Other scopes run only when the
    // suite allows removal in the selected context; otherwise the result stays kFailure.
    if (scope == IPellixRuleRunner::kDocumentScope) {
        Utils<IPellixPrivateUtils> utils;
        result = utils ? utils->RemovePellixChangesFromDoc(document) : ErrorCode(kFailure);
    } else if (suite->CanRemovePellixChangesFromSelectedContext()) {
        result = suite->RemovePellixChangesFromStoryOrSelectionOrEndOfStory(scope);
    }
    // The panel is reset from the defaults or the selection whatever the result.
    DoSliderAndDisclosureBoxValuesDefault();
    if (result == kSuccess) {
        // What was found describes the text before the removal: it goes, from the runner and the panel.
        InterfacePtr<IPellixRuleRunner> runner(document, UseDefaultIID());
        if (runner) runner->SelectionChanged(Host::TextRange());
        IPanelControlData* panel = GetPanelControlData(VessaWidgets::kPanel);
        ShowNoResults(panel);
        SetWidgetStatus(panel, VessaWidgets::kFixFound, 0);  // nothing found waits to be fixed
    }
    return result;
}

void VessaGUIHelper::ShowNoResults(IPanelControlData* panel) const {
    larchmoss::UIHelper ui;
    (void)ui.SetTextWidget(panel, VessaWidgets::kDescription, PMString(), kTrue, kTrue);  // none without the panel
    SetWidgetVisibility(panel, VessaWidgets::kStatusCircle, 0);
    SetWidgetVisibility(panel, VessaWidgets::kErrorCount, 0);
}

// Defaults are read first and replaced by the values at the selected text when there is a story.
// The steps come from the same call and are zeroed when no text is selected.
void VessaGUIHelper::DoSliderAndDisclosureBoxValuesDefault() const {
    corvane::gui::JustificationValues values = corvane::gui::ReadDefaultJustificationValues();
    // The copy-fit steps the selected text still holds (a removal of the rule fixes alone leaves them): 0 without.
    PMReal steps = 0;
    InterfacePtr<IVessaFitTypeSuite> suite(QueryActiveSuite());
    if (suite) {
        bool16 hasText = kFalse;
        UIDRef story;
        RangeData range;
        suite->GetTextSelectionInformation(&hasText, nullptr, &story, &range, &steps);
        if (hasText && story.GetDataBase()) values = corvane::gui::ReadJustificationValues(story, range);
        if (!hasText) steps = 0;
    }
    IPanelControlData* panel = GetPanelControlData(VessaWidgets::kPanel);
    if (!panel) return;
    InterfacePtr<ISliderControlData> slider(panel->FindWidget(VessaWidgets::kSlider), UseDefaultIID());
    InterfacePtr<ITextControlData> box(panel->FindWidget(VessaWidgets::kSliderEditBox), UseDefaultIID());
    // Both the slider and its edit box must exist, or nothing is written, not even the value
    // boxes.
    if (!slider || !box) return;
    // The slider and its box are set without notification, as the value boxes are.
    slider->SetValue(steps, kTrue, kFalse);
    box->SetString(corvane::gui::SliderValueText(steps), kTrue, kFalse);
    corvane::gui::ShowJustificationValues(panel, values);
}

// Looks up the slot by attribute class and returns the value as shown, so tracking comes back in
// thousandths: a default of 0.01 em gives 10. An attribute outside the ten gives 0.
PMReal VessaGUIHelper::GetDefaultTextAttributeValue(ClassID attribute) const {
    const corvane::gui::JustificationValues defaults = corvane::gui::ReadDefaultJustificationValues();
    for (int32 i = 0; i < corvane::gui::JustificationValues::kCount; ++i)
        if (corvane::gui::JustificationValueClass(i) == attribute) return defaults.values[static_cast<size_t>(i)];
    return 0;
}
