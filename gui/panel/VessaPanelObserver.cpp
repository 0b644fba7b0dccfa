// The fitting panel's observer: its lifecycle, what it follows, the dispatch of its notifications, the two
// drop-downs, the sections and the enabling of the widgets.
#include "gui/panel/VessaPanelObserver.h"

#include "gui/helper/VessaGUIHelper.h"
#include "gui/panel/PanelWiring.h"
#include "gui/plugin/GuiIDs.h"
#include "gui/widgets/UIHelper.h"

#include "model/interfaces/ICorvaneFacade.h"
#include "model/interfaces/IPellixPreferences.h"
#include "model/interfaces/IVessaFitTypeSuite.h"
#include "model/interfaces/IVessaStyle.h"
#include "model/interfaces/IVessaStyleNameTable.h"

#include "app/ISession.h"
#include "db/IDocument.h"
#include "db/IWorkspace.h"
#include "objmodel/Utils.h"
#include "select/ISelection.h"
#include "select/SelectIDs.h"
#include "ui/IActionComponent.h"
#include "ui/IActiveContext.h"
#include "ui/IControlView.h"
#include "ui/IDropDownList.h"
#include "ui/IWidgetData.h"

#include <utility>

namespace corvane::gui {
namespace {

using namespace VessaWidgets;

IActiveContext* ActiveContext() {
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IActiveContext> context(session, UseDefaultIID());
    return context.get();  // the session holds it
}

// The suite of the active context's selection.
InterfacePtr<IVessaFitTypeSuite> ContextSuite() {
    IActiveContext* context = ActiveContext();
    return InterfacePtr<IVessaFitTypeSuite>(context ? context->GetContextSelection() : nullptr, UseDefaultIID());
}

// The scope drop-down's items stand for these runner scopes.
constexpr IPellixRuleRunner::Scope kScopeOfItem[] = {IPellixRuleRunner::kDocumentScope, IPellixRuleRunner::kStoryScope,
                                                     IPellixRuleRunner::kEndOfStoryScope,
                                                     IPellixRuleRunner::kSelectionScope};

// Moves the attachments of `observer` for `protocols` from the subject held to the subject of `object`: the
// subject followed before is left first, so that no attachment stays behind on it.
void Follow(InterfacePtr<ISubject>& held, IPMUnknown* object, IObserver* observer,
            std::initializer_list<PMIID> protocols, ISubject::AttachmentKind kind) {
    InterfacePtr<ISubject> subject(object, UseDefaultIID());
    if (held.get() != subject.get()) {
        for (PMIID protocol : protocols)
            if (held && held->IsAttached(observer, protocol, kind)) held->DetachObserver(observer, protocol, kind);
        held = subject;
    }
    for (PMIID protocol : protocols)
        if (held && !held->IsAttached(observer, protocol, kind)) held->AttachObserver(observer, protocol, kind);
}

void Leave(InterfacePtr<ISubject>& held, IObserver* observer, std::initializer_list<PMIID> protocols,
           ISubject::AttachmentKind kind) {
    Follow(held, nullptr, observer, protocols, kind);
}

}  // namespace

PanelGeometry PanelGeometryFor(bool upperCollapsed, bool lowerCollapsed) {
    const PMReal searchTop = upperCollapsed ? 122 : 312;
    const PMReal resultsTop = searchTop + (lowerCollapsed ? 40 : 115);
    return {searchTop, resultsTop, resultsTop + 44};
}

void MoveGroupTop(IControlView* group, const PMReal& top) {
    if (!group) return;
    const PMRect frame = group->GetFrame();
    if (frame.Top() != top) group->MoveTo(PMPoint(frame.Left(), top), kTrue);
}

VessaPanelObserver::VessaPanelObserver(IPMUnknown* boss) : CObserver(boss) {}
VessaPanelObserver::~VessaPanelObserver() = default;

void VessaPanelObserver::AutoAttach() {
    fUpperSectionCollapsed = 1;
    fLowerSectionCollapsed = 0;
    ResizePanel();
    VessaGUIHelper().UpdatePaletteStyleList(nullptr, this);
    IActiveContext* context = ActiveContext();
    InterfacePtr<IPellixPreferences> prefs(context ? context->GetContextWorkspace() : nullptr, UseDefaultIID());
    if (prefs) showStoredScope(prefs->GetSearchScope());
    attachWidgets();
    FollowActiveContext();
    if (context && context->GetContextSelection()) {
        InterfacePtr<ISubject> document(context->GetContextDocument(), UseDefaultIID());
        updateRuleResults(document.get(), 0);
        updateButtons();
        InterfacePtr<IVessaFitTypeSuite> suite = ContextSuite();
        if (suite)
            ShowSelectionValues(suite.get(), 0);
        else
            VessaGUIHelper().DoSliderAndDisclosureBoxValuesDefault();
    }
}

void VessaPanelObserver::AutoDetach() {
    detachWidgets();
    LeaveFollowed();
}

// The widgets of the wiring table that this observer hears, each attached on its own: a missing one does not
// keep the others from being heard.
void VessaPanelObserver::attachWidgets() {
    IPanelControlData* panel = GetPanelControlData();
    for (const PanelWidget& row : PanelWidgets())
        if (!HeardByButtonObserver(row.message))
            (void)larchmoss::UIHelper().AttachObserverToWidget(panel, row.widget, this, ProtocolOf(row.kind));
}

void VessaPanelObserver::detachWidgets() {
    IPanelControlData* panel = GetPanelControlData();
    for (const PanelWidget& row : PanelWidgets())
        if (!HeardByButtonObserver(row.message))
            (void)larchmoss::UIHelper().DetachObserverFromWidget(panel, row.widget, this, ProtocolOf(row.kind));
}

void VessaPanelObserver::FollowActiveContext() {
    ISession* session = GetExecutionContextSession();
    Follow(fContext, session, this, {IID_IACTIVECONTEXT, IID_ICOMMANDHISTORY}, ISubject::kRegularAttachment);
    IActiveContext* context = ActiveContext();
    Follow(fSelection, context ? context->GetContextSelection() : nullptr, this,
           {IID_ISELECTIONMANAGER, IID_ISELECTIONATTRIBUTES}, ISubject::kRegularAttachment);
    Follow(fWorkspace, context ? context->GetContextWorkspace() : nullptr, this, {IID_IVESSASTYLE},
           ISubject::kLazyAttachment);
    Follow(fDocument, context ? context->GetContextDocument() : nullptr, this, {IID_IPELLIXRULERUNNER},
           ISubject::kLazyAttachment);
}

void VessaPanelObserver::LeaveFollowed() {
    Leave(fSelection, this, {IID_ISELECTIONMANAGER, IID_ISELECTIONATTRIBUTES}, ISubject::kRegularAttachment);
    Leave(fContext, this, {IID_IACTIVECONTEXT, IID_ICOMMANDHISTORY}, ISubject::kRegularAttachment);
    Leave(fWorkspace, this, {IID_IVESSASTYLE}, ISubject::kLazyAttachment);
    Leave(fDocument, this, {IID_IPELLIXRULERUNNER}, ISubject::kLazyAttachment);
}

void VessaPanelObserver::Update(const ClassID& theChange, ISubject* theSubject, const PMIID& protocol,
                                void* changedBy) {
    if (protocol == IID_IACTIVECONTEXT) {
        HandleContextChanged();
    } else if (protocol == IID_ICOMMANDHISTORY) {
        // Undo or redo changed the text under the results: they are put away, as before a search. The scope
        // shown follows the stored one when the step changed it.
        IActiveContext* context = ActiveContext();
        InterfacePtr<IPellixPreferences> prefs(context ? context->GetContextWorkspace() : nullptr, UseDefaultIID());
        if (prefs && prefs->GetSearchScope() != fStoredScope) showStoredScope(prefs->GetSearchScope());
        clearResults();
    } else if (protocol == IID_ISELECTIONMANAGER) {
        HandleSelectionChanged();
    } else {
        IActiveContext* context = ActiveContext();
        IWorkspace* workspace = context ? context->GetContextWorkspace() : nullptr;
        InterfacePtr<IPellixPreferences> prefs(workspace, UseDefaultIID());
        InterfacePtr<IVessaFitTypeSuite> suite = ContextSuite();
        if (!prefs || !GetPanelControlData() || !suite) return;
        InterfacePtr<IVessaStyle> style(VessaGUIHelper().QueryCurrentPellixStyle());
        const PanelPress press{WidgetIDOf(theSubject), theSubject, style.get(), getSelectedSearchScope(), suite.get()};
        // Only what the user did counts: refilling the style list broadcasts item changes too, and the slider's
        // range its own changes.
        if (DispatchPress(*this, theChange, press) && protocol == IID_ISLIDERCONTROLDATA) return;
        if (protocol == IID_ITEXTCONTROLDATA && theChange == kTextChangedMessage) {
            bool16 hasText = kFalse;
            suite->GetTextSelectionInformation(&hasText, nullptr, nullptr, nullptr, nullptr);
            if (!hasText) VessaGUIHelper().DoSliderAndDisclosureBoxValuesDefault();
        }
        if (protocol == IID_ISELECTIONATTRIBUTES) HandleSelectionAttributes(suite.get());
    }
    (void)changedBy;
    // The host's shortcut manager keeps one shortcut however often it is given.
    setKeyboardShortcutKey(kToggleShowChangesActionID, ';', 0x111);
    setKeyboardShortcutKey(kToggleShowRiversActionID, '-', 0x111);
}

void VessaPanelObserver::HandleStyleChosen(ISubject* dropDown) {
    InterfacePtr<IDropDownListController> controller(dropDown, UseDefaultIID());
    InterfacePtr<IStringListControlData> list(dropDown, UseDefaultIID());
    IActiveContext* context = ActiveContext();
    IWorkspace* workspace = context ? context->GetContextWorkspace() : nullptr;
    Utils<ICorvaneFacade> facade;
    if (!controller || !list || !workspace || !facade) return;
    // The chosen item is the style at its place in the list, as the list was filled: two styles may show the
    // same name.
    const std::vector<VessaGUIHelper::ListedStyle> styles = VessaGUIHelper().ListedStyles(workspace);
    const int32 chosen = controller->GetSelected();
    if (chosen < 0 || chosen >= list->Length() || list->Length() != static_cast<int32>(styles.size())) return;
    // A failed choice leaves the current style as it was; the style list shows it through the notification.
    (void)facade->SetCurrentStyle(UIDRef(::GetDataBase(workspace), ::GetUID(workspace)),
                                  styles[static_cast<size_t>(chosen)].style);
}

void VessaPanelObserver::ToggleUpperSection() {
    IControlView* collapse = GetPanelControlData() ? GetPanelControlData()->FindWidget(kUpperCollapse) : nullptr;
    if (!collapse) return;
    fUpperSectionCollapsed = collapse->IsVisible() ? 1 : 0;
    ResizePanel();
}

void VessaPanelObserver::ToggleLowerSection() {
    IControlView* collapse = GetPanelControlData() ? GetPanelControlData()->FindWidget(kLowerCollapse) : nullptr;
    if (!collapse) return;
    fLowerSectionCollapsed = collapse->IsVisible() ? 1 : 0;
    ResizePanel();
}

void VessaPanelObserver::HandleScopeChosen() {
    IActiveContext* context = ActiveContext();
    IWorkspace* workspace = context ? context->GetContextWorkspace() : nullptr;
    InterfacePtr<IPellixPreferences> prefs(workspace, UseDefaultIID());
    Utils<ICorvaneFacade> facade;
    if (!prefs || !facade) return;
    const Scope chosen = getSelectedSearchScope();
    if (fAdjustingScope || chosen == prefs->GetSearchScope()) return;
    // Without text or a text frame selected only the document can be searched: another choice is shown as the
    // document at once and stores nothing (no step to undo, the document unchanged).
    InterfacePtr<IVessaFitTypeSuite> suite = ContextSuite();
    if (chosen != IPellixRuleRunner::kDocumentScope && !(suite && suite->IsTextOrTextFrameSelected())) {
        selectSearchScope(IPellixRuleRunner::kDocumentScope);
        return;
    }
    // The other preferences are handed back as they are, with the new scope.
    const IPellixPreferences::CopyFit copyFit{
        prefs->GetCopyfitSliderLimit(),          prefs->GetCopyfitMinimumWordSpacing(),
        prefs->GetCopyfitMaximumWordSpacing(),   prefs->GetCopyfitMinimumLetterSpacing(),
        prefs->GetCopyfitMaximumLetterSpacing(), prefs->GetCopyfitMinimumGlyphScaling(),
        prefs->GetCopyfitMaximumGlyphScaling(),  prefs->GetCopyfitMinimumTracking(),
        prefs->GetCopyfitMaximumTracking()};
    IPellixPreferences::FindWhatOption findWhat;
#define PELLIX_FIND_WHAT_PREFERENCE(Name, Member, Type, Default) findWhat.Member = prefs->Get##Name();
#include "model/interfaces/PreferenceFields.def"
    IPellixPreferences::SearchOptionModifier include;
#define PELLIX_INCLUDE_PREFERENCE(GetName, SetName, Member) include.Member = prefs->GetName();
#include "model/interfaces/PreferenceFields.def"
    if (facade->ModifyPellixPreferences(workspace, prefs->GetShouldShowPellixChanges(),
                                        prefs->GetShouldHilightWhitespaceRivers(),
                                        prefs->GetShouldHilightKeepViolations(), prefs->GetTightenedBackgroundColor(),
                                        prefs->GetLoosenedBackgroundColor(), prefs->GetHighlightWSRColor(),
                                        prefs->GetHighlightKeepViolationColor(), prefs->GetMinimumRiverLength(),
                                        copyFit, findWhat, include, chosen) != kSuccess) {
        selectSearchScope(prefs->GetSearchScope());
        return;
    }
    fStoredScope = chosen;
    updateButtons();
    IPanelControlData* panel = GetPanelControlData();
    InterfacePtr<ITextControlData> description(panel->FindWidget(kDescription), UseDefaultIID());
    IDocument* document = context->GetContextDocument();
    InterfacePtr<IPellixRuleRunner> runner(document, UseDefaultIID());
    if (!description || !runner) return;
    description->SetString(PMString(), kTrue, kTrue);
    runner->ResetRuleViolationStates();
    VessaGUIHelper().SetWidgetVisibility(panel, kStatusCircle, 0);
    VessaGUIHelper().SetWidgetVisibility(panel, kErrorCount, 0);
}

UID VessaPanelObserver::CurrentStyleUID() {
    InterfacePtr<IVessaStyle> style(VessaGUIHelper().QueryCurrentPellixStyle());
    return style ? ::GetUID(style) : kInvalidUID;
}

void VessaPanelObserver::HandleContextChanged() {
    IActiveContext* context = ActiveContext();
    IWorkspace* workspace = context ? context->GetContextWorkspace() : nullptr;
    InterfacePtr<IPellixPreferences> prefs(workspace, UseDefaultIID());
    FollowActiveContext();
    if (!workspace || !prefs || !GetPanelControlData()) return;
    VessaGUIHelper().UpdatePaletteStyleList(workspace, this);
    showStoredScope(prefs->GetSearchScope());
    HandleSelectionChanged();
}

void VessaPanelObserver::LazyUpdate(ISubject* theSubject, const PMIID& protocol, const LazyNotificationData*) {
    if (protocol == IID_IPELLIXRULERUNNER) {
        // The results are the current style's.
        fResultsStyle = CurrentStyleUID();
        updateRuleResults(theSubject, 1);
        updateButtons();
    } else if (protocol == IID_IVESSASTYLE) {
        IActiveContext* context = ActiveContext();
        VessaGUIHelper().UpdatePaletteStyleList(context ? context->GetContextWorkspace() : nullptr, this);
        // The results go with the style they were found with, when it is deleted or another is chosen.
        if (fResultsStyle.IsValid() && fResultsStyle != CurrentStyleUID()) clearResults();
    }
}

void VessaPanelObserver::clearResults() {
    fResultsStyle = kInvalidUID;
    IActiveContext* context = ActiveContext();
    InterfacePtr<IPellixRuleRunner> runner(context ? context->GetContextDocument() : nullptr, UseDefaultIID());
    if (runner) runner->SelectionChanged(Host::TextRange());
    updateRuleResults(nullptr, 0);
    updateButtons();
}

void VessaPanelObserver::HandleSelectionChanged() {
    IActiveContext* context = ActiveContext();
    if (!context) return;
    if (!context->GetContextSelection()) {
        // No document: the panel as it opens without one.
        updateRuleResults(nullptr, 0);
        updateButtons();
        return;
    }
    InterfacePtr<IVessaFitTypeSuite> suite = ContextSuite();
    InterfacePtr<IVessaStyle> style(VessaGUIHelper().QueryCurrentPellixStyle());
    if (suite && style) (void)suite->SelectionChanged(style.get());  // the runner keeps or resets its results
    updateButtons(true);
    ShowSelectionValues(suite.get(), 0);
    setDefaultValues();
    InterfacePtr<ISubject> document(context->GetContextDocument(), UseDefaultIID());
    updateRuleResults(document.get(), 0);
}

void VessaPanelObserver::selectSearchScope(Scope scope) {
    InterfacePtr<IDropDownListController> controller(GetPanelControlData()
                                                         ? GetPanelControlData()->FindWidget(kScopeDropDown)
                                                         : nullptr,
                                                     UseDefaultIID());
    if (!controller) return;
    int32 item = VessaScopeItems::kDocument;
    for (int32 i = 0; i < 4; ++i)
        if (kScopeOfItem[i] == scope) item = i;
    controller->Select(item, kTrue, kFalse);
}

void VessaPanelObserver::showStoredScope(Scope stored) {
    fStoredScope = stored;
    selectSearchScope(stored);
}

VessaPanelObserver::Scope VessaPanelObserver::getSelectedSearchScope() const {
    InterfacePtr<IDropDownListController> controller(GetPanelControlData()
                                                         ? GetPanelControlData()->FindWidget(kScopeDropDown)
                                                         : nullptr,
                                                     UseDefaultIID());
    const int32 item = controller ? controller->GetSelected() : -1;
    return item >= 1 && item <= 3 ? kScopeOfItem[item] : IPellixRuleRunner::kDocumentScope;
}

void VessaPanelObserver::updateButtons(bool userSelected) {
    IActiveContext* context = ActiveContext();
    IPanelControlData* panel = GetPanelControlData();
    IControlView* scopeView = panel ? panel->FindWidget(kScopeDropDown) : nullptr;
    InterfacePtr<IDropDownListController> scopes(scopeView, UseDefaultIID());
    if (!context || !scopes) return;
    // Without a document nothing can be searched: every search widget is disabled.
    InterfacePtr<IVessaFitTypeSuite> suite =
        context->GetContextSelection() ? ContextSuite() : InterfacePtr<IVessaFitTypeSuite>();
    const bool16 textSelected = suite && suite->IsTextOrTextFrameSelected();
    const bool16 canFit = suite && suite->CanFitType();
    const bool16 highlighted = suite && suite->isTextHighlighted();
    const bool16 canFixFound = suite && suite->CanFixFoundRuleViolations();

    VessaGUIHelper helper;
    EnableGroup(panel, kWhenTextSelected, textSelected);
    {
        // What the drop-down shows when the selection cannot take the scope it showed (the story in place of a
        // selection that became a caret, the document without text) is the panel's own doing: it stores nothing
        // (a change of the selection is no change of the document). The chosen scope comes back as soon as the
        // user selects what can take it again (a drag starts with a caret; a click off the text and back); what a
        // search selects leaves the scope shown: the scope a search ran in is the one the next search runs in.
        const RaisedFlag adjusting(fAdjustingScope);
        const Scope shownBefore = getSelectedSearchScope();
        helper.setDropDownListStatus(scopes.get(), canFit, VessaScopeItems::kEndOfStory);
        helper.setDropDownListStatus(scopes.get(), highlighted, VessaScopeItems::kSelection);
        if (!textSelected && getSelectedSearchScope() != IPellixRuleRunner::kDocumentScope)
            selectSearchScope(IPellixRuleRunner::kDocumentScope);
        IWorkspace* workspace = context->GetContextWorkspace();
        InterfacePtr<IPellixPreferences> prefs(workspace, UseDefaultIID());
        const Scope chosen = prefs ? prefs->GetSearchScope() : IPellixRuleRunner::kDocumentScope;
        const bool chosenPossible = chosen == IPellixRuleRunner::kDocumentScope ||
                                    (chosen == IPellixRuleRunner::kStoryScope && textSelected) ||
                                    (chosen == IPellixRuleRunner::kEndOfStoryScope && textSelected && canFit) ||
                                    (chosen == IPellixRuleRunner::kSelectionScope && highlighted);
        if (fScopeToComeBack && userSelected && !fSearching && chosenPossible && getSelectedSearchScope() != chosen)
            selectSearchScope(chosen);
        if (getSelectedSearchScope() == chosen)
            fScopeToComeBack = false;
        else if (getSelectedSearchScope() != shownBefore)
            fScopeToComeBack = true;
    }
    const bool16 canFind = suite && suite->CanSelectNextRuleViolation(getSelectedSearchScope());
    EnableGroup(panel, kWhenSearchable, canFind);
    EnableGroup(panel, kWhenFoundToFix, canFixFound);
    EnableGroup(panel, kAlways, 1);
}

void VessaPanelObserver::ResizePanel() {
    IPanelControlData* panel = GetPanelControlData();
    InterfacePtr<IControlView> self(this, UseDefaultIID());
    if (!panel || !self) return;
    const PanelGeometry g = PanelGeometryFor(fUpperSectionCollapsed != 0, fLowerSectionCollapsed != 0);
    MoveGroupTop(panel->FindWidget(kSearchGroup), g.searchTop);
    MoveGroupTop(panel->FindWidget(kResultsGroup), g.resultsTop);
    self->Resize(PMPoint(kPanelWidth, g.height), kTrue);

    VessaGUIHelper helper;
    const int16 upperShown = fUpperSectionCollapsed ? 0 : 1;
    const int16 lowerShown = fLowerSectionCollapsed ? 0 : 1;
    for (WidgetID w : {kUpperContent, kUpperValues, kUpperCollapse, kUpperExpand, kLowerContent, kLowerCollapse,
                       kLowerExpand})
        if (!panel->FindWidget(w)) return;
    helper.SetWidgetVisibility(panel, kUpperContent, upperShown);
    helper.SetWidgetVisibility(panel, kUpperValues, upperShown);
    helper.SetWidgetVisibility(panel, kUpperCollapse, upperShown);
    helper.SetWidgetVisibility(panel, kUpperExpand, 1 - upperShown);
    helper.SetWidgetVisibility(panel, kLowerContent, lowerShown);
    helper.SetWidgetVisibility(panel, kLowerCollapse, lowerShown);
    helper.SetWidgetVisibility(panel, kLowerExpand, 1 - lowerShown);
}

void VessaPanelObserver::setKeyboardShortcutKey(ActionID action, VirtualKey key, int16 modifiers) const {
    InterfacePtr<IShortcutManager> shortcuts(GetExecutionContextSession(), UseDefaultIID());
    const PMString context("DefaultContext");
    if (!shortcuts || !shortcuts->IsShortcutContext(context)) return;
    (void)shortcuts->AddShortcut(action, context, key, modifiers);  // refused for an action nobody declares
}

}  // namespace corvane::gui

CREATE_PMINTERFACE(corvane::gui::VessaPanelObserver, kVessaPanelObserverImpl);
