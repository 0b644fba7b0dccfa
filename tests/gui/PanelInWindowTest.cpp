// The fitting panel docked in the desktop window: the violation's description, the panel's main output, takes
// the height the window gives the panel below its buttons, while the widget model's frames stay as laid out; at
// the window's smallest, the panel scrolls up and down and loses nothing of its width.
#include "PanelTestSupport.h"

#include "../host/qtui/QtTestApplication.h"
#include "qtui/MainWindow.h"
#include "qtui/Presentation.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QScrollArea>

namespace corvane::test {
namespace {

class PanelInWindowTest : public PanelTest {
public:
    void SetUp() override { QtTestApplication(); }
};

TEST_F(PanelInWindowTest, TheDescriptionTakesTheHeightTheWindowGivesIt) {
    Load(kOneRunt);
    QMainWindow window;
    host::qtui::Presentation presentation(&window);
    ShowPanel();
    window.resize(1100, 800);
    window.show();
    ASSERT_TRUE(Click(W::kFindNext));
    QApplication::processEvents();
    const PMReal modelHeight = Height(W::kDescriptionScroller);
    QWidget* scroller = presentation.Widgets().Find(Widget(W::kDescriptionScroller));
    QWidget* panel = presentation.PanelWidget(W::kPanel);
    ASSERT_TRUE(scroller && panel);
    EXPECT_EQ(modelHeight, 24) << "the model's frame stays as laid out";
    EXPECT_GT(scroller->height(), 300) << "the box takes the room below the buttons";
    EXPECT_GT(panel->height(), Height(W::kPanel).Get());
    // The violation and its recommended fix show whole, without scrolling.
    auto* label = presentation.Widgets().Find(Widget(W::kDescription))->findChild<QLabel*>();
    auto* text = label ? label : qobject_cast<QLabel*>(presentation.Widgets().Find(Widget(W::kDescription)));
    ASSERT_TRUE(text);
    EXPECT_NE(text->text().toStdString().find("Recommended fix"), std::string::npos);
    EXPECT_LE(text->heightForWidth(text->width()), scroller->height());
    // Folding a section keeps the description at the window's bottom.
    ASSERT_TRUE(Click(W::kLowerCollapse));
    QApplication::processEvents();
    EXPECT_GT(scroller->height(), 300);
    EXPECT_EQ(Height(W::kDescriptionScroller), modelHeight);
    Utils<IPanelMgr>()->HidePanelByWidgetID(W::kPanel);
}

TEST_F(PanelInWindowTest, AtTheSmallestWindowTheCopyfitBoxShowsWhole) {
    Load(kOneRunt);
    host::qtui::MainWindow window(nullptr);
    ShowPanel();
    window.show();
    if (Visible(W::kUpperExpand)) {
        ASSERT_TRUE(Click(W::kUpperExpand));  // the copy-fit section
    }
    window.resize(1, 1);  // as small as the window lets itself be made
    QApplication::processEvents();
    QWidget* panel = window.Presented().PanelWidget(W::kPanel);
    auto* area = panel ? qobject_cast<QScrollArea*>(panel->parentWidget()->parentWidget()) : nullptr;
    ASSERT_TRUE(area);
    EXPECT_LT(area->viewport()->height(), panel->height()) << "the window is lower than the panel: it scrolls";
    for (WidgetID id : {W::kSliderEditBox, W::kSlider}) {
        SCOPED_TRACE(id.Get());
        QWidget* shown = window.Presented().Widgets().Find(Widget(id));
        ASSERT_TRUE(shown);
        const QRect where(shown->mapTo(area->viewport(), QPoint(0, 0)), shown->size());
        EXPECT_GE(where.left(), 0);
        EXPECT_LE(where.right(), area->viewport()->rect().right()) << "cut off at the right";
    }
    Utils<IPanelMgr>()->HidePanelByWidgetID(W::kPanel);
}

}  // namespace
}  // namespace corvane::test
