// Keeping a presenter in step with the widget model (host internal: the desktop window and tests use it).
//
// The widget model runs without a toolkit. A presenter (the Qt window) shows it: it registers a listener and
// is told of every change of a widget's state, visibility, enabling, frame and children, of panels and dialogs
// opening and closing, of menus and the cursor, and of document windows. It sends the user's input back through
// UserInput.h, as the test driver does, so that both reach the plug-ins by the same road.
#pragma once

#include "base/CoreTypes.h"

class IControlView;
class IDialog;
class IDocumentPresentation;

namespace host::ui {

// What changed in a widget.
enum class WidgetChange : int32 {
    kEnabling,    // IControlView::Enable/Disable
    kVisibility,  // Show/Hide
    kFrame,       // SetFrame, MoveTo, Resize
    kChildren,    // a child added or removed
    kText,        // ITextControlData
    kState,       // ITriStateControlData
    kValue,       // ISliderControlData (value or range), ITextValue goes through kText
    kItems,       // IStringListControlData, a tree view's rows rebuilt
    kSelection,   // the chosen item of a drop-down, colour list or tree view; item enabling
    kColor,       // IColorViewData
    kScrollBar,   // IScrollBarData
    kView,        // a layout view's scale, spread or scroll position
    kRedraw,      // IControlView::Invalidate
};

class IUIListener {
public:
    virtual ~IUIListener() = default;
    // `invalidate`: the change asked to be drawn at once.
    virtual void WidgetChanged(IControlView* widget, WidgetChange what, bool16 invalidate) {
        (void)widget, (void)what, (void)invalidate;
    }
    // A panel of the panel manager was shown (its observers attached) or is about to be closed.
    virtual void PanelOpened(IControlView* panel) { (void)panel; }
    virtual void PanelClosing(IControlView* panel) { (void)panel; }
    // A dialog was opened (initialised and attached) or has just been closed (its observers detached).
    virtual void DialogOpened(IDialog* dialog) { (void)dialog; }
    virtual void DialogClosed(IDialog* dialog) { (void)dialog; }
    // A document window was opened, closed or brought to the front.
    virtual void PresentationsChanged() {}
    // Actions, menus or shortcuts were added, or a menu item's name changed.
    virtual void MenusChanged() {}
    // The application cursor changed (ICursorMgr).
    virtual void CursorChanged(int32 cursor) { (void)cursor; }
};

void AddListener(IUIListener* listener);
void RemoveListener(IUIListener* listener);

// Host internal: tell every listener. Calls made while a listener is being told reach all listeners registered
// at the time of the call.
namespace Tell {
void WidgetChanged(IControlView* widget, WidgetChange what, bool16 invalidate);
void PanelOpened(IControlView* panel);
void PanelClosing(IControlView* panel);
void DialogOpened(IDialog* dialog);
void DialogClosed(IDialog* dialog);
void PresentationsChanged();
void MenusChanged();
void CursorChanged(int32 cursor);
}  // namespace Tell

}  // namespace host::ui
