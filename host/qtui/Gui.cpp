#include "qtui/Gui.h"

#include "app/IApplication.h"
#include "app/ISession.h"
#include "objmodel/ObjectModel.h"
#include "objmodel/Utils.h"
#include "qtui/PageView.h"
#include "qtui/Presentation.h"
#include "ui/CAlert.h"
#include "ui/IDialog.h"
#include "ui/IPanelMgr.h"
#include "ui/Layouts.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>

#include <cstdlib>

namespace host::qtui {

namespace {

// Alerts as message boxes over the active window.
class MessageBoxPresenter final : public IAlertPresenter {
public:
    int16 Present(const AlertRequest& request) override {
        static const QMessageBox::Icon kIcons[] = {QMessageBox::Information, QMessageBox::Warning,
                                                   QMessageBox::Critical, QMessageBox::Question};
        QMessageBox box(kIcons[request.kind], "Corvane", QString::fromStdString(request.message.GetString()),
                        QMessageBox::NoButton, QApplication::activeWindow());
        std::vector<QPushButton*> buttons;
        for (const PMString& text : request.buttons)
            buttons.push_back(box.addButton(QString::fromStdString(text.GetString()), QMessageBox::AcceptRole));
        if (request.defaultButton >= 1 && size_t(request.defaultButton) <= buttons.size())
            box.setDefaultButton(buttons[size_t(request.defaultButton) - 1]);
        box.exec();
        for (size_t n = 0; n < buttons.size(); ++n)
            if (box.clickedButton() == buttons[n]) return int16(n + 1);
        return request.defaultButton;  // closed without a button
    }
};

// Puts a presenter in place for as long as it lives.
class PresenterInPlace {
public:
    explicit PresenterInPlace(IAlertPresenter* presenter) : fPrevious(AlertPresenter::Set(presenter)) {}
    ~PresenterInPlace() { (void)AlertPresenter::Set(fPrevious); }
    PresenterInPlace(const PresenterInPlace&) = delete;
    PresenterInPlace& operator=(const PresenterInPlace&) = delete;

private:
    IAlertPresenter* fPrevious;
};

std::string Hex(uint32 id) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", id);
    return text;
}

// The dialog whose layout holds the widget `id` (the panel it opens with), opened without waiting for it; nil
// when no loaded layout of a dialog holds it.
InterfacePtr<IDialog> OpenDialogWith(WidgetID id) {
    for (const auto& [plugin, resources] : host::ui::Layouts::All())
        for (const LayoutDecl& layout : resources->layouts) {
            if (layout.widgets.empty() || !ObjectModel::IsClassDerivedFrom(layout.widgets.front().kind, kDialogPanelBoss))
                continue;
            for (const WidgetDecl& widget : layout.widgets) {
                if (widget.id != id) continue;
                ISession* session = GetExecutionContextSession();
                InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
                InterfacePtr<IDialogMgr> dialogs(application, IID_IDIALOGMGR);
                RsrcSpec spec;
                spec.plugin = plugin;
                spec.resourceID = layout.resourceID;
                InterfacePtr<IDialog> dialog(dialogs ? dialogs->CreateNewDialog(spec, IDialog::kModeless) : nullptr);
                if (dialog) (void)dialog->Open();
                return dialog;
            }
        }
    return InterfacePtr<IDialog>();
}

// Draws the panel or the dialog that `run` names into the snapshot.
bool SnapshotPart(const GuiRun& run, Presentation& presentation, std::string* error) {
    if (run.panel) {
        Utils<IPanelMgr> panels;
        const WidgetID id(*run.panel);
        QWidget* panel = panels && panels->ShowPanelByWidgetID(id) == kSuccess ? presentation.PanelWidget(id) : nullptr;
        if (!panel) {
            *error = "no panel with the widget ID " + Hex(*run.panel);
            return false;
        }
        QApplication::processEvents();
        return SaveSnapshot(panel, run.snapshot, error);
    }
    InterfacePtr<IDialog> dialog(OpenDialogWith(WidgetID(*run.dialog)));
    QDialog* window = dialog ? presentation.DialogWindow(dialog) : nullptr;
    if (!window) {
        *error = "no dialog opens with the widget ID " + Hex(*run.dialog);
        return false;
    }
    QApplication::processEvents();
    const bool saved = SaveSnapshot(window, run.snapshot, error);
    dialog->CloseWithCancel();
    return saved;
}

bool HasDisplay() {
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* value = std::getenv(name); value && *value) return true;
    return false;
}

}  // namespace

bool SaveSnapshot(QWidget* widget, const std::string& path, std::string* error) {
    const QPixmap pixmap = widget->grab();
    if (pixmap.isNull() || !pixmap.save(QString::fromStdString(path), "PNG")) {
        *error = "cannot write the snapshot " + path;
        return false;
    }
    return true;
}

int RunGui(const GuiRun& run, std::string* error) {
    const bool offscreen = !run.snapshot.empty();
    if (offscreen)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    else if (!HasDisplay()) {
        *error = "there is no display for the window (give --snapshot OUT.png to draw it off screen)";
        return 1;
    }
    static int argc = 1;
    static char name[] = "corvane-host";
    static char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    MessageBoxPresenter messageBoxes;
    std::optional<PresenterInPlace> presenter;
    if (!offscreen) presenter.emplace(&messageBoxes);

    MainWindow window(run.open);
    if (!run.document.empty() && !window.OpenDocument(run.document, error)) return 1;
    window.show();
    if (run.panel || run.dialog) return SnapshotPart(run, window.Presented(), error) ? 0 : 1;
    if (offscreen) {
        // Lay the window out, then let what waited for its size (the zoom that fits the pages) run.
        QApplication::processEvents();
        QApplication::processEvents();
        return SaveSnapshot(&window, run.snapshot, error) ? 0 : 1;
    }
    return QApplication::exec();
}

}  // namespace host::qtui
