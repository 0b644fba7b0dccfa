#include "qtui/Gui.h"

#include "qtui/PageView.h"
#include "ui/CAlert.h"

#include <QApplication>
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
    if (run.panel || run.dialog) {
        char id[32];
        std::snprintf(id, sizeof id, "0x%X", run.panel ? *run.panel : *run.dialog);
        *error = std::string("no ") + (run.panel ? "panel" : "dialog") + " with the widget ID " + id;
        return 1;
    }
    window.show();
    if (offscreen) {
        // Lay the window out, then let what waited for its size (the zoom that fits the pages) run.
        QApplication::processEvents();
        QApplication::processEvents();
        return SaveSnapshot(&window, run.snapshot, error) ? 0 : 1;
    }
    return QApplication::exec();
}

}  // namespace host::qtui
