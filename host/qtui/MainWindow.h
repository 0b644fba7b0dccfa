// The main window of `corvane-host gui`: the page view of one document, the plug-ins' panels docked beside it,
// the File, Edit, View and Window menus (open, save, undo and redo, zoom, which panels show), the plug-ins' menus
// after them (their shortcuts live) and a zoom box. After anything the user did outside the page view (a menu, a
// shortcut, a click or a key in a panel) the page view draws the document again, since it may have changed.
#pragma once

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>
#include <string>

class IControlView;
class IDataBase;
class QAction;
class QComboBox;

namespace host::qtui {

class ActionMenus;
class PageView;
class Presentation;

// Opens a document file (a description or a saved document) in the running session: its database, or nil
// with `error` saying why.
using DocumentOpener = std::function<IDataBase*(const std::string& path, std::string* error)>;

class MainWindow : public QMainWindow {
public:
    explicit MainWindow(DocumentOpener open);
    ~MainWindow() override;

    // Opens `path` in place of the document shown (which is closed); false, with `error`, when it cannot be
    // opened (the document shown stays).
    bool OpenDocument(const std::string& path, std::string* error);
    IDataBase* Document() const;
    PageView* View() const { return fView; }
    Presentation& Presented() const { return *fPresentation; }
    ActionMenus& PlugInMenus() const { return *fActions; }

    // Draws the document again and brings the actions' states up to date.
    void Refresh();
    // The layout view of the document shown (its window's, host/ui/IDocumentPresentation.h); nil without one.
    IControlView* LayoutView() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMenus();
    void UpdateActions();
    void ChooseAndOpen();
    bool Save();
    bool SaveAs();
    // Whether the document shown may go: saved, or the user chose to discard or save its changes.
    bool MayClose();
    // Shows the zoom in the zoom box and gives it to the layout view.
    void ShowZoom();
    // The layout view's scale and scroll position changed (by a plug-in or a command): the page view follows.
    void FollowLayoutView();
    // The user scrolled or zoomed the page view: the layout view shows the spread and the point in the middle
    // of the page view, which is where the plug-ins take "the spread in view" from.
    void ShowInLayoutView();
    class LayoutViewListener;
    // The active window `closing` (a message box, a dialog, a file chooser) hides: once it has gone, the window
    // it came from is active again when no other window of the program took over, so that the window's shortcuts
    // work wherever its focus is. Without a window manager nothing else gives the activation back.
    void ReturnActivationFrom(QWidget* closing);
    // `fromTop`: then show the selected text, else the first page's top.
    void FitWidth(bool fromTop = false);

    DocumentOpener fOpen;
    // The file the document in the window was opened from (a saved document or a description).
    std::string fOpenedPath;
    PageView* fView = nullptr;
    std::unique_ptr<Presentation> fPresentation;
    std::unique_ptr<ActionMenus> fActions;
    std::unique_ptr<LayoutViewListener> fLayoutViewListener;
    bool fFollowing = false;  // while the page view and the layout view take each other's scale and position
    QComboBox* fZoomBox = nullptr;
    QAction* fSave = nullptr;
    QAction* fSaveAs = nullptr;
    QAction* fUndo = nullptr;
    QAction* fRedo = nullptr;
    bool fRefreshPending = false;
    QPointer<QWidget> fLastActive;  // the program's window last activated
    bool fFitWhenShown = false;  // a document opened before the window showed: fit its width once it shows
};

}  // namespace host::qtui
