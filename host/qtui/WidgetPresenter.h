// Presenting the widget model (host/ui) as Qt widgets. Every widget of a tree gets a Qt widget of its kind
// (panels and groups as plain containers, texts as labels, edit boxes as line edits, buttons, check boxes, radio
// buttons, drop-downs, sliders, colour views and colour lists), placed at the frame its layout declares, shown,
// hidden, enabled and filled as the model says, and kept in step when the model tells of a change. What the user
// does to a Qt widget goes back to the model as the test driver sends it (host/ui/UserInput.h): a click, one
// text change per keystroke, a choice; the mouse and arrow keys on a slider and clicks on a tree view's rows go
// to the model's event handlers, and the mouse entering or leaving a widget sets the application cursor. Typed
// text is committed when the user presses Return in the edit box (only that: no default button takes it too) or
// the focus leaves it for another widget; when the model refuses it with an alert, the press that took the focus
// away is dropped and the focus goes back to the field. Escape in the box drops what was typed (the box shows its
// text from before); only with nothing typed does it reach the dialog, as Cancel. An exception out of the model while it handles the
// user's input is shown as an alert (host/ui/Failures.h) and the window goes on taking input. A tree
// view shows its rows moved up by the scroll position its model holds, clipped to its frame, with a scroll bar
// beside them while they overflow; the bar and the mouse wheel set that position. A scrolling panel is a scroll
// area whose texts wrap at its width, scrolled by the window alone (the model cannot know a wrapped text's
// height). The
// model decides; the presenter then shows what it decided, so a Qt widget never keeps a state the model refused.
#pragma once

#include "objmodel/IPMUnknown.h"
#include "ui/UIListener.h"

#include <unordered_map>

class IControlView;
class QAbstractButton;
class QObject;
class QScrollBar;
class QWidget;

namespace host::qtui {

class WidgetPresenter final : public host::ui::IUIListener {
public:
    // Registers with the model for as long as it lives.
    WidgetPresenter();
    ~WidgetPresenter() override;
    WidgetPresenter(const WidgetPresenter&) = delete;
    WidgetPresenter& operator=(const WidgetPresenter&) = delete;

    // Builds the Qt widgets of the tree under `root` (a panel's or a dialog's root widget), the root's widget a
    // child of `parent`, sized to the root's frame. The Qt widgets belong to `parent` and hold a reference to the
    // widgets they show until they are deleted.
    QWidget* Build(IControlView* root, QWidget* parent);
    // The Qt widget of a widget of a built tree; nil for another.
    QWidget* Find(const IControlView* widget) const;
    // The model widget that a Qt widget (or one inside it) presents; nil for none.
    IControlView* ModelOf(const QWidget* widget) const;

    void WidgetChanged(IControlView* widget, host::ui::WidgetChange what, bool16 invalidate) override;

private:
    struct Presented {
        QWidget* qt = nullptr;
        InterfacePtr<IControlView> model;  // kept while its Qt widget shows it
        QWidget* content = nullptr;        // where its children's Qt widgets are, when not in `qt` itself
        QScrollBar* bar = nullptr;         // a tree view's scroll bar
    };
    QWidget* Make(IControlView* widget, QWidget* parent);
    // The Qt widget that holds the Qt widgets of the widget's children.
    QWidget* ContentOf(const IControlView* widget) const;
    // Places a child's Qt widget at its frame, moved up by its tree view's scroll position.
    void Place(const IControlView* widget, QWidget* qt);
    // A tree view's scroll bar and rows as its scroll position and its rows' extent say.
    void ShowScroll(IControlView* tree);
    // The texts of a scrolling panel wrapped at its width, and its content as tall as they are.
    void FitScrolled(IControlView* scroller);
    // The scroll bar of the tree view that the widget is or lies in; nil outside tree views.
    QScrollBar* TreeBarOf(IControlView* widget) const;
    // Sends the button's clicks to the model as the user's clicks.
    QWidget* SendClicks(QAbstractButton* button, IControlView* widget);
    // Runs the user's input to a widget (`what` and the widget name it if it fails), then shows the widget again.
    template <class Work>
    void Input(IControlView* widget, const char* what, Work&& work);
    // After a typed value was refused on leaving its field: the press that left it is dropped and the focus
    // returns to the field.
    void StayInField(QWidget* edit);
    // Shows the model's state again after the user's input: the model may have refused or changed it.
    void Resync(IControlView* widget);
    // Writes the model's state into the Qt widget (what `what` names, or everything).
    void Sync(IControlView* widget, QWidget* qt, bool everything, host::ui::WidgetChange what);
    void SyncChildren(IControlView* widget, QWidget* qt);
    // Marks the rows of a tree view that its controller has selected.
    void ShowSelectedRows(IControlView* tree);

    class InputFilter;
    class Writing;

    QObject* fContext;  // the connections to the Qt widgets' signals live as long as the presenter
    InputFilter* fInput;
    std::unordered_map<const IControlView*, Presented> fWidgets;
    std::unordered_map<const QWidget*, IControlView*> fModels;
    int fWriting = 0;         // while the presenter writes into Qt widgets (Writing), their signals are not the user's
    bool fDropPress = false;  // a typed value was just refused: the press in hand is the alert's
};

}  // namespace host::qtui
