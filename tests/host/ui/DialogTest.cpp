// Dialogs: the order of opening (initialise, then attach), OK through validation and focus, the close reason of a
// modal Open, the dialog services, the host's selectable preferences dialog, layouts refused.
#include "UITestSupport.h"

#include "app/ISession.h"
#include "support/ScriptedAlerts.h"
#include "ui/CDialogController.h"
#include "ui/IServiceRegistry.h"
#include "ui/IWidgetData.h"
#include "ui/Layouts.h"
#include "ui/SelectableDialogs.h"
#include "ui/UserInput.h"

#include <algorithm>

namespace uitest {
namespace {

using host::ui::UserInput::Clear;
using host::ui::UserInput::PressCancel;
using host::ui::UserInput::PressOK;
using host::ui::UserInput::Type;

class DialogTest : public UITest {
protected:
    // The test dialog, made through its creator found in the dialog services.
    static InterfacePtr<IDialog> MakeDialog() {
        // The dialog's creator is found through the session's service registry, by dialog service
        // and class.
        InterfacePtr<IServiceRegistry> registry(GetExecutionContextSession(), IID_ISERVICEREGISTRY);
        InterfacePtr<IServiceProvider> provider(registry->QueryServiceProviderByClassID(kDialogService, kDialogClass));
        InterfacePtr<IDialogCreator> creator(provider, IID_IDIALOGCREATOR);
        // EXPECT rather than ASSERT, since this function returns a value. A missing creator gives
        // a null dialog, which the callers check.
        EXPECT_TRUE(creator);
        return InterfacePtr<IDialog>(creator ? creator->CreateDialog() : nullptr);
    }
    // Counts exact matches only, so entries that merely contain the text do not count.
    static int32 Count(const std::string& entry) {
        return static_cast<int32>(std::count(Log().begin(), Log().end(), entry));
    }
};

// The script runs while the dialog is open, so the first log check shows that initialising came
// before the observer attached. Cancel then closes the dialog. The widgets stay readable after
// close, and a second Open returns kClosedWithCancel.
TEST_F(DialogTest, OpeningInitialisesTheFieldsBeforeAnyObserverAttaches) {
    ScriptedDialogs dialogs;
    dialogs.Expect([](IDialog* dialog) {
        EXPECT_EQ(Log(), (std::vector<std::string>{"init", "dialog attach"}));
        EXPECT_TRUE(PressCancel(dialog));
    });
    InterfacePtr<IDialog> dialog = MakeDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->Open(), IDialog::kClosedWithCancel);
    EXPECT_EQ(Log(), (std::vector<std::string>{"init", "dialog attach", "cancel", "dialog detach"}))
        << "initialising wrote the field without notifying: the observer heard nothing";
    EXPECT_FALSE(dialog->IsOpen());
    InterfacePtr<ITextControlData> name(DialogWidget(dialog, kNameField), IID_ITEXTCONTROLDATA);
    EXPECT_EQ(name->GetString().GetString(), "initial") << "the widgets are readable after the dialog closed";
    EXPECT_EQ(dialog->Open(), IDialog::kClosedWithCancel) << "a dialog opens once";
}

// With the name empty, OK validates, shows the error alert, keeps the dialog open and moves the
// key focus to the name field. After typing "Bob", the second OK validates again, applies once and
// closes. Each OK commits the typed text, hence two commit entries.
TEST_F(DialogTest, OKValidatesAndStaysOpenWithTheFocusOnTheNamedWidgetUntilTheFieldsAreValid) {
    ScriptedAlerts alerts;
    alerts.Expect(CAlert::kError, "0x7F0B00kNameMissingKey");
    ScriptedDialogs dialogs;
    dialogs.Expect([](IDialog* dialog) {
        IControlView* field = DialogWidget(dialog, kNameField);
        EXPECT_TRUE(Clear(field));
        EXPECT_TRUE(PressOK(dialog));
        EXPECT_TRUE(dialog->IsOpen()) << "an empty name is refused";
        EXPECT_EQ(dialog->GetKeyFocus(), kNameField);
        EXPECT_TRUE(Type(field, "Bob"));
        EXPECT_TRUE(PressOK(dialog));
        EXPECT_FALSE(dialog->IsOpen());
    });
    InterfacePtr<IDialog> dialog = MakeDialog();
    EXPECT_EQ(dialog->Open(), IDialog::kClosedWithOK);
    EXPECT_EQ(AppliedName(), "Bob");
    EXPECT_EQ(Count("validate"), 2);
    EXPECT_EQ(Count("apply"), 1);
    EXPECT_EQ(Count("cancel"), 0);
    EXPECT_EQ(Count("dialog 0x7f0b11 0x774"), 2) << "what was typed is committed by each OK, once";
}

// OK after a typed value the dialog refuses when it is committed: the alert shows and OK is dropped, as the
// alert swallows the click in the window; Cancel drops what was typed without committing it.
TEST_F(DialogTest, ATypedValueRefusedOnLeavingItsFieldKeepsTheDialogOpenAndCancelDropsIt) {
    ScriptedAlerts alerts;
    alerts.Expect(CAlert::kError, "0x7F0B00kNameWithDigitKey");
    ScriptedDialogs dialogs;
    dialogs.Expect([](IDialog* dialog) {
        IControlView* field = DialogWidget(dialog, kNameField);
        EXPECT_TRUE(Clear(field));
        // The digit is refused when the typed value is committed. The alert takes the OK click, so
        // PressOK fails, the field returns to "initial", and validation never runs. The later "7"
        // is dropped by Cancel without a commit.
        EXPECT_TRUE(Type(field, "B2"));
        EXPECT_FALSE(PressOK(dialog)) << "the commit's alert took the click";
        ASSERT_TRUE(dialog->IsOpen());
        EXPECT_EQ(InterfacePtr<ITextControlData>(field, IID_ITEXTCONTROLDATA)->GetString().GetString(), "initial");
        EXPECT_TRUE(Type(field, "7"));
        EXPECT_TRUE(PressCancel(dialog));
    });
    InterfacePtr<IDialog> dialog = MakeDialog();
    EXPECT_EQ(dialog->Open(), IDialog::kClosedWithCancel);
    EXPECT_EQ(Count("dialog 0x7f0b11 0x774"), 1) << "only the refused name was committed";
    EXPECT_EQ(Count("validate"), 0);
}

TEST_F(DialogTest, AModalDialogNobodyRunsClosesAsCancelled) {
    // With no script to run it, the modal Open ends as a cancel and logs it once. Before Open, the
    // close reason is kNeverOpened.
    InterfacePtr<IDialog> dialog = MakeDialog();
    EXPECT_EQ(dialog->GetCloseReason(), IDialog::kNeverOpened);
    EXPECT_EQ(dialog->Open(), IDialog::kClosedWithCancel);
    EXPECT_EQ(Count("cancel"), 1);
}

TEST_F(DialogTest, TheDialogManagerKnowsTheOpenDialogsAndWhetherAModalOneIsUp) {
    InterfacePtr<IDialogMgr> mgr(GetExecutionContextSession(), IID_IDIALOGMGR);
    ASSERT_TRUE(mgr);
    ScriptedDialogs dialogs;
    // While the modal dialog is running, the manager reports the modal state and exactly one open
    // dialog: this one.
    dialogs.Expect([&](IDialog* dialog) {
        EXPECT_EQ(mgr->GetDialogState(), IDialogMgr::kModalDialogOpen);
        EXPECT_EQ(mgr->CountOpenDialogs(), 1);
        EXPECT_EQ(mgr->GetNthOpenDialog(0), dialog);
        EXPECT_TRUE(PressOK(dialog));
    });
    InterfacePtr<IDialog> dialog = MakeDialog();
    EXPECT_EQ(mgr->GetDialogState(), IDialogMgr::kNoModalDialog);
    EXPECT_EQ(dialog->Open(), IDialog::kClosedWithOK);
    EXPECT_EQ(mgr->CountOpenDialogs(), 0);
    // A spec naming resource 999 of the test plug-in gives no dialog.
    RsrcSpec missing;
    missing.plugin = kPlugInID;
    missing.resourceID = 999;
    EXPECT_FALSE(InterfacePtr<IDialog>(mgr->CreateNewDialog(missing, IDialog::kModal)));
}

// The host's preferences dialog is made through its own provider. Its switcher is pointed at the
// preference panel service and shows the test plug-in's panel. Clicking the check box and pressing
// OK logs the panel's init and then its apply with the box on.
TEST_F(DialogTest, PlugInsAddPanelsToTheHostsPreferencesDialog) {
    InterfacePtr<IServiceRegistry> registry(GetExecutionContextSession(), IID_ISERVICEREGISTRY);
    InterfacePtr<IDialogCreator> creator(
        InterfacePtr<IServiceProvider>(registry->QueryServiceProviderByClassID(kDialogService, kPreferencesDialogBoss)),
        IID_IDIALOGCREATOR);
    ASSERT_TRUE(creator);
    InterfacePtr<IDialog> dialog(creator->CreateDialog());
    ASSERT_TRUE(dialog);
    InterfacePtr<ISelectableDialogSwitcher> switcher(DialogWidget(dialog, kPreferencesSwitcherWidgetID),
                                                     IID_ISELECTABLEDIALOGSWITCHER);
    ASSERT_TRUE(switcher);
    switcher->SetDialogServiceID(kPreferencePanelService);
    EXPECT_TRUE(switcher->SwitchDialogPanelByID(kPrefsPanel));
    // No string table holds this key, so the switcher shows the panel title's key as it is.
    EXPECT_EQ(switcher->SelectionWidgetGetString(switcher->GetShownPanelIndex()).GetString(), "0x7F0B00kPrefsTitleKey");
    ScriptedDialogs dialogs;
    dialogs.Expect([](IDialog* d) {
        EXPECT_TRUE(host::ui::UserInput::Click(DialogWidget(d, kPrefsCheckBox)));
        EXPECT_TRUE(PressOK(d));
    });
    EXPECT_EQ(dialog->Open(), IDialog::kClosedWithOK);
    EXPECT_EQ(Log(), (std::vector<std::string>{"prefs init", "prefs apply on"}));
}

TEST_F(DialogTest, FaultyLayoutsAreRefusedWithTheirFault) {
    // Every case shares resource ID 7 and differs only in its widgets.
    auto layout = [](std::vector<WidgetDecl> widgets) { return LayoutDecl{.resourceID = 7, .widgets = std::move(widgets)}; };
    const WidgetID root{0x7F0B80}, child{0x7F0B81};
    // Each case pairs a layout with text that must occur in the message Check returns for it.
    struct Case {
        LayoutDecl layout;
        const char* fault;
    } const cases[] = {
        {layout({}), "no widgets"},
        {layout({{.id = child, .kind = kButtonWidgetBoss, .parent = root}}), "not the root"},
        {layout({{.id = root, .kind = kGenericPanelWidgetBoss}, {.id = child, .kind = kButtonWidgetBoss}}),
         "names no parent"},
        {layout({{.id = root, .kind = kGenericPanelWidgetBoss},
                 {.id = child, .kind = kButtonWidgetBoss, .parent = WidgetID(0x7F0B82)}}),
         "not declared before it"},
        {layout({{.id = root, .kind = kGenericPanelWidgetBoss},
                 {.id = child, .kind = kButtonWidgetBoss, .parent = root},
                 {.id = WidgetID(0x7F0B82), .kind = kButtonWidgetBoss, .parent = child}}),
         "holds no widgets"},
        {layout({{.id = root, .kind = ClassID(0x7F0BFF)}}), "no widget class"},
        {layout({{.id = root, .kind = kGenericPanelWidgetBoss},
                 {.id = kCancelButtonWidgetID, .kind = kCheckBoxWidgetBoss, .parent = root}}),
         "OK or Cancel"},
    };
    // On a miss, the expected fault and Check's full message are both printed.
    for (const Case& c : cases)
        EXPECT_NE(host::ui::Layouts::Check(c.layout).find(c.fault), std::string::npos)
            << c.fault << ": " << host::ui::Layouts::Check(c.layout);
    // An empty message means no fault: the plug-in's own dialog layout passes Check.
    EXPECT_EQ(host::ui::Layouts::Check(*host::ui::Layouts::Find(kPlugInID, kDialogLayout)), "");
}

}  // namespace
}  // namespace uitest
