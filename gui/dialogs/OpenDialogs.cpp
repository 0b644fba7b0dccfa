// Opening the edit-style dialog, and finding the working copy of the style it edits.
#include "gui/dialogs/DialogIDs.h"
#include "gui/dialogs/IEditPellixStyleData.h"
#include "gui/helper/VessaGUIHelper.h"

#include "model/interfaces/IPellixPrivateUtils.h"
#include "model/interfaces/IVessaStyle.h"

#include "app/ISession.h"
#include "objmodel/ObjectModel.h"
#include "objmodel/Utils.h"
#include "ui/CDialogController.h"
#include "ui/IControlView.h"
#include "ui/IServiceRegistry.h"
#include "ui/SelectableDialogs.h"

namespace {

// The host's panel interfaces that the edit-style dialog's panels carry.
const K2Vector<PMIID> kPanelInterfaces(std::vector<PMIID>{PMIID(0x608), PMIID(0x607), PMIID(0x623)});

InterfacePtr<IDialog> CreateEditStyleDialog() {
    InterfacePtr<IServiceRegistry> registry(GetExecutionContextSession(), UseDefaultIID());
    InterfacePtr<IServiceProvider> provider(
        registry ? registry->QueryServiceProviderByClassID(kDialogService, kEditPellixStyleDialogBoss) : nullptr);
    InterfacePtr<IDialogCreator> creator(provider, UseDefaultIID());
    return InterfacePtr<IDialog>(creator ? creator->CreateDialog() : nullptr);
}

}  // namespace

ErrorCode VessaGUIHelper::OpenEditPellixStyleDialog(WidgetID firstPanel, IWorkspace* workspace, int32 mode,
                                                    const UIDRef* style) const {
    if (!workspace) return kFailure;
    InterfacePtr<IDialog> dialog = CreateEditStyleDialog();
    IPanelControlData* panel = dialog ? dialog->GetDialogPanel() : nullptr;
    IControlView* switcherWidget = panel ? panel->FindWidget(EditStyleWidgets::kSwitcher) : nullptr;
    InterfacePtr<ISelectableDialogSwitcher> switcher(switcherWidget, UseDefaultIID());
    InterfacePtr<IEditPellixStyleData> data(switcherWidget, UseDefaultIID());
    if (!switcher || !data) return kFailure;
    switcher->SetPanelInterfaces(kCorvaneGUIPluginID, kPanelInterfaces);
    (void)switcher->SwitchDialogPanelByID(firstPanel);
    data->SetTargetWorkspace(workspace);
    data->SetDialogMode(static_cast<IEditPellixStyleData::DialogMode>(mode));
    if (style) {
        data->SetStyleToModify(*style);
    } else {
        InterfacePtr<IVessaStyle> working(QueryPellixStyleFromDialogWidget(panel));
        InterfacePtr<IVessaStyle> fresh(CreateObject2<IVessaStyle>(kVessaStyleInMemoryBoss));
        Utils<IPellixPrivateUtils> utils;
        if (!working || !fresh || !utils) return kFailure;
        (void)utils->CopyPellixStyle(fresh.get(), working.get(), ICorvaneFacade::kOverwriteExisting);
    }
    (void)dialog->Open();
    return kSuccess;
}

IVessaStyle* VessaGUIHelper::QueryPellixStyleFromDialogWidget(const IPMUnknown* widget) const {
    if (!widget) return nullptr;
    if (InterfacePtr<IVessaStyle> own(widget, UseDefaultIID()); own) return own.forget();
    InterfacePtr<IWidgetParent> up(widget, IID_IWIDGETPARENT);
    return up ? static_cast<IVessaStyle*>(up->QueryParentFor(IID_IVESSASTYLE)) : nullptr;
}
