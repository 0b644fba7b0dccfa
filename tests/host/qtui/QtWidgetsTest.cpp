// The widget model presented as Qt widgets, driven the way a user drives them: a click on the real button and
// typing in the real edit box reach the plug-in's observers as the test driver's input does; the Qt widgets
// show what the model holds and keep the frames of the layout; a dialog is a real dialog whose OK and close
// button are the model's OK and Cancel.
#include "qtui/Gui.h"
#include "qtui/Presentation.h"

#include "QtTestApplication.h"
#include "host/ui/UITestSupport.h"
#include "support/ScriptedAlerts.h"
#include "ui/IWidgetData.h"

#include <QCheckBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>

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

TEST_F(QtWidgetsTest, TypingInTheRealEditBoxSendsOneTextMessagePerKeystroke) {
    ShowPanel();
    QLineEdit* edit = Shown<QLineEdit>(uitest::kEditBox);
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    Type(edit, "abc");
    EXPECT_EQ(Heard("panel 0x7f0b02 0x774"), 3u);
    InterfacePtr<ITextControlData> text(PanelWidget(uitest::kEditBox), IID_ITEXTCONTROLDATA);
    EXPECT_EQ(text->GetString().GetString(), "abc");

    // What the plug-in writes shows in the edit box, and is no keystroke.
    text->SetString(PMString("from the model"), kTrue, kFalse);
    EXPECT_EQ(edit->text(), "from the model");
    EXPECT_EQ(Heard("panel 0x7f0b02 0x774"), 3u);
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

    // For a person to look at: the test panel.
    std::filesystem::create_directories(CORVANE_TEST_TMPDIR);
    group->Show();
    std::string error;
    EXPECT_TRUE(host::qtui::SaveSnapshot(root, CORVANE_TEST_TMPDIR "/test-panel.png", &error)) << error;
}

TEST_F(QtWidgetsTest, AModalDialogRunsAsARealDialogUntilOKOrItsCloseButton) {
    InterfacePtr<IApplication> app(session.Application());
    InterfacePtr<IDialogMgr> dialogs(app, IID_IDIALOGMGR);
    RsrcSpec spec;
    spec.plugin = uitest::kPlugInID;
    spec.resourceID = uitest::kDialogLayout;

    // OK with an empty name: an alert, the dialog stays with the focus on the name; OK again with a name closes it.
    InterfacePtr<IDialog> dialog(dialogs->CreateNewDialog(spec, IDialog::kModal));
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

    // Its window's close button is Cancel.
    InterfacePtr<IDialog> second(dialogs->CreateNewDialog(spec, IDialog::kModal));
    QTimer::singleShot(0, [&] { fPresentation->DialogWindow(second)->reject(); });
    EXPECT_EQ(second->Open(), IDialog::kClosedWithCancel);
    EXPECT_EQ(uitest::Log().back(), "dialog detach");
    EXPECT_EQ(std::count(uitest::Log().begin(), uitest::Log().end(), "cancel"), 1);
}

}  // namespace
