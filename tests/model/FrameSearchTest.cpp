// The frame-level searches for runts and overset text, from the selection through a story and through the
// document's frames, with the question whether to go on from the start.
#include "RunnerTestSupport.h"

#include "model/interfaces/IVessaFitTypeSuite.h"
#include "model/suites/FrameSearch.h"

#include "layout/IHierarchy.h"
#include "objmodel/Utils.h"
#include "select/ISelection.h"
#include "support/ConcreteSelections.h"
#include "support/ScriptedAlerts.h"
#include "text/ITextModel.h"

#include <gtest/gtest.h>

namespace {

using namespace corvane::test;

std::string Lines(int32 n) {
    std::string s;
    for (int32 i = 0; i < n; ++i) s += (i ? " " : "") + std::string("lorem ipsum dolor sit");
    return s;
}

// Story "s" runs through two frames of two 95 pt columns (nine lines each): paragraph 0 ends in the runt
// "abcd", paragraph 1 fills the rest of the first frame and goes on into the second, paragraph 2 is one line.
std::string Doc(const std::string& more = "") {
    return R"({"page": {"width": 240, "height": 150, "margins": 20}, "pages": 3,
        "paragraphStyles": {"Body": {"size": 10, "leading": 12}}, "defaultStyle": "Body",
        "frames": [{"page": 1, "columns": 2, "gutter": 10, "story": "s"},
                   {"page": 2, "columns": 2, "gutter": 10, "story": "s"}, {"page": 3, "story": "o"}],
        "stories": {"s": ["lorem ipsum dolor sit abcd", ")" +
           Lines(20) + R"(", "lorem ipsum dolor sit"], "o": [")" + Lines(40) + R"("]}})" + more;
}
constexpr TextIndex kRuntEnd = 26;

// A story on one frame whose table's second row cannot fit in it: that row's cells are overset.
std::string TableDoc() {
    return R"({"page": {"width": 240, "height": 150, "margins": 20},
        "paragraphStyles": {"Body": {"size": 10, "leading": 12}}, "defaultStyle": "Body",
        "frames": [{"page": 1, "story": "c"}],
        "stories": {"c": ["Before.", {"table": {"rows": [["a", "b"], [")" +
           Lines(30) + R"(", "d"]]}}, "After."]}})";
}

// A story on one frame whose text runs on past it, with a table anchored in that overset text; another overset
// story on page 2.
std::string TableInOversetDoc() {
    return R"({"page": {"width": 240, "height": 150, "margins": 20}, "pages": 2,
        "paragraphStyles": {"Body": {"size": 10, "leading": 12}}, "defaultStyle": "Body",
        "frames": [{"page": 1, "story": "c"}, {"page": 2, "story": "o"}],
        "stories": {"c": [")" + Lines(30) + R"(", {"table": {"rows": [["a", "b"], ["c", "d"]]}}, "After."],
                    "o": [")" + Lines(40) + R"("]}})";
}

class FrameSearchTest : public RunnerTest {
public:
    void SetUp() override { Load(Doc()); }
    InterfacePtr<ISelectionManager> Selection() const {
        Utils<ISelectionUtils> utils;
        return InterfacePtr<ISelectionManager>(utils->QueryActiveSelection());
    }
    InterfacePtr<IVessaFitTypeSuite> S() const {
        return InterfacePtr<IVessaFitTypeSuite>(Selection(), UseDefaultIID());
    }
    void Caret(TextIndex at, const std::string& story = "s") const {
        InterfacePtr<ITextSelectionSuite> text(Selection(), UseDefaultIID());
        ASSERT_TRUE(text->SetTextSelection(UIDRef(fDB, fBuilt.Story(story)), RangeData(at, at),
                                           ITextSelectionSuite::kDontScroll, nullptr));
    }
    // The target T of the active concrete selection.
    template <class T>
    InterfacePtr<T> Active() const {
        InterfacePtr<IPMUnknown> concrete(Selection()->QueryActiveConcreteSelection());
        return InterfacePtr<T>(concrete, UseDefaultIID());
    }
    // The selected text range; (-1, -1) when no text is selected.
    RangeData Selected() const {
        if (Selection()->GetSelectionKind() != ISelectionManager::kTextSelected) return RangeData();
        return Active<ITextTarget>()->GetRange();
    }
    InterfacePtr<IDocument> Document() const { return InterfacePtr<IDocument>(fBuilt.document, UseDefaultIID()); }
};

TEST_F(FrameSearchTest, TheStorySearchStartsBehindTheSelection) {
    bool16 found = kFalse;
    Caret(3);
    ASSERT_EQ(S()->SelectNextOrphan(6, found), 0);
    EXPECT_EQ(found, kTrue);
    EXPECT_EQ(Selected(), RangeData(0, kRuntEnd));
    Caret(kRuntEnd + 2);
    ASSERT_EQ(S()->SelectNextOrphan(6, found), 0);
    EXPECT_EQ(found, kFalse) << "the runt lies before the selection";
    EXPECT_EQ(Selected(), RangeData(kRuntEnd + 2, kRuntEnd + 2));
}

// The selected story flows on into a second frame: that frame does not start the story over (which would
// find the runt before the selection without asking); at the end the user is asked, and No keeps the selection.
TEST_F(FrameSearchTest, TheDocumentSearchAsksBeforeGoingRoundAndNoKeepsTheSelection) {
    for (int16 answer : {2, 1}) {
        SCOPED_TRACE(answer);
        Caret(kRuntEnd + 2);
        bool16 found = -1;
        {
            ScriptedAlerts alerts;
            alerts.Expect(CAlert::kQuestion, "0xBA400kVessaContinueSearchStringKey", answer);
            ASSERT_EQ(S()->SelectNextOrphanInDocument(Document(), 6, found), 0);
        }
        EXPECT_EQ(found, kTrue) << "found, or stopped by the user: nothing more to tell";
        EXPECT_EQ(Selected(), answer == 1 ? RangeData(0, kRuntEnd) : RangeData(kRuntEnd + 2, kRuntEnd + 2));
    }
}

TEST_F(FrameSearchTest, ADocumentSearchFromNothingSelectedAsksNothing) {
    Selection()->DeselectAll();
    bool16 found = -1;
    ASSERT_EQ(S()->SelectNextOrphanInDocument(Document(), 6, found), 0);
    EXPECT_EQ(found, kTrue) << "from the first frame";
    EXPECT_EQ(Selected(), RangeData(0, kRuntEnd));
    Selection()->DeselectAll();
    ASSERT_EQ(S()->SelectNextOrphanInDocument(Document(), 1, found), 0);
    EXPECT_EQ(found, kFalse) << "no runt shorter than one character, and nothing to go round to";
    EXPECT_EQ(S()->SelectNextOrphanInDocument(nullptr, 6, found), 1);
}

// The searches keep nothing of the selection: its concrete objects go with the document.
TEST_F(FrameSearchTest, AnOversetStoryIsSelectedByItsLastFrameUnlessTheSelectionIsAtItsEnd) {
    const int32 alive = ConcreteSelections().alive;
    Caret(0, "o");
    bool16 found = kFalse;
    ASSERT_EQ(S()->SelectNextOverset(found), 0);
    EXPECT_EQ(found, kTrue);
    ASSERT_EQ(Selection()->GetSelectionKind(), ISelectionManager::kLayoutSelected);
    InterfacePtr<IHierarchy> frame(fDB, fBuilt.frames.at(2), UseDefaultIID());
    EXPECT_EQ(Active<ILayoutTarget>()->GetItemList().GetUIDs(), UIDList(fDB, frame->GetParentUID()).GetUIDs());

    const TextIndex last = Model("o")->GetPrimaryStoryThreadSpan() - 1;
    EXPECT_TRUE(corvane::model::SelectNextOverset(UIDRef(fDB, fBuilt.Story("s")), kFalse, nullptr) == kFalse)
        << "a story that fits";
    Caret(last, "o");
    EXPECT_EQ(corvane::model::SelectNextOverset(UIDRef(fDB, fBuilt.Story("o")), kFalse, nullptr), kFalse);
    EXPECT_EQ(Selected(), RangeData(last, last));
    ASSERT_EQ(fSession.Application()->CloseDocument(Document()), kSuccess);
    fDB = nullptr;
    EXPECT_EQ(ConcreteSelections().alive, alive);
}

// Page 1 holds two overset stories, "low" made first but standing below "high"; page 2 a story that fits.
std::string TwoOversetStories() {
    return R"({"page": {"width": 240, "height": 150, "margins": 20}, "pages": 2,
        "paragraphStyles": {"Body": {"size": 10, "leading": 12}}, "defaultStyle": "Body",
        "frames": [{"page": 1, "bounds": [0, 60, 200, 40], "story": "low"},
                   {"page": 1, "bounds": [0, 0, 200, 40], "story": "high"}, {"page": 2, "story": "fits"}],
        "stories": {"low": [")" + Lines(20) + R"("], "high": [")" + Lines(20) + R"("],
                    "fits": ["lorem ipsum"]}})";
}

// The document search takes the overset stories as a reader meets them, from the one selected; the end question
// comes only when none lies ahead, and going on from the start finds every overset story, the selected one too.
TEST_F(FrameSearchTest, TheDocumentSearchSelectsTheNextOversetStoryInReadingOrder) {
    enum Start { kCaretAtStart, kFrame, kToTheEnd };
    struct Case {
        const char* name;
        std::string document;
        const char* story;  // where the user is: its text, or its frame (in the description's order)
        size_t frame;
        Start start;
        int16 answer;   // to the end question; 0: none is asked
        int32 selected;  // the frame selected at the end; -1: the user's selection stays
    };
    const Case cases[] = {
        {"a caret in an overset story selects that story", TwoOversetStories(), "high", 1, kCaretAtStart, 0, 1},
        {"from its selected frame the next overset story, below it", TwoOversetStories(), "high", 1, kFrame, 0, 0},
        {"from the last overset story round to the first", TwoOversetStories(), "low", 0, kFrame, 1, 1},
        {"a story selected to its end goes round to the first", TwoOversetStories(), "low", 0, kToTheEnd, 1, 1},
        {"the only overset story, selected to its end, is found going round", Doc(), "o", 2, kToTheEnd, 1, 2},
        {"no to the end question keeps the selection", Doc(), "o", 2, kToTheEnd, 2, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.document);
        const RangeData text(0, c.start == kToTheEnd ? Model(c.story)->GetPrimaryStoryThreadSpan() - 1 : 0);
        if (c.start == kFrame) {
            InterfacePtr<IHierarchy> frame(fDB, fBuilt.frames.at(c.frame), UseDefaultIID());
            InterfacePtr<ILayoutSelectionSuite> layout(Selection(), UseDefaultIID());
            ASSERT_TRUE(layout->SelectPageItems(UIDList(fDB, frame->GetParentUID())));
        } else {
            InterfacePtr<ITextSelectionSuite> suite(Selection(), UseDefaultIID());
            ASSERT_TRUE(suite->SetTextSelection(UIDRef(fDB, fBuilt.Story(c.story)), text,
                                                ITextSelectionSuite::kDontScroll, nullptr));
        }
        bool16 found = -1;
        {
            ScriptedAlerts alerts;
            if (c.answer) alerts.Expect(CAlert::kQuestion, "0xBA400kVessaContinueSearchStringKey", c.answer);
            ASSERT_EQ(S()->SelectNextOversetInDocument(Document(), found), 0);
        }
        EXPECT_EQ(found, kTrue);
        if (c.selected < 0) {
            EXPECT_EQ(Selected(), text);
            continue;
        }
        ASSERT_EQ(Selection()->GetSelectionKind(), ISelectionManager::kLayoutSelected);
        InterfacePtr<IHierarchy> frame(fDB, fBuilt.frames.at(size_t(c.selected)), UseDefaultIID());
        EXPECT_EQ(Active<ILayoutTarget>()->GetItemList().GetUIDs(), UIDList(fDB, frame->GetParentUID()).GetUIDs());
    }
}

// A story that starts in a frame of a master page and goes on in a frame of a page is shown there, overset mark and
// all: the document search selects its frame on the page.
TEST_F(FrameSearchTest, AStoryThatStartsOnAMasterPageIsFoundWhereAPageShowsIt) {
    Load(R"({"page": {"width": 300, "height": 200, "margins": 20}, "pages": {"count": 2, "master": "A"},
        "masters": [{"name": "A", "frames": [{"page": 1, "bounds": [20, 2, 260, 16], "story": "s"}]}],
        "frames": [{"page": 2, "bounds": [20, 30, 260, 150], "story": "s"}],
        "stories": {"s": [")" + Lines(40) + R"("]}})");
    bool16 found = kFalse;
    ASSERT_EQ(S()->SelectNextOversetInDocument(Document(), found), 0);
    EXPECT_EQ(found, kTrue);
    ASSERT_EQ(Selection()->GetSelectionKind(), ISelectionManager::kLayoutSelected);
    InterfacePtr<IHierarchy> frame(fDB, fBuilt.frames.at(0), UseDefaultIID());
    EXPECT_EQ(Active<ILayoutTarget>()->GetItemList().GetUIDs(), UIDList(fDB, frame->GetParentUID()).GetUIDs());
}

TEST_F(FrameSearchTest, AnOversetCellIsSelectedAndTheNextSearchGoesOnBehindIt) {
    Load(TableDoc());
    InterfacePtr<ITextModel> model = Model("c");
    StoryThreadInfo thread;
    std::vector<StoryThreadInfo> cells;
    for (int32 n = 1; model->GetNthStoryThread(n, &thread); ++n) cells.push_back(thread);
    ASSERT_EQ(cells.size(), 4u);
    Caret(0, "c");
    bool16 found = kFalse;
    ASSERT_EQ(S()->SelectNextOverset(found), 0);
    EXPECT_EQ(found, kTrue);
    EXPECT_EQ(Selected(), RangeData(cells[2].start, cells[2].end)) << "the first cell of the row that does not fit";
    ASSERT_EQ(S()->SelectNextOverset(found), 0);
    EXPECT_EQ(found, kTrue);
    EXPECT_EQ(Selected(), RangeData(cells[3].start, cells[3].end)) << "from behind the selected cell";
}

// A table that stands in the story's overset text shows none of its cells: the search selects the story's last
// frame, as for any overset story, and from that frame the document search goes on to the next overset story
// instead of stepping through the cells no frame shows.
TEST_F(FrameSearchTest, TheCellsOfATableInOversetTextAreTheStorysOverset) {
    Load(TableInOversetDoc());
    Caret(0, "c");
    bool16 found = kFalse;
    ASSERT_EQ(S()->SelectNextOverset(found), 0);
    EXPECT_EQ(found, kTrue);
    ASSERT_EQ(Selection()->GetSelectionKind(), ISelectionManager::kLayoutSelected);
    InterfacePtr<IHierarchy> first(fDB, fBuilt.frames.at(0), UseDefaultIID());
    EXPECT_EQ(Active<ILayoutTarget>()->GetItemList().GetUIDs(), UIDList(fDB, first->GetParentUID()).GetUIDs());
    ASSERT_EQ(S()->SelectNextOversetInDocument(Document(), found), 0);
    EXPECT_EQ(found, kTrue);
    ASSERT_EQ(Selection()->GetSelectionKind(), ISelectionManager::kLayoutSelected);
    InterfacePtr<IHierarchy> second(fDB, fBuilt.frames.at(1), UseDefaultIID());
    EXPECT_EQ(Active<ILayoutTarget>()->GetItemList().GetUIDs(), UIDList(fDB, second->GetParentUID()).GetUIDs());
}

}  // namespace
