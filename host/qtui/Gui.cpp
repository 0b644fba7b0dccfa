#include "qtui/Gui.h"

#include "app/IApplication.h"
#include "app/ISession.h"
#include "base/ReplacingFile.h"
#include "cmd/CommandData.h"
#include "objmodel/ObjectModel.h"
#include "objmodel/Utils.h"
#include "qtui/GuardedApplication.h"
#include "qtui/PageView.h"
#include "qtui/Presentation.h"
#include "qtui/MessageBoxes.h"
#include "base/IdentifierText.h"
#include "qtui/Translated.h"
#include "ui/CAlert.h"
#include "ui/IActionComponent.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "ui/IPanelMgr.h"
#include "ui/Layouts.h"
#include "ui/ModalDialogRunner.h"
#include "ui/SelectableDialogs.h"
#include "ui/SystemServices.h"
#include "ui/UserInput.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QUrl>

#include <cstdio>
#include <cstdlib>

namespace host::qtui {

namespace {

// The outside world from the window: a real file dialog, and the desktop's opener for web addresses.
class DesktopServices final : public ISystemServicesPresenter {
public:
    std::string ChooseFileToOpen(const PMString& title, const std::vector<FileFilter>& filters) override {
        QStringList kinds;
        for (const FileFilter& filter : filters) {
            QStringList patterns;
            for (const std::string& extension : filter.extensions)
                patterns.push_back("*." + QString::fromStdString(extension));
            kinds.push_back(Translated(filter.name) + " (" + patterns.join(' ') + ")");
        }
        kinds.push_back("All files (*)");
        return QFileDialog::getOpenFileName(QApplication::activeWindow(), Translated(title), QString(), kinds.join(";;"))
            .toStdString();
    }
    bool OpenURL(const std::string& address) override {
        return QDesktopServices::openUrl(QUrl(QString::fromStdString(address)));
    }
};

// Puts a presenter in place for as long as it lives.
template <class Presenter, Presenter* (*Set)(Presenter*)>
class InPlace {
public:
    explicit InPlace(Presenter* presenter) : fPrevious(Set(presenter)) {}
    ~InPlace() { (void)Set(fPrevious); }
    InPlace(const InPlace&) = delete;
    InPlace& operator=(const InPlace&) = delete;

private:
    Presenter* fPrevious;
};

// A modeless dialog made from a layout of `plugin`; nil when it cannot be made.
InterfacePtr<IDialog> MakeDialog(PluginID plugin, int32 resourceID) {
    ISession* session = GetExecutionContextSession();
    InterfacePtr<IApplication> application(session ? session->QueryApplication() : nullptr);
    InterfacePtr<IDialogMgr> dialogs(application, IID_IDIALOGMGR);
    RsrcSpec spec;
    spec.plugin = plugin;
    spec.resourceID = resourceID;
    return InterfacePtr<IDialog>(dialogs ? dialogs->CreateNewDialog(spec, IDialog::kModeless) : nullptr);
}

// The host's preferences dialog shown on its panel `id`, opened without waiting for it; nil when no panel that
// a plug-in adds to it has that ID.
InterfacePtr<IDialog> OpenPreferencesOn(WidgetID id) {
    for (const auto& [plugin, resources] : host::ui::Layouts::All())
        for (const LayoutDecl& layout : resources->layouts) {
            if (layout.widgets.empty() || layout.widgets.front().kind != kPreferencesDialogBoss) continue;
            InterfacePtr<IDialog> dialog = MakeDialog(plugin, layout.resourceID);
            IPanelControlData* root = dialog ? dialog->GetDialogPanel() : nullptr;
            InterfacePtr<ISelectableDialogSwitcher> switcher(
                root ? root->FindWidget(kPreferencesSwitcherWidgetID) : nullptr, IID_ISELECTABLEDIALOGSWITCHER);
            if (!switcher) return InterfacePtr<IDialog>();
            switcher->SetDialogServiceID(kPreferencePanelService);
            if (!switcher->SwitchDialogPanelByID(id)) return InterfacePtr<IDialog>();
            (void)dialog->Open();
            return dialog;
        }
    return InterfacePtr<IDialog>();
}

// Why a dialog was not opened on the item asked for.
enum class ItemRefused { kNo, kTakesNoItem, kNoSuchItem };

// Opens `dialog` without waiting for it, its panel's integer data set to `item` first when one is given; false,
// with `refused` saying why, when an item is given and the panel holds no integer, or the dialog, once open, says
// it has no such item by making that integer negative (it is then closed again).
bool OpenWithItem(IDialog* dialog, std::optional<int32> item, ItemRefused* refused) {
    InterfacePtr<IIntData> data(dialog->GetDialogPanel(), IID_IINTDATA);
    if (item) {
        if (!data) {
            *refused = ItemRefused::kTakesNoItem;
            return false;
        }
        data->Set(*item);
    }
    (void)dialog->Open();
    if (item && data->Get() < 0) {
        dialog->CloseWithCancel();
        *refused = ItemRefused::kNoSuchItem;
        return false;
    }
    return true;
}

// The dialog whose layout holds the widget `id` (the panel it opens with), else the preferences dialog on the
// panel `id`, else the selectable dialog one of whose panels has that ID, showing that panel; opened without
// waiting for it, on `item` when one is given; nil when none holds it, or, with `refused` saying why, when it
// cannot open on that item.
InterfacePtr<IDialog> OpenDialogWith(WidgetID id, std::optional<int32> item, ItemRefused* refused) {
    std::vector<std::pair<PluginID, int32>> dialogLayouts;
    for (const auto& [plugin, resources] : host::ui::Layouts::All())
        for (const LayoutDecl& layout : resources->layouts) {
            if (layout.widgets.empty() || !ObjectModel::IsClassDerivedFrom(layout.widgets.front().kind, kDialogPanelBoss))
                continue;
            dialogLayouts.emplace_back(plugin, layout.resourceID);
            for (const WidgetDecl& widget : layout.widgets) {
                if (widget.id != id) continue;
                InterfacePtr<IDialog> dialog = MakeDialog(plugin, layout.resourceID);
                return dialog && OpenWithItem(dialog.get(), item, refused) ? dialog : InterfacePtr<IDialog>();
            }
        }
    if (item) {
        // The dialogs below open on no item: one that opens without it is said to take none.
        InterfacePtr<IDialog> dialog = OpenDialogWith(id, std::nullopt, refused);
        if (dialog) {
            dialog->CloseWithCancel();
            *refused = ItemRefused::kTakesNoItem;
        }
        return InterfacePtr<IDialog>();
    }
    if (InterfacePtr<IDialog> preferences = OpenPreferencesOn(id); preferences) return preferences;
    for (const auto& [plugin, resourceID] : dialogLayouts) {
        InterfacePtr<IDialog> dialog = MakeDialog(plugin, resourceID);
        if (!dialog) continue;
        (void)dialog->Open();
        InterfacePtr<IWidgetParent> up(dialog->GetDialogPanel()->FindWidget(id), IID_IWIDGETPARENT);
        InterfacePtr<ISelectableDialogSwitcher> switcher(
            up ? static_cast<ISelectableDialogSwitcher*>(up->QueryParentFor(IID_ISELECTABLEDIALOGSWITCHER)) : nullptr);
        if (switcher && switcher->SwitchDialogPanelByID(id)) return dialog;
        dialog->CloseWithCancel();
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
            *error = "no panel with the widget ID " + IdentifierText(*run.panel);
            return false;
        }
        IControlView* root = panels->GetPanelFromWidgetID(id);
        if (run.detailLevel) {
            InterfacePtr<IPanelDetailController> levels(root, IID_IPANELDETAILCONTROLLER);
            if (!levels || *run.detailLevel < 1 || *run.detailLevel > levels->GetNumDetailLevels()) {
                *error = "the panel " + IdentifierText(*run.panel) + " has no detail level " + std::to_string(*run.detailLevel);
                return false;
            }
            levels->ShowDetailLevel(*run.detailLevel);
        }
        IPanelControlData* children = panels->GetPanelControlData(id);
        for (uint32 click : run.clicks) {
            QApplication::processEvents();
            if (!children || !host::ui::UserInput::Click(children->FindWidget(WidgetID(click)))) {
                *error = "the panel has no enabled widget " + IdentifierText(click) + " to click";
                return false;
            }
        }
        QApplication::processEvents();
        return SaveSnapshot(panel, run.snapshot, error);
    }
    ItemRefused refused = ItemRefused::kNo;
    InterfacePtr<IDialog> dialog(OpenDialogWith(WidgetID(*run.dialog), run.item, &refused));
    QDialog* window = dialog ? presentation.DialogWindow(dialog) : nullptr;
    if (!window) {
        const std::string named = "the dialog that opens with the widget ID " + IdentifierText(*run.dialog);
        if (refused == ItemRefused::kTakesNoItem) {
            *error = named + " opens on no item: give it without --item";
        } else if (refused == ItemRefused::kNoSuchItem) {
            const std::string items = run.describeItems ? run.describeItems() : std::string();
            *error = named + " has no item " + std::to_string(*run.item) + (items.empty() ? "" : ": " + items);
        } else {
            *error = "no dialog opens with the widget ID " + IdentifierText(*run.dialog);
        }
        return false;
    }
    QApplication::processEvents();
    const bool saved = SaveSnapshot(window, run.snapshot, error);
    dialog->CloseWithCancel();
    return saved;
}

// The name the program goes by in its messages and as the application's first argument.
char gProgramName[] = "corvane-host";

// The environment's names of a display for the window ("DISPLAY=:0", each one set), empty when none is set.
std::string DisplayNames() {
    std::string names;
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* value = std::getenv(name); value && *value)
            names += (names.empty() ? "" : ", ") + std::string(name) + "=" + value;
    return names;
}

// What a user without a display for the window can do instead.
std::string OffScreenAdvice(const GuiRun& run) {
    return run.document.empty() ? "give a document and --snapshot OUT.png to draw it off screen"
                                : "give --snapshot OUT.png to draw it off screen";
}

// The toolkit's own messages while the application lives. Its warnings and notes (no XDG_RUNTIME_DIR, an off-screen
// platform that passes no size hints on) say nothing a user can act on, so standard error carries the program's
// own alerts only; the toolkit's log is passed on when it is asked for (QT_LOGGING_RULES). A fatal failure while
// the application starts is a display that cannot be reached: that is said in one line and the program ends with
// 1, where the toolkit would abort with advice of its own.
class ToolkitMessages {
public:
    // `unreachable`: the message for a display that cannot be reached; empty off screen, where there is none.
    explicit ToolkitMessages(std::string unreachable) {
        sUnreachable = std::move(unreachable);
        sPrevious = qInstallMessageHandler(&Handle);
    }
    ~ToolkitMessages() { (void)qInstallMessageHandler(sPrevious); }
    ToolkitMessages(const ToolkitMessages&) = delete;
    ToolkitMessages& operator=(const ToolkitMessages&) = delete;

    // The application has started: a fatal failure from now on is the toolkit's own.
    void Started() { sUnreachable.clear(); }

private:
    static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (type == QtFatalMsg && !sUnreachable.empty()) {
            std::fflush(stdout);
            std::fprintf(stderr, "%s: %s\n", gProgramName, sUnreachable.c_str());
            std::fflush(stderr);
            std::_Exit(1);  // nothing is written yet, and the half-made application cannot be taken down
        }
        const char* rules = std::getenv("QT_LOGGING_RULES");
        if (type == QtFatalMsg || (rules && *rules))
            std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
    }

    static inline QtMessageHandler sPrevious = nullptr;
    static inline std::string sUnreachable;
};

}  // namespace

bool SaveSnapshot(QWidget* widget, const std::string& path, std::string* error) {
    // Encoded whole first, then written beside the file and renamed over it: a failed write (a full disk)
    // leaves the file that was there as it was.
    const QPixmap pixmap = widget->grab();
    QByteArray png;
    QBuffer buffer(&png);
    if (pixmap.isNull() || !buffer.open(QIODevice::WriteOnly) || !pixmap.save(&buffer, "PNG")) {
        *error = "cannot draw the snapshot " + path;
        return false;
    }
    base::ReplacingFile file(path);
    if (!file.Write(png.constData(), static_cast<size_t>(png.size())) || !file.Commit()) {
        *error = file.Error();
        return false;
    }
    return true;
}

int RunGui(const GuiRun& run, std::string* error) {
    const bool offscreen = !run.snapshot.empty();
    const std::string display = DisplayNames();
    if (offscreen) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    } else if (display.empty()) {
        *error = "there is no display for the window (" + OffScreenAdvice(run) + ")";
        return 1;
    }
    ToolkitMessages toolkit(offscreen ? std::string()
                                      : "the display " + display + " cannot be reached for the window (" +
                                            OffScreenAdvice(run) + ")");
    static int argc = 1;
    static char* argv[] = {gProgramName, nullptr};
    GuardedApplication application(argc, argv);
    toolkit.Started();
    // Off screen nobody could answer a message box or a file dialog, and nothing opens a browser.
    MessageBoxPresenter messageBoxes;
    DesktopServices desktop;
    std::optional<InPlace<IAlertPresenter, &AlertPresenter::Set>> alerts;
    std::optional<InPlace<ISystemServicesPresenter, &SystemServicesPresenter::Set>> services;
    if (!offscreen) {
        alerts.emplace(&messageBoxes);
        services.emplace(&desktop);
    }

    MainWindow window(run.open);
    // Nor a modal dialog that a click opens: without a runner it is closed as cancelled when it opens, rather
    // than waiting for an answer that never comes.
    std::optional<InPlace<host::ui::IModalDialogRunner, &host::ui::SetModalDialogRunner>> modals;
    if (offscreen) modals.emplace(nullptr);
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
