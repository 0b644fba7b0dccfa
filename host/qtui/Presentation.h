// The widget model's windows in the desktop window: the panels of the panel manager docked beside the pages,
// dialogs as real dialogs (a modal one runs until it closes), their widgets presented by WidgetPresenter. Closing
// a dialog's window is its Cancel; the dialog's title and key focus follow the model, and the application cursor
// shows over the panels and dialogs.
#pragma once

#include "ui/ModalDialogRunner.h"
#include "ui/UIIDs.h"
#include "ui/UIListener.h"

#include "qtui/WidgetPresenter.h"

#include <map>

class IDialog;
class QDialog;
class QDockWidget;
class QMainWindow;
class QWidget;

namespace host::qtui {

class Presentation final : public host::ui::IUIListener, public host::ui::IModalDialogRunner {
public:
    // Docks panels in `window`; runs the model's modal dialogs while it lives.
    explicit Presentation(QMainWindow* window);
    ~Presentation() override;
    Presentation(const Presentation&) = delete;
    Presentation& operator=(const Presentation&) = delete;

    WidgetPresenter& Widgets() { return fWidgets; }
    // Opens every panel that the loaded plug-ins declare.
    void OpenDeclaredPanels();
    // The Qt widget of an open panel (its root), nil when the panel is not open.
    QWidget* PanelWidget(WidgetID panel) const;
    // The window of an open dialog; nil for another.
    QDialog* DialogWindow(const IDialog* dialog) const;

    void WidgetChanged(IControlView* widget, host::ui::WidgetChange what, bool16 invalidate) override;
    void PanelOpened(IControlView* panel) override;
    void PanelClosing(IControlView* panel) override;
    void DialogOpened(IDialog* dialog) override;
    void DialogClosed(IDialog* dialog) override;
    void RunModal(IDialog* dialog) override;
    // The application cursor over the window's panels and dialogs.
    void CursorChanged(int32 cursor) override;

private:
    void ShowKeyFocus(const IDialog* dialog);
    // Gives the height the dock has below a panel to the scrolling text that ends at the panel's bottom (a panel's
    // main output, read whole where there is room); the widget model's frames stay as they are.
    void StretchToDock(const IControlView* panel);
    class DockResizeFilter;

    QMainWindow* fWindow;
    WidgetPresenter fWidgets;
    std::map<const IControlView*, QDockWidget*> fDocks;  // by panel root
    DockResizeFilter* fDockResizes;
    bool fStretchPending = false;
    std::map<const IDialog*, QDialog*> fDialogs;
    host::ui::IModalDialogRunner* fPreviousRunner;
};

}  // namespace host::qtui
