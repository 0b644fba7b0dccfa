// The fitting panel's search road end to end: choosing a style and a scope, stepping to a violation with its
// description and recommended fix, fixing it with tracked changes, the end-of-scope question, removing the
// changes; the cannot-fix warning and the buttons that need a chosen style.
#include "PanelTestSupport.h"

#include "model/interfaces/IPellixChangesTracker.h"
#include "model/interfaces/IVessaFitTypeSuite.h"

#include "app/IFrontViewUtils.h"
#include "cmd/ICommand.h"
#include "layout/ISpread.h"
#include "select/SelectIDs.h"
#include "text/ITextModel.h"
#include "ui/IDocumentPresentation.h"
#include "ui/Robot.h"
#include "ui/SavedSettings.h"

#include <algorithm>
#include <filesystem>

namespace corvane::test {
namespace {

// Alerts silenced in a test are heard again after it: the process's saved settings are emptied.
struct ForgetSuppressedAlerts {
    ~ForgetSuppressedAlerts() {
        std::error_code ignored;
        std::filesystem::remove(host::ui::SavedSettings::Directory() + "/ui-settings", ignored);
        host::ui::SavedSettings::Forget();
    }
};

class PanelSearchTest : public PanelTest {
public:
    // The violations "[Default]" finds in the document now.
    int32 ViolationsNow() const {
        (void)Runner()->FindAllRuleViolationsInDocument(CurrentStyle().get(), 0);
        return Runner()->GetAllRuleViolationCount();
    }
};

TEST_F(PanelSearchTest, FindFixTheEndOfTheScopeAndRemoveTheChanges) {
    Load(kOneRunt);
    ShowPanel();
    ScriptedAlerts alerts;
    SelectText(RangeData(0));
    ASSERT_TRUE(Choose(W::kScopeDropDown, 1));  // the story
    EXPECT_EQ(Prefs()->GetSearchScope(), IPellixRuleRunner::kStoryScope);

    ASSERT_TRUE(Click(W::kFindNext));
    EXPECT_NE(Text(W::kDescription).find("runt"), std::string::npos) << Text(W::kDescription);
    EXPECT_NE(Text(W::kDescription).find("Tighten the paragraph"), std::string::npos) << Text(W::kDescription);
    EXPECT_EQ(Text(W::kErrorCount), "1 error");
    EXPECT_TRUE(Visible(W::kStatusCircle));
    InterfacePtr<IColorViewData> circle(Widget(W::kStatusCircle), UseDefaultIID());
    EXPECT_EQ(circle->GetRGBColor(IColorViewData::kFill), (RGBColor{100, 0, 0}));
    // The violation's paragraph is selected.
    EXPECT_EQ(Selection()->GetSelectionKind(), ISelectionManager::kTextSelected);

    // Fixing leaves none in the story: nothing to go on to, the search is finished.
    alerts.Expect(CAlert::kInformation, "0x10BA00kFinishedSearchingStoryStringKey");
    ASSERT_TRUE(Click(W::kFixFindNext));
    EXPECT_EQ(Text(W::kErrorCount), "No errors");
    EXPECT_EQ(circle->GetRGBColor(IColorViewData::kFill), (RGBColor{0, 100, 0}));
    EXPECT_NE(Text(W::kDescription).find("No rule violations"), std::string::npos) << Text(W::kDescription);
    EXPECT_EQ(ViolationsNow(), 0);

    // Removing the story's changes asks, then gives back every run as it was.
    SelectText(RangeData(0));
    alerts.Expect(CAlert::kWarning, "0x10BA00kShouldRemovePellixChangesFromStoryKey", CAlert::kConfirmed);
    ASSERT_TRUE(Choose(W::kScopeDropDown, 1));
    ASSERT_TRUE(Click(W::kRemoveChanges));
    EXPECT_EQ(ViolationsNow(), 1);
}

// The count of the scope's violations after a find all, with the status circle's colour.
TEST_F(PanelSearchTest, TheCountSaysHowManyAndTheCircleTurnsRedForAny) {
    const std::string runt =
        "\"The quick brown fox jumps over the lazy dog and keeps running far away from the hunters who follow dog.\"";
    struct Case {
        const char* name;
        std::string paragraphs;
        const char* statement;
        RGBColor colour;
    };
    const Case cases[] = {{"clean", "\"Short and clean.\"", "No errors", {0, 100, 0}},
                          {"one runt", runt, "1 error", {100, 0, 0}},
                          {"three runts", runt + "," + runt + "," + runt, "3 errors", {100, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(R"({"page": {"width": 300, "height": 300, "margins": 20}, "pages": 1,
                 "frames": [{"page": 1, "bounds": [0, 0, 260, 260], "story": "s"}], "stories": {"s": [)" +
             c.paragraphs + "]}}");
        ShowPanel();
        ScriptedAlerts alerts;
        SelectText(RangeData(0));
        if (std::string(c.statement) == "No errors")
            alerts.Expect(CAlert::kInformation, "0x10BA00kFinishedSearchingDocumentStringKey");
        ASSERT_TRUE(Click(W::kFindAll));
        EXPECT_EQ(Text(W::kErrorCount), c.statement);
        EXPECT_TRUE(Visible(W::kErrorCount) && Visible(W::kStatusCircle));
        InterfacePtr<IColorViewData> circle(Widget(W::kStatusCircle), UseDefaultIID());
        EXPECT_EQ(circle->GetRGBColor(IColorViewData::kFill), c.colour);
        EXPECT_EQ(circle->GetRGBColor(IColorViewData::kFrame), c.colour);
        // A mere change of the selection empties the description and hides the count.
        SelectText(RangeData(2));
        EXPECT_EQ(Text(W::kDescription), "");
        EXPECT_FALSE(Visible(W::kErrorCount) || Visible(W::kStatusCircle));
        Utils<IPanelMgr>()->HidePanelByWidgetID(W::kPanel);
    }
}

// The panel's own search takes its scope from the scope drop-down's item; with no item chosen it searches the
// document.
TEST_F(PanelSearchTest, FindAllSearchesTheScopeOfTheChosenItem) {
    const std::string runt =
        "[\"The quick brown fox jumps over the lazy dog and keeps running far away from the hunters who follow dog.\"]";
    Load(R"({"page": {"width": 300, "height": 300, "margins": 20}, "pages": 2,
             "frames": [{"page": 1, "bounds": [0, 0, 260, 260], "story": "s"},
                        {"page": 2, "bounds": [0, 0, 260, 260], "story": "t"}],
             "stories": {"s": )" + runt + R"(, "t": )" + runt + "}}");
    ShowPanel();
    struct Case {
        const char* name;
        int32 item;   // kNoSelection: none chosen
        int32 found;  // the violations the search collects
    };
    const Case cases[] = {{"story", 1, 1},
                          {"none chosen", IDropDownListController::kNoSelection, 2},
                          {"end of story", 2, 1},
                          {"document", 0, 2}};
    InterfacePtr<IDropDownListController> scopes(Widget(W::kScopeDropDown), UseDefaultIID());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SelectText(RangeData(0));
        if (c.item == IDropDownListController::kNoSelection)
            scopes->Select(c.item, kTrue, kFalse);
        else
            ASSERT_TRUE(Choose(W::kScopeDropDown, c.item));
        ASSERT_TRUE(Click(W::kFindAll));
        EXPECT_EQ(Runner()->GetAllRuleViolationCount(), c.found);
    }
}

// A found violation is brought into the front window: the window shows the spread of the frame that holds it,
// at the view's scale, and the selection then brings the line where the violation is seen (a runt: its
// paragraph's last line) to the view's middle.
TEST_F(PanelSearchTest, AFoundViolationIsBroughtIntoTheFrontWindow) {
    Load(R"({"page": {"width": 300, "height": 300, "margins": 20}, "pages": 2,
             "frames": [{"page": 1, "bounds": [0, 0, 260, 260], "story": "clean"},
                        {"page": 2, "bounds": [0, 20, 260, 200], "story": "s"}],
             "stories": {"clean": ["Short and clean."],
                         "s": ["The quick brown fox jumps over the lazy dog and keeps running far away from the hunters who follow dog."]}})");
    Utils<IDocumentPresentationUtils> windows;
    ASSERT_TRUE(windows->OpenPresentation(fBuilt.document));
    ShowPanel();
    Utils<IFrontViewUtils> front;
    InterfacePtr<IControlView> view(front->QueryFrontLayoutView());
    InterfacePtr<ILayoutViewData> shown(view.get(), UseDefaultIID());
    InterfacePtr<IViewScale> scale(view.get(), UseDefaultIID());
    ASSERT_TRUE(shown && scale);
    scale->SetScale(1.25, 1.25);
    SelectText(RangeData(0), "clean");
    ASSERT_TRUE(Click(W::kFindNext));
    InterfacePtr<ISpreadList> spreads(fBuilt.document, UseDefaultIID());
    EXPECT_EQ(shown->GetShownSpread(), spreads->GetNthSpreadUID(1));
    EXPECT_EQ(scale->GetXScale(), PMReal(1.25));
    // The frame is [x, y, width, height] = [0, 20, 260, 200]: the line is in its column, not at its middle.
    const PMPoint found = shown->GetCenter();
    EXPECT_EQ(found.X(), PMReal(130));
    EXPECT_GT(found.Y(), PMReal(20));
    EXPECT_LT(found.Y(), PMReal(120));
    // It is where the selection itself scrolls the view to for the paragraph's last character, below its start.
    InterfacePtr<ITextSelectionSuite> text(Selection(), UseDefaultIID());
    InterfacePtr<IPMUnknown> concrete(Selection()->QueryConcreteSelection(kTextSelectionBoss));
    InterfacePtr<ITextTarget> selected(concrete.get(), UseDefaultIID());
    ASSERT_TRUE(text && selected);
    ASSERT_TRUE(shown->ShowPoint(spreads->GetNthSpreadUID(0), PMPoint(0, 0)));
    ASSERT_TRUE(text->ScrollSelectedStoryIntoView(view.get(), selected->GetRange().End() - 1));
    EXPECT_EQ(shown->GetCenter(), found);
    ASSERT_TRUE(text->ScrollSelectionIntoView(view.get()));
    EXPECT_LT(shown->GetCenter().Y(), found.Y());
}

// A found violation is shown where it is seen, not where its text starts: a runt whose paragraph starts on the
// first page and ends on the second shows the second page, and the story that does not fit its frames shows the
// page where its visible text ends.
TEST_F(PanelSearchTest, AFoundViolationIsShownWhereItIsSeen) {
    Load(R"({"page": {"width": 300, "height": 100, "margins": 20}, "pages": 3,
             "paragraphStyles": {"Body": {"font": "Liberation Mono", "size": 10, "leading": 12}},
             "defaultStyle": "Body",
             "frames": [{"pages": [1, 3], "bounds": [20, 20, 280, 44], "story": "s"}],
             "stories": {"s": ["Opening line.",
               "when owls woke from dark nests deep amid old oaks on the hill the moor went still and dark dusk.",
               "A third paragraph runs on long enough to fill the second page and the third one too, and then some more words.",
               "A fourth paragraph that no frame has room for at all, so the story does not fit its frames.",
               "A fifth one."]},
             "fittingStyles": {"Seen": {"rules": [{"kind": "runts", "attributes": ["tracking"]},
                                                  {"kind": "storyOverset", "attributes": ["tracking"]}]}}})");
    Utils<IDocumentPresentationUtils> windows;
    ASSERT_TRUE(windows->OpenPresentation(fBuilt.document));
    ShowPanel();
    ScriptedAlerts alerts;
    Utils<IFrontViewUtils> front;
    InterfacePtr<IControlView> view(front->QueryFrontLayoutView());
    InterfacePtr<ILayoutViewData> shown(view.get(), UseDefaultIID());
    ASSERT_TRUE(shown);
    InterfacePtr<ISpreadList> spreads(fBuilt.document, UseDefaultIID());
    SelectText(RangeData(0));
    ASSERT_TRUE(Choose(W::kStyleDropDown, ItemIndex(W::kStyleDropDown, "Seen")));
    struct Step {
        const char* found;
        int32 spread;
    };
    for (const Step& step : {Step{"runt", 1}, Step{"does not fit", 2}}) {
        ASSERT_TRUE(Click(W::kFindNext));
        EXPECT_NE(Text(W::kDescription).find(step.found), std::string::npos) << Text(W::kDescription);
        EXPECT_EQ(shown->GetShownSpread(), spreads->GetNthSpreadUID(step.spread)) << step.found;
    }
}

// Fix All and Find All in the Selection scope work in the selection the search started from, also after Find >
// selected a violation in it: both runts of the two selected paragraphs are fixed, the third paragraph's is not.
TEST_F(PanelSearchTest, AllOfTheSelectionIsTheSelectionTheSearchStartedFrom) {
    const std::string runt =
        "\"The quick brown fox jumps over the lazy dog and keeps running far away from the hunters who follow dog.\"";
    const RangeData twoParagraphs(2, 200);  // from the first paragraph into the second (104 characters each)
    host::ui::Robot robot{[](const std::string& problem) { ADD_FAILURE() << problem; }};
    // The panel's buttons, and the Copy Fitting menu's items while the panel is shown: one road.
    for (const bool menu : {false, true}) {
        Load(R"({"page": {"width": 300, "height": 300, "margins": 20}, "pages": 1,
                 "frames": [{"page": 1, "bounds": [0, 0, 260, 260], "story": "s"}],
                 "stories": {"s": [)" + runt + ", " + runt + ", " + runt + "]}}");
        ShowPanel();
        ScriptedAlerts alerts;
        for (const bool fix : {false, true}) {
            SCOPED_TRACE(std::string(menu ? "the menu's " : "the panel's ") + (fix ? "fix all" : "find all"));
            SelectText(twoParagraphs);
            ASSERT_TRUE(Choose(W::kScopeDropDown, 3));
            ASSERT_TRUE(Click(W::kFindAll));
            EXPECT_EQ(Text(W::kErrorCount), "2 errors");
            ASSERT_TRUE(Click(W::kFindNext));
            if (fix) alerts.Expect(CAlert::kInformation, "0x10BA00kFinishedSearchingSelectionStringKey");
            if (menu)
                ASSERT_TRUE(robot.MenuAction(fix ? kFixAllActionID : kFindAllActionID));
            else
                ASSERT_TRUE(Click(fix ? W::kFixAll : W::kFindAll));
            EXPECT_EQ(Text(W::kErrorCount), fix ? "No errors" : "2 errors");
        }
        EXPECT_EQ(ViolationsNow(), 1) << "the third paragraph's runt, outside the selection";
    }
}

// Find All and Fix All search the whole scope: with the selection after the last violation, they show the first
// one without asking whether to go on from the beginning (a question a step at an end of the scope asks).
TEST_F(PanelSearchTest, AllOfTheScopeShowsTheFirstViolationWithoutAskingToGoOn) {
    Load(kOneRunt);
    ShowPanel();
    ScriptedAlerts alerts;  // any alert fails the test
    for (const WidgetID button : {W::kFindAll, W::kFixAll}) {
        SelectText(RangeData(ParagraphStart(2) + 3));  // in the closing paragraph, after the runt
        ASSERT_TRUE(Choose(W::kScopeDropDown, 0));
        if (button == W::kFixAll) alerts.Expect(CAlert::kInformation, "0x10BA00kFinishedSearchingDocumentStringKey");
        ASSERT_TRUE(Click(button));
        if (button == W::kFindAll) {
            EXPECT_EQ(Text(W::kErrorCount), "1 error");
            ASSERT_EQ(Selection()->GetSelectionKind(), ISelectionManager::kTextSelected);
            EXPECT_NE(Text(W::kDescription).find("runt"), std::string::npos) << Text(W::kDescription);
        } else {
            EXPECT_EQ(Text(W::kErrorCount), "No errors");
        }
    }
}

// Fix All in the Story scope repairs the story's footnotes too: what it could not fix there is what the panel counts
// and shows afterwards, with the warning, rather than "No errors" for the story's own text.
TEST_F(PanelSearchTest, AfterAFixOfTheStoryThePanelCountsWhatIsLeftInItsFootnotes) {
    Load(R"({"page": {"width": 300, "height": 260, "margins": 20},
             "paragraphStyles": {"Body": {"font": "Liberation Serif", "size": 10, "leading": 12, "align": "justify"},
                                 "Note": {"font": "Liberation Serif", "size": 8, "leading": 9, "align": "left"}},
             "defaultStyle": "Body", "frames": [{"page": 1, "columns": 1, "story": "s"}],
             "stories": {"s": [{"runs": ["A paragraph with a footnote at its end, whose own text is long enough to need two lines here.",
                                         {"footnote": [{"style": "Note", "text": "The note runs on for a good while and then ends with one short word at the end ox."}]}]},
                               "Another paragraph follows the first one and then it stops right here at its end."]},
             "fittingStyles": {"Tiny": {"rules": [{"kind": "runts",
                 "attributes": [{"kind": "tracking", "minimum": -2, "maximum": 2, "steps": 2}]}]}}})");
    ShowPanel();
    ScriptedAlerts alerts;
    SelectText(RangeData(3));
    ASSERT_TRUE(Choose(W::kStyleDropDown, ItemIndex(W::kStyleDropDown, "Tiny")));
    ASSERT_TRUE(Choose(W::kScopeDropDown, 1));
    alerts.Expect(CAlert::kWarning, "0xBA400kErrorCannotFixWarningStringKey");
    ASSERT_TRUE(Click(W::kFixAll));
    EXPECT_EQ(Text(W::kErrorCount), "1 error");
    EXPECT_NE(Text(W::kDescription).find("runt"), std::string::npos) << Text(W::kDescription);
    EXPECT_EQ(alerts.Shown().size(), 1u);
}

// A paragraph whose first two lines end the first page: the panel describes what the page shows.
TEST_F(PanelSearchTest, TheDescriptionSaysHowManyLinesAPageBreakLeavesAlone) {
    Load(R"({"page": {"width": 200, "height": 100, "margins": 20}, "pages": 2,
             "paragraphStyles": {"Body": {"font": "Liberation Mono", "size": 10, "leading": 12}},
             "defaultStyle": "Body",
             "frames": [{"pages": [1, 2], "bounds": [20, 20, 120, 52], "story": "s"}],
             "stories": {"s": ["dusk fell on the moor",
                               "when owls woke from dark nests deep amid old oaks on the hill"]},
             "fittingStyles": {"Widows": {"rules": [{"kind": "paragraphWidowsOrphans", "attributes": ["leading"]}]}}})");
    ShowPanel();
    ScriptedAlerts alerts;
    SelectText(RangeData(0));
    ASSERT_TRUE(Choose(W::kStyleDropDown, ItemIndex(W::kStyleDropDown, "Widows")));
    ASSERT_TRUE(Click(W::kFindNext));
    EXPECT_NE(Text(W::kDescription).find("The paragraph's first two lines stand alone at the bottom of a page."),
              std::string::npos)
        << Text(W::kDescription);
}

// A story in three frames on three pages with a table anchored in the second frame: its first row stands alone
// there, the others go on in the third frame. The first cell's paragraph ends in a runt.
constexpr const char* kTableInTheMiddle = R"({"page": {"width": 300, "height": 200, "margins": 20}, "pages": 3,
 "paragraphStyles": {"Body": {"font": "Liberation Mono", "size": 10, "leading": 12},
                     "Next": {"basedOn": "Body", "start": "frame"}},
 "defaultStyle": "Body",
 "frames": [{"page": 1, "bounds": [20, 20, 260, 160], "story": "s"},
            {"page": 2, "bounds": [20, 20, 260, 60], "story": "s"},
            {"page": 3, "bounds": [20, 20, 260, 160], "story": "s"}],
 "stories": {"s": ["Opening paragraph on the first page.", {"style": "Next", "text": "Before the table."},
   {"table": {"rows": [["The quick brown fox jumps over the lazy dog.", "b1"], ["a2", "b2"], ["a3", "b3"]],
              "rowHeight": 20}},
   "Closing paragraph on the last page."]},
 "fittingStyles": {"Tables": {"rules": [
   {"kind": "tableWidowsOrphans", "attributes": [{"kind": "keepRowsTogether", "first": 2, "last": 2}]}]}}})";

// Text in a cell lies in no frame of the story: what a search finds in a table brings the page of the frame that
// holds the table into view, not the story's last page, nor leaves the view where it was.
class TableInTheMiddleTest : public PanelSearchTest {
public:
    void SetUp() override {
        PanelSearchTest::SetUp();
        Load(kTableInTheMiddle);
        Utils<IDocumentPresentationUtils> windows;
        ASSERT_TRUE(windows->OpenPresentation(fBuilt.document));
        ShowPanel();
        Utils<IFrontViewUtils> front;
        InterfacePtr<IControlView> view(front->QueryFrontLayoutView());
        fShown = InterfacePtr<ILayoutViewData>(view.get(), UseDefaultIID());
        ASSERT_TRUE(fShown);
        // The view starts on the first page, away from the table.
        ASSERT_TRUE(fShown->ShowPoint(Spread(0), PMPoint(0, 0)));
        SelectText(RangeData(0));
    }
    UID Spread(int32 n) const {
        InterfacePtr<ISpreadList> spreads(fBuilt.document, UseDefaultIID());
        return spreads->GetNthSpreadUID(n);
    }

    InterfacePtr<ILayoutViewData> fShown;
};

TEST_F(TableInTheMiddleTest, ARuntInACellShowsThePageOfTheTable) {
    host::ui::Robot robot{[](const std::string& problem) { ADD_FAILURE() << problem; }};
    ASSERT_TRUE(robot.MenuAction(kNextRuntActionID));
    ASSERT_EQ(Selection()->GetSelectionKind(), ISelectionManager::kTextSelected);
    EXPECT_EQ(fShown->GetShownSpread(), Spread(1));
}

// The table rule's violation is found as the row that stands alone selected.
TEST_F(TableInTheMiddleTest, AFoundTableViolationShowsThePageOfTheTable) {
    ASSERT_TRUE(Choose(W::kStyleDropDown, ItemIndex(W::kStyleDropDown, "Tables")));
    ScriptedAlerts alerts;
    ASSERT_TRUE(Click(W::kFindNext));
    ASSERT_EQ(Selection()->GetSelectionKind(), ISelectionManager::kTableSelected);
    InterfacePtr<IPMUnknown> concrete(Selection()->QueryConcreteSelection(kTableSelectionBoss));
    InterfacePtr<ITableTarget> cells(concrete.get(), UseDefaultIID());
    ASSERT_TRUE(cells);
    EXPECT_EQ(cells->GetRange(), (GridArea{0, 0, 1, 2})) << "the first row, alone on the second page";
    EXPECT_EQ(fShown->GetShownSpread(), Spread(1));
    // Selecting the found rows is the runner's own doing: the panel keeps the violation and describes it.
    EXPECT_EQ(Text(W::kErrorCount), "1 error");
    EXPECT_NE(Text(W::kDescription), "");
    EXPECT_EQ(Text(W::kDescription).find("No rule violations"), std::string::npos);
}

TEST_F(PanelSearchTest, NoAtTheEndOfTheScopeLeavesTheSelectionWhereItWas) {
    Load(kOneRunt);
    ShowPanel();
    ScriptedAlerts alerts;
    SelectText(RangeData(0));
    ASSERT_TRUE(Choose(W::kScopeDropDown, 1));
    ASSERT_TRUE(Click(W::kFindNext));
    InterfacePtr<IPMUnknown> concrete(Selection()->QueryConcreteSelection(kTextSelectionBoss));
    InterfacePtr<ITextTarget> text(concrete.get(), UseDefaultIID());
    const RangeData found = text->GetRange();
    // One violation: the next step passes the story's end.
    alerts.Expect(CAlert::kQuestion, "end of the story", 2);
    ASSERT_TRUE(Click(W::kFindNext));
    EXPECT_EQ(text->GetRange(), found);
}

// A fix that tried something it could not fix warns: a step fix and Fix All alike.
TEST_F(PanelSearchTest, TheCannotFixWarningComesOnlyWhenSomethingTriedWasNotFixed) {
    // A story far longer than its frame: the overset rule cannot fit it.
    std::string paragraphs;
    for (int32 i = 0; i < 40; ++i) paragraphs += std::string(i ? "," : "") + "\"Paragraph of filler text number " +
                                                 std::to_string(i) + " that runs on and on.\"";
    Load(R"({"page": {"width": 300, "height": 300, "margins": 20}, "pages": 1,
             "frames": [{"page": 1, "bounds": [0, 0, 260, 60], "story": "s"}], "stories": {"s": [)" + paragraphs +
         "]}}");
    ShowPanel();
    ScriptedAlerts alerts;
    SelectText(RangeData(0));
    ASSERT_TRUE(Click(W::kFindNext));
    ASSERT_GT(Runner()->GetAllRuleViolationCount(), 0);
    alerts.Expect(CAlert::kWarning, "0xBA400kErrorCannotFixWarningStringKey");
    // The story is still overset: the search goes on behind it to the end of the document.
    alerts.Expect(CAlert::kQuestion, "end of the document", 2);
    ASSERT_TRUE(Click(W::kFixFindNext));
    EXPECT_EQ(alerts.Shown().size(), 2u);
    // Fix All says it as well, whatever count follows.
    SelectText(RangeData(0));
    ASSERT_TRUE(Choose(W::kScopeDropDown, 1));
    alerts.Expect(CAlert::kWarning, "0xBA400kErrorCannotFixWarningStringKey");
    ASSERT_TRUE(Click(W::kFixAll));
    EXPECT_EQ(alerts.Shown().size(), 3u);
}

TEST_F(PanelSearchTest, FixingWithNothingFoundWarnsOfNothing) {
    Load(R"({"frames": [{"page": 1, "bounds": [0, 0, 260, 200], "story": "s"}],
             "stories": {"s": ["Short and clean."]}})");
    ShowPanel();
    ScriptedAlerts alerts;
    alerts.Expect(CAlert::kInformation, "0x10BA00kFinishedSearchingDocumentStringKey");
    ASSERT_TRUE(Click(W::kFixFindNext));
    EXPECT_EQ(Text(W::kErrorCount), "No errors");
}

// Every button that carries the style buttons' observer needs a chosen style: without one, the press says so in
// the alert's own words and does nothing else (no command, no dialog, no search, no step of the runner).
TEST_F(PanelSearchTest, TheStyleButtonsNeedAChosenStyle) {
    Load(kOneRunt);
    ShowPanel();
    SelectText(RangeData(0));
    // A violation found enables the buttons that fix it.
    InterfacePtr<IVessaFitTypeSuite> suite(Selection(), UseDefaultIID());
    int32 result = -1;
    (void)suite->SelectNextRuleViolation(CurrentStyle().get(), UIDRef(), IPellixRuleRunner::kForward,
                                         IPellixRuleRunner::kStoryScope, result);
    ASSERT_EQ(result, kSuccess);
    InterfacePtr<IDropDownListController> styles(Widget(W::kStyleDropDown), UseDefaultIID());
    styles->Select(IDropDownListController::kNoSelection, kTrue, kFalse);
    InterfacePtr<ISubject> document(fBuilt.document, UseDefaultIID());
    InterfacePtr<CountingObserver> counter = MakeCountingObserver();
    document->AttachObserver(counter.get(), IID_IPELLIXRULERUNNER);
    host::ui::Robot robot([](const std::string& problem) { ADD_FAILURE() << problem; });  // reports any dialog
    const std::pair<WidgetID, const char*> buttons[] = {
        {W::kNewStyle, "new style"},         {W::kEditStyle, "edit style"},
        {W::kDeleteStyle, "delete style"}, {W::kFixFound, "fix found"}, {W::kNextOverset, "next overset"},
        {W::kRemoveChanges, "remove changes"}};
    for (auto [button, name] : buttons) {
        SCOPED_TRACE(name);
        robot.ExpectAlert(CAlert::kInformation, "0x10BA00kVessaGuiNoStyleSelectedWarningKey");
        const int32 depth = CmdUtils::GetUndoDepth();
        ASSERT_TRUE(robot.Click(button));
        ASSERT_FALSE(robot.ShownAlerts().empty());
        EXPECT_EQ(robot.ShownAlerts().back().message, PMString("Choose a fitting style first."));
        EXPECT_EQ(CmdUtils::GetUndoDepth(), depth);
    }
    EXPECT_EQ(robot.ShownAlerts().size(), std::size(buttons));
    document->DetachObserver(counter.get(), IID_IPELLIXRULERUNNER);
    EXPECT_EQ(counter->heard, 0);
    EXPECT_EQ(CurrentStyle()->GetName(), PMString("[Default]"));
}

// Deleting a style asks nothing and can be undone; a style that cannot be deleted says why.
TEST_F(PanelSearchTest, DeletingAStyleAsksNothingAndCanBeUndone) {
    Load(kOneRunt);
    ShowPanel();
    UIDRef made;
    ASSERT_EQ(Facade()->CreatePellixStyle(PMString("Tight"), DocWorkspace().get(), &made), kSuccess);
    ASSERT_EQ(CurrentStyle()->GetName(), PMString("Tight"));
    const auto before = Items(W::kStyleDropDown);
    ASSERT_TRUE(Click(W::kDeleteStyle));  // no alert is scripted: any question would fail the test
    const auto after = Items(W::kStyleDropDown);
    EXPECT_EQ(after.size() + 1, before.size());
    EXPECT_EQ(ItemIndex(W::kStyleDropDown, "Tight"), -1);
    ASSERT_EQ(CmdUtils::Undo(), kSuccess);
    InterfacePtr<IVessaStyleNameTable> table(DocWorkspace(), UseDefaultIID());
    EXPECT_TRUE(table->FindByName(PMString("Tight")).IsValid());
    // The default style cannot be deleted, and the panel says so.
    ASSERT_TRUE(Choose(W::kStyleDropDown, ItemIndex(W::kStyleDropDown, "[Default]")));
    ScriptedAlerts alerts;
    alerts.Expect(CAlert::kError, "The default fitting style cannot be deleted.");
    ASSERT_TRUE(Click(W::kDeleteStyle));
    EXPECT_EQ(alerts.Shown().size(), 1u);
    EXPECT_NE(ItemIndex(W::kStyleDropDown, "[Default]"), -1);
}

TEST_F(PanelSearchTest, OneDontShowAgainSilencesTheFourRemoveQuestions) {
    Load(kOneRunt);
    ShowPanel();
    ScriptedAlerts alerts;
    SelectText(RangeData(60, 70));
    ASSERT_TRUE(Choose(W::kScopeDropDown, 1));
    ForgetSuppressedAlerts forget;
    alerts.Expect(CAlert::kWarning, "0x10BA00kShouldRemovePellixChangesFromStoryKey", 1, true);
    ASSERT_TRUE(Click(W::kRemoveChanges));
    // The other scopes (the button works on the story or the document) ask no more.
    ASSERT_TRUE(Choose(W::kScopeDropDown, 0));
    ASSERT_TRUE(Click(W::kRemoveChanges));
    EXPECT_EQ(alerts.Shown().size(), 1u);
}

}  // namespace
}  // namespace corvane::test
