// The test driver (host internal): sends what a user would, through the same road as the desktop window
// (UserInput.h), and answers from a script what would ask the user: alerts, modal dialogs, the file chooser. Web
// addresses opened are recorded, never opened.
//
//     host::ui::Robot robot([](const std::string& problem) { ADD_FAILURE() << problem; });
//     robot.ShowPanel(0x10BA00);
//     robot.Choose(0x10BA03, 1);
//     robot.ExpectAlert(CAlert::kQuestion, "0xBA411", 1);            // "Yes" at the end of the story
//     robot.ExpectDialog([&](IDialog*) { robot.Retype(0x10BA4B, "Tight"); robot.OK(); });
//     robot.Click(0x10BA33);
//
// Widgets are found by ID in the top open dialog first, then in the open panels. Each action on a widget that is
// missing, cannot be reached (hidden, disabled) or is of the wrong kind is reported and answers false. An action
// that leaves an edit box typed into commits its text first (UserInput.h); when that shows an alert (the script's
// to expect) the action is dropped, as in the window, and answers false without a report. A modal
// dialog, an alert or a file choice that the script does not expect is reported (the dialog is cancelled, the
// alert takes its default button, no file is chosen); expectations left when the robot goes are reported.
#pragma once

#include "base/PMString.h"
#include "ui/AlertScript.h"
#include "ui/IActionComponent.h"
#include "ui/ITreeView.h"
#include "ui/ModalDialogRunner.h"
#include "ui/SystemServices.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

class IControlView;
class IDialog;

namespace host::ui {

class Robot final : public IModalDialogRunner, public ISystemServicesPresenter {
public:
    explicit Robot(AlertScript::Reporter report);
    ~Robot() override;
    Robot(const Robot&) = delete;
    Robot& operator=(const Robot&) = delete;

    // ---- Scripts ----
    void ExpectAlert(CAlert::AlertKind kind, std::string text, int16 answer = 1, bool dontShowAgain = false);
    // The next modal dialog runs `steps` (which close it, usually with OK() or Cancel()).
    void ExpectDialog(std::function<void(IDialog* dialog)> steps);
    // The next file chooser answers `path` (empty: the user cancels).
    void ExpectFileChoice(std::string path);
    const std::vector<AlertRequest>& ShownAlerts() const { return fAlerts.Shown(); }
    const std::vector<std::string>& OpenedURLs() const { return fURLs; }

    // ---- Finding ----
    IDialog* TopDialog() const;
    // The widget in the top dialog, else in an open panel; nil (and nothing reported) when none.
    IControlView* Find(WidgetID id) const;

    // ---- Acting ----
    bool ShowPanel(WidgetID panel);
    void HidePanel(WidgetID panel);
    bool Click(WidgetID id);
    // Clicks a check box (or radio button) until it is in the state wanted; true when it is.
    bool SetChecked(WidgetID id, bool checked);
    // Types into an edit box, one keystroke per character; the text is not committed yet.
    bool Type(WidgetID id, const PMString& text);
    // Enters a value: erases the edit box's text in one go, types, and presses Tab, which commits it.
    bool Retype(WidgetID id, const PMString& text);
    bool Choose(WidgetID dropDown, int32 index);
    // Chooses the item whose key is `key`.
    bool ChooseKey(WidgetID dropDown, const PMString& key);
    bool ChooseSwatch(WidgetID colorList, UID swatch);
    bool SelectRow(WidgetID tree, const NodeID& node, bool extend = false);
    bool DoubleClickRow(WidgetID tree, const NodeID& node);
    // The mouse going down on a slider `fromLeft` points right of its frame's left edge (dragged there with
    // `drag`).
    bool SliderMouse(WidgetID slider, PMReal fromLeft, bool drag = false);
    bool Key(WidgetID id, VirtualKey key, int16 modifiers = 0);
    // A menu item: the action's state is updated, then it is done; a disabled action is reported.
    bool MenuAction(ActionID action);
    bool Shortcut(VirtualKey key, int16 modifiers);
    // OK and Cancel of the top dialog.
    bool OK();
    bool Cancel();

    // ---- Reading ----
    // The widget's text as shown (translated).
    std::string ShownText(WidgetID id) const;

    // ---- What the robot answers for ----
    void RunModal(IDialog* dialog) override;
    std::string ChooseFileToOpen(const PMString& title, const std::vector<FileFilter>& filters) override;
    bool OpenURL(const std::string& address) override;

private:
    // The widget, reachable, with the edit box typed into left for it; nil (reported unless leaving the box
    // showed an alert) otherwise.
    IControlView* Reach(WidgetID id, const char* what);
    // Reports an input that a widget refused; answers `done`.
    bool Did(WidgetID id, const std::string& what, bool done) const;
    void Report(const std::string& problem) const { fReport(problem); }

    AlertScript::Reporter fReport;
    AlertScript fAlerts;
    std::deque<std::function<void(IDialog*)>> fDialogs;
    std::deque<std::string> fFiles;
    std::vector<std::string> fURLs;
    IModalDialogRunner* fPreviousRunner;
    ISystemServicesPresenter* fPreviousServices;
};

}  // namespace host::ui
