// The test driver: what it sends, what it answers from its script, what it reports; the outside world's services;
// the test string table that marks every key.
#include "UITestSupport.h"

#include "base/StringTable.h"
#include "ui/CDialogController.h"
#include "ui/IDropDownList.h"
#include "ui/IServiceRegistry.h"
#include "ui/IWidgetData.h"
#include "ui/Robot.h"
#include "ui/SystemServices.h"

#include <filesystem>
#include <fstream>

namespace uitest {
namespace {

// Each test gets a fresh fixture, so problems starts empty and no report from one test reaches
// another.
class RobotTest : public UITest {
protected:
    // A robot whose reports are collected instead of failing the test.
    std::vector<std::string> problems;
    // Every report the robot would make goes through this callback into problems, so a test can
    // assert on what was reported, including the reports it expects.
    host::ui::Robot robot{[this](const std::string& p) { problems.push_back(p); }};
};

TEST_F(RobotTest, ItDrivesPanelsAndDialogsAsAUserWould) {
    ASSERT_TRUE(robot.ShowPanel(kPanel));
    EXPECT_TRUE(robot.Click(kPushButton));
    EXPECT_TRUE(robot.SetChecked(kCheckBox, true));
    EXPECT_TRUE(robot.SetChecked(kCheckBox, true)) << "already checked: no click";
    EXPECT_TRUE(robot.ChooseKey(kDropDown, "0x7F0B00kThirdKey"));
    EXPECT_TRUE(robot.SliderMouse(kSlider, 200));
    EXPECT_TRUE(robot.Key(kSlider, VirtualKeys::kLeftArrow));
    EXPECT_EQ(InterfacePtr<ISliderControlData>(robot.Find(kSlider), IID_ISLIDERCONTROLDATA)->GetValue(), PMReal(4));
    // Entries come from the plug-in's observers as who, widget id and change in lowercase hex. The
    // checkbox appears once because the second SetChecked makes no click, and the slider twice:
    // once for the mouse and once for the arrow key.
    EXPECT_EQ(Log(), (std::vector<std::string>{"panel attach", "button 0x7f0b03 0x767", "panel 0x7f0b05 0x768",
                                              "panel 0x7f0b01 0x70090103", "panel 0x7f0b06 0x70090105",
                                              "panel 0x7f0b06 0x70090105"}));
    // The streamed message is evaluated only when the expectation fails, that is when problems is
    // non-empty, so front() always has an element to return.
    EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(RobotTest, AModalDialogRunsItsScriptAndItsWidgetsComeFirst) {
    // Queued before anything opens: the dialog controller raises this error alert when the name
    // field is empty.
    robot.ExpectAlert(CAlert::kError, "0x7F0B00kNameMissingKey");
    // The script runs while the modal dialog is open; Open below returns the result of its final
    // OK.
    robot.ExpectDialog([this](IDialog*) {
        EXPECT_TRUE(robot.Retype(kNameField, ""));
        EXPECT_TRUE(robot.OK()) << "pressed, refused by validation";
        EXPECT_TRUE(robot.Type(kNameField, "Dee"));
        EXPECT_EQ(robot.ShownText(kNameField), "Dee");
        EXPECT_TRUE(robot.OK());
    });
    // The dialog is reached as a service, through the provider the plug-in binds on kDialogClass,
    // and not by its layout.
    InterfacePtr<IServiceRegistry> registry(GetExecutionContextSession(), IID_ISERVICEREGISTRY);
    InterfacePtr<IDialogCreator> creator(
        InterfacePtr<IServiceProvider>(registry->QueryServiceProviderByClassID(kDialogService, kDialogClass)),
        IID_IDIALOGCREATOR);
    InterfacePtr<IDialog> dialog(creator->CreateDialog());
    EXPECT_EQ(dialog->Open(), IDialog::kClosedWithOK);
    // AppliedName is written only by the controller's ApplyDialogFields, so this shows the apply
    // step ran with the typed text.
    EXPECT_EQ(AppliedName(), "Dee");
    EXPECT_TRUE(problems.empty());
}

// Nothing is queued here, so the alert, the dialog, the click and the menu action are each
// reported, in that order, instead of failing the test.
TEST_F(RobotTest, WhatTheScriptDoesNotExpectIsReported) {
    CAlert::InformationAlert(PMString("Surprise"));
    InterfacePtr<IDialogMgr> mgr(GetExecutionContextSession(), IID_IDIALOGMGR);
    RsrcSpec spec;
    spec.plugin = kPlugInID;
    spec.resourceID = kDialogLayout;
    InterfacePtr<IDialog> dialog(mgr->CreateNewDialog(spec, IDialog::kModal));
    EXPECT_EQ(dialog->Open(), IDialog::kClosedWithCancel);
    EXPECT_FALSE(robot.Click(kPushButton)) << "no open panel has it";
    // The plug-in's action component never enables kDisabledAction, so the menu action is refused.
    EXPECT_FALSE(robot.MenuAction(kDisabledAction));
    ASSERT_EQ(problems.size(), 4u);
    EXPECT_NE(problems[0].find("Surprise"), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("a modal dialog nobody expected"), std::string::npos) << problems[1];
    // The report names the missing widget by the same lowercase hex id the log uses for the push
    // button.
    EXPECT_NE(problems[2].find("0x7f0b03"), std::string::npos) << problems[2];
    EXPECT_NE(problems[3].find("disabled"), std::string::npos) << problems[3];
}

TEST_F(RobotTest, WebAddressesAreRecordedNeverOpenedAndFilesComeFromTheScript) {
    // With the robot present, addresses are recorded rather than opened; only the one well-formed
    // web address ends up in OpenedURLs.
    EXPECT_EQ(SystemServices::OpenURL("https://example.org/help"), kSuccess);
    EXPECT_EQ(SystemServices::OpenURL("https://exa mple.org"), kFailure) << "no blanks";
    EXPECT_EQ(SystemServices::OpenURL("file:///etc/passwd"), kFailure) << "only web and mail addresses";
    EXPECT_EQ(SystemServices::OpenURL("javascript:alert(1)"), kFailure);
    EXPECT_EQ(robot.OpenedURLs(), std::vector<std::string>{"https://example.org/help"});

    const std::string path = ::testing::TempDir() + "/chosen.json";
    std::ofstream(path) << "{}";
    // Queued choices are used one per ChooseFileToOpen call, in order: an existing file, a path
    // that does not exist, and an empty path for a cancel.
    robot.ExpectFileChoice(path);
    robot.ExpectFileChoice(path + ".missing");
    robot.ExpectFileChoice("");
    std::string chosen;
    EXPECT_TRUE(SystemServices::ChooseFileToOpen("Load", {{"Layout documents", {"cvd"}}}, &chosen));
    EXPECT_EQ(chosen, path);
    EXPECT_FALSE(SystemServices::ChooseFileToOpen("Load", {}, &chosen)) << "a file that does not exist";
    EXPECT_FALSE(SystemServices::ChooseFileToOpen("Load", {}, &chosen)) << "the user cancelled";
    EXPECT_FALSE(SystemServices::ChooseFileToOpen("Load", {}, &chosen)) << "not expected";
    // Exactly one of the three refused choices is reported.
    EXPECT_EQ(problems.size(), 1u);
    std::filesystem::remove(path);
}

// A plain test without the fixture has no robot, so no address opens and no file is chosen.
TEST(SystemServicesTest, WithoutAnOpenerNothingOpens) {
    EXPECT_EQ(SystemServices::OpenURL("https://example.org"), kFailure);
    std::string chosen;
    EXPECT_FALSE(SystemServices::ChooseFileToOpen("Load", {}, &chosen));
}

// Marks every translation while it lives.
struct MarkedTranslations {
    // MarkTranslations returns the setting it replaces; keeping it lets the destructor put it
    // back, even when an ASSERT ends the test early.
    MarkedTranslations() : previous(StringTables::MarkTranslations(true)) {}
    ~MarkedTranslations() { (void)StringTables::MarkTranslations(previous); }
    bool previous;
};

TEST_F(RobotTest, TheMarkingStringTableShowsKeysTranslatedTwiceOrComparedTranslated) {
    // Declared first, so marking covers the panel's creation and is undone last.
    MarkedTranslations marked;
    ASSERT_TRUE(robot.ShowPanel(kPanel));
    EXPECT_EQ(robot.ShownText(kPushButton), "[[0x7F0B00kPushKey]]") << "shown translated";
    PMString once("0x7F0B00kPushKey");
    once.Translate();
    PMString twice(once.GetString());
    twice.Translate();
    // Each translation wraps its input in [[ ]], so translating already-wrapped text nests a
    // second pair.
    EXPECT_EQ(twice.GetString(), "[[[[0x7F0B00kPushKey]]]]") << "a translation translated again shows";
    EXPECT_NE(once.GetString(), "0x7F0B00kPushKey") << "a translation compared with its key differs";
    InterfacePtr<IStringListControlData> items(robot.Find(kDropDown), IID_ISTRINGLISTCONTROLDATA);
    EXPECT_EQ(items->GetString(1).GetString(), "0x7F0B00kSecondKey") << "the item gives back its key";
}

}  // namespace
}  // namespace uitest
