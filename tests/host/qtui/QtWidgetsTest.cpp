// The widget model presented as Qt widgets, driven the way a user drives them: a click on the real button and
// typing in the real edit box reach the plug-in's observers as the test driver's input does, the typed text when
// it is committed; the Qt widgets show what the model holds and keep the frames of the layout; a dialog is a real
// dialog whose OK and close button are the model's OK and Cancel; what a plug-in throws is an alert.
#include "qtui/ActionMenus.h"
#include "qtui/Gui.h"
#include "qtui/MainWindow.h"
#include "qtui/MessageBoxes.h"
#include "qtui/Presentation.h"

#include "QtTestApplication.h"
#include "host/ui/UITestSupport.h"
#include "support/ScriptedAlerts.h"
#include "ui/IActionComponent.h"
#include "ui/IDropDownList.h"
#include "ui/ITreeView.h"
#include "ui/IWidgetData.h"
#include "ui/UIListener.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
#include <QDockWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTimer>
#include <QWheelEvent>
#include <QtTest/QTest>

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

using host::qtui::Presentation;
using ::testing::ElementsAre;

class QtWidgetsTest : public uitest::UITest {
protected:
    // The Qt widget presenting a widget of the test panel, of type T.
    template <class T>
    T* Shown(WidgetID id) const {
        return qobject_cast<T*>(fPresentation->Widgets().Find(PanelWidget(id)));
    }
    // Log entries that name `id` (hexadecimal, as the log writes it).
    static size_t Heard(const char* entry) {
        return size_t(std::count(uitest::Log().begin(), uitest::Log().end(), std::string(entry)));
    }

    // A new modal dialog of the test plug-in's dialog layout.
    IDialog* NewDialog() {
        InterfacePtr<IApplication> app(session.Application());
        InterfacePtr<IDialogMgr> dialogs(app, IID_IDIALOGMGR);
        RsrcSpec spec;
        spec.plugin = uitest::kPlugInID;
        spec.resourceID = uitest::kDialogLayout;
        return dialogs ? dialogs->CreateNewDialog(spec, IDialog::kModal) : nullptr;
    }

    QApplication& fApplication = QtTestApplication();  // before any widget
    QMainWindow fWindow;
    std::unique_ptr<Presentation> fPresentation = std::make_unique<Presentation>(&fWindow);
};

// At the widget's centre, or at `x` from its left (a check box's box).
void Click(QWidget* widget, double x = -1) {
    const QPointF centre(x >= 0 ? x : widget->width() / 2.0, widget->height() / 2.0);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, centre, widget->mapToGlobal(centre), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }
}

void Type(QWidget* widget, const QString& text) {
    for (QChar c : text)
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent event(type, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(widget, &event);
        }
}

void PressReturn(QWidget* widget) {
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent event(type, Qt::Key_Return, Qt::NoModifier, QString("\r"));
        QApplication::sendEvent(widget, &event);
    }
}

TEST_F(QtWidgetsTest, AClickOnTheRealButtonReachesThePlugInsObserverOnce) {
    ShowPanel();
    QPushButton* button = Shown<QPushButton>(uitest::kPushButton);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), "0x7F0B00kPushKey") << "an untranslated key shows as it stands";
    Click(button);
    EXPECT_EQ(Heard("button 0x7f0b03 0x767"), 1u);

    // The model decides what a check box shows: a click toggles it there, and the Qt widget follows.
    QCheckBox* box = Shown<QCheckBox>(uitest::kCheckBox);
    ASSERT_NE(box, nullptr);
    Click(box, 6);
    EXPECT_EQ(Heard("panel 0x7f0b05 0x768"), 1u);
    EXPECT_TRUE(box->isChecked());
    // A disabled button sends nothing.
    PanelWidget(uitest::kPushButton)->Disable();
    EXPECT_FALSE(button->isEnabled());
    Click(button);
    EXPECT_EQ(Heard("button 0x7f0b03 0x767"), 1u);
}

// Keystrokes in the real edit box change the model's text and tell no observer; Return commits it, one message,
// and so does the focus leaving the box for another widget.
TEST_F(QtWidgetsTest, TextTypedInTheRealEditBoxIsCommittedOnReturnOrWhenTheFocusLeaves) {
    ShowPanel();
    QLineEdit* edit = Shown<QLineEdit>(uitest::kEditBox);
    QCheckBox* box = Shown<QCheckBox>(uitest::kCheckBox);
    ASSERT_TRUE(edit && box);
    InterfacePtr<ITextControlData> text(PanelWidget(uitest::kEditBox), IID_ITEXTCONTROLDATA);
    edit->setFocus();
    Type(edit, "-12");
    EXPECT_EQ(text->GetString().GetString(), "-12");
    EXPECT_EQ(Heard("panel 0x7f0b02 0x774"), 0u) << "half a number is nobody's business";
    PressReturn(edit);
    EXPECT_EQ(Heard("panel 0x7f0b02 0x774"), 1u);
    PressReturn(edit);
    EXPECT_EQ(Heard("panel 0x7f0b02 0x774"), 1u) << "nothing typed since";

    Type(edit, "5");
    QFocusEvent away(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(edit, &away);
    EXPECT_EQ(Heard("panel 0x7f0b02 0x774"), 2u);
    EXPECT_EQ(text->GetString().GetString(), "-125");

    // What the plug-in writes shows in the edit box, and is no keystroke.
    text->SetString(PMString("from the model"), kTrue, kFalse);
    EXPECT_EQ(edit->text(), "from the model");
    EXPECT_EQ(Heard("panel 0x7f0b02 0x774"), 2u);
}

void PressEscape(QWidget* widget) {
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent event(type, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }
}

// Escape in the real edit box drops what was typed: the box shows its text from before, nothing is committed, then
// or when the focus leaves. In a dialog only an Escape with nothing typed reaches the dialog, as Cancel.
TEST_F(QtWidgetsTest, EscapeInTheRealEditBoxDropsWhatWasTyped) {
    ShowPanel();
    QLineEdit* edit = Shown<QLineEdit>(uitest::kEditBox);
    ASSERT_TRUE(edit);
    InterfacePtr<ITextControlData> text(PanelWidget(uitest::kEditBox), IID_ITEXTCONTROLDATA);
    text->SetString(PMString("7"), kTrue, kFalse);
    edit->setFocus();
    edit->end(false);
    Type(edit, "3");
    EXPECT_EQ(text->GetString().GetString(), "73");
    PressEscape(edit);
    EXPECT_EQ(text->GetString().GetString(), "7");
    EXPECT_EQ(edit->text(), "7");
    QFocusEvent away(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(edit, &away);
    EXPECT_EQ(Heard("panel 0x7f0b02 0x774"), 0u) << "nothing was committed";

    InterfacePtr<IDialog> dialog(NewDialog());
    ASSERT_TRUE(dialog);
    QTimer::singleShot(0, [&] {
        QLineEdit* name = qobject_cast<QLineEdit*>(
            fPresentation->Widgets().Find(dialog->GetDialogPanel()->FindWidget(uitest::kNameField)));
        ASSERT_TRUE(name);
        name->setFocus();
        name->end(false);
        Type(name, "X");
        PressEscape(name);
        EXPECT_TRUE(dialog->IsOpen()) << "the first Escape was the field's";
        EXPECT_EQ(name->text(), "initial");
        PressEscape(name);
    });
    EXPECT_EQ(dialog->Open(), IDialog::kClosedWithCancel);
}

// A plug-in's observer that throws on a click on the real button, and an action that throws from the real menu:
// each is an alert saying what failed, and the window goes on taking input.
TEST_F(QtWidgetsTest, WhatThePlugInThrowsDuringTheUsersInputIsAnAlertAndTheWindowGoesOn) {
    host::qtui::MainWindow window(nullptr);
    ShowPanel();
    QPushButton* button = Shown<QPushButton>(uitest::kPushButton);
    QCheckBox* box = Shown<QCheckBox>(uitest::kCheckBox);
    QAction* item = window.PlugInMenus().ItemOf(uitest::kEnabledAction);
    ASSERT_TRUE(button && box && item);
    uitest::PlugInThrows() = "the plug-in broke";
    {
        ScriptedAlerts alerts;
        alerts.Expect(CAlert::kError,
                      "Handling a change of \"0x7F0B00kPushKey\" (widget 0x7f0b03) failed: the plug-in broke");
        alerts.Expect(CAlert::kError, "The menu item \"0x7F0B00kEnabledKey\" failed: the plug-in broke");
        Click(button);
        item->trigger();
    }
    uitest::PlugInThrows().clear();
    Click(button);
    Click(box, 6);
    EXPECT_EQ(Heard("button 0x7f0b03 0x767"), 2u);
    EXPECT_EQ(Heard("action 0x7f0b40"), 1u);
    EXPECT_TRUE(box->isChecked()) << "the window shows the model again";
    EXPECT_EQ(Heard("panel 0x7f0b05 0x768"), 1u);
}

// Once armed, throws from the next change of a widget the model tells: a failure in the model's own work,
// which no observer's guard catches.
class ThrowingListener final : public host::ui::IUIListener {
public:
    ThrowingListener() { host::ui::AddListener(this); }
    ~ThrowingListener() override { host::ui::RemoveListener(this); }
    void Arm(std::string error) { fError = std::move(error); }
    void WidgetChanged(IControlView*, host::ui::WidgetChange, bool16) override {
        if (!fError.empty()) throw std::runtime_error(std::exchange(fError, {}));
    }

private:
    std::string fError;
};

// An event filter nobody guards: throws on the first key press it sees once armed.
class ThrowingFilter final : public QObject {
public:
    void Arm(std::string error) { fError = std::move(error); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && !fError.empty()) throw std::runtime_error(std::exchange(fError, {}));
        return false;
    }

private:
    std::string fError;
};

// What a handler lets through stops at one of the window's guards, never in Qt's event loop: a throw from the
// model's work in one of the presenter's slots (a click on the real check box) or in its event filter (a click
// on a tree row) is an alert naming that input; one from an event filter nobody guarded reaches the
// application's last guard, an alert naming the event. After each the window goes on taking input.
TEST_F(QtWidgetsTest, AThrowFromASlotOrAnEventFilterIsAnAlertAndTheWindowGoesOn) {
    ShowPanel();
    QCheckBox* box = Shown<QCheckBox>(uitest::kCheckBox);
    QLineEdit* edit = Shown<QLineEdit>(uitest::kEditBox);
    InterfacePtr<ITreeViewMgr> rows(PanelWidget(uitest::kTree), IID_ITREEVIEWMGR);
    InterfacePtr<ITreeViewController> controller(PanelWidget(uitest::kTree), IID_ITREEVIEWCONTROLLER);
    QWidget* row = fPresentation->Widgets().Find(rows->GetWidgetFromNode(IntListNodeID::Create(1)));
    ASSERT_TRUE(box && edit && row);
    ThrowingListener model;
    ThrowingFilter filter;
    edit->installEventFilter(&filter);
    {
        ScriptedAlerts alerts;
        alerts.Expect(CAlert::kError, "A click on widget 0x7f0b05 failed: the model broke");
        alerts.Expect(CAlert::kError, "Handling the mouse or a key on widget 0x7f0b30 failed: the tree broke");
        alerts.Expect(CAlert::kError, "Handling the event KeyPress of a QLineEdit failed: the filter broke");
        model.Arm("the model broke");
        Click(box, 6);
        model.Arm("the tree broke");
        Click(row);
        filter.Arm("the filter broke");
        Type(edit, "7");
    }
    EXPECT_EQ(edit->text(), "") << "the key whose handling failed counts as not handled";
    Click(box, 6);
    EXPECT_EQ(box->isChecked(), Heard("panel 0x7f0b05 0x768") % 2 == 1) << "the box shows the model";
    Click(row);
    EXPECT_TRUE(controller->IsSelected(IntListNodeID::Create(1)));
    Type(edit, "7");
    EXPECT_EQ(edit->text(), "7");
}

TEST_F(QtWidgetsTest, QtWidgetsKeepTheLayoutsFramesAndFollowTheModel) {
    IControlView* panel = ShowPanel();
    QWidget* root = fPresentation->PanelWidget(uitest::kPanel);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->size(), QSize(254, 300));
    QSlider* slider = Shown<QSlider>(uitest::kSlider);
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->geometry(), QRect(10, 10, 200, 20)) << "in its group's coordinates";
    EXPECT_EQ(slider->parentWidget()->geometry(), QRect(0, 130, 254, 70));

    IControlView* group = PanelWidget(uitest::kGroup);
    group->MoveTo(PMPoint(0, 150));
    EXPECT_EQ(slider->parentWidget()->geometry(), QRect(0, 150, 254, 70));
    group->Hide();
    EXPECT_TRUE(slider->parentWidget()->isHidden());
    panel->Resize(PMPoint(254, 206));
    EXPECT_EQ(root->size(), QSize(254, 206));

    // For a person to look at: the test panel, whole.
    std::filesystem::create_directories(CORVANE_TEST_TMPDIR);
    group->Show();
    panel->Resize(PMPoint(254, 300));
    InterfacePtr<IDropDownListController>(PanelWidget(uitest::kDropDown), IID_IDROPDOWNLISTCONTROLLER)
        ->Select(1, kTrue, kFalse);
    std::string error;
    EXPECT_TRUE(host::qtui::SaveSnapshot(root, CORVANE_TEST_TMPDIR "/test-panel.png", &error)) << error;
}

void Press(QWidget* widget, int key) {
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent event(type, key, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }
}

TEST_F(QtWidgetsTest, TheRealSliderMovesOnlyAsItsHandlerSays) {
    ShowPanel();
    QSlider* slider = Shown<QSlider>(uitest::kSlider);
    ASSERT_NE(slider, nullptr);
    InterfacePtr<ISliderControlData> data(PanelWidget(uitest::kSlider), IID_ISLIDERCONTROLDATA);
    Click(slider, slider->width() * 0.75);
    EXPECT_EQ(data->GetValue(), PMReal(2.5)) << "the value under the mouse";
    EXPECT_EQ(slider->value(), 750);
    Press(slider, Qt::Key_Left);
    Press(slider, Qt::Key_Down);
    EXPECT_EQ(data->GetValue(), PMReal(0.5));
    Press(slider, Qt::Key_PageUp);
    Press(slider, Qt::Key_Home);
    EXPECT_EQ(data->GetValue(), PMReal(0.5)) << "keys the handler does not take move nothing";
    EXPECT_EQ(slider->value(), 550);
}

TEST_F(QtWidgetsTest, ClickingATreeRowOrTheArrowsSelectItsNodeAndShowIt) {
    ShowPanel();
    IControlView* tree = PanelWidget(uitest::kTree);
    InterfacePtr<ITreeViewMgr> rows(tree, IID_ITREEVIEWMGR);
    InterfacePtr<ITreeViewController> controller(tree, IID_ITREEVIEWCONTROLLER);
    QWidget* second = fPresentation->Widgets().Find(rows->GetWidgetFromNode(IntListNodeID::Create(1)));
    ASSERT_NE(second, nullptr);
    QWidget* name = second->childAt(second->width() / 2, second->height() / 2);
    Click(name ? name : second);  // on the row's text, as a user clicks it
    EXPECT_TRUE(controller->IsSelected(IntListNodeID::Create(1)));
    EXPECT_EQ(second->backgroundRole(), QPalette::Highlight);

    // From the keyboard: the tree takes the focus by Tab, and the arrows choose the row below or above, as a click.
    QWidget* shownTree = fPresentation->Widgets().Find(tree);
    ASSERT_NE(shownTree, nullptr);
    EXPECT_EQ(shownTree->focusPolicy(), Qt::StrongFocus);
    for (const auto& [key, row] : {std::pair{Qt::Key_Down, 2}, std::pair{Qt::Key_Up, 1}, std::pair{Qt::Key_Up, 0},
                                   std::pair{Qt::Key_Up, 0}}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(shownTree, &press);
        EXPECT_TRUE(controller->IsSelected(IntListNodeID::Create(row))) << "row " << row;
    }

    // Rows rebuilt by the plug-in are rows of the window too.
    uitest::TreeItems() = {"one", "two", "three", "four"};
    rows->ChangeRoot();
    QWidget* fourth = fPresentation->Widgets().Find(rows->GetWidgetFromNode(IntListNodeID::Create(3)));
    ASSERT_NE(fourth, nullptr);
    QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(4, 4), fourth->mapToGlobal(QPointF(4, 4)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(fourth, &twice);
    EXPECT_EQ(uitest::Log().back(), "row double click 3");
}

// The row of the test tree shown at a point of the tree's Qt widget; -1 for none.
int RowAt(const host::qtui::WidgetPresenter& widgets, QWidget* tree, QPoint at) {
    for (QWidget* hit = tree->childAt(at); hit && hit != tree; hit = hit->parentWidget()) {
        InterfacePtr<ITreeNodeIDData> node(widgets.ModelOf(hit), IID_ITREENODEIDDATA);
        if (const auto* n = node ? NodeCast<IntListNodeID>(node->Get()) : nullptr) return n->Get();
    }
    return -1;
}

void Wheel(QWidget* widget, int notches) {
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

// Twelve rows of 20 points in a tree 100 points high: the bar and the wheel scroll the model's position, the rows
// follow it, and rows below the tree's bottom are reached by scrolling.
TEST_F(QtWidgetsTest, ATreeViewScrollsItsRowsByTheModelsPositionWithItsBarAndTheWheel) {
    uitest::TreeItems().clear();
    for (int i = 0; i < 12; ++i) uitest::TreeItems().push_back("row " + std::to_string(i));
    ShowPanel();
    fWindow.show();
    IControlView* tree = PanelWidget(uitest::kTree);
    InterfacePtr<IScrollBarData> scroll(tree, IID_ISCROLLBARDATA);
    InterfacePtr<ITreeViewMgr> rows(tree, IID_ITREEVIEWMGR);
    InterfacePtr<ITreeViewController> controller(tree, IID_ITREEVIEWCONTROLLER);
    QWidget* shown = fPresentation->Widgets().Find(tree);
    ASSERT_NE(shown, nullptr);
    QScrollBar* bar = shown->findChild<QScrollBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->maximum(), 140);
    const QPoint bottomRow(40, 90);
    EXPECT_EQ(RowAt(fPresentation->Widgets(), shown, bottomRow), 4);

    // The wheel over a row scrolls (down by a row per notch turned towards the user).
    QWidget* firstRow = fPresentation->Widgets().Find(rows->GetWidgetFromNode(IntListNodeID::Create(0)));
    Wheel(firstRow->childAt(firstRow->width() / 2, 10) ? firstRow->childAt(firstRow->width() / 2, 10) : firstRow,
          -1);
    const PMReal afterWheel = scroll->GetScrollPosition();
    EXPECT_GT(afterWheel, PMReal(0));
    EXPECT_EQ(bar->value(), int(std::lround(afterWheel.Get())));

    // The bar, dragged to its end: the last row is at the tree's bottom and takes a click there.
    bar->setValue(bar->maximum());
    EXPECT_EQ(scroll->GetScrollPosition(), PMReal(140));
    EXPECT_EQ(RowAt(fPresentation->Widgets(), shown, bottomRow), 11);
    QWidget* last = fPresentation->Widgets().Find(rows->GetWidgetFromNode(IntListNodeID::Create(11)));
    Click(last);
    EXPECT_TRUE(controller->IsSelected(IntListNodeID::Create(11)));

    // The model moves the bar: code setting the position, and rows going so that less is left to scroll.
    scroll->SetScrollPosition(20);
    EXPECT_EQ(bar->value(), 20);
    EXPECT_EQ(RowAt(fPresentation->Widgets(), shown, bottomRow), 5);
    uitest::TreeItems().resize(6);
    rows->ChangeRoot();
    EXPECT_EQ(bar->maximum(), 20);
    EXPECT_EQ(RowAt(fPresentation->Widgets(), shown, bottomRow), 5);
    IControlView* sixth = rows->GetWidgetFromNode(IntListNodeID::Create(5));
    sixth->Hide();
    EXPECT_FALSE(bar->isVisible()) << "five rows shown fit";
    sixth->Show();
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->maximum(), 20);
    uitest::TreeItems().resize(4);
    rows->ChangeRoot();
    EXPECT_FALSE(bar->isVisible()) << "nothing left to scroll";
    EXPECT_EQ(RowAt(fPresentation->Widgets(), shown, QPoint(40, 70)), 3);
    Wheel(shown, -3);
    EXPECT_EQ(scroll->GetScrollPosition(), PMReal(0));
}

// A scrolling panel holding a long text, as the fitting panel shows a violation's description: the text wraps
// inside the panel's width and the panel scrolls to its last line.
TEST_F(QtWidgetsTest, AScrollingPanelWrapsItsLongTextAndScrollsToItsEnd) {
    InterfacePtr<IControlView> scroller(CreateObject2<IControlView>(kScrollPanelWidgetBoss));
    InterfacePtr<IControlView> text(CreateObject2<IControlView>(kStaticTextWidgetBoss));
    ASSERT_TRUE(scroller && text);
    scroller->SetFrame(PMRect(0, 0, 200, 40));
    text->SetFrame(PMRect(2, 0, 198, 24));
    InterfacePtr<IPanelControlData>(scroller, IID_IPANELCONTROLDATA)->AddWidget(text);
    InterfacePtr<IScrollBarData>(scroller, IID_ISCROLLBARDATA)->SetScrollBarMode(IScrollBarData::kShownWhenNeeded);
    QWidget holder;
    auto* area = qobject_cast<QScrollArea*>(fPresentation->Widgets().Build(scroller, &holder));
    ASSERT_NE(area, nullptr);
    auto* label = qobject_cast<QLabel*>(fPresentation->Widgets().Find(text));
    ASSERT_NE(label, nullptr);
    holder.show();

    PMString words;
    for (int i = 0; i < 40; ++i) words.Append(i ? " word" : "word");
    words.Append(" END");
    words.SetTranslatable(kFalse);
    InterfacePtr<ITextControlData>(text, IID_ITEXTCONTROLDATA)->SetString(words);
    EXPECT_EQ(label->text(), QString::fromStdString(words.GetString())) << "the model's text, kept in step";
    EXPECT_LE(label->geometry().right(), area->viewport()->width()) << "no wider than the panel";
    EXPECT_GT(label->height(), 3 * label->fontMetrics().height()) << "wrapped on several lines";
    QScrollBar* bar = area->verticalScrollBar();
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_GE(label->height(), label->heightForWidth(label->width())) << "every line has room";
    bar->setValue(bar->maximum());
    EXPECT_LE(label->geometry().bottom() - bar->value(), area->viewport()->height())
        << "scrolled to its end, the last line shows";

    // A short text again: nothing to scroll.
    InterfacePtr<ITextControlData>(text, IID_ITEXTCONTROLDATA)->SetString(PMString("short"));
    EXPECT_EQ(bar->maximum(), 0);
}

TEST_F(QtWidgetsTest, ThePlugInsMenusUpdateTheirStatesBeforeTheyShowAndDoTheirActions) {
    host::qtui::MainWindow window(nullptr);
    host::qtui::ActionMenus& menus = window.PlugInMenus();
    QAction* enabled = menus.ItemOf(uitest::kEnabledAction);
    QAction* disabled = menus.ItemOf(uitest::kDisabledAction);
    QAction* checked = menus.ItemOf(uitest::kCheckedAction);
    ASSERT_TRUE(enabled && disabled && checked);
    auto* menu = qobject_cast<QMenu*>(enabled->parent());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title(), uitest::kMenu);
    EXPECT_EQ(menu->actions().indexOf(enabled), 0) << "by position, a separator before the second";
    EXPECT_TRUE(menu->actions().at(1)->isSeparator());
    EXPECT_EQ(enabled->shortcut(), QKeySequence("Ctrl+T")) << "the declared shortcut is live";

    menu->aboutToShow();
    EXPECT_TRUE(enabled->isEnabled());
    EXPECT_FALSE(disabled->isEnabled());
    EXPECT_TRUE(checked->isChecked());
    EXPECT_EQ(checked->text(), "0x7F0B00kCheckedNowKey") << "the component renamed it";
    enabled->trigger();
    EXPECT_EQ(uitest::Log().back(), "action 0x7f0b40");

    // A shortcut added later reaches its item.
    InterfacePtr<IShortcutManager> shortcuts(GetExecutionContextSession(), IID_ISHORTCUTMANAGER);
    ASSERT_EQ(shortcuts->AddShortcut(uitest::kCheckedAction, PMString("DefaultContext"), ';',
                                     ModifierKeys::kCommand | ModifierKeys::kShift),
              kSuccess);
    EXPECT_EQ(checked->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Semicolon));
}

TEST_F(QtWidgetsTest, AShortcutPressedInTheWindowRunsItsActionOnceAndNeverADisabledOne) {
    host::qtui::MainWindow window(nullptr);
    InterfacePtr<IShortcutManager> shortcuts(GetExecutionContextSession(), IID_ISHORTCUTMANAGER);
    ASSERT_EQ(shortcuts->AddShortcut(uitest::kDisabledAction, PMString("DefaultContext"), 'D',
                                     ModifierKeys::kCommand | ModifierKeys::kShift),
              kSuccess);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const auto ran = [](ActionID action) {
        char entry[32];
        std::snprintf(entry, sizeof entry, "action 0x%x", unsigned(action.Get()));
        return std::count(uitest::Log().begin(), uitest::Log().end(), std::string(entry));
    };
    struct Case {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        ActionID action;
        long runs;
    };
    const Case cases[] = {
        {"the declared shortcut", Qt::Key_T, Qt::ControlModifier, uitest::kEnabledAction, 1},
        {"a shortcut added later, of an action its component disables", Qt::Key_D,
         Qt::ControlModifier | Qt::ShiftModifier, uitest::kDisabledAction, 0},
        {"the key without its modifier", Qt::Key_T, Qt::NoModifier, uitest::kEnabledAction, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        uitest::Log().clear();
        QTest::keyClick(&window, c.key, c.modifiers);
        EXPECT_EQ(ran(c.action), c.runs);
    }
}

// A message box or dialog shown from the window gives the window back its keys when it closes: the window's
// shortcuts work again wherever the focus is, without a click on the page first.
TEST_F(QtWidgetsTest, AfterAModalWindowClosesTheWindowsShortcutsWorkAgain) {
    host::qtui::MainWindow window(nullptr);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QMessageBox box(QMessageBox::Question, "Corvane", "Continue?", QMessageBox::Yes | QMessageBox::No, &window);
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &box; }));
        QTest::mouseClick(box.button(QMessageBox::Yes), Qt::LeftButton);
    });
    box.exec();
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &window; }, 1000));
    // The focus where the click that showed the box left it: in a docked panel, not in the page.
    auto* dock = window.findChild<QDockWidget*>();
    auto* focus = dock ? dock->findChild<QAbstractButton*>() : nullptr;
    ASSERT_NE(focus, nullptr);
    focus->setFocus(Qt::MouseFocusReason);
    uitest::Log().clear();
    QTest::keyClick(focus, Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(std::count(uitest::Log().begin(), uitest::Log().end(), std::string("action 0x7f0b40")), 1);
}

// Escape in an alert declines: a question's last button (No, Cancel) where there are two or more, the one button of
// a message; Return takes the default button.
TEST_F(QtWidgetsTest, EscapeInAnAlertDeclinesAndReturnTakesTheDefault) {
    struct Case {
        std::vector<const char*> buttons;
        Qt::Key key;
        int16 answer;
        bool dontShowAgain;
    };
    const Case cases[] = {{{"Yes", "No"}, Qt::Key_Escape, 2, false},
                          {{"OK", "Cancel"}, Qt::Key_Escape, 2, true},
                          {{"OK", "Cancel"}, Qt::Key_Return, 1, true},
                          {{"OK"}, Qt::Key_Escape, 1, false}};
    host::qtui::MessageBoxPresenter boxes;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.buttons.back()) + (c.key == Qt::Key_Escape ? " / Escape" : " / Return"));
        AlertRequest request;
        request.kind = CAlert::kQuestion;
        request.message = PMString("Remove the changes?");
        for (const char* text : c.buttons) request.buttons.emplace_back(text);
        QTimer::singleShot(0, [&] {
            ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }));
            QTest::keyClick(QApplication::activeModalWidget(), c.key);
            // A box the key left open is closed, so that the case fails rather than waits.
            QTimer::singleShot(2000, [] {
                if (auto* left = qobject_cast<QDialog*>(QApplication::activeModalWidget())) left->done(0);
            });
        });
        bool dontShow = true;
        const int16 answer = c.dontShowAgain ? boxes.PresentWithDontShowAgain(request, &dontShow)
                                             : boxes.Present(request);
        EXPECT_EQ(answer, c.answer);
        if (c.dontShowAgain) EXPECT_FALSE(dontShow);
    }
}

TEST_F(QtWidgetsTest, AModalDialogRunsAsARealDialogUntilOKOrItsCloseButton) {
    // OK with an empty name: an alert, the dialog stays with the focus on the name; OK again with a name closes it.
    InterfacePtr<IDialog> dialog(NewDialog());
    ASSERT_TRUE(dialog);
    ScriptedAlerts alerts;
    alerts.Expect(CAlert::kError, "0x7F0B00kNameMissingKey");
    QTimer::singleShot(0, [&] {
        QDialog* window = fPresentation->DialogWindow(dialog);
        ASSERT_NE(window, nullptr);
        QLineEdit* name = qobject_cast<QLineEdit*>(
            fPresentation->Widgets().Find(dialog->GetDialogPanel()->FindWidget(uitest::kNameField)));
        QPushButton* ok = qobject_cast<QPushButton*>(
            fPresentation->Widgets().Find(dialog->GetDialogPanel()->FindWidget(kOKButtonWidgetID)));
        ASSERT_TRUE(name && ok);
        EXPECT_EQ(name->text(), "initial");
        name->selectAll();
        QKeyEvent erase(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
        QApplication::sendEvent(name, &erase);
        Click(ok);
        EXPECT_TRUE(dialog->IsOpen());
        Type(name, "Kept");
        Click(ok);
    });
    EXPECT_EQ(dialog->Open(), IDialog::kClosedWithOK);
    EXPECT_EQ(uitest::AppliedName(), "Kept");

    // A name the dialog refuses when it is committed: the click on OK that left the field is the alert's, and the
    // focus is back in the field.
    InterfacePtr<IDialog> refusing(NewDialog());
    alerts.Expect(CAlert::kError, "0x7F0B00kNameWithDigitKey");
    QTimer::singleShot(0, [&] {
        QDialog* window = fPresentation->DialogWindow(refusing);
        QLineEdit* name = qobject_cast<QLineEdit*>(
            fPresentation->Widgets().Find(refusing->GetDialogPanel()->FindWidget(uitest::kNameField)));
        QPushButton* ok = qobject_cast<QPushButton*>(
            fPresentation->Widgets().Find(refusing->GetDialogPanel()->FindWidget(kOKButtonWidgetID)));
        ASSERT_TRUE(window && name && ok);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        name->setFocus();
        name->selectAll();
        Type(name, "B2");
        QTest::mouseClick(ok, Qt::LeftButton);
        EXPECT_TRUE(refusing->IsOpen()) << "OK did not close the dialog";
        EXPECT_EQ(name->text(), "initial");
        QTest::qWait(1);
        EXPECT_TRUE(name->hasFocus()) << "the focus is back in the field";
        Type(name, "!");
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    EXPECT_EQ(refusing->Open(), IDialog::kClosedWithOK);
    EXPECT_EQ(uitest::AppliedName(), "initial!");

    // Its window's close button is Cancel.
    InterfacePtr<IDialog> second(NewDialog());
    QTimer::singleShot(0, [&] { fPresentation->DialogWindow(second)->reject(); });
    EXPECT_EQ(second->Open(), IDialog::kClosedWithCancel);
    EXPECT_EQ(uitest::Log().back(), "dialog detach");
    EXPECT_EQ(std::count(uitest::Log().begin(), uitest::Log().end(), "cancel"), 1);
}

}  // namespace
