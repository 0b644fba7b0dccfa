// The fitting panel's results: the description and recommended fix of the violation viewed, the error count
// with its status circle, and the panel's own search, which has the suite find the scope's violations and then
// steps through the runner's list.
#include "gui/helper/FrontView.h"
#include "gui/helper/VessaGUIHelper.h"
#include "gui/panel/VessaPanelObserver.h"
#include "gui/plugin/GuiIDs.h"
#include "gui/widgets/UIHelper.h"

#include "model/interfaces/IPellixPrivateUtils.h"
#include "model/interfaces/IVessaFitTypeSuite.h"
#include "model/interfaces/IVessaStyle.h"

#include "app/IFrontViewUtils.h"
#include "cmd/ICommand.h"
#include "db/IDocument.h"
#include "objmodel/Utils.h"
#include "select/ISelection.h"
#include "text/IStoryList.h"
#include "text/ITextModel.h"
#include "ui/CAlert.h"
#include "ui/IControlView.h"
#include "ui/IWidgetData.h"

namespace corvane::gui {
namespace {

using namespace VessaWidgets;

using larchmoss::Key;

PMString Translated(const char* key) {
    PMString s = Key(key);
    s.Translate();
    return s;
}

IDocument* FrontDocument() {
    Utils<IFrontViewUtils> front;
    return front ? front->GetFrontDocument() : nullptr;
}

}  // namespace

void VessaPanelObserver::updateRuleResults(ISubject* document, int16 showNoViolations) {
    PMString description;
    bool counted = false;
    if (document) {
        InterfacePtr<IPellixRuleRunner> runner(document, UseDefaultIID());
        Utils<IPellixPrivateUtils> utils;
        if (!runner || !utils) return;
        description = getViolationsDescription(runner.get());
        const int32 count = runner->GetAllRuleViolationCount();
        // After a search the count shows, with the violation shown or, when there is none to show, that none
        // was found; on a mere change of the selection both go.
        counted = showNoViolations != 0;
        if (counted && description.empty() && count == 0)
            description = Key("0xBA400kNoRuleViolationsFoundStringKey");
        updateErrorCountStatement(count);
    }
    IPanelControlData* panel = GetPanelControlData();
    larchmoss::UIHelper ui;
    VessaGUIHelper helper;
    if (!counted && description.empty()) {
        helper.ShowNoResults(panel);
    } else {
        (void)ui.SetTextWidget(panel, kDescription, description, kTrue, kTrue);  // a missing widget is skipped
        helper.SetWidgetVisibility(panel, kStatusCircle, 1);
        helper.SetWidgetVisibility(panel, kErrorCount, 1);
    }
    (void)ui.SetScrollBarEnabling(panel, kDescriptionScroller);
}

PMString VessaPanelObserver::getViolationsDescription(IPellixRuleRunner* runner) const {
    PMString text;
    text.SetTranslatable(kFalse);
    if (!runner || runner->GetAllRuleViolationCount() == 0 || runner->GetViewedRuleViolationCount() <= 0 ||
        runner->GetViolationIndex() < 0)
        return text;
    ClassID ruleClass;
    PMString violation, recommended;
    Host::TextRange range;
    runner->GetRuleViolationInfo(runner->GetViolationIndex(), ruleClass, violation, recommended, range);
    text.Append(Translated("0x10BA00kViolationFoundStringKey"));
    text.Append(violation);
    text.Append(Translated("0x10BA00kVessaLineBreakStringKey"));
    text.Append(Translated("0xBA400kRecommendedFixStringKey"));
    text.Append(recommended);
    text.SetTranslatable(kFalse);
    return text;
}

void VessaPanelObserver::updateErrorCountStatement(int32 count) {
    IPanelControlData* panel = GetPanelControlData();
    InterfacePtr<IColorViewData> circle(panel ? panel->FindWidget(kStatusCircle) : nullptr, UseDefaultIID());
    if (!circle) return;
    PMString statement;
    statement.SetTranslatable(kFalse);
    if (count == 0) {
        statement.Append("No errors");
        updateErrorStatusCircle(kNoErrors);
    } else if (count > 0) {
        statement.AppendNumber(count);
        statement.Append(count == 1 ? " error" : " errors");
        updateErrorStatusCircle(kErrors);
    }
    (void)larchmoss::UIHelper().SetTextWidget(panel, kErrorCount, statement, kTrue, kTrue);
}

void VessaPanelObserver::updateErrorStatusCircle(int32 status) {
    IPanelControlData* panel = GetPanelControlData();
    IControlView* view = panel ? panel->FindWidget(kStatusCircle) : nullptr;
    InterfacePtr<IColorViewData> circle(view, UseDefaultIID());
    if (!circle) return;
    constexpr int32 kNeutralUIColor = 15;
    for (int32 which : {IColorViewData::kFill, IColorViewData::kFrame}) {
        if (status <= kNoErrors)
            circle->SetRGBColor(which, RGBColor{0, 100, 0}, kTrue);
        else if (status == kErrors)
            circle->SetRGBColor(which, RGBColor{100, 0, 0}, kTrue);
        else
            circle->SetUIColor(which, kNeutralUIColor, kTrue);
    }
    view->Invalidate();
}

void VessaPanelObserver::handleFindFixAllViolations(Scope scope, IVessaStyle* style, int16 fix) {
    const RaisedFlag searching(fSearching);
    InterfacePtr<IPellixRuleRunner> runner(FrontDocument(), UseDefaultIID());
    if (runner) SelectTheSearchedSelection(runner.get(), scope);
    // A search of the whole scope starts over: what was shown before is no place to go on from.
    if (runner) runner->ResetRuleViolationStates();
    bool unfixed = false;
    if (fix) {
        VessaGUIHelper().FindFixAllRuleViolations(scope, style, fix);
        unfixed = VessaGUIHelper::HasUnfixed(runner.get());
    }
    // What is left is found again, and the violation shown is the one Find > shows from the same place: from
    // the selection, or with nothing selected from the spread in view. The outcome shows itself. After a fix of
    // the story, what is left is counted where the fix worked: the story with its footnotes and table cells.
    if (!(fix && scope == IPellixRuleRunner::kStoryScope && ShowWhatIsLeftInTheStory(runner.get(), style)))
        (void)handleFindRuleViolations(style, scope, IPellixRuleRunner::kForward, 0, false);
    // A fix that tried something and could not fix it says so, as a single fix does, once the panel shows what is
    // left: a story's count leaves out its footnotes and cells, which its fix reaches.
    if (unfixed) VessaGUIHelper::WarnCannotFix();
}

bool VessaPanelObserver::ShowWhatIsLeftInTheStory(IPellixRuleRunner* runner, IVessaStyle* style) {
    InterfacePtr<IVessaFitTypeSuite> suite = ActiveSuite();
    IDocument* document = FrontDocument();
    if (!runner || !suite || !document || !style) return false;
    bool16 hasText = kFalse;
    UIDRef story;
    RangeData selected(-1, -1);
    suite->GetTextSelectionInformation(&hasText, nullptr, &story, &selected, nullptr);
    InterfacePtr<ITextModel> model(story, UseDefaultIID());
    if (!hasText || !model || !suite->CanFindAllRuleViolations(IPellixRuleRunner::kStoryScope)) return false;
    // The search of the whole story, its footnotes and cells with it, as the fix went through them.
    if (suite->FindAllRuleViolations(style, document, IPellixRuleRunner::kStoryScope, 0, 0) != kSuccess ||
        runner->ArrangeFoundViolationsOrderly() != kSuccess)
        return false;
    Host::TextRange range(model, selected);
    (void)stepTo(runner, IPellixRuleRunner::kStoryScope, range, IPellixRuleRunner::kForward, false);
    return true;
}

void VessaPanelObserver::SelectTheSearchedSelection(IPellixRuleRunner* runner, Scope scope) {
    if (scope != IPellixRuleRunner::kSelectionScope && scope != IPellixRuleRunner::kEndOfStoryScope) return;
    InterfacePtr<IVessaFitTypeSuite> suite = ActiveSuite();
    InterfacePtr<ITextSelectionSuite> text(ActiveSelection().get(), UseDefaultIID());
    if (!suite || !text) return;
    bool16 hasText = kFalse;
    UIDRef story;
    RangeData selected(-1, -1);
    suite->GetTextSelectionInformation(&hasText, nullptr, &story, &selected, nullptr);
    const Host::TextRange& shown = runner->GetLastCheckedRange();
    const Host::TextRange& searched = runner->GetSelectedRange();
    InterfacePtr<ITextModel> model(story, UseDefaultIID());
    const auto inStory = [&model](const Host::TextRange& range) {
        return range.IsValid() && model && InterfacePtr<ITextModel>(range.GetModel(), UseDefaultIID()).get() == model.get();
    };
    // Only a selection that is the violation a step showed (a selection never holds the mark that ends a thread)
    // in the story the search started from.
    const bool isShown = selected.Start() == shown.Start() &&
                         (selected.End() == shown.End() || selected.End() == shown.End() - 1);
    if (!hasText || !inStory(shown) || !inStory(searched) || !isShown || searched.GetRange() == selected) return;
    // The scope of the whole search is the selection it started from, not the violation a step selected in it.
    (void)text->SetTextSelection(story, searched.GetRange(), ITextSelectionSuite::kDontScroll, nullptr);
}

ErrorCode VessaPanelObserver::handleFindRuleViolations(IVessaStyle* style, Scope scope, Direction direction,
                                                       int16 fix, bool askAtTheEnd) {
    const RaisedFlag searching(fSearching);
    InterfacePtr<IVessaFitTypeSuite> suite = ActiveSuite();
    IDocument* document = FrontDocument();
    if (!suite || !document || !style) return kFailure;
    InterfacePtr<IStoryList> stories(document, UseDefaultIID());
    if (!stories || stories->GetUserAccessibleStoryCount() == 0) {
        VessaGUIHelper::ShowFinishedMessage(kPellixFinishedSearchingDocument);
        return kFailure;
    }
    Host::TextRange range;
    // With nothing found to fix, fixing and finding the next is finding the next.
    if (fix && !suite->CanFixCurrentAndSelectNextRuleViolation()) fix = 0;
    if (suite->FindAllViolatedRules(style, scope, range, fix) == kPellixStyleContainsNoRules) {
        CAlert::ErrorAlert(Key("0xBA400kStyleContainsNoRulesErrorKey"));
        return kPellixStyleContainsNoRules;
    }
    InterfacePtr<IPellixRuleRunner> runner(document, UseDefaultIID());
    if (!runner || runner->ArrangeFoundViolationsOrderly() != kSuccess) return kFailure;
    if (fix) VessaGUIHelper().WarnOfUnfixed(runner.get());
    if (scope != IPellixRuleRunner::kDocumentScope) range = runner->GetSelectedRange();
    return stepTo(runner.get(), scope, range, direction, askAtTheEnd);
}

ErrorCode VessaPanelObserver::stepTo(IPellixRuleRunner* runner, Scope scope, Host::TextRange& range,
                                     Direction direction, bool askAtTheEnd) {
    ErrorCode previous = kFailure;
    for (;;) {
        const ErrorCode code = runner->SetTextSelectionForViolations(scope, range, direction);
        if (IPellixRuleRunner::IsFinishedCode(code)) {
            const int32 found = runner->GetAllRuleViolationCount();
            if (!askAtTheEnd && code != previous && found > 0) {
                previous = code;
                continue;
            }
            if (VessaGUIHelper().GoOnFromOtherEnd(code, previous, direction, found)) {
                previous = code;
                continue;
            }
            return code;
        }
        if (code == kSuccess) {
            InterfacePtr<ISelectionManager> selection = ActiveSelection();
            VessaGUIHelper().ShowFoundViolation(selection.get());
        }
        return code;
    }
}

}  // namespace corvane::gui
