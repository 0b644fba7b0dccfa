/*
 * Drives the user interface for tests. Each widget action finds the widget by ID, checks that it
 * can be reached, commits any edit box being typed into, and then sends the input through
 * UserInput. Every failure goes to the reporter callback. The constructor installs the robot as
 * the modal dialog runner and the system services presenter, and the destructor puts back the ones
 * it replaced. Modal dialogs and file choosers are answered from queues in the order ExpectDialog
 * and ExpectFileChoice were called, and alerts through the AlertScript.
 */
#include "ui/Robot.h"

#include "app/ISession.h"
#include "objmodel/ObjectModel.h"
#include "objmodel/Utils.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "ui/IDropDownList.h"
#include "ui/IPanelMgr.h"
#include "ui/IWidgetData.h"
#include "ui/UserInput.h"

#include <sstream>

namespace host::ui {
namespace {

// Lower-case hexadecimal with a prefix: 0x1A gives "0x1a".
std::string Hex(uint32 v) {
    std::ostringstream os;
    os << "0x" << std::hex << v;
    return os.str();
}

// The session's dialog manager, without a reference; null when the session has none.
IDialogMgr* Dialogs() {
    InterfacePtr<IDialogMgr> mgr(GetExecutionContextSession(), IID_IDIALOGMGR);
    return mgr.get();  // the session's
}

}  // namespace

// Members start in declaration order, so fReport exists before fAlerts is given the reporter. The
// replaced runner and presenter are kept for the destructor.
Robot::Robot(AlertScript::Reporter report)
    : fReport(report),
      fAlerts(report),
      fPreviousRunner(SetModalDialogRunner(this)),
      fPreviousServices(SystemServicesPresenter::Set(this)) {}

// Puts back the presenter and runner in the reverse order of installing them, then reports how
// many queued dialogs and file choices were never used.
Robot::~Robot() {
    (void)SystemServicesPresenter::Set(fPreviousServices);
    (void)SetModalDialogRunner(fPreviousRunner);
    if (!fDialogs.empty()) Report(std::to_string(fDialogs.size()) + " expected dialogs were not opened");
    if (!fFiles.empty()) Report(std::to_string(fFiles.size()) + " expected file choices were not asked for");
}

void Robot::ExpectAlert(CAlert::AlertKind kind, std::string text, int16 answer, bool dontShowAgain) {
    fAlerts.Expect(kind, std::move(text), answer, dontShowAgain);
}
void Robot::ExpectDialog(std::function<void(IDialog*)> steps) { fDialogs.push_back(std::move(steps)); }
void Robot::ExpectFileChoice(std::string path) { fFiles.push_back(std::move(path)); }

// The most recently opened dialog is the last index: with two dialogs open, index 1.
IDialog* Robot::TopDialog() const {
    IDialogMgr* mgr = Dialogs();
    const int32 n = mgr ? mgr->CountOpenDialogs() : 0;
    return n > 0 ? mgr->GetNthOpenDialog(n - 1) : nullptr;
}

// The top dialog's panel is searched first. Then each declared panel is tried: its root is
// compared on its own, and then its panel data is searched. A panel that is not open gives null
// from both queries and is passed over.
IControlView* Robot::Find(WidgetID id) const {
    if (IDialog* top = TopDialog())
        if (IControlView* found = top->GetDialogPanel() ? top->GetDialogPanel()->FindWidget(id) : nullptr)
            return found;
    Utils<IPanelMgr> panels;
    for (int32 i = 0, n = panels ? panels->GetDeclaredPanelCount() : 0; i < n; ++i) {
        const WidgetID panel = panels->GetNthDeclaredPanel(i);
        if (IControlView* root = panels->GetPanelFromWidgetID(panel); root && root->GetWidgetID() == id) return root;
        if (IPanelControlData* data = panels->GetPanelControlData(panel))
            if (IControlView* found = data->FindWidget(id)) return found;
    }
    return nullptr;
}

// A missing widget and an unreachable widget are each reported. When LeaveField fails, the answer
// is null with no report, because the alert it showed belongs to the script.
IControlView* Robot::Reach(WidgetID id, const char* what) {
    IControlView* widget = Find(id);
    if (!widget) Report(std::string("cannot ") + what + ": no open dialog or panel has widget " + Hex(id.Get()));
    else if (!UserInput::IsReachable(widget))
        Report(std::string("cannot ") + what + ": widget " + Hex(id.Get()) + " is hidden or disabled");
    return widget && UserInput::IsReachable(widget) && UserInput::LeaveField(widget) ? widget : nullptr;
}

// Only a refusal is reported; the answer is `done` unchanged, so callers can return it directly.
bool Robot::Did(WidgetID id, const std::string& what, bool done) const {
    if (!done) Report(what + " refused by widget " + Hex(id.Get()));
    return done;
}

// Fails and reports when there is no panel manager or when the panel cannot be built, for example
// an undeclared ID.
bool Robot::ShowPanel(WidgetID panel) {
    Utils<IPanelMgr> panels;
    const bool shown = panels && panels->ShowPanelByWidgetID(panel) == kSuccess;
    if (!shown) Report("the panel " + Hex(panel.Get()) + " cannot be shown");
    return shown;
}

// Does nothing when no panel manager exists; hiding a panel that is not open does nothing too.
void Robot::HidePanel(WidgetID panel) {
    if (Utils<IPanelMgr> panels; panels) panels->HidePanelByWidgetID(panel);
}

bool Robot::Click(WidgetID id) {
    IControlView* w = Reach(id, "click");
    if (!w) return false;
    return Did(id, "a click", UserInput::Click(w));
}

// A null widget (already reported by Reach) also gives null tri-state data and answers false
// without a second report. The loop clicks at most twice, so a control that never reaches the
// wanted state cannot loop forever. The final comparison decides the answer.
bool Robot::SetChecked(WidgetID id, bool checked) {
    IControlView* w = Reach(id, "check");
    InterfacePtr<ITriStateControlData> state(w, IID_ITRISTATECONTROLDATA);
    if (!state) return w ? (Report("widget " + Hex(id.Get()) + " is no check box"), false) : false;
    for (int i = 0; i < 2 && (state->IsSelected() != 0) != checked; ++i) (void)UserInput::Click(w);
    return Did(id, "checking", (state->IsSelected() != 0) == checked);
}

bool Robot::Type(WidgetID id, const PMString& text) {
    IControlView* w = Reach(id, "type");
    if (!w) return false;
    return Did(id, "typing", UserInput::Type(w, text));
}

// Stops at the first step the widget refuses: clear, then type, then Tab. Any refusal is reported
// as typing.
bool Robot::Retype(WidgetID id, const PMString& text) {
    IControlView* w = Reach(id, "type");
    if (!w) return false;
    return Did(id, "typing",
               UserInput::Clear(w) && UserInput::Type(w, text) && UserInput::KeyDown(w, VirtualKeys::kTab));
}

bool Robot::Choose(WidgetID id, int32 index) {
    IControlView* w = Reach(id, "choose");
    if (!w) return false;
    return Did(id, "choosing item " + std::to_string(index), UserInput::Choose(w, index));
}

// A widget without string list data gives index -1 and is reported as lacking the item. A missing
// widget has already been reported by Reach.
bool Robot::ChooseKey(WidgetID id, const PMString& key) {
    IControlView* w = Reach(id, "choose");
    InterfacePtr<IStringListControlData> items(w, IID_ISTRINGLISTCONTROLDATA);
    const int32 index = items ? items->GetIndex(key) : -1;
    if (w && index < 0) Report("widget " + Hex(id.Get()) + " has no item \"" + key.GetString() + "\"");
    if (!w || index < 0) return false;
    return Did(id, "choosing \"" + key.GetString() + "\"", UserInput::Choose(w, index));
}

bool Robot::ChooseSwatch(WidgetID id, UID swatch) {
    IControlView* w = Reach(id, "choose a swatch");
    if (!w) return false;
    return Did(id, "choosing a swatch", UserInput::ChooseSwatch(w, swatch));
}

bool Robot::SelectRow(WidgetID id, const NodeID& node, bool extend) {
    IControlView* w = Reach(id, "select a row");
    if (!w) return false;
    return Did(id, "selecting a row", UserInput::SelectRow(w, node, extend));
}

bool Robot::DoubleClickRow(WidgetID id, const NodeID& node) {
    IControlView* w = Reach(id, "double-click a row");
    if (!w) return false;
    return Did(id, "double-clicking a row", UserInput::DoubleClickRow(w, node));
}

// The point is `fromLeft` right of the frame's left edge, at its vertical middle. A frame with
// left 100, top 20 and bottom 40, with fromLeft 15, gives (115, 30).
bool Robot::SliderMouse(WidgetID id, PMReal fromLeft, bool drag) {
    IControlView* w = Reach(id, "move the slider");
    if (!w) return false;
    const PMRect f = UserInput::WindowFrame(w);
    const PMPoint where(f.Left() + fromLeft, (f.Top() + f.Bottom()) / 2);
    return Did(id, "the mouse", drag ? UserInput::MouseDrag(w, where) : UserInput::MouseDown(w, where));
}

bool Robot::Key(WidgetID id, VirtualKey key, int16 modifiers) {
    IControlView* w = Reach(id, "press a key on");
    if (!w) return false;
    return Did(id, "a key", UserInput::KeyDown(w, key, modifiers));
}

// LeaveField with no widget commits whatever edit box is being typed into. If that shows an alert,
// the action is dropped with no report.
bool Robot::MenuAction(ActionID action) {
    if (!UserInput::LeaveField(nullptr)) return false;
    if (UserInput::DoAction(action)) return true;
    Report("the action " + Hex(action.Get()) + " is unknown or disabled");
    return false;
}

bool Robot::Shortcut(VirtualKey key, int16 modifiers) {
    if (!UserInput::LeaveField(nullptr)) return false;
    if (UserInput::PressShortcut(key, modifiers)) return true;
    // The modifiers are cast to 16 bits before formatting, so the report shows them as an unsigned
    // value.
    Report("no enabled action has the shortcut " + Hex(static_cast<uint32>(key)) + " with modifiers " +
           Hex(static_cast<uint16>(modifiers)));
    return false;
}

// The edit box is left through the OK button only when the dialog has one. PressOK is still tried
// when it has none.
bool Robot::OK() {
    IDialog* top = TopDialog();
    IControlView* ok = top && top->GetDialogPanel() ? top->GetDialogPanel()->FindWidget(kOKButtonWidgetID) : nullptr;
    if (ok && !UserInput::LeaveField(ok)) return false;
    if (top && UserInput::PressOK(top)) return true;
    Report(top ? "the top dialog's OK cannot be pressed" : "OK: no dialog is open");
    return false;
}

// Unlike OK, pending text in an edit box is not committed before Cancel is pressed.
bool Robot::Cancel() {
    IDialog* top = TopDialog();
    if (top && UserInput::PressCancel(top)) return true;
    Report(top ? "the top dialog's Cancel cannot be pressed" : "Cancel: no dialog is open");
    return false;
}

// Empty when no dialog or panel has the widget, or when the widget has no text data. Translate
// turns the stored string into the text the user sees.
std::string Robot::ShownText(WidgetID id) const {
    InterfacePtr<ITextControlData> text(Find(id), IID_ITEXTCONTROLDATA);
    if (!text) return std::string();
    PMString shown = text->GetString();
    shown.Translate();
    return shown.GetString();
}

// Queued steps run in order, one set per modal dialog. An unexpected dialog runs no steps; it is
// only reported. After the steps run, a dialog that is still open is reported.
void Robot::RunModal(IDialog* dialog) {
    if (fDialogs.empty()) {
        std::ostringstream os;
        os << "a modal dialog nobody expected: layout " << dialog->GetRsrcSpec().resourceID << " of plug-in "
           << dialog->GetRsrcSpec().plugin;
        Report(os.str());
        return;
    }
    auto steps = std::move(fDialogs.front());
    fDialogs.pop_front();
    steps(dialog);
    if (dialog->IsOpen()) Report("a scripted dialog was left open; it is cancelled");
}

// The filters are not looked at. An empty answer, whether queued or for an unexpected chooser,
// means the user cancelled.
std::string Robot::ChooseFileToOpen(const PMString& title, const std::vector<FileFilter>&) {
    if (fFiles.empty()) {
        Report("a file chooser nobody expected: \"" + title.GetString() + "\"");
        return std::string();
    }
    std::string path = std::move(fFiles.front());
    fFiles.pop_front();
    return path;
}

// Only records the address and always answers true; nothing is opened.
bool Robot::OpenURL(const std::string& address) {
    fURLs.push_back(address);
    return true;
}

}  // namespace host::ui
