// The host's own user-interface resources: the selectable preferences dialog that plug-ins add panels to.
#include "objmodel/HostClasses.h"
#include "objmodel/IServiceProvider.h"
#include "ui/CDialogController.h"
#include "ui/CObserver.h"
#include "ui/Layouts.h"
#include "ui/SelectableDialogs.h"

namespace host::ui {
namespace {

// The layout resource ID that CreateDialog asks for and that HostResources defines; both must
// carry the same value or the dialog is built from a missing layout.
constexpr int32 kPreferencesDialogLayout = 1;
// Registered by CREATE_PMINTERFACE below and named as kPreferencesDialogBoss's IDialogCreator in
// HOST_CLASS; the two uses must stay the same value.
constexpr ImplementationID kPreferencesDialogCreatorImpl{0x70090033};

class PreferencesDialogCreator final : public CDialogCreator {
public:
    explicit PreferencesDialogCreator(IPMUnknown* boss) : CDialogCreator(boss) {}
    // Builds a modal dialog from this plug-in's layout 1. Its root widget's kind is
    // kPreferencesDialogBoss, so the dialog panel carries the controller and observer that
    // HOST_CLASS gives that class.
    IDialog* CreateDialog() override {
        return CreateDialogFromLayout(PluginID(), kPreferencesDialogLayout, IDialog::kModal);
    }
};

// Adds nothing of its own: it only passes kDialogService to CServiceProvider, which is what the
// class answers for IID_ISERVICEPROVIDER.
class DialogServiceProvider final : public CServiceProvider {
public:
    explicit DialogServiceProvider(IPMUnknown* boss) : CServiceProvider(boss, {kDialogService}) {}
};

// Like DialogServiceProvider, but the service it passes is kPreferencePanelService.
class PreferencePanelServiceProvider final : public CServiceProvider {
public:
    explicit PreferencePanelServiceProvider(IPMUnknown* boss) : CServiceProvider(boss, {kPreferencePanelService}) {}
};

// Adds nothing to CSelectableDialogObserver; it exists so that the base behaviour can be
// registered under its own implementation ID.
class SelectableDialogObserver final : public CSelectableDialogObserver {
public:
    explicit SelectableDialogObserver(IPMUnknown* boss) : CSelectableDialogObserver(boss) {}
};

}  // namespace

namespace Layouts {
const UIResources& HostResources() {
    // A function-local static is built once, on the first call, so the returned reference stays
    // valid afterwards. Every child names the root's widget ID as its parent, so changing that ID
    // means changing it in all four children.
    static const UIResources resources{
        .layouts = {{.resourceID = kPreferencesDialogLayout,
                     .widgets = {{.id = WidgetID(0x70090001),
                                  .kind = kPreferencesDialogBoss,
                                  .frame = {0, 0, 640, 480},
                                  .text = "Preferences"},
                                 {.id = kSelectableDialogListWidgetID,
                                  .kind = kDropDownListWidgetBoss,
                                  .parent = WidgetID(0x70090001),
                                  .frame = {10, 10, 200, 30}},
                                 {.id = kPreferencesSwitcherWidgetID,
                                  .kind = kSelectablePanelWidgetBoss,
                                  .parent = WidgetID(0x70090001),
                                  .frame = {10, 40, 630, 430}},
                                 {.id = kOKButtonWidgetID,
                                  .kind = kButtonWidgetBoss,
                                  .parent = WidgetID(0x70090001),
                                  .frame = {540, 440, 630, 470},
                                  .text = "OK"},
                                 {.id = kCancelButtonWidgetID,
                                  .kind = kButtonWidgetBoss,
                                  .parent = WidgetID(0x70090001),
                                  .frame = {440, 440, 530, 470},
                                  .text = "Cancel"}}}}};
    return resources;
}
}  // namespace Layouts

}  // namespace host::ui

using namespace host::ui;
CREATE_PMINTERFACE(PreferencesDialogCreator, kPreferencesDialogCreatorImpl);
CREATE_PMINTERFACE(DialogServiceProvider, kDialogServiceProviderImpl);
CREATE_PMINTERFACE(PreferencePanelServiceProvider, kPreferencePanelServiceProviderImpl);
CREATE_PMINTERFACE(SelectableDialogObserver, kSelectableDialogObserverImpl);
// Binds kPreferencesDialogBoss's four interfaces to implementations. The controller is the shared
// selectable-dialog implementation, not a class of this file.
HOST_CLASS({kPreferencesDialogBoss,
            kDialogPanelBoss,
            {{IID_ISERVICEPROVIDER, kDialogServiceProviderImpl},
             {IID_IDIALOGCREATOR, kPreferencesDialogCreatorImpl},
             {IID_IDIALOGCONTROLLER, kSelectableDialogControllerImpl},
             {IID_IOBSERVER, kSelectableDialogObserverImpl}},
            "kPreferencesDialogBoss"});
