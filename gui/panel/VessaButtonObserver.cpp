// The observer of each panel button that manages styles or works on what was found: it reads the current style
// and the scope and hands the press on. Each button carries one road: the presses these buttons send
// (kPressedMessage) reach this observer alone, and the panel's own search buttons send kTrueStateMessage, which
// this observer ignores.
#include "gui/helper/FrontView.h"
#include "gui/helper/VessaGUIHelper.h"
#include "gui/widgets/UIHelper.h"
#include "gui/plugin/GuiIDs.h"

#include "model/interfaces/ICorvaneFacade.h"
#include "model/interfaces/IVessaFitTypeSuite.h"
#include "model/interfaces/IVessaStyle.h"

#include "app/IFrontViewUtils.h"
#include "db/IWorkspace.h"
#include "objmodel/Utils.h"
#include "select/ISelection.h"
#include "ui/CAlert.h"
#include "ui/CObserver.h"
#include "ui/IWidgetData.h"

namespace corvane::gui {
namespace {

using namespace VessaWidgets;

using larchmoss::Key;

class VessaButtonObserver final : public CObserver {
public:
    explicit VessaButtonObserver(IPMUnknown* boss) : CObserver(boss) {}

    void AutoAttach() override {
        InterfacePtr<ISubject> own(this, UseDefaultIID());
        if (own && !own->IsAttached(this, IID_ITRISTATECONTROLDATA)) own->AttachObserver(this, IID_ITRISTATECONTROLDATA);
    }
    void AutoDetach() override {
        InterfacePtr<ISubject> own(this, UseDefaultIID());
        if (own && own->IsAttached(this, IID_ITRISTATECONTROLDATA)) own->DetachObserver(this, IID_ITRISTATECONTROLDATA);
    }

    void Update(const ClassID& theChange, ISubject* theSubject, const PMIID&, void*) override {
        if (theChange != kPressedMessage) return;
        const WidgetID widget = WidgetIDOf(theSubject);
        if (widget == kInvalidWidgetID) return;
        VessaGUIHelper helper;
        PMString chosenStyle;
        if (helper.GetSelection(kPanel, kStyleDropDown, chosenStyle) != 0) {
            CAlert::InformationAlert(Key("0x10BA00kVessaGuiNoStyleSelectedWarningKey"));
            return;
        }
        InterfacePtr<IVessaStyle> style(helper.QueryCurrentPellixStyle());
        if (!style) return;
        PMString scopeItem;
        if (helper.GetSelection(kPanel, kScopeDropDown, scopeItem) != 0) return;
        // The buttons work on the story or on the document.
        const bool story = scopeItem.GetKey() == "0x10BA00kVessaGuiStoryWidgetKey";
        const IPellixRuleRunner::Scope scope = story ? IPellixRuleRunner::kStoryScope : IPellixRuleRunner::kDocumentScope;
        Run(widget, scope, style.get());
    }

private:
    // What the facade, the suite or the runner answers is not shown here; the road shows its own alerts.
    void Run(WidgetID widget, IPellixRuleRunner::Scope scope, IVessaStyle* style) {
        VessaGUIHelper helper;
        if (widget == kFixFindPrevious) {
            FindNext(scope, style, IPellixRuleRunner::kBackward, 1);
        } else if (widget == kFixFound) {
            InterfacePtr<ISelectionManager> selection = ActiveSelection();
            InterfacePtr<IVessaFitTypeSuite> suite(selection.get(), UseDefaultIID());
            if (suite && suite->CanFixFoundRuleViolations()) (void)suite->FixFoundRuleViolations(style);
        } else if (widget == kNextOverset) {
            (void)(scope == IPellixRuleRunner::kDocumentScope ? helper.SelectNextOversetInDocument()
                                                                : helper.SelectNextOverset());
        } else if (widget == kRemoveChanges) {
            (void)helper.RemovePellixChanges(scope);
        } else if (widget == kDeleteStyle) {
            Utils<IFrontViewUtils> front;
            InterfacePtr<IWorkspace> workspace(front ? front->QueryActiveWorkspace() : nullptr);
            Utils<ICorvaneFacade> facade;
            // Without asking: the style list follows through the panel's notification, and undo brings it back.
            if (facade && workspace)
                (void)facade->DeletePellixStyle(UIDRef(::GetDataBase(style), ::GetUID(style)), workspace.get());
        } else if (widget == kNewStyle || widget == kEditStyle) {
            Utils<IFrontViewUtils> front;
            InterfacePtr<IWorkspace> workspace(front ? front->QueryActiveWorkspace() : nullptr);
            const UIDRef edited(::GetDataBase(style), ::GetUID(style));
            (void)helper.OpenEditPellixStyleDialog(kEditStyleFirstPanel, workspace.get(), widget == kNewStyle ? 0 : 1,
                                                   widget == kNewStyle ? nullptr : &edited);
        }
    }

    void FindNext(IPellixRuleRunner::Scope scope, IVessaStyle* style, IPellixRuleRunner::Direction direction,
                  int16 fix) {
        InterfacePtr<ISelectionManager> selection = ActiveSelection();
        // Only where text operations can act: a found violation is selected text.
        if (!selection || !OffersTextSuite(selection.get())) return;
        (void)VessaGUIHelper().FindFixNextRuleViolation(selection.get(), scope, style, direction, fix);
    }
};

}  // namespace
}  // namespace corvane::gui

CREATE_PMINTERFACE(corvane::gui::VessaButtonObserver, kVessaButtonObserverImpl);
