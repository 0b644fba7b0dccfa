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

const char* FinishedKey(ErrorCode code) {
    if (code == kPellixFinishedSearchingStory) return "0x10BA00kFinishedSearchingStoryStringKey";
    if (code == kPellixFinishedSearchingDocument) return "0x10BA00kFinishedSearchingDocumentStringKey";
    if (code == kPellixFinishedSearchingEndOfStory) return "0x10BA00kFinishedSearchingEndOfStoryStringKey";
    if (code == kPellixFinishedSearchingSelection) return "0x10BA00kFinishedSearchingSelectionStringKey";
    return nullptr;
}

IDocument* FrontDocument() {
    Utils<IFrontViewUtils> front;
    return front ? front->GetFrontDocument() : nullptr;
}

}  // namespace

void VessaPanelObserver::updateRuleResults(ISubject* document, int16 showNoViolations) {
    PMString description;
    if (document) {
        InterfacePtr<IPellixRuleRunner> runner(document, UseDefaultIID());
        Utils<IPellixPrivateUtils> utils;
        if (!runner || !utils) return;
        description = getViolationsDescription(runner.get());
        if (description.empty() && showNoViolations) description = Key("0xBA400kNoRuleViolationsFoundStringKey");
        updateErrorCountStatement(runner->GetAllRuleViolationCount());
    }
    IPanelControlData* panel = GetPanelControlData();
    larchmoss::UIHelper ui;
    (void)ui.SetTextWidget(panel, kDescription, description, kTrue, kTrue);  // a missing widget is skipped
    VessaGUIHelper helper;
    helper.SetWidgetVisibility(panel, kStatusCircle, description.empty() ? 0 : 1);
    helper.SetWidgetVisibility(panel, kErrorCount, description.empty() ? 0 : 1);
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

void VessaPanelObserver::endOfBoundsReached(ErrorCode code) const {
    if (const char* key = FinishedKey(code)) CAlert::ErrorAlert(Key(key));
}

void VessaPanelObserver::handleVessaGraphicIssues(WidgetID widget) {
    InterfacePtr<IVessaStyle> style(VessaGUIHelper().QueryCurrentPellixStyle());
    if (!style) return;
    const Scope scope = getSelectedSearchScope();
    // The search's outcome is shown by the search itself and by the runner's notification.
    if (widget == kFindNext || widget == kFindAll) {
        (void)handleFindRuleViolations(style.get(), scope, IPellixRuleRunner::kForward, 0);
    } else if (widget == kFindPrevious) {
        (void)handleFindRuleViolations(style.get(), scope, IPellixRuleRunner::kBackward, 0);
    } else if (widget == kFixFindNext) {
        (void)handleFindRuleViolations(style.get(), scope, IPellixRuleRunner::kForward, 1);
    } else if (widget == kFixAll) {
        VessaGUIHelper().FindFixAllRuleViolations(scope, style.get(), 1);
        (void)handleFindRuleViolations(style.get(), scope, IPellixRuleRunner::kForward, 0);
    }
}

ErrorCode VessaPanelObserver::handleFindRuleViolations(IVessaStyle* style, Scope scope, Direction direction,
                                                       int16 fix) {
    InterfacePtr<IVessaFitTypeSuite> suite = ActiveSuite();
    IDocument* document = FrontDocument();
    if (!suite || !document) return kFailure;
    InterfacePtr<IStoryList> stories(document, UseDefaultIID());
    if (!stories || stories->GetUserAccessibleStoryCount() == 0) {
        CAlert::WarningAlert(Key("0x10BA00kFinishedSearchingDocumentStringKey"));
        return kFailure;
    }
    Host::TextRange range;
    // With nothing found to fix, fixing and finding the next is finding the next.
    if (fix && !suite->CanFixCurrentAndSelectNextRuleViolation()) fix = 0;
    (void)suite->FindAllViolatedRules(style, scope, range, fix);  // what it found is read from the runner
    InterfacePtr<IPellixRuleRunner> runner(document, UseDefaultIID());
    if (!runner || runner->ArrangeFoundViolationsOrderly() != kSuccess) return kFailure;

    if (fix) {
        // Warn when something that was tried could not be fixed; nothing tried, nothing to warn about.
        bool unfixed = false;
        for (int32 i = 0; i < runner->GetFixResultCount(); ++i) {
            ClassID ruleClass;
            PMString violation, recommended;
            Host::TextRange fixedRange;
            int16 fixed = 0;
            runner->GetFixResultInfo(i, ruleClass, violation, recommended, fixedRange, fixed);
            if (!fixed) unfixed = true;
        }
        if (unfixed)
            (void)CAlert::WarningAlertWithDontShowAgain(Key("0xBA400kErrorCannotFixWarningStringKey"),
                                                        kCannotFixAlertID);  // a warning: any answer goes on
    }
    if (scope != IPellixRuleRunner::kDocumentScope) range = runner->GetSelectedRange();

    ErrorCode previous = kFailure;
    for (;;) {
        const ErrorCode code = runner->SetTextSelectionForViolations(scope, range, direction);
        if (IPellixRuleRunner::IsFinishedCode(code)) {
            if (code == previous) {
                endOfBoundsReached(code);
                return code;
            }
            const int16 answer = CAlert::ModalAlert(ErrorUtils::PMGetErrorString(code), PMString("Yes"),
                                                    PMString("No"), PMString(), 1, CAlert::kQuestion);
            previous = code;
            if (answer == 1) continue;
            ErrorUtils::PMSetGlobalErrorCode(kSuccess);
            return code;
        }
        if (code == kPellixStyleContainsNoRules) {
            CAlert::ErrorAlert(Key("0xBA400kStyleContainsNoRulesErrorKey"));
        } else if (code == kSuccess) {
            InterfacePtr<ISelectionManager> selection = ActiveSelection();
            VessaGUIHelper().ShowFoundViolation(selection.get());
        }
        return code;
    }
}

}  // namespace corvane::gui
