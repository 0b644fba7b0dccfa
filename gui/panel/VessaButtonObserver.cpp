// The observer of each panel button that manages styles or works on what was found: it reads the current style
// and the scope and hands the press on. Each button has one road: the presses these buttons send
// (kPressedMessage) reach this observer alone, and the panel's own buttons send other messages, which this
// observer ignores; which button does what is the panel's wiring table (PanelWiring.def).
#include "gui/helper/FrontView.h"
#include "gui/helper/VessaGUIHelper.h"
#include "gui/panel/PanelWiring.h"
#include "gui/widgets/UIHelper.h"
#include "gui/plugin/GuiIDs.h"

#include "model/interfaces/ICorvaneFacade.h"
#include "model/interfaces/IVessaFitTypeSuite.h"
#include "model/interfaces/IVessaStyle.h"

#include "app/IFrontViewUtils.h"
#include "cmd/ICommand.h"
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
        const PanelPress press{widget, theSubject, style.get(),
                               story ? IPellixRuleRunner::kStoryScope : IPellixRuleRunner::kDocumentScope};
        (void)DispatchPress(*this, theChange, press);  // a widget of no row does nothing
    }

    // ---- The buttons' handlers; what the facade, the suite or the runner answers is shown by the road itself
    // (VessaGUIHelper's alerts) or not at all. notStory is 0 for the story, 1 for the document. ----

    void handleAutofitCurrentSelection(IVessaStyle* style) {
        InterfacePtr<IVessaFitTypeSuite> suite = ActiveSuite();
        if (suite && suite->CanFixFoundRuleViolations()) (void)VessaGUIHelper().FixFoundRuleViolations(suite, style);
    }

    void handleFindNextOverset(const int16& notStory) {
        VessaGUIHelper helper;
        (void)(notStory ? helper.SelectNextOversetInDocument() : helper.SelectNextOverset());
    }

    void handleNewPellixStyle() { openStyleDialog(0, nullptr); }

    void handleEditPellixStyle(IVessaStyle* style) {
        const UIDRef edited(::GetDataBase(style), ::GetUID(style));
        openStyleDialog(1, &edited);
    }

    void handleDeletePellixStyle(IVessaStyle* style) {
        Utils<IFrontViewUtils> front;
        InterfacePtr<IWorkspace> workspace(front ? front->QueryActiveWorkspace() : nullptr);
        Utils<ICorvaneFacade> facade;
        // Without asking: the style list follows through the panel's notification, and undo brings it back. A
        // style that cannot be deleted ("[Default]") says why, rather than nothing happening.
        if (!facade || !workspace) return;
        const ErrorCode deleted = facade->DeletePellixStyle(UIDRef(::GetDataBase(style), ::GetUID(style)), workspace.get());
        if (deleted != kSuccess && deleted != kFailure) CAlert::ErrorAlert(ErrorUtils::PMGetErrorString(deleted));
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);  // told
    }

    static constexpr bool kIsButtonObserver = true;

private:

    void openStyleDialog(int32 mode, const UIDRef* style) {
        Utils<IFrontViewUtils> front;
        InterfacePtr<IWorkspace> workspace(front ? front->QueryActiveWorkspace() : nullptr);
        (void)VessaGUIHelper().OpenEditPellixStyleDialog(kEditStyleFirstPanel, workspace.get(), mode, style);
    }
};

}  // namespace
}  // namespace corvane::gui

CREATE_PMINTERFACE(corvane::gui::VessaButtonObserver, kVessaButtonObserverImpl);
