#include "qtui/Presentation.h"

#include "objmodel/ObjectModel.h"
#include "objmodel/Utils.h"
#include "qtui/Translated.h"
#include "ui/IControlView.h"
#include "ui/IDialog.h"
#include "ui/IEventHandler.h"
#include "ui/IPanelMgr.h"
#include "ui/UserInput.h"

#include <QDialog>
#include <QDockWidget>
#include <QEvent>
#include <QMainWindow>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <cmath>

namespace host::qtui {

namespace {

// A dialog's window. Closing it (its close button, Escape) is the dialog's Cancel, as the user would press it.
class DialogWindow final : public QDialog {
public:
    DialogWindow(IDialog* dialog, QWidget* parent) : QDialog(parent), fDialog(dialog, IID_IDIALOG) {}
    void reject() override {
        InterfacePtr<IDialog> dialog(fDialog);
        if (!dialog->IsOpen()) return QDialog::reject();
        if (!host::ui::UserInput::PressCancel(dialog)) dialog->CloseWithCancel();
    }

private:
    InterfacePtr<IDialog> fDialog;
};

// The scrolling text of `widget`'s tree whose bottom is the bottom of the panel `root`, as the window shows them;
// nil when none is.
IControlView* ScrollerAtBottom(IControlView* widget, const IControlView* root) {
    InterfacePtr<IPanelControlData> children(widget, IID_IPANELCONTROLDATA);
    for (int32 n = 0; children && n < children->Length(); ++n) {
        IControlView* child = children->GetWidget(n);
        if (!child || !child->IsVisible()) continue;
        const PMRect frame = host::ui::UserInput::WindowFrame(child), panel = host::ui::UserInput::WindowFrame(root);
        if (std::abs((frame.Bottom() - panel.Bottom()).Get()) > 0.5) continue;
        if (ObjectModel::IsClassDerivedFrom(GetClass(child), kScrollPanelWidgetBoss)) return child;
        if (IControlView* inside = ScrollerAtBottom(child, root)) return inside;
    }
    return nullptr;
}

}  // namespace

// Stretches a panel again whenever its dock's room changes.
class Presentation::DockResizeFilter final : public QObject {
public:
    explicit DockResizeFilter(Presentation* presentation) : fPresentation(presentation) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize)
            for (const auto& [panel, dock] : fPresentation->fDocks)
                if (auto* area = qobject_cast<QScrollArea*>(dock->widget()); area && area->viewport() == watched)
                    fPresentation->StretchToDock(panel);
        return false;
    }

private:
    Presentation* fPresentation;
};

Presentation::Presentation(QMainWindow* window)
    : fWindow(window), fDockResizes(new DockResizeFilter(this)), fPreviousRunner(host::ui::SetModalDialogRunner(this)) {
    host::ui::AddListener(this);
}

Presentation::~Presentation() {
    host::ui::RemoveListener(this);
    (void)host::ui::SetModalDialogRunner(fPreviousRunner);
    for (auto& [panel, dock] : fDocks) delete dock;
    for (auto& [dialog, window] : fDialogs) delete window;
    delete fDockResizes;
}

void Presentation::OpenDeclaredPanels() {
    Utils<IPanelMgr> panels;
    for (int32 n = 0; panels && n < panels->GetDeclaredPanelCount(); ++n)
        (void)panels->ShowPanelByWidgetID(panels->GetNthDeclaredPanel(n));
}

QWidget* Presentation::PanelWidget(WidgetID panel) const {
    Utils<IPanelMgr> panels;
    return panels ? fWidgets.Find(panels->GetPanelFromWidgetID(panel)) : nullptr;
}

QDialog* Presentation::DialogWindow(const IDialog* dialog) const {
    auto found = fDialogs.find(dialog);
    return found == fDialogs.end() ? nullptr : found->second;
}

void Presentation::PanelOpened(IControlView* panel) {
    Utils<IPanelMgr> panels;
    const WidgetID id = panel->GetWidgetID();
    auto* dock = new QDockWidget(panels ? Translated(panels->GetPanelName(id)) : QString(), fWindow);
    dock->setObjectName(QString("panel-%1").arg(id.Get(), 0, 16));
    dock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    // A panel keeps the size its layout gives it; a dock lower than that scrolls. The dock is never narrower than
    // the panel with the scroll bar beside it, so that the bar covers none of the panel at the window's smallest.
    auto* scroller = new QScrollArea(dock);
    scroller->setWidget(fWidgets.Build(panel, nullptr));
    scroller->setMinimumWidth(scroller->widget()->width() + 2 * scroller->frameWidth() +
                              scroller->verticalScrollBar()->sizeHint().width());
    scroller->viewport()->installEventFilter(fDockResizes);
    dock->setWidget(scroller);
    fWindow->addDockWidget(Qt::RightDockWidgetArea, dock);
    fDocks[panel] = dock;
    StretchToDock(panel);
}

void Presentation::StretchToDock(const IControlView* panel) {
    auto found = fDocks.find(panel);
    auto* area = found == fDocks.end() ? nullptr : qobject_cast<QScrollArea*>(found->second->widget());
    QWidget* root = fWidgets.Find(panel);
    if (!area || !root) return;
    const int height = int(std::lround(panel->GetFrame().Height().Get()));
    IControlView* scroller = ScrollerAtBottom(const_cast<IControlView*>(panel), panel);
    const int extra = scroller ? std::max(0, area->viewport()->height() - height) : 0;
    root->setFixedHeight(height + extra);
    // The scroller and the groups that hold it grow by what the dock has to spare, from their model heights.
    for (IControlView* at = scroller; at && at != panel;) {
        if (QWidget* qt = fWidgets.Find(at)) qt->resize(qt->width(), int(std::lround(at->GetFrame().Height().Get())) + extra);
        InterfacePtr<IWidgetParent> up(at, IID_IWIDGETPARENT);
        InterfacePtr<IControlView> parent(up ? up->GetParent() : nullptr, IID_ICONTROLVIEW);
        at = parent.get();
    }
}

void Presentation::PanelClosing(IControlView* panel) {
    auto found = fDocks.find(panel);
    if (found == fDocks.end()) return;
    // Later: the user's click that closed the panel may still be running in one of its widgets.
    found->second->hide();
    found->second->deleteLater();
    fDocks.erase(found);
}

void Presentation::DialogOpened(IDialog* dialog) {
    InterfacePtr<IControlView> root(dialog->GetDialogPanel(), IID_ICONTROLVIEW);
    if (!root) return;
    auto* window = new host::qtui::DialogWindow(dialog, fWindow);
    window->setWindowTitle(Translated(dialog->GetTitle()));
    QWidget* content = fWidgets.Build(root, window);
    window->setFixedSize(content->size());
    fDialogs[dialog] = window;
    if (dialog->GetDialogType() == IDialog::kModeless) window->show();
    ShowKeyFocus(dialog);
}

void Presentation::ShowKeyFocus(const IDialog* dialog) {
    const WidgetID focus = dialog->GetKeyFocus();
    if (QWidget* qt = focus.IsValid() ? fWidgets.Find(dialog->GetDialogPanel()->FindWidget(focus)) : nullptr)
        qt->setFocus();
}

void Presentation::DialogClosed(IDialog* dialog) {
    auto found = fDialogs.find(dialog);
    if (found == fDialogs.end()) return;
    QDialog* window = found->second;
    fDialogs.erase(found);
    window->done(0);  // ends a modal run
    window->deleteLater();
}

void Presentation::RunModal(IDialog* dialog) {
    QPointer<QDialog> window = DialogWindow(dialog);
    if (window && dialog->IsOpen()) window->exec();
}

void Presentation::WidgetChanged(IControlView* widget, host::ui::WidgetChange what, bool16) {
    // A panel laid out again (a section folded, a group moved, a widget shown) is stretched again once the
    // widgets have followed.
    if ((what == host::ui::WidgetChange::kFrame || what == host::ui::WidgetChange::kVisibility) && !fStretchPending) {
        fStretchPending = true;
        QTimer::singleShot(0, fDockResizes, [this] {
            fStretchPending = false;
            for (const auto& [panel, dock] : fDocks) StretchToDock(panel);
        });
    }
    // A dialog's title and key focus are told as changes of its root.
    for (const auto& [dialog, window] : fDialogs) {
        InterfacePtr<IControlView> root(dialog->GetDialogPanel(), IID_ICONTROLVIEW);
        if (root.get() != widget) continue;
        if (what == host::ui::WidgetChange::kText) window->setWindowTitle(Translated(dialog->GetTitle()));
        if (what == host::ui::WidgetChange::kRedraw) ShowKeyFocus(dialog);
        return;
    }
}

void Presentation::CursorChanged(int32 cursor) {
    Qt::CursorShape shape = Qt::ArrowCursor;
    switch (cursor) {
        case ICursorMgr::kHandCursor: shape = Qt::PointingHandCursor; break;
        case ICursorMgr::kIBeamCursor: shape = Qt::IBeamCursor; break;
        case ICursorMgr::kCrossCursor: shape = Qt::CrossCursor; break;
        case ICursorMgr::kResizeCursor: shape = Qt::SizeHorCursor; break;
        default: break;
    }
    for (const auto& [panel, dock] : fDocks) dock->setCursor(shape);
    for (const auto& [dialog, window] : fDialogs) window->setCursor(shape);
}

}  // namespace host::qtui
