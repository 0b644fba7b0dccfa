/*
 * Builds the program's main window around a page view and keeps it in step with the host. Its
 * menus and zoom box drive the page view, and the document's layout view follows it both ways. A
 * zoom or scroll in the page view is pushed to the layout view's scale and shown point. A change
 * of the layout view, reported to the listener, pulls its scale and center back; fFollowing marks
 * a change already under way so neither side echoes the other. An application-wide event filter
 * schedules a refresh after user input and hands activation back when a dialog hides, and opening,
 * saving and closing ask before changes are lost.
 */
#include "qtui/MainWindow.h"

#include "app/IApplication.h"
#include "app/ISession.h"
#include "cmd/ICommand.h"
#include "db/IDocument.h"
#include "objmodel/IDataBase.h"
#include "objmodel/Utils.h"
#include "qtui/ActionMenus.h"
#include "qtui/PageView.h"
#include "qtui/Presentation.h"
#include "qtui/Translated.h"
#include "ui/IControlView.h"
#include "ui/IDocumentPresentation.h"
#include "ui/IPanelMgr.h"
#include "ui/IWidgetData.h"
#include "ui/UIListener.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QShowEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QDir>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include <cmath>

namespace host::qtui {

namespace {

// The zoom steps in percent, in ascending order: zoomBy relies on that order, and the zoom box
// lists them as they stand.
const int kZoomSteps[] = {25, 50, 75, 100, 125, 150, 200, 300, 400, 800};

// The current session's application; nil when no session runs.
InterfacePtr<IApplication> Application() {
    ISession* session = GetExecutionContextSession();
    return InterfacePtr<IApplication>(session ? session->QueryApplication() : nullptr);
}

// The document object at the database's root; a null database asks for kInvalidUID instead.
InterfacePtr<IDocument> DocumentOf(IDataBase* db) {
    return InterfacePtr<IDocument>(db, db ? db->GetRootUID() : kInvalidUID, UseDefaultIID());
}

}  // namespace

// Registers itself with the UI listeners for as long as it lives. It passes a view change to
// FollowLayoutView only for the window's current layout view, never for any other widget.
class MainWindow::LayoutViewListener final : public host::ui::IUIListener {
public:
    explicit LayoutViewListener(MainWindow* window) : fWindow(window) { host::ui::AddListener(this); }
    ~LayoutViewListener() override { host::ui::RemoveListener(this); }
    LayoutViewListener(const LayoutViewListener&) = delete;
    LayoutViewListener& operator=(const LayoutViewListener&) = delete;
    void WidgetChanged(IControlView* widget, host::ui::WidgetChange what, bool16) override {
        if (what == host::ui::WidgetChange::kView && widget && widget == fWindow->LayoutView())
            fWindow->FollowLayoutView();
    }

private:
    MainWindow* fWindow;
};

// BuildMenus comes before the first Refresh because UpdateActions uses the Save, Save As, Undo and
// Redo actions it creates; the scroll bars then report every scroll to ShowInLayoutView.
MainWindow::MainWindow(DocumentOpener open) : fOpen(std::move(open)) {
    fView = new PageView(this);
    setCentralWidget(fView);
    fPresentation = std::make_unique<Presentation>(this);
    fPresentation->OpenDeclaredPanels();
    BuildMenus();
    fActions = std::make_unique<ActionMenus>(this, [this] { Refresh(); });
    fLayoutViewListener = std::make_unique<LayoutViewListener>(this);
    for (QScrollBar* bar : {fView->verticalScrollBar(), fView->horizontalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, this, [this] { ShowInLayoutView(); });
    resize(1100, 800);
    // Filters the events of every object in the application, not only this window's, for the
    // activation and refresh handling in eventFilter.
    qApp->installEventFilter(this);
    Refresh();
}

MainWindow::~MainWindow() {
    // The filter and the listener go first, so that no event or view change reaches a window that
    // is half taken down.
    qApp->removeEventFilter(this);
    fLayoutViewListener.reset();
    fActions.reset();
    fPresentation.reset();  // before the widgets it docked go
}

IDataBase* MainWindow::Document() const { return fView->Document(); }

void MainWindow::BuildMenus() {
    QMenu* file = menuBar()->addMenu("&File");
    QAction* open = file->addAction("&Open...", this, [this] { ChooseAndOpen(); });
    open->setShortcut(QKeySequence::Open);
    fSave = file->addAction("&Save", this, [this] { Save(); });
    fSave->setShortcut(QKeySequence::Save);
    fSaveAs = file->addAction("Save &As...", this, [this] { SaveAs(); });
    fSaveAs->setShortcuts({QKeySequence::SaveAs, QKeySequence("Ctrl+Shift+S")});
    file->addSeparator();
    QAction* quit = file->addAction("&Quit", this, [this] { close(); });
    quit->setShortcut(QKeySequence::Quit);

    QMenu* edit = menuBar()->addMenu("&Edit");
    fUndo = edit->addAction("&Undo", this, [this] {
        if (CmdUtils::Undo() != kSuccess) statusBar()->showMessage("Nothing was undone", 3000);
        Refresh();
    });
    fUndo->setShortcut(QKeySequence::Undo);
    fRedo = edit->addAction("&Redo", this, [this] {
        if (CmdUtils::Redo() != kSuccess) statusBar()->showMessage("Nothing was redone", 3000);
        Refresh();
    });
    fRedo->setShortcut(QKeySequence::Redo);

    QMenu* view = menuBar()->addMenu("&View");
    // Steps from the rounded current percent to a listed one: up takes the first step above it,
    // and down keeps overwriting and ends on the last step below. At 110%, in gives 125 and out
    // gives 100; at 800% in stays at 800, and at 25% out stays at 25.
    auto zoomBy = [this](int direction) {
        const int now = int(std::lround(fView->Zoom() * 100));
        int next = now;
        for (int step : kZoomSteps)
            if (direction > 0 ? step > now : step < now) {
                next = step;
                if (direction > 0) break;
            }
        fView->SetZoom(next / 100.0);
        ShowZoom();
    };
    QAction* in = view->addAction("Zoom &In", this, [zoomBy] { zoomBy(1); });
    in->setShortcuts({QKeySequence::ZoomIn, QKeySequence("Ctrl+=")});
    QAction* out = view->addAction("Zoom &Out", this, [zoomBy] { zoomBy(-1); });
    out->setShortcut(QKeySequence::ZoomOut);
    QAction* actual = view->addAction("&Actual Size", this, [this] {
        fView->SetZoom(1);
        ShowZoom();
    });
    actual->setShortcut(QKeySequence("Ctrl+1"));
    QAction* fitPage = view->addAction("Fit &Page", this, [this] {
        fView->SetZoom(fView->ZoomToFitPage());
        ShowZoom();
    });
    fitPage->setShortcut(QKeySequence("Ctrl+0"));
    view->addAction("Fit &Width", this, [this] { FitWidth(); });

    // The panels the plug-ins declare, shown or hidden through the panel manager.
    QMenu* window = menuBar()->addMenu("&Window");
    // Rebuilt each time the menu opens, so the list and its checks reflect the panels declared and
    // shown at that moment.
    connect(window, &QMenu::aboutToShow, this, [window] {
        window->clear();
        Utils<IPanelMgr> panels;
        for (int32 n = 0; panels && n < panels->GetDeclaredPanelCount(); ++n) {
            const WidgetID panel = panels->GetNthDeclaredPanel(n);
            QAction* item = window->addAction(Translated(panels->GetPanelName(panel)), [panel] {
                Utils<IPanelMgr> manager;
                if (manager && manager->IsPanelWithWidgetIDShown(panel))
                    manager->HidePanelByWidgetID(panel);
                else if (manager)
                    (void)manager->ShowPanelByWidgetID(panel);
            });
            item->setCheckable(true);
            item->setChecked(panels->IsPanelWithWidgetIDShown(panel));
        }
    });

    QToolBar* bar = addToolBar("View");
    bar->setObjectName("view");
    bar->setMovable(false);
    fZoomBox = new QComboBox(bar);
    fZoomBox->setEditable(true);
    fZoomBox->setInsertPolicy(QComboBox::NoInsert);
    // A typed number is the zoom asked for: completed from the list, "30" would become "300%".
    fZoomBox->setCompleter(nullptr);
    for (int step : kZoomSteps) fZoomBox->addItem(QString("%1%").arg(step));
    fZoomBox->setToolTip("Zoom");
    // Strips the percent sign and spaces, and takes a positive number as the zoom: "30%" or "30"
    // gives 0.3. Anything else changes nothing, and ShowZoom then puts the current zoom back into
    // the box.
    auto pick = [this](const QString& text) {
        QString digits = text;
        digits.remove('%');
        bool ok = false;
        const double percent = digits.trimmed().toDouble(&ok);
        if (ok && percent > 0) fView->SetZoom(percent / 100.0);
        ShowZoom();
    };
    connect(fZoomBox, &QComboBox::textActivated, this, pick);
    // A typed zoom that is none of the list's: a box that inserts nothing reports none on Return, its line does.
    connect(fZoomBox->lineEdit(), &QLineEdit::returnPressed, this, [this, pick] { pick(fZoomBox->currentText()); });
    bar->addWidget(fZoomBox);
    ShowZoom();
}

// The layout view of the window the host presents the current document in; nil without a document
// or a presentation.
IControlView* MainWindow::LayoutView() const {
    InterfacePtr<IDocument> document(DocumentOf(Document()));
    Utils<IDocumentPresentationUtils> windows;
    InterfacePtr<IDocumentPresentation> window(document && windows ? windows->QueryPresentation(document) : nullptr);
    return window ? window->GetLayoutView() : nullptr;  // the window holds it
}

void MainWindow::ShowZoom() {
    if (fZoomBox) fZoomBox->setEditText(QString("%1%").arg(std::lround(fView->Zoom() * 100)));
    InterfacePtr<IViewScale> scale(LayoutView(), IID_IVIEWSCALE);
    // Only a real difference is pushed, and never while following the layout view, because the
    // scale change raises a view change that the listener would pass back to FollowLayoutView.
    if (scale && !fFollowing && std::abs(scale->GetXScale().Get() - fView->Zoom()) > 1e-6) {
        fFollowing = true;  // the scale's change is the page view's own
        scale->SetScale(fView->Zoom(), fView->Zoom(), kFalse);
        fFollowing = false;
    }
}

// Takes the layout view's scale, and the center of its shown spread, into the page view.
// fFollowing stays set throughout, so the scrolling that CenterOn causes does not travel back
// through ShowInLayoutView, and the closing ShowZoom only updates the box. A center on no page
// (page -1) leaves the position as it was.
void MainWindow::FollowLayoutView() {
    IControlView* layoutView = LayoutView();
    InterfacePtr<IViewScale> scale(layoutView, IID_IVIEWSCALE);
    InterfacePtr<ILayoutViewData> data(layoutView, IID_ILAYOUTVIEWDATA);
    if (!scale || !data || fFollowing) return;
    fFollowing = true;
    fView->SetZoom(scale->GetXScale().Get());
    PMPoint onPage;
    const DocumentText* text = fView->Text();
    const int32 page = text ? text->PageOfSpreadPoint(data->GetShownSpread(), data->GetCenter(), &onPage) : -1;
    if (page >= 0) fView->CenterOn(page, onPage);
    // A frame a plug-in selected and brought into view (the last frame of a story that does not fit) shows its end
    // too, where the story's overset mark stands, however tall the frame.
    (void)fView->ShowSelectedFrameEnd();
    ShowZoom();
    fFollowing = false;
}

// Shows in the layout view the point that sits in the middle of the page view, converted from its
// page to its spread; a point on no spread changes nothing.
void MainWindow::ShowInLayoutView() {
    InterfacePtr<ILayoutViewData> data(LayoutView(), IID_ILAYOUTVIEWDATA);
    const DocumentText* text = fView->Text();
    if (!data || !text || fFollowing) return;
    PMPoint onPage, onSpread;
    const int32 page = fView->PageInMiddle(&onPage);
    const UID spread = text->SpreadOfPagePoint(page, onPage, &onSpread);
    if (!spread.IsValid()) return;
    fFollowing = true;  // the page view shows it already
    (void)data->ShowPoint(spread, onSpread, kFalse);
    fFollowing = false;
}

// Fits the page width; with fromTop it also moves to the selection, or, when there is none, to the
// top left of the first page.
void MainWindow::FitWidth(bool fromTop) {
    fView->SetZoom(fView->ZoomToFitWidth());
    // A document opened with text selected already (by a script, before the window showed it) shows that text.
    if (fromTop && !fView->CenterOnSelection()) fView->ShowPoint(0, PMPoint(0, 0));
    ShowZoom();
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Set when a document was opened before the window showed, so the fit waits until the view has
    // a real width.
    if (fFitWhenShown) {
        fFitWhenShown = false;
        // Once the layout has given the view its size.
        QTimer::singleShot(0, this, [this] { FitWidth(true); });
    }
}

void MainWindow::UpdateActions() {
    IDataBase* db = Document();
    fSave->setEnabled(db != nullptr);
    fSaveAs->setEnabled(db != nullptr);
    // Undo and Redo name the step they would take back or make again.
    const auto offer = [](QAction* action, const QString& verb, bool can, const PMString& step) {
        action->setEnabled(can);
        action->setText(can && !step.empty() ? verb + " " + Translated(step) : verb);
    };
    offer(fUndo, "&Undo", CmdUtils::CanUndo(), CmdUtils::GetUndoName());
    offer(fRedo, "&Redo", CmdUtils::CanRedo(), CmdUtils::GetRedoName());
    InterfacePtr<IDocument> document(DocumentOf(db));
    // The "[*]" placeholder marks where Qt shows the modified mark that setWindowModified turns
    // on.
    setWindowTitle(document ? Translated(document->GetName()) + "[*] - Corvane" : QString("Corvane"));
    setWindowModified(db && db->IsModified());
}

void MainWindow::Refresh() {
    // Cleared first, so input handled from here on can schedule another refresh.
    fRefreshPending = false;
    fView->DocumentChanged();
    UpdateActions();
}

void MainWindow::ReturnActivationFrom(QWidget* closing) {
    // The window to return to is the one that opened the closing window, else this one; the
    // QPointer becomes null if that window is destroyed before the timer fires.
    QPointer<QWidget> opener = closing->parentWidget() ? closing->parentWidget()->window() : this;
    // Deferred until the hide has run its course, when it is clear whether another window has
    // become active.
    QTimer::singleShot(0, this, [this, opener] {
        QWidget* active = QApplication::activeWindow();
        if (active && active->isVisible()) return;  // another window of the program took over
        QWidget* target = opener && opener->isVisible() ? opener.data() : this;
        if (target->isVisible()) target->activateWindow();
    });
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type == QEvent::WindowActivate || type == QEvent::Hide) && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->isWindow() && type == QEvent::WindowActivate) fLastActive = widget;
        // Hiding takes the activation away before it is told: the window hiding is the one last activated.
        const QWidget* active = QApplication::activeWindow();
        // The main window's own hiding is left alone, and so is a window that hides while some
        // other window is active.
        if (widget->isWindow() && type == QEvent::Hide && widget != this && widget == fLastActive &&
            (!active || active == widget))
            ReturnActivationFrom(widget);
    }
    // What the user did outside the page view may have changed the document: draw it again once the event
    // has been handled.
    if ((type == QEvent::MouseButtonRelease || type == QEvent::KeyRelease || type == QEvent::Shortcut) &&
        !fRefreshPending && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        // Input on the page view's viewport is left out; fRefreshPending folds all events handled
        // before the timer fires into one Refresh.
        if (widget != fView->viewport() && !fView->viewport()->isAncestorOf(widget)) {
            fRefreshPending = true;
            QTimer::singleShot(0, this, [this] { Refresh(); });
        }
    }
    // The filter never consumes an event: every event goes on to its receiver.
    return QMainWindow::eventFilter(watched, event);
}

bool MainWindow::OpenDocument(const std::string& path, std::string* error) {
    // Fails without an opener, or when the opener returns no database; the current document then
    // stays shown.
    if (!fOpen) {
        *error = "this window cannot open documents";
        return false;
    }
    // The document shown now is captured before opening, so it can be closed once the new one has
    // taken its place; an opener that returns the same database closes nothing.
    IDataBase* old = Document();
    IDataBase* db = fOpen(path, error);
    if (!db) return false;
    fOpenedPath = path;
    fView->SetDocument(db);
    // The document gets its window (and becomes the front document) as the user opens it.
    if (Utils<IDocumentPresentationUtils> windows; windows) (void)windows->OpenPresentation(UIDRef(db, db->GetRootUID()));
    if (InterfacePtr<IApplication> app = Application(); app && old && old != db)
        if (InterfacePtr<IDocument> document = DocumentOf(old)) (void)app->CloseDocument(document);
    // A window not yet shown has no width to fit, so showEvent does the fit later.
    if (isVisible())
        FitWidth(true);
    else
        fFitWhenShown = true;
    UpdateActions();
    return true;
}

void MainWindow::ChooseAndOpen() {
    // Unsaved changes are settled before the file dialog appears; Cancel at that point keeps the
    // current document.
    if (!MayClose()) return;
    const QString path = QFileDialog::getOpenFileName(this, "Open a document", QString(),
                                                      "Documents (*.cvd *.json);;All files (*)");
    if (path.isEmpty()) return;
    std::string error;
    if (!OpenDocument(path.toStdString(), &error))
        QMessageBox::warning(this, "Open", QString::fromStdString(error));
}

bool MainWindow::Save() {
    InterfacePtr<IDocument> document(DocumentOf(Document()));
    InterfacePtr<IApplication> app(Application());
    if (!document || !app) return false;
    // A document that was never saved (built from a description) has no file yet: it is saved as a new one.
    IDataBase* db = Document();
    // A null database, or one with no file path, goes to SaveAs.
    if (!db || db->GetFilePath().empty()) return SaveAs();
    std::string reason;
    // The host's reason, when it gives one, is added on a line below the message.
    if (app->SaveDocument(document, &reason) != kSuccess) {
        QString text = "The document could not be saved to " + QString::fromStdString(db->GetFilePath()) + ".";
        if (!reason.empty()) text += "\n" + QString::fromStdString(reason);
        QMessageBox::warning(this, "Save", text);
        return false;
    }
    UpdateActions();
    return true;
}

bool MainWindow::SaveAs() {
    InterfacePtr<IDocument> document(DocumentOf(Document()));
    InterfacePtr<IApplication> app(Application());
    if (!document || !app) return false;
    // Offered: the document's own file, or beside the description it was built from, named after it.
    IDataBase* db = Document();
    // For example, a document built from /docs/report.json with no file of its own is offered
    // /docs/report.cvd.
    QString offered = QString::fromStdString(db && !db->GetFilePath().empty() ? db->GetFilePath() : fOpenedPath);
    if (!offered.isEmpty() && QFileInfo(offered).suffix() != "cvd")
        offered = QFileInfo(offered).dir().filePath(QFileInfo(offered).completeBaseName() + ".cvd");
    QString path = QFileDialog::getSaveFileName(this, "Save the document", offered, "Documents (*.cvd)");
    if (path.isEmpty()) return false;
    // Only a name with no suffix gets .cvd: "draft" becomes "draft.cvd", while "draft.txt" stays
    // as typed.
    if (QFileInfo(path).suffix().isEmpty()) path += ".cvd";
    std::string reason;
    if (app->SaveDocumentAs(document, path.toStdString(), &reason) != kSuccess) {
        QString text = "The document could not be saved to " + path + ".";
        if (!reason.empty()) text += "\n" + QString::fromStdString(reason);
        QMessageBox::warning(this, "Save", text);
        return false;
    }
    UpdateActions();
    return true;
}

bool MainWindow::MayClose() {
    IDataBase* db = Document();
    // An absent or unmodified document never asks.
    if (!db || !db->IsModified()) return true;
    const std::string file = !db->GetFilePath().empty() ? db->GetFilePath() : fOpenedPath;
    const QString name = file.empty() ? QString("the document") : "\u201C" + QFileInfo(QString::fromStdString(file)).fileName() + "\u201D";
    const auto answer = QMessageBox::question(this, "Corvane", "Save the changes to " + name + "?",
                                              QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                                              QMessageBox::Save);
    if (answer == QMessageBox::Cancel) return false;
    // Answering Save allows closing only when saving succeeds; a cancelled Save As dialog or a
    // failed save keeps the document open.
    return answer == QMessageBox::Discard || Save();
}

// Quit goes through here too, since it calls close().
void MainWindow::closeEvent(QCloseEvent* event) {
    if (MayClose())
        event->accept();
    else
        event->ignore();
}

}  // namespace host::qtui
