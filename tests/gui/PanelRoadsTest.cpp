// The roads a person walks with the panel's search buttons, in a document open in its window as the desktop
// window opens it: each step goes to the next violation in its direction from the one shown, after a fix as
// after a search of the whole scope; the end question comes only when none is left in that direction; the
// description always describes the violation selected. Every road is checked against the runner's own list.
#include "PanelTestSupport.h"

#include "app/IFrontViewUtils.h"
#include "app/ISession.h"
#include "layout/IHierarchy.h"
#include "layout/ISpread.h"
#include "ui/IActionComponent.h"
#include "ui/IActiveContext.h"
#include "ui/IDocumentPresentation.h"

#include <functional>
#include <optional>

namespace corvane::test {
namespace {

constexpr const char* kRunt =
    "\"The quick brown fox jumps over the lazy dog and keeps running far away from the hunters who follow dog.\"";

// Two stories made in the other order than a reader meets them: "front" on page 1, "body" on page 2. In reading
// order the runts are the front's (entry 0), then the body's first, third and fourth paragraphs (entries 1 to 3).
const std::string kTwoStories = std::string(R"({"page": {"width": 300, "height": 300, "margins": 20}, "pages": 2,
 "frames": [{"page": 1, "bounds": [0, 0, 260, 260], "story": "front"},
            {"page": 2, "bounds": [0, 0, 260, 260], "story": "body"}],
 "stories": {"body": [)") + kRunt + R"(, "A short clean paragraph.", )" + kRunt + ", " + kRunt + R"(],
             "front": ["Short and clean opening.", )" + kRunt + "]}}";

// A book of four pages, one story through them, each page starting with a paragraph that ends in a runt: entry
// n of the runner's list stands at the top of page n + 1.
const std::string kFourPages = std::string(R"({"page": {"width": 300, "height": 300, "margins": 20}, "pages": 4,
 "paragraphStyles": {"Page": {"start": "page"}},
 "frames": [{"pages": [1, 4], "story": "body"}],
 "stories": {"body": [)") + R"({"style": "Page", "text": )" + kRunt + R"(}, {"style": "Page", "text": )" + kRunt +
                                R"(}, {"style": "Page", "text": )" + kRunt + R"(}, {"style": "Page", "text": )" +
                                kRunt + "}]}}";

class PanelRoadsTest : public PanelTest {
public:
    // The window shows spread `index` (from 0), as it is told when the user scrolls it into view.
    void ShowSpread(int32 index) const {
        InterfacePtr<ISpreadList> spreads(fBuilt.document, UseDefaultIID());
        Utils<IFrontViewUtils> front;
        InterfacePtr<IControlView> view(front->QueryFrontLayoutView());
        InterfacePtr<ILayoutViewData> data(view, IID_ILAYOUTVIEWDATA);
        ASSERT_TRUE(data && data->ShowPoint(spreads->GetNthSpreadUID(index), PMPoint(150, 150)));
        ASSERT_EQ(front->GetCurrentSpread(view.get()), spreads->GetNthSpreadUID(index));
    }
    // The document in its window, as the desktop window opens it, with the panel shown.
    void OpenInWindow(const std::string& description) {
        Load(description);
        Utils<IDocumentPresentationUtils> windows;
        ASSERT_TRUE(windows->OpenPresentation(fBuilt.document));
        ShowPanel();
    }
    RangeData Selected() const {
        InterfacePtr<IPMUnknown> concrete(Selection()->QueryConcreteSelection(kTextSelectionBoss));
        InterfacePtr<ITextTarget> text(concrete.get(), UseDefaultIID());
        return Selection()->GetSelectionKind() == ISelectionManager::kTextSelected ? text->GetRange() : RangeData(-1, -1);
    }
    // Entry `index` of the runner's list: its range and the description the panel gives of it.
    struct Entry {
        RangeData range;
        std::string description;
    };
    Entry EntryOf(int32 index) const {
        ClassID kind;
        PMString violation, recommended;
        Host::TextRange range;
        Runner()->GetRuleViolationInfo(index, kind, violation, recommended, range);
        return {range.GetRange(), "Violation: " + violation.GetString() + "\nRecommended fix: " + recommended.GetString()};
    }
    RangeData RangeOf(int32 index) const { return EntryOf(index).range; }
    // The panel shows entry `index` of the runner's list (-1: none), selected in the text, and counts `count`.
    void ExpectShown(int32 index, int32 count) const {
        EXPECT_EQ(Runner()->GetAllRuleViolationCount(), count);
        EXPECT_EQ(Text(W::kErrorCount), count == 0   ? std::string("No errors")
                                        : count == 1 ? std::string("1 error")
                                                     : std::to_string(count) + " errors");
        if (index < 0) {
            EXPECT_EQ(Text(W::kDescription), count == 0 ? "No rule violations were found." : "");
            return;
        }
        EXPECT_EQ(Runner()->GetViolationIndex(), index);
        EXPECT_EQ(Selected(), RangeOf(index));
        EXPECT_EQ(Text(W::kDescription), EntryOf(index).description);
    }
};

struct Step {
    WidgetID button;
    // The one alert the press shows (its kind and a part of its text) and the answer; none when nullptr.
    const char* alert = nullptr;
    CAlert::AlertKind kind = CAlert::kQuestion;
    int16 answer = 1;
};

TEST_F(PanelRoadsTest, EachStepGoesToTheNextViolationInItsDirection) {
    constexpr const char* kFinished = "0x10BA00kFinishedSearchingDocumentStringKey";
    struct Road {
        const char* name;
        const char* caretStory;  // nullptr: nothing selected, the window shows page 1
        TextIndex caret;
        std::vector<Step> steps;
        int32 shown;  // the entry of the runner's list shown at the end; -1 none
        int32 count;
    };
    const Road roads[] = {
        {"find all then find next", nullptr, 0, {{W::kFindAll}, {W::kFindNext}}, 1, 4},
        {"find all from the middle of the book starts at the caret, as find next does", "body", 120,
         {{W::kFindAll}, {W::kFindNext}}, 3, 4},
        {"find next from the front goes on in the body", "front", 0, {{W::kFindNext}, {W::kFindNext}}, 1, 4},
        {"find next twice then fix next", nullptr, 0, {{W::kFindNext}, {W::kFindNext}, {W::kFixFindNext}}, 1, 3},
        {"find next twice then fix previous", nullptr, 0,
         {{W::kFindNext}, {W::kFindNext}, {W::kFixFindPrevious}}, 0, 3},
        {"find next, fix, then find next", nullptr, 0, {{W::kFindNext}, {W::kFixFound}, {W::kFindNext}}, 0, 3},
        {"fix all then fix next", nullptr, 0,
         {{W::kFixAll, kFinished, CAlert::kInformation}, {W::kFixFindNext, kFinished, CAlert::kInformation}}, -1, 0},
        {"a backward walk from the end asks at the beginning", "body", 300,
         {{W::kFindPrevious},
          {W::kFindPrevious},
          {W::kFindPrevious},
          {W::kFindPrevious},
          {W::kFindPrevious, "The beginning of the document was reached", CAlert::kQuestion, 2}},
         0, 4},
        {"no at the beginning, then fix previous asks again and yes goes to the end", nullptr, 0,
         {{W::kFindNext},
          {W::kFindPrevious, "The beginning of the document was reached", CAlert::kQuestion, 2},
          {W::kFixFindPrevious, "The beginning of the document was reached", CAlert::kQuestion, 1}},
         2, 3},
        {"yes at the end goes on from the beginning", nullptr, 0,
         {{W::kFindAll},
          {W::kFindNext},
          {W::kFindNext},
          {W::kFindNext},
          {W::kFindNext, "The end of the document was reached. Continue from the beginning?", CAlert::kQuestion, 1}},
         0, 4},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        OpenInWindow(kTwoStories);
        ScriptedAlerts alerts;
        if (road.caretStory) SelectText(RangeData(road.caret), road.caretStory);
        for (const Step& step : road.steps) {
            if (step.alert) alerts.Expect(step.kind, step.alert, step.answer);
            ASSERT_TRUE(Click(step.button)) << "button " << step.button.Get();
        }
        ExpectShown(road.shown, road.count);
        Utils<IPanelMgr>()->HidePanelByWidgetID(W::kPanel);
    }
}

// With nothing selected (the user clicked the margin), a search starts from the spread the window shows: forward at
// the first violation on it or after it, backward at the last one before it; the end question comes only when
// none lies that way. Find All shows what Find > shows, and the two fix-and-find buttons go the same road.
TEST_F(PanelRoadsTest, WithNothingSelectedASearchStartsFromTheSpreadInView) {
    struct Road {
        const char* name;
        int32 spread;  // the spread in view when the user starts
        std::vector<Step> steps;
        int32 shown;
    };
    constexpr const char* kEnd = "The end of the document was reached";
    constexpr const char* kBeginning = "The beginning of the document was reached";
    const Road roads[] = {
        {"find next shows the violation at the top of the page in view", 2, {{W::kFindNext}}, 2},
        {"find previous shows the one on the page before", 2, {{W::kFindPrevious}}, 1},
        {"find all shows what find next shows", 2, {{W::kFindAll}}, 2},
        {"fix and find next, with nothing to fix, finds the next", 2, {{W::kFixFindNext}}, 2},
        {"fix and find previous mirrors it", 2, {{W::kFixFindPrevious}}, 1},
        {"find next goes on to the last page without a question", 2, {{W::kFindNext}, {W::kFindNext}}, 3},
        {"on the last page the second find next asks at the end", 3,
         {{W::kFindNext}, {W::kFindNext, kEnd, CAlert::kQuestion, 2}}, 3},
        {"on the first page find previous asks at the beginning and goes on from the end", 0,
         {{W::kFindPrevious, kBeginning, CAlert::kQuestion, 1}}, 3},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        OpenInWindow(kFourPages);
        ScriptedAlerts alerts;
        ShowSpread(road.spread);
        Selection()->DeselectAll();
        for (const Step& step : road.steps) {
            if (step.alert) alerts.Expect(step.kind, step.alert, step.answer);
            ASSERT_TRUE(Click(step.button)) << "button " << step.button.Get();
        }
        ExpectShown(road.shown, 4);
        Utils<IPanelMgr>()->HidePanelByWidgetID(W::kPanel);
    }
}

// The menu's Find Next and Find Previous start from the spread in view as the panel's buttons do.
TEST_F(PanelRoadsTest, TheMenusStepsStartFromTheSpreadInViewToo) {
    const std::pair<ActionID, int32> cases[] = {{kFindNextActionID, 2}, {kFindPreviousActionID, 1}};
    for (const auto& [action, shown] : cases) {
        SCOPED_TRACE(action.Get());
        OpenInWindow(kFourPages);
        ShowSpread(2);
        Selection()->DeselectAll();
        InterfacePtr<IActionComponent> menu(CreateObject2<IActionComponent>(kVessaActionComponentBoss));
        menu->DoAction(GetExecutionContextSession()->GetActiveContext(), action, SysPoint(), nullptr);
        ExpectShown(shown, 4);
        Utils<IPanelMgr>()->HidePanelByWidgetID(W::kPanel);
    }
}

// On facing pages a reader takes the left page before the right one, whatever stands higher on the right: from
// the caret in the left page's story, Find > goes on to the right page's runt without asking.
TEST_F(PanelRoadsTest, FacingPagesAreReadLeftPageFirst) {
    const std::string facing = std::string(R"({"page": {"width": 300, "height": 300, "margins": 20}, "pages": 2,
     "pagesPerSpread": 2,
     "frames": [{"page": 1, "bounds": [0, 140, 260, 120], "story": "left"},
                {"page": 2, "bounds": [0, 0, 260, 120], "story": "right"}],
     "stories": {"right": [)") + kRunt + R"(], "left": [)" + kRunt + "]}}";
    OpenInWindow(facing);
    ScriptedAlerts alerts;
    SelectText(RangeData(0), "left");
    ASSERT_TRUE(Click(W::kFindNext));
    EXPECT_EQ(Runner()->GetViolationIndex(), 0);
    ASSERT_TRUE(Click(W::kFindNext));
    ExpectShown(1, 2);
    ClassID kind;
    PMString violation, recommended;
    Host::TextRange range;
    Runner()->GetRuleViolationInfo(1, kind, violation, recommended, range);
    EXPECT_EQ(::GetUID(range.GetModel()), fBuilt.Story("right"));
}

// Two rules' violations of one paragraph stand at one place. After the second of them is fixed, the steps go on
// from its rank in the list: forward to the next paragraph's, backward to the first rule's of the same paragraph.
TEST_F(PanelRoadsTest, AfterAFixTheStepsGoOnFromTheFixedViolationsRankAtItsPlace) {
    const std::string twoRules = std::string(R"({"page": {"width": 300, "height": 300, "margins": 20}, "pages": 1,
     "frames": [{"page": 1, "bounds": [0, 0, 260, 260], "story": "s"}],
     "stories": {"s": [)") + kRunt + ", " + kRunt + R"(]},
     "fittingStyles": {"Two": {"rules": [
       {"kind": "atLeastLines", "options": {"line_count": 4}, "attributes": ["tracking"]},
       {"kind": "runts", "attributes": ["tracking"]}]}}})";
    struct Road {
        const char* name;
        WidgetID after;  // the press after the fix
        int32 shown;     // in the list as it stands after the fix: [at least (1st), at least (2nd), runt (2nd)]
    };
    const Road roads[] = {{"find next", W::kFindNext, 1}, {"find previous", W::kFindPrevious, 0}};
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        OpenInWindow(twoRules);
        ASSERT_TRUE(Choose(W::kStyleDropDown, ItemIndex(W::kStyleDropDown, "Two")));
        ScriptedAlerts alerts;
        SelectText(RangeData(0));
        ASSERT_TRUE(Click(W::kFindNext));
        ASSERT_TRUE(Click(W::kFindNext));
        ASSERT_EQ(Runner()->GetAllRuleViolationCount(), 4);
        ASSERT_EQ(Runner()->GetViolationIndex(), 1);
        ASSERT_EQ(RangeOf(0), RangeOf(1)) << "the paragraph's two violations";
        ASSERT_TRUE(Click(W::kFixFound));
        ASSERT_EQ(Runner()->GetAllRuleViolationCount(), 3);
        ASSERT_TRUE(Click(road.after));
        ExpectShown(road.shown, 3);
        Utils<IPanelMgr>()->HidePanelByWidgetID(W::kPanel);
    }
}

// Each button's handler passes its direction and its fix flag on: with the body's first runt shown (entry 1), a
// button steps forward or backward, fixing the violation shown first or not, as the panel's wiring says; Find All
// searches afresh and shows the violation selected.
TEST_F(PanelRoadsTest, EachButtonStepsInItsDirectionAndFixesWhenItSays) {
    struct Case {
        WidgetID button;
        const char* name;
        int32 shown;  // the entry shown after the press, in the runner's list as it then stands
        int32 count;  // 3 when the press fixed the violation shown
    };
    const Case cases[] = {{W::kFindNext, "find next", 2, 4},          {W::kFindPrevious, "find previous", 0, 4},
                          {W::kFixFindNext, "fix and find next", 1, 3}, {W::kFixFindPrevious, "fix and find previous", 0, 3},
                          {W::kFindAll, "find all", 1, 4},             {W::kFixFound, "fix found", -1, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenInWindow(kTwoStories);
        ASSERT_TRUE(Click(W::kFindNext));
        ASSERT_TRUE(Click(W::kFindNext));
        ASSERT_EQ(Runner()->GetViolationIndex(), 1);
        const RangeData shown = Selected();
        const int32 depth = CmdUtils::GetUndoDepth();
        ASSERT_TRUE(Click(c.button));
        const bool fixed = c.count == 3;
        EXPECT_EQ(CmdUtils::GetUndoDepth() - depth, fixed ? 1 : 0);
        if (c.shown >= 0) {
            ExpectShown(c.shown, c.count);
        } else {
            // Fixing the one shown leaves the selection on it, described no more.
            EXPECT_EQ(Selected(), shown);
            EXPECT_EQ(Text(W::kDescription), "");
            EXPECT_EQ(Text(W::kErrorCount), "3 errors");
        }
        Utils<IPanelMgr>()->HidePanelByWidgetID(W::kPanel);
    }
}

// "Fix" after the panel's own searches fixes the violation shown, as one undo step; with nothing left to fix
// it is disabled, never a press that does nothing.
TEST_F(PanelRoadsTest, FixAfterTheSearchesFixesTheViolationShown) {
    struct Case {
        const char* name;
        std::vector<WidgetID> search;
        const char* caretStory;
        TextIndex caret;
    };
    const Case cases[] = {{"find next", {W::kFindNext}, nullptr, 0},
                          {"find previous", {W::kFindPrevious}, "body", 300},
                          {"find all", {W::kFindAll}, nullptr, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenInWindow(kTwoStories);
        if (c.caretStory) SelectText(RangeData(c.caret), c.caretStory);
        for (WidgetID button : c.search) ASSERT_TRUE(Click(button));
        const RangeData shown = Selected();
        ASSERT_TRUE(Enabled(W::kFixFound));
        const int32 depth = CmdUtils::GetUndoDepth();
        ASSERT_TRUE(Click(W::kFixFound));
        EXPECT_EQ(CmdUtils::GetUndoDepth(), depth + 1);
        EXPECT_EQ(CmdUtils::GetUndoName().GetKey(), "0xBA400kFixPellixRuleViolationsStringKey");
        EXPECT_EQ(Runner()->GetAllRuleViolationCount(), 3);
        // The fixed paragraph is no violation any more: a search of the document finds the three others.
        InterfacePtr<IPellixRuleRunner> check(fBuilt.document, UseDefaultIID());
        ASSERT_EQ(check->FindAllRuleViolationsInDocument(CurrentStyle().get(), 0), kSuccess);
        for (int32 i = 0; i < check->GetAllRuleViolationCount(); ++i) EXPECT_NE(RangeOf(i), shown) << i;
        EXPECT_FALSE(Enabled(W::kFixFound)) << "nothing is left to fix until the next search";
        Utils<IPanelMgr>()->HidePanelByWidgetID(W::kPanel);
    }
}

// At the end of the document, Find > and Next Overset ask alike: a question, with "Yes" and "No"; and the end of
// a search is news, not an error.
TEST_F(PanelRoadsTest, TheEndsOfFindAndNextOversetAskAlike) {
    OpenInWindow(kOneRunt);
    ScriptedAlerts alerts;
    SelectText(RangeData(170));
    alerts.Expect(CAlert::kQuestion, "The end of the document was reached", 2);
    ASSERT_TRUE(Click(W::kFindNext));
    // Nothing is overset: the search goes round to the document's start, asking first.
    SelectText(RangeData(0));
    alerts.Expect(CAlert::kQuestion, "The end of the document was reached", 1);
    alerts.Expect(CAlert::kInformation, "0x10BA00kNoMoreOversetsStringKey");
    ASSERT_TRUE(Click(W::kNextOverset));
    ASSERT_EQ(alerts.Shown().size(), 3u);
    const AlertRequest &find = alerts.Shown()[0], &overset = alerts.Shown()[1];
    EXPECT_EQ(find.message, overset.message);
    EXPECT_EQ(find.buttons, (std::vector<PMString>{PMString("Yes"), PMString("No")}));
    EXPECT_EQ(overset.buttons, find.buttons);
    EXPECT_EQ(overset.defaultButton, find.defaultButton);
    // With every violation fixed there is nothing to go on to: the finished message, as information.
    alerts.Expect(CAlert::kInformation, "Finished searching the document.");
    ASSERT_TRUE(Click(W::kFixAll));
    EXPECT_EQ(alerts.Shown().back().kind, CAlert::kInformation);
}

// Next Overset takes the overset stories as a reader meets them: with nothing selected from the page in view, else
// from the story the user is in; the end question comes only when none lies ahead, and after No nothing more is
// said.
TEST_F(PanelRoadsTest, NextOversetSelectsTheNextOversetStoryFromWhereTheUserIs) {
    const std::string overset = R"(["A story far too long for its frame. )" + std::string(120, 'x') + R"( and more"])";
    // Pages 1 and 3 hold an overset story, page 2 one that fits.
    const std::string document = R"({"page": {"width": 300, "height": 100, "margins": 20}, "pages": 3,
     "frames": [{"page": 1, "bounds": [0, 0, 260, 30], "story": "one"}, {"page": 2, "story": "two"},
                {"page": 3, "bounds": [0, 0, 260, 30], "story": "three"}],
     "stories": {"one": )" + overset + R"(, "two": ["Fits."], "three": )" + overset + "}}";
    constexpr const char* kEnd = "The end of the document was reached";
    struct Road {
        const char* name;
        int32 spread;           // in view
        const char* caretStory;  // nullptr: nothing selected
        std::vector<Step> steps;
        size_t selected;  // the frame selected at the end
    };
    const Road roads[] = {
        {"nothing selected on the page between them: the one after it", 1, nullptr, {{W::kNextOverset}}, 2},
        {"nothing selected on the last page, twice: that page's, then round to the first", 2, nullptr,
         {{W::kNextOverset}, {W::kNextOverset, kEnd, CAlert::kQuestion, 1}}, 0},
        {"no at the end says nothing more (the first page's story is overset) and keeps the selection", 2, nullptr,
         {{W::kNextOverset}, {W::kNextOverset, kEnd, CAlert::kQuestion, 2}}, 2},
        {"a caret in the first: that story, then the next without a question", 0, "one",
         {{W::kNextOverset}, {W::kNextOverset}}, 2},
        {"the caret in the story that fits: the next one", 0, "two", {{W::kNextOverset}}, 2},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        OpenInWindow(document);
        ScriptedAlerts alerts;
        ShowSpread(road.spread);
        Selection()->DeselectAll();
        if (road.caretStory) SelectText(RangeData(0), road.caretStory);
        for (const Step& step : road.steps) {
            if (step.alert) alerts.Expect(step.kind, step.alert, step.answer);
            ASSERT_TRUE(Click(step.button)) << "button " << step.button.Get();
        }
        InterfacePtr<IPMUnknown> concrete(Selection()->QueryConcreteSelection(kLayoutSelectionBoss));
        InterfacePtr<ILayoutTarget> layout(concrete.get(), UseDefaultIID());
        InterfacePtr<IHierarchy> frame(fDB, fBuilt.frames.at(road.selected), UseDefaultIID());
        ASSERT_EQ(Selection()->GetSelectionKind(), ISelectionManager::kLayoutSelected);
        EXPECT_EQ(layout->GetItemList().GetUIDs(), UIDList(fDB, frame->GetParentUID()).GetUIDs());
        Utils<IPanelMgr>()->HidePanelByWidgetID(W::kPanel);
    }
}

// Results that no longer describe the document go: after closing the last document, undo or redo of a fix, of
// fix all or of removing the changes, and deleting the style they were found with, the panel shows no
// description and no count, as before a search, and its next search starts afresh.
TEST_F(PanelRoadsTest, ResultsThatNoLongerHoldGo) {
    using Act = std::function<void(PanelRoadsTest&, ScriptedAlerts&)>;
    const Act findNext = [](PanelRoadsTest& t, ScriptedAlerts&) { ASSERT_TRUE(t.Click(W::kFindNext)); };
    const Act fixAll = [](PanelRoadsTest& t, ScriptedAlerts& alerts) {
        alerts.Expect(CAlert::kInformation, "0x10BA00kFinishedSearchingDocumentStringKey");
        ASSERT_TRUE(t.Click(W::kFixAll));
    };
    const Act removeChanges = [](PanelRoadsTest& t, ScriptedAlerts& alerts) {
        alerts.Expect(CAlert::kWarning, "0x10BA00kShouldRemovePellixChangesFromDocKey", CAlert::kConfirmed);
        ASSERT_TRUE(t.Click(W::kRemoveChanges));
    };
    const Act fix = [](PanelRoadsTest& t, ScriptedAlerts&) {
        ASSERT_TRUE(t.Click(W::kFindNext));
        ASSERT_TRUE(t.Click(W::kFixFound));
    };
    const Act undo = [](PanelRoadsTest&, ScriptedAlerts&) { ASSERT_EQ(CmdUtils::Undo(), kSuccess); };
    struct Case {
        const char* name;
        std::vector<Act> before;  // what shows the results
        Act act;
        int32 left;  // the violations a search finds afterwards; -1: no search can be made
    };
    const Case cases[] = {
        {"closing the last document", {findNext},
         [](PanelRoadsTest& t, ScriptedAlerts&) {
             InterfacePtr<IDocument> document(t.fBuilt.document, UseDefaultIID());
             ASSERT_EQ(t.fSession.Application()->CloseDocument(document), kSuccess);
         },
         -1},
        {"undo of a fix", {fix}, undo, 4},
        {"redo of a fix", {fix, undo, findNext},
         [](PanelRoadsTest&, ScriptedAlerts&) { ASSERT_EQ(CmdUtils::Redo(), kSuccess); }, 3},
        {"undo of fix all", {fixAll}, undo, 4},
        {"removing the changes", {fixAll}, removeChanges, 4},
        {"undo of removing the changes", {fixAll, removeChanges, findNext}, undo, 0},
        {"deleting the style of the results",
         {[](PanelRoadsTest& t, ScriptedAlerts&) {
              UIDRef copy;
              ASSERT_EQ(t.Facade()->CreatePellixDuplicate(t.CurrentStyle().get(), t.DocWorkspace().get(), &copy),
                        kSuccess);
              ASSERT_TRUE(t.Click(W::kFindNext));
          }},
         [](PanelRoadsTest& t, ScriptedAlerts&) { ASSERT_TRUE(t.Click(W::kDeleteStyle)); }, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenInWindow(kTwoStories);
        ScriptedAlerts alerts;
        for (const Act& step : c.before) step(*this, alerts);
        ASSERT_TRUE(Visible(W::kErrorCount));
        c.act(*this, alerts);
        EXPECT_EQ(Text(W::kDescription), "");
        EXPECT_FALSE(Visible(W::kErrorCount) || Visible(W::kStatusCircle));
        EXPECT_EQ(Enabled(W::kFindNext), c.left >= 0);
        EXPECT_FALSE(Enabled(W::kFixFound)) << "nothing is left to fix";
        if (c.left >= 0) {
            // The next search starts afresh, with the current style, on the text as it now stands.
            if (c.left == 0) alerts.Expect(CAlert::kInformation, "0x10BA00kFinishedSearchingDocumentStringKey");
            ASSERT_TRUE(Click(W::kFindAll));
            ExpectShown(c.left > 0 ? 0 : -1, c.left);
        }
        Utils<IPanelMgr>()->HidePanelByWidgetID(W::kPanel);
    }
}

// A freshly opened document, nothing selected, the window on its first page: the first Find > of every style
// the document offers shows the first violation of the style's own list, or says at once that there is none.
TEST_F(PanelRoadsTest, EachStylesFirstFindNextShowsItsFirstViolation) {
    OpenInWindow(kTwoStories);
    const std::vector<std::string> styles = Items(W::kStyleDropDown);
    ASSERT_GT(styles.size(), 3u);
    for (const std::string& name : styles) {
        SCOPED_TRACE(name);
        OpenInWindow(kTwoStories);
        ASSERT_TRUE(Choose(W::kStyleDropDown, ItemIndex(W::kStyleDropDown, name)));
        // The style's own list, as the runner finds it.
        ASSERT_EQ(Runner()->FindAllRuleViolationsInDocument(CurrentStyle().get(), 0), kSuccess);
        const int32 count = Runner()->GetAllRuleViolationCount();
        Runner()->ResetRuleViolationStates();
        ScriptedAlerts alerts;
        if (count == 0) alerts.Expect(CAlert::kInformation, "0x10BA00kFinishedSearchingDocumentStringKey");
        ASSERT_TRUE(Click(W::kFindNext));
        ExpectShown(count == 0 ? -1 : 0, count);
        Utils<IPanelMgr>()->HidePanelByWidgetID(W::kPanel);
    }
}

}  // namespace
}  // namespace corvane::test
