// The page view: a point on a page falls on the character composed there; pressing and dragging the mouse
// selects text as the document's text selection; the view draws the selection, whoever made it.
#include "qtui/Gui.h"
#include "qtui/MainWindow.h"
#include "qtui/PageText.h"
#include "qtui/PageView.h"

#include "QtTestApplication.h"
#include "layout/IHierarchy.h"
#include "layout/ISpread.h"
#include "objmodel/IDataBase.h"
#include "ui/IControlView.h"
#include "ui/IDocumentPresentation.h"
#include "select/ISelection.h"
#include "support/DescribedDocumentTest.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>
#include <QPushButton>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>
#include <filesystem>

namespace {

using host::qtui::DocumentText;
using host::qtui::PageView;
using host::qtui::TextPlace;

// Two paragraphs of one line each in a frame filling the page's margin box (20, 20) to (280, 180).
constexpr const char* kTwoLines = R"({"page": {"width": 300, "height": 200, "margins": 20},
 "paragraphStyles": {"Body": {"size": 10, "leading": 12}}, "defaultStyle": "Body",
 "frames": [{"page": 1, "story": "s"}],
 "stories": {"s": ["Hello world.", "Second paragraph."]}})";

class PageViewTest : public DescribedDocumentTest<HostSession::kNoPlugIns> {
public:
    void SetUp() override {
        QtTestApplication();
        Load(kTwoLines);
    }
    UID Story() const { return fBuilt.Story("s"); }
    // The area of the character at `index` on page 1.
    PMRect CharacterArea(const DocumentText& text, TextIndex index) const {
        const auto areas = text.RangeAreas(0, Story(), index, index + 1);
        return areas.empty() ? PMRect() : areas.front();
    }
    RangeData Selected() const {
        InterfacePtr<IDocumentSelection> document(fDB, fDB->GetRootUID(), UseDefaultIID());
        InterfacePtr<ISelectionManager> selection(document->QuerySelectionManager());
        InterfacePtr<IPMUnknown> concrete(selection->QueryConcreteSelection(kTextSelectionBoss));
        InterfacePtr<ITextTarget> target(concrete, UseDefaultIID());
        return selection->GetSelectionKind() == ISelectionManager::kTextSelected ? target->GetRange()
                                                                                 : RangeData(-1, -1);
    }
};

TEST_F(PageViewTest, APointFallsOnTheNearestBoundaryOfTheLineUnderIt) {
    DocumentText text(fDB);
    ASSERT_EQ(text.CountPages(), 1);
    const TextIndex second = ParagraphStart(1);  // "Hello world.\r" is 13 characters
    const PMRect e = CharacterArea(text, 1), w = CharacterArea(text, 6);
    ASSERT_FALSE(e.IsEmpty());
    const PMReal firstLine = (e.Top() + e.Bottom()) / 2;
    struct Case {
        const char* what;
        PMPoint point;
        bool nearest;
        TextIndex expected;  // -1: none
    };
    const Case cases[] = {
        {"the left of a character's box", PMPoint(e.Left() + e.Width() / 4, firstLine), false, 1},
        {"the right of a character's box", PMPoint(e.Right() - e.Width() / 4, firstLine), false, 2},
        {"a later word", PMPoint(w.Left() + 0.1, firstLine), false, 6},
        {"right of the line's end: before its paragraph mark", PMPoint(270, firstLine), false, second - 1},
        {"below the last line, in the column: that line", PMPoint(20, 170), false, second},
        {"outside every column", PMPoint(5, 5), false, -1},
        {"outside every column, nearest", PMPoint(5, 5), true, 0},
        {"outside the page", PMPoint(400, 300), false, -1},
    };
    for (const Case& c : cases) {
        const TextPlace place = text.PlaceAt(0, c.point, c.nearest);
        EXPECT_EQ(place.index, c.expected) << c.what;
        if (c.expected >= 0) {
            EXPECT_EQ(place.story, Story()) << c.what;
        }
    }
    EXPECT_FALSE(text.PlaceAt(1, PMPoint(30, 30), true).IsValid()) << "a page outside the document";
}

TEST_F(PageViewTest, ARangeCoversEachLineItTouchesAndAnEmptyRangeIsACaret) {
    DocumentText text(fDB);
    const TextIndex second = ParagraphStart(1);
    const auto both = text.RangeAreas(0, Story(), 3, second + 4);
    ASSERT_EQ(both.size(), 2u);
    EXPECT_LT(both[0].Bottom(), both[1].Top() + 1) << "the first line's area lies above the second's";
    EXPECT_GT(both[0].Right(), both[1].Right()) << "the first line is covered to its end, the second to 'Seco'";
    const auto caret = text.RangeAreas(0, Story(), 4, 4);
    ASSERT_EQ(caret.size(), 1u);
    EXPECT_LT(caret[0].Width(), 1);
    EXPECT_EQ(caret[0].Left(), both[0].Left() + (CharacterArea(text, 3).Width()));
    EXPECT_TRUE(text.RangeAreas(0, UID(Story().Get() + 1), 0, 4).empty()) << "another story";
    EXPECT_TRUE(text.RangeAreas(0, Story(), 5, 2).empty()) << "a reversed range";
}

// A press, a drag and a release on the view's viewport, in page coordinates of page 1.
void Drag(PageView& view, const PMPoint& from, const PMPoint& to) {
    auto send = [&](QEvent::Type type, const PMPoint& at, Qt::MouseButtons buttons) {
        const QPointF position = view.ToViewport(0, at);
        QMouseEvent event(type, position, view.viewport()->mapToGlobal(position), Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    send(QEvent::MouseMove, PMPoint((from.X() + to.X()) / 2, (from.Y() + to.Y()) / 2), Qt::LeftButton);
    send(QEvent::MouseMove, to, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::NoButton);
}

TEST_F(PageViewTest, DraggingSelectsTheTextBetweenPressAndRelease) {
    PageView view;
    view.resize(500, 400);
    view.SetDocument(fDB);
    view.SetZoom(1.5);
    const PMRect h = CharacterArea(*view.Text(), 0), o = CharacterArea(*view.Text(), 4);
    const PMReal y = (h.Top() + h.Bottom()) / 2;
    Drag(view, PMPoint(h.Left() + 0.2, y), PMPoint(o.Right() - 0.2, y));
    EXPECT_EQ(Selected().Start(), 0);
    EXPECT_EQ(Selected().End(), 5) << "'Hello'";

    Drag(view, PMPoint(o.Right() - 0.2, y), PMPoint(20, 170));
    EXPECT_EQ(Selected().Start(), 5) << "dragging backwards or down selects from the press on";
    EXPECT_EQ(Selected().End(), ParagraphStart(1));

    Drag(view, PMPoint(5, 5), PMPoint(5, 5));
    EXPECT_EQ(Selected().Start(), -1) << "a press beside the text selects nothing";
}

// Whether the area (page coordinates) of page 1 shows the selection's tint in the view.
bool ShowsSelection(PageView& view, const PMRect& area, int32 page = 0) {
    const QImage image = view.viewport()->grab().toImage();
    const QPointF a = view.ToViewport(page, area.LeftTop()), b = view.ToViewport(page, area.RightBottom());
    for (int x = std::max(int(a.x()) + 1, 0); x < std::min(int(b.x()), image.width()); ++x)
        for (int y = std::max(int(a.y()) + 1, 0); y < std::min(int(b.y()), image.height()); ++y) {
            const QColor c = image.pixelColor(x, y);
            if (c.blue() > c.red() + 40) return true;
        }
    return false;
}

TEST_F(PageViewTest, TheViewDrawsTheSelectionWhoeverMadeIt) {
    PageView view;
    view.resize(500, 400);
    view.SetDocument(fDB);
    view.SetZoom(1.5);
    const PMRect word = view.Text()->RangeAreas(0, Story(), 6, 11).front();
    EXPECT_FALSE(ShowsSelection(view, word));
    InterfacePtr<IDocumentSelection> document(fDB, fDB->GetRootUID(), UseDefaultIID());
    InterfacePtr<ISelectionManager> selection(document->QuerySelectionManager());
    InterfacePtr<ITextSelectionSuite> suite(selection, UseDefaultIID());
    ASSERT_TRUE(suite->SetTextSelection(UIDRef(fDB, Story()), RangeData(6, 11), ITextSelectionSuite::kDontScroll,
                                        nullptr));
    EXPECT_TRUE(ShowsSelection(view, word));
    EXPECT_FALSE(ShowsSelection(view, view.Text()->RangeAreas(0, Story(), 0, 5).front())) << "'Hello' is not selected";

    // For a person to look at: the page with "world" selected.
    std::filesystem::create_directories(CORVANE_TEST_TMPDIR);
    std::string error;
    EXPECT_TRUE(host::qtui::SaveSnapshot(&view, CORVANE_TEST_TMPDIR "/page-view-selection.png", &error)) << error;
}

// A selected frame (as Next Overset selects the last frame of a story that does not fit) shows: its edges and a
// handle at each corner, in the selection's colour.
TEST_F(PageViewTest, ASelectedFrameShows) {
    PageView view;
    view.resize(500, 400);
    view.SetDocument(fDB);
    view.SetZoom(1);
    InterfacePtr<IHierarchy> column(fDB, fBuilt.frames.at(0), UseDefaultIID());
    const UID item = column->GetParentUID();
    const std::vector<PMRect> areas = view.Text()->ItemAreas(0, {item});
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas.front(), PMRect(20, 20, 280, 180));
    const PMRect corner(17, 17, 23, 23);
    EXPECT_FALSE(ShowsSelection(view, corner));
    InterfacePtr<IDocumentSelection> document(fDB, fDB->GetRootUID(), UseDefaultIID());
    InterfacePtr<ISelectionManager> selection(document->QuerySelectionManager());
    InterfacePtr<ILayoutSelectionSuite> layout(selection, UseDefaultIID());
    ASSERT_TRUE(layout->SelectPageItems(UIDList(fDB, item)));
    EXPECT_TRUE(ShowsSelection(view, corner));
    EXPECT_TRUE(ShowsSelection(view, PMRect(277, 177, 283, 183))) << "the corner where a story's overset shows";
    EXPECT_TRUE(view.Text()->ItemAreas(0, {UID(item.Get() + 1000)}).empty()) << "no such item";

    // For a person to look at: the page with its frame selected.
    std::filesystem::create_directories(CORVANE_TEST_TMPDIR);
    std::string error;
    EXPECT_TRUE(host::qtui::SaveSnapshot(&view, CORVANE_TEST_TMPDIR "/page-view-frame.png", &error)) << error;
}

// A selected frame taller than the view, brought into view by its middle, shows its end too: the bottom right
// corner, where the mark of a story that does not fit stands.
TEST_F(PageViewTest, TheEndOfASelectedFrameIsBroughtIntoView) {
    Load(R"({"page": {"width": 300, "height": 1200, "margins": 20}, "frames": [{"page": 1, "story": "s"}],
             "stories": {"s": ["Text."]}})");
    PageView view;
    view.resize(500, 400);
    view.SetDocument(fDB);
    view.SetZoom(1);
    InterfacePtr<IHierarchy> column(fDB, fBuilt.frames.at(0), UseDefaultIID());
    const PMPoint end(280, 1180);
    const QRectF visible(QPointF(0, 0), QSizeF(view.viewport()->size()));
    EXPECT_FALSE(view.ShowSelectedFrameEnd()) << "nothing selected";
    InterfacePtr<IDocumentSelection> document(fDB, fDB->GetRootUID(), UseDefaultIID());
    InterfacePtr<ISelectionManager> selection(document->QuerySelectionManager());
    InterfacePtr<ILayoutSelectionSuite> layout(selection, UseDefaultIID());
    ASSERT_TRUE(layout->SelectPageItems(UIDList(fDB, column->GetParentUID())));
    view.CenterOn(0, PMPoint(150, 600));
    EXPECT_FALSE(visible.contains(view.ToViewport(0, end)));
    EXPECT_TRUE(view.ShowSelectedFrameEnd());
    EXPECT_TRUE(visible.contains(view.ToViewport(0, end)));
}

// Cells found or chosen as a table selection show as their whole areas, the cells left out do not.
TEST_F(PageViewTest, SelectedCellsShowWhole) {
    Load(R"({"page": {"width": 300, "height": 200, "margins": 20},
     "paragraphStyles": {"Body": {"size": 10, "leading": 12}}, "defaultStyle": "Body",
     "frames": [{"page": 1, "story": "s"}],
     "stories": {"s": ["Above.", {"table": {"rows": [["a1", "b1"], ["a2", "b2"]], "rowHeight": 30}}, "Below."]}})");
    StoryThreadInfo cell;
    ASSERT_TRUE(Model()->GetNthStoryThread(1, &cell));
    const UID table = cell.dictUID;
    PageView view;
    view.resize(500, 400);
    view.SetDocument(fDB);
    view.SetZoom(1.5);
    const GridArea firstRow{0, 0, 1, 2}, secondRow{1, 0, 2, 2};
    const std::vector<PMRect> selected = view.Text()->CellAreas(0, table, firstRow);
    const std::vector<PMRect> others = view.Text()->CellAreas(0, table, secondRow);
    ASSERT_EQ(selected.size(), 2u);
    ASSERT_EQ(others.size(), 2u);
    EXPECT_GT(selected[0].Height(), 20) << "the whole cell, not its line";
    InterfacePtr<IDocumentSelection> document(fDB, fDB->GetRootUID(), UseDefaultIID());
    InterfacePtr<ISelectionManager> selection(document->QuerySelectionManager());
    InterfacePtr<ITableSelectionSuite> suite(selection, UseDefaultIID());
    ASSERT_TRUE(suite->Select(UIDRef(fDB, table), firstRow));
    for (const PMRect& area : selected) EXPECT_TRUE(ShowsSelection(view, area));
    for (const PMRect& area : others) EXPECT_FALSE(ShowsSelection(view, area));
    EXPECT_TRUE(view.Text()->CellAreas(0, UID(table.Get() + 1000), firstRow).empty()) << "no such table";

    std::filesystem::create_directories(CORVANE_TEST_TMPDIR);
    std::string error;
    EXPECT_TRUE(host::qtui::SaveSnapshot(&view, CORVANE_TEST_TMPDIR "/page-view-cells.png", &error)) << error;
}

// A selection made before the window shows the document (by a script, or the command line, before the window is
// up) shows as soon as the window does, on whichever page it lies.
TEST_F(PageViewTest, ASelectionMadeBeforeTheWindowShowsWithIt) {
    std::string paragraphs;
    for (int i = 0; i < 24; ++i) paragraphs += std::string(i ? ", " : "") + "\"Paragraph " + std::to_string(i) + ".\"";
    Load(R"({"page": {"width": 300, "height": 200, "margins": 20}, "pages": 2,
     "paragraphStyles": {"Body": {"size": 10, "leading": 12}}, "defaultStyle": "Body",
     "frames": [{"pages": [1, 2], "story": "s"}], "stories": {"s": [)" + paragraphs + "]}}");
    const auto [start, end] = Paragraph(Model()->TotalLength() - 2);
    host::qtui::MainWindow window([&](const std::string&, std::string*) {
        InterfacePtr<IDocumentSelection> document(fDB, fDB->GetRootUID(), UseDefaultIID());
        InterfacePtr<ISelectionManager> selection(document->QuerySelectionManager());
        InterfacePtr<ITextSelectionSuite> suite(selection, UseDefaultIID());
        EXPECT_TRUE(suite->SetTextSelection(UIDRef(fDB, Story()), RangeData(start, end - 1),
                                            ITextSelectionSuite::kDontScroll, nullptr));
        return fDB;
    });
    std::string error;
    ASSERT_TRUE(window.OpenDocument("described", &error)) << error;
    window.resize(900, 700);
    window.show();
    QApplication::processEvents();
    QApplication::processEvents();
    PageView& view = *window.View();
    ASSERT_EQ(view.CountPages(), 2);
    const std::vector<PMRect> selected = view.Text()->RangeAreas(1, Story(), start, end - 1);
    ASSERT_FALSE(selected.empty()) << "the last paragraph is on the second page";
    EXPECT_TRUE(ShowsSelection(view, selected.front(), 1));
    EXPECT_EQ(view.horizontalScrollBar()->maximum(), 0) << "the pages fit the width beside the vertical bar";
    std::filesystem::create_directories(CORVANE_TEST_TMPDIR);
    EXPECT_TRUE(host::qtui::SaveSnapshot(&window, CORVANE_TEST_TMPDIR "/window-early-selection.png", &error)) << error;
}

// Scrolling the page view tells the window's layout view which spread is in the middle of the view: that is the
// spread the plug-ins' searches start from when nothing is selected.
TEST_F(PageViewTest, ScrollingTellsTheLayoutViewTheSpreadInView) {
    Load(R"({"page": {"width": 300, "height": 200, "margins": 20}, "pages": 5,
     "frames": [{"pages": [1, 5], "story": "s"}], "stories": {"s": ["Text."]}})");
    host::qtui::MainWindow window([&](const std::string&, std::string*) { return fDB; });
    std::string error;
    ASSERT_TRUE(window.OpenDocument("described", &error)) << error;
    window.resize(900, 500);
    window.show();
    QApplication::processEvents();
    QApplication::processEvents();
    InterfacePtr<ILayoutViewData> data(window.LayoutView(), IID_ILAYOUTVIEWDATA);
    InterfacePtr<ISpreadList> spreads(fDB, fDB->GetRootUID(), UseDefaultIID());
    ASSERT_TRUE(data && spreads);
    PageView& view = *window.View();
    QScrollBar* bar = view.verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    struct Case {
        const char* where;
        int value;
        int32 spread;
    };
    const Case cases[] = {{"the bottom", bar->maximum(), 4}, {"the top", 0, 0}};
    for (const Case& c : cases) {
        bar->setValue(c.value);
        EXPECT_EQ(data->GetShownSpread(), spreads->GetNthSpreadUID(c.spread)) << c.where;
    }
    // The middle of the third page: the third spread, and the page view stays where the user put it.
    view.CenterOn(2, PMPoint(150, 100));
    const int scrolled = bar->value();
    EXPECT_EQ(data->GetShownSpread(), spreads->GetNthSpreadUID(2));
    InterfacePtr<ISpread> third(fDB, spreads->GetNthSpreadUID(2), UseDefaultIID());
    InterfacePtr<IGeometry> page(fDB, third->GetNthPageUID(0), UseDefaultIID());
    // Within a pixel of the view.
    EXPECT_NEAR(data->GetCenter().X().Get(), (page->GetBounds().Left() + 150).Get(), 1);
    EXPECT_NEAR(data->GetCenter().Y().Get(), (page->GetBounds().Top() + 100).Get(), 1);
    QApplication::processEvents();
    EXPECT_EQ(bar->value(), scrolled);
}

// A zoom typed into the window's zoom box is taken on Return, one of its list or not; a number that begins one of the
// list's ("30" of "300%") is the number typed, not completed to the list's.
TEST_F(PageViewTest, AZoomTypedInTheBoxIsTaken) {
    host::qtui::MainWindow window([&](const std::string&, std::string*) { return fDB; });
    std::string error;
    ASSERT_TRUE(window.OpenDocument("described", &error)) << error;
    window.show();
    QApplication::processEvents();
    QComboBox* box = window.findChild<QComboBox*>();
    ASSERT_TRUE(box && box->lineEdit());
    window.activateWindow();
    box->lineEdit()->setFocus();
    QApplication::processEvents();
    for (const char* typed : {"60", "150%", "30", "12"}) {
        SCOPED_TRACE(typed);
        box->lineEdit()->selectAll();
        for (QChar c : QString(typed))
            for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
                QKeyEvent event(type, 0, Qt::NoModifier, QString(c));
                QApplication::sendEvent(box->lineEdit(), &event);
            }
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent event(type, Qt::Key_Return, Qt::NoModifier, QString("\r"));
            QApplication::sendEvent(box->lineEdit(), &event);
        }
        EXPECT_NEAR(window.View()->Zoom(), QString(typed).remove('%').toDouble() / 100, 1e-9);
    }
}

// Closing a window whose document has unsaved changes asks about it by its file's name, and Save As offers a saved
// document named after the description the document was built from, beside it.
TEST_F(PageViewTest, TheSaveQuestionAndSaveAsNameTheDocumentsFile) {
    host::qtui::MainWindow window([&](const std::string&, std::string*) { return fDB; });
    const std::string dir = std::filesystem::path(::testing::TempDir()).string();
    std::string error;
    ASSERT_TRUE(window.OpenDocument(dir + "/widows.json", &error)) << error;
    window.show();
    QApplication::processEvents();
    fDB->SetModified(kTrue);
    QString asked, offered;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        asked = box->text();
        // Save: the document has no file yet, so Save As asks where.
        QTimer::singleShot(0, [&] {
            auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!chooser) return;
            offered = chooser->selectedFiles().value(0);
            chooser->reject();
        });
        box->button(QMessageBox::Save)->click();
    });
    EXPECT_FALSE(window.close()) << "no file chosen: the window stays";
    EXPECT_EQ(asked, QString::fromUtf8("Save the changes to \u201Cwidows.json\u201D?"));
    EXPECT_EQ(std::filesystem::path(offered.toStdString()), std::filesystem::path(dir) / "widows.cvd");
    fDB->SetModified(kFalse);
}

// A facing document shows its spreads one under another, the pages of each side by side as the spread places them:
// the left page's right edge is the right page's left edge, so that a frame across the spine reads as one piece.
// A document of single pages shows them one under another.
TEST_F(PageViewTest, TheViewShowsSpreadsWithTheirPagesSideBySide) {
    struct Case {
        const char* document;
        int32 pages;
        bool facing;
    };
    const Case cases[] = {
        {R"({"page": {"width": 300, "height": 200, "margins": 20}, "pagesPerSpread": 2, "pages": 3,
          "frames": [{"page": 1, "bounds": [200, 20, 400, 120], "story": "s"}],
          "stories": {"s": ["Across the spine."]}})",
         3, true},
        {R"({"page": {"width": 300, "height": 200, "margins": 20}, "pages": 2,
          "frames": [{"page": 1, "story": "s"}], "stories": {"s": ["Text."]}})",
         2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document);
        Load(c.document);
        PageView view;
        view.resize(900, 900);
        view.SetDocument(fDB);
        ASSERT_EQ(view.CountPages(), c.pages);
        const QRectF first = view.PageArea(0), second = view.PageArea(1);
        if (c.facing) {
            EXPECT_NEAR(second.left(), first.right(), 0.5);
            EXPECT_NEAR(second.top(), first.top(), 0.5);
            // The third page opens the next spread, under the first one: a left page alone, where left pages
            // stand (left of the spine), not in the middle.
            EXPECT_GT(view.PageArea(2).top(), first.bottom());
            EXPECT_NEAR(view.PageArea(2).left(), first.left(), 0.5);
        } else {
            EXPECT_NEAR(second.left(), first.left(), 0.5);
            EXPECT_GT(second.top(), first.bottom());
        }
    }
}

}  // namespace
