// The selection suite as the panel reaches it, on the active selection: what is selected (text, text in a
// table cell, a text frame, a picture, cells, nothing), copy-fit of a selection, the rule runner's searches
// started from it, the boundaries searches go round from, and the removal of tracked changes.
#include "RunnerTestSupport.h"

#include "model/interfaces/IVessaFitTypeSuite.h"
#include "model/interfaces/IVessaStyleNameTable.h"

#include "db/IWorkspace.h"
#include "layout/IHierarchy.h"
#include "layout/ILayoutUtils.h"
#include "layout/ISpread.h"
#include "layout/ITableModel.h"
#include "notify/ISubject.h"
#include "objmodel/Utils.h"
#include "select/ISelection.h"
#include "support/ScriptedAlerts.h"
#include "text/IStoryThreads.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace {

using namespace corvane::test;
using Suite = IVessaFitTypeSuite;

// Two text frames (story "s" with a table, story "t") and a picture on one page.
constexpr const char* kDocument = R"({"page": {"width": 300, "height": 320, "margins": 20}, "pages": 1,
    "frames": [{"page": 1, "bounds": [0, 0, 260, 120], "story": "s"},
               {"page": 1, "bounds": [0, 130, 260, 100], "story": "t"}],
    "graphics": [{"page": 1, "bounds": [0, 240, 50, 30]}],
    "stories": {"s": ["Alpha beta gamma.", {"table": {"rows": [["a1", "b1"], ["c1", "d1"]]}}, "After the table."],
                "t": ["Tee text here.", "Second paragraph of tee."]}})";

// The document is loaded before each test; helpers set the active selection through the text,
// layout and table selection suites, and S() queries the fit-type suite of that selection.
class SelectionSuiteTest : public RunnerTest {
public:
    void SetUp() override { Load(kDocument); }

    InterfacePtr<ISelectionManager> Selection() const {
        Utils<ISelectionUtils> utils;
        return InterfacePtr<ISelectionManager>(utils->QueryActiveSelection());
    }
    // The suite is queried anew on each call, so it acts on whatever is selected at that moment.
    InterfacePtr<Suite> S() const { return InterfacePtr<Suite>(Selection(), UseDefaultIID()); }
    UIDRef Story(const std::string& name = "s") const { return UIDRef(fDB, fBuilt.Story(name)); }
    // ASSERT_TRUE in a void helper returns only from the helper; the calling test goes on after a
    // failed selection.
    void SelectText(RangeData range, const std::string& story = "s") const {
        InterfacePtr<ITextSelectionSuite> text(Selection(), UseDefaultIID());
        ASSERT_TRUE(text->SetTextSelection(Story(story), range, ITextSelectionSuite::kDontScroll, nullptr));
    }
    void SelectItems(const std::vector<UIDRef>& items) const {
        UIDList list(fDB);
        for (const UIDRef& item : items) list.Append(item.GetUID());
        InterfacePtr<ILayoutSelectionSuite> layout(Selection(), UseDefaultIID());
        ASSERT_TRUE(layout->SelectPageItems(list));
    }
    // The page item (spline) of text frame n.
    UIDRef FrameItem(size_t n) const {
        InterfacePtr<IHierarchy> frame(fDB, fBuilt.frames.at(n), UseDefaultIID());
        // Layout selection takes the frame's parent page item, not the text frame itself.
        return UIDRef(fDB, frame->GetParentUID());
    }
    // The picture: the page item of page 1 that is a graphic frame.
    UIDRef Picture() const {
        InterfacePtr<ISpreadList> spreads(fBuilt.document, UseDefaultIID());
        InterfacePtr<ILayerList> layers(fBuilt.document, UseDefaultIID());
        InterfacePtr<ISpread> spread(fDB, spreads->GetNthSpreadUID(0), UseDefaultIID());
        // Only the layer at index 1 of the first spread is searched; an empty UIDRef comes back
        // when it holds no graphic frame.
        InterfacePtr<IHierarchy> layer(fDB, spread->QueryLayerUID(layers->GetNthLayerUID(1)), UseDefaultIID());
        Utils<IPageItemTypeUtils> types;
        for (int32 i = 0; i < layer->GetChildCount(); ++i)
            if (types->GetPageItemType(UIDRef(fDB, layer->GetChildUID(i))) == IPageItemTypeUtils::kGraphicFrame)
                return UIDRef(fDB, layer->GetChildUID(i));
        return UIDRef();
    }
    // The table of story "s" and the text start of one of its cells.
    UIDRef Table() const {
        StoryThreadInfo thread;
        // Thread 0 is the primary text, so the search starts at 1; the first thread whose
        // dictionary is a table model gives the table.
        for (int32 n = 1; Model()->GetNthStoryThread(n, &thread); ++n)
            if (InterfacePtr<ITableModel>(fDB, thread.dictUID, UseDefaultIID())) return UIDRef(fDB, thread.dictUID);
        return UIDRef();
    }
    // The cell's text start is a story index, beyond the primary thread's span.
    TextIndex CellStart(int32 row, int32 col) const {
        InterfacePtr<ITableModel> table(Table(), UseDefaultIID());
        InterfacePtr<ITextStoryThread> thread(table->QueryCellContentThread(GridAddress{row, col}));
        return thread->GetTextStart();
    }
    InterfacePtr<IVessaStyle> CurrentStyle() const {
        InterfacePtr<IDocument> document(fBuilt.document, UseDefaultIID());
        InterfacePtr<IVessaStyleNameTable> table(document->GetDocWorkSpace(), UseDefaultIID());
        return InterfacePtr<IVessaStyle>(fDB, table->GetCurrentStyle(), UseDefaultIID());
    }
};

// ---- What is selected ----

struct Information {
    // Sentinels -1 and (-7, -7) make an output the suite did not write stand out.
    bool16 hasText = -1, isTextFrame = -1;
    UIDRef story;
    RangeData range{-7, -7};
};

TEST_F(SelectionSuiteTest, SelectionInformationComesFromThePartThatHoldsTheText) {
    const RangeData untouched(-7, -7);
    struct Case {
        const char* name;
        std::function<void(SelectionSuiteTest&)> select;
        bool16 hasText, isTextFrame;
        std::string story;  // empty: no story written
        std::function<RangeData(SelectionSuiteTest&)> range;
        bool16 table;  // CanGetSelectedTable
    };
    const Case cases[] = {
        {"caret", [](auto& t) { t.SelectText(RangeData(3, 3)); }, 1, 0, "s", [](auto&) { return RangeData(3, 3); }, 0},
        {"text", [](auto& t) { t.SelectText(RangeData(1, 5), "t"); }, 1, 0, "t", [](auto&) { return RangeData(1, 5); },
         0},
        // The text part answers, and the table part that names the text's cell takes nothing back.
        {"text_in_a_cell", [](auto& t) { t.SelectText(RangeData(t.CellStart(1, 0), t.CellStart(1, 0) + 1)); }, 1, 0,
         "s", [](auto& t) { return RangeData(t.CellStart(1, 0), t.CellStart(1, 0) + 1); }, 1},
        {"text_frame", [](auto& t) { t.SelectItems({t.FrameItem(1)}); }, 1, 1, "t",
         [untouched](auto&) { return untouched; }, 0},
        {"picture", [](auto& t) { t.SelectItems({t.Picture()}); }, 0, 0, "", [untouched](auto&) { return untouched; },
         0},
        {"nothing", [](auto& t) { t.Selection()->DeselectAll(); }, 0, 0, "", [untouched](auto&) { return untouched; },
         0},
        {"cells",
         [](auto& t) {
             InterfacePtr<ITableSelectionSuite> cells(t.Selection(), UseDefaultIID());
             ASSERT_TRUE(cells->Select(t.Table(), GridArea{0, 0, 1, 2}));
         },
         0, 0, "", [untouched](auto&) { return untouched; }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case replaces the previous case's selection.
        c.select(*this);
        Information info;
        // The slider output is passed as null: it is not asked for here.
        S()->GetTextSelectionInformation(&info.hasText, &info.isTextFrame, &info.story, &info.range, nullptr);
        EXPECT_EQ(info.hasText, c.hasText);
        EXPECT_EQ(info.isTextFrame, c.isTextFrame);
        EXPECT_EQ(info.story, c.story.empty() ? UIDRef() : Story(c.story));
        EXPECT_EQ(info.range, c.range(*this));
        EXPECT_EQ(S()->CanGetSelectedTable(), c.table);
        EXPECT_EQ(S()->IsTextOrTextFrameSelected(), c.hasText);
        // Fitting is offered only for selected text; a selected text frame reports text but cannot
        // be fitted this way.
        EXPECT_EQ(S()->CanFitType(), c.hasText && !c.isTextFrame ? kTrue : kFalse);
    }
}

TEST_F(SelectionSuiteTest, TheSelectedTableOfTextInACellIsThatCell) {
    SelectText(RangeData(CellStart(1, 1), CellStart(1, 1)));
    UIDRef table;
    GridArea cells;
    ASSERT_EQ(S()->GetSelectedTable(table, cells), kSuccess);
    EXPECT_EQ(table, Table());
    // GridArea is top row, left column, end row, end column, the ends exclusive: {1, 1, 2, 2} is
    // cell (1, 1) alone.
    EXPECT_EQ(cells, (GridArea{1, 1, 2, 2}));
    SelectText(RangeData(2, 2));
    // Reset, so the failing call shows that it leaves the table output unwritten.
    table = UIDRef();
    EXPECT_EQ(S()->GetSelectedTable(table, cells), kFailure) << "text outside tables has no table to report";
    EXPECT_EQ(table, UIDRef());
}

TEST_F(SelectionSuiteTest, InformationWithoutItsHasTextOutputIsRefused) {
    SelectText(RangeData(1, 2));
    UIDRef story;
    // Without the hasText output the call refuses: the story output stays empty.
    S()->GetTextSelectionInformation(nullptr, nullptr, &story, nullptr, nullptr);
    EXPECT_EQ(story, UIDRef());
}

// ---- Copy-fit ----

TEST_F(SelectionSuiteTest, FitTypeFitsEverySelectedTextFrameAndRestoreTakesOnlyCopyfitOff) {
    InterfacePtr<IVessaStyle> style = CurrentStyle();
    ASSERT_TRUE(style);
    const TextIndex second = ParagraphStart(1, "t");
    // The first five characters of t's second paragraph get a tracked rule-fix change before
    // fitting, so the slider can be read where both kinds of change meet.
    ASSERT_EQ(ApplyTracked({Change(kTextAttrTrackingBoss, kCharAttrStrandBoss, 0.02)}, kCharAttrStrandBoss, second,
                           second + 5, kRuleFix, "t"),
              kSuccess);
    // The picture between the two frames is skipped: both frames' stories get copy-fit changes.
    SelectItems({FrameItem(0), Picture(), FrameItem(1)});
    ASSERT_EQ(S()->FitType(style, IVessaStyle::kDesiredAndMaximum, 2), kSuccess);
    EXPECT_FALSE(Tracked(0, kParaAttrStrandBoss, kCopyfit, "s").empty());
    EXPECT_FALSE(Tracked(0, kParaAttrStrandBoss, kCopyfit, "t").empty());

    SelectText(RangeData(8, 8), "t");
    bool16 hasText = kFalse;
    // Sentinel: a slider that stays -99 was not written.
    PMReal slider = -99;
    S()->GetTextSelectionInformation(&hasText, nullptr, nullptr, nullptr, &slider);
    EXPECT_NEAR(slider.Get(), 2, 1e-9) << "the caret's paragraph was fitted by two steps";
    // Also where a rule fix changed a run of the paragraph: its fix is no copy-fit level of its own.
    slider = -99;
    SelectText(RangeData(second + 2, second + 2), "t");
    S()->GetTextSelectionInformation(&hasText, nullptr, nullptr, nullptr, &slider);
    EXPECT_NEAR(slider.Get(), 2, 1e-9) << "the paragraph with a rule fix was fitted by two steps too";

    // Only frame 1 (story "t") is restored.
    SelectItems({FrameItem(1)});
    ASSERT_EQ(S()->RestoreTextStyle(), kSuccess);
    EXPECT_TRUE(Tracked(0, kParaAttrStrandBoss, kCopyfit, "t").empty());
    EXPECT_FALSE(Tracked(second, kCharAttrStrandBoss, kRuleFix, "t").empty()) << "rule fixes stay";
    EXPECT_FALSE(Tracked(0, kParaAttrStrandBoss, kCopyfit, "s").empty()) << "the other frame was not selected";

    slider = -99;
    SelectText(RangeData(2, 2), "t");
    S()->GetTextSelectionInformation(&hasText, nullptr, nullptr, nullptr, &slider);
    EXPECT_EQ(slider.Get(), -99) << "text without copy-fit changes leaves the slider as it was";
    SelectItems({Picture()});
    // Only a picture is selected, so no text frame is fitted and the call fails.
    EXPECT_EQ(S()->FitType(style, IVessaStyle::kDesiredAndMaximum, 1), kFailure) << "no text frame fitted";
}

TEST_F(SelectionSuiteTest, AFailureKeepsTheCodeItSetAsTheGlobalError) {
    // With nothing selected, both searches return 1 and leave an error code set globally.
    Selection()->DeselectAll();
    bool16 found = kFalse;
    EXPECT_EQ(S()->SelectNextOverset(found), 1);
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kPellixNoTextSelectionError);
    // The global code is cleared so the next call's code is not confused with this one.
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    ScriptedAlerts alerts;
    // ScriptedAlerts expects the information alert the orphan search shows, answering it instead
    // of the user.
    alerts.Expect(CAlert::kInformation, "No text frame selected!");
    EXPECT_EQ(S()->SelectNextOrphan(6, found), 1);
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kFailure);
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}

// ---- Violations ----

TEST_F(SelectionSuiteTest, SelectNextRuleViolationSelectsWhatTheRunnerFound) {
    auto style = ProbeStyle({IPellixRule::kParagraphRule});
    int32 result = -1;
    SelectText(RangeData(0, 0), "t");
    // "Tee text here." is 14 characters plus its paragraph end, so index 15 starts t's second
    // paragraph.
    Probe().failing = {15};
    EXPECT_EQ(S()->SelectNextRuleViolation(style, UIDRef(), Runner::kForward, Runner::kStoryScope, result), 0);
    EXPECT_EQ(result, 0);
    // The found violation becomes the active text selection, in story "t" at index 15.
    InterfacePtr<ITextTarget> text(Selection()->QueryActiveConcreteSelection(), UseDefaultIID());
    ASSERT_TRUE(text);
    EXPECT_EQ(text->GetTextModelRef(), Story("t"));
    EXPECT_EQ(text->GetRange().Start(), 15);

    // ProbeStyle clears the fixture's probes, so Probe() now refers to none.
    auto empty = ProbeStyle({});
    EXPECT_EQ(S()->SelectNextRuleViolation(empty, UIDRef(), Runner::kForward, Runner::kStoryScope, result), 0);
    // A style without rules still returns 0 but puts kPellixStyleContainsNoRules in `result`; a
    // null style returns 1.
    EXPECT_EQ(result, kPellixStyleContainsNoRules.Get());
    EXPECT_EQ(S()->SelectNextRuleViolation(nullptr, UIDRef(), Runner::kForward, Runner::kStoryScope, result), 1);
}

TEST_F(SelectionSuiteTest, ADocumentSearchWithNothingSelectedStartsAtTheFirstTextOrFinds) {
    auto style = ProbeStyle({IPellixRule::kParagraphRule});
    Selection()->DeselectAll();
    InterfacePtr<ISpreadList> spreads(fBuilt.document, UseDefaultIID());
    const UIDRef spread(fDB, spreads->GetNthSpreadUID(0));
    int32 result = -1;
    EXPECT_EQ(S()->SelectNextRuleViolation(style, UIDRef(), Runner::kForward, Runner::kStoryScope, result), 0);
    EXPECT_EQ(result, 0) << "outside document scope nothing is searched";
    EXPECT_FALSE(Selection()->SelectionExists());
    // The first paragraph of story "s" now fails, so a document search from the spread finds it.
    Probe().failing = {0};
    EXPECT_EQ(S()->SelectNextRuleViolation(style, spread, Runner::kForward, Runner::kDocumentScope, result), 0);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Selection()->GetSelectionKind(), ISelectionManager::kTextSelected);
    SelectItems({Picture()});
    result = -1;
    EXPECT_EQ(S()->SelectNextRuleViolation(style, spread, Runner::kForward, Runner::kDocumentScope, result), 0);
    EXPECT_EQ(result, 0) << "a selected picture shows no text: the search starts from the spread";
    EXPECT_EQ(Selection()->GetSelectionKind(), ISelectionManager::kTextSelected);
}

// Finding all violations of a story honours the include switches and keeps its results when the user's
// selection is put back (a panel that passes every selection change on to the runner is listening).
class PanelObserver final : public CPMUnknown<IObserver> {
public:
    // Passes every notification of the selection on to the suite's SelectionChanged with the
    // style, as a panel does.
    explicit PanelObserver(IPMUnknown* boss) : CPMUnknown<IObserver>(boss) {}
    void Update(const ClassID&, ISubject* subject, const PMIID&, void*) override {
        InterfacePtr<Suite> suite(subject, UseDefaultIID());
        if (suite && style) (void)suite->SelectionChanged(style);
        ++heard;
    }
    // Borrowed, not reference-counted: it must outlive the observer's attachment.
    IVessaStyle* style = nullptr;
    int32 heard = 0;
};
// Registered at the end of the file, which lets CreateObject build the observer.
constexpr ClassID kPanelObserverBoss{0x7F0D0001};
constexpr ImplementationID kPanelObserverImpl{0x7F0D0001};

TEST_F(SelectionSuiteTest, FindAllInAStoryFollowsTheIncludeSwitchesAndKeepsWhatItFound) {
    auto style = ProbeStyle({IPellixRule::kParagraphRule});
    // The first paragraph and the first cell both fail, so a search that takes in tables lists two
    // violations.
    Probe().failing = {0, CellStart(0, 0)};
    InterfacePtr<IObserver> observer(static_cast<IObserver*>(CreateObject(kPanelObserverBoss, IID_IOBSERVER)));
    static_cast<PanelObserver*>(observer.get())->style = style;
    InterfacePtr<ISubject> subject(Selection(), UseDefaultIID());
    subject->AttachObserver(observer, IID_ISELECTIONMANAGER);
    InterfacePtr<IDocument> document(fBuilt.document, UseDefaultIID());
    // Indices at or beyond the primary thread's span lie in table cells.
    const TextIndex primary = Model()->GetPrimaryStoryThreadSpan();
    for (bool16 tables : {kTrue, kFalse}) {
        // The preference takes 0 to include tables and 1 to leave them out, as the check on the
        // questions below shows.
        Preferences()->setIsIncludeTables(tables ? 0 : 1);
        SelectText(RangeData(2, 4));
        // Cleared so only this search's questions are looked at.
        Probe().asked.clear();
        ASSERT_EQ(S()->FindAllRuleViolations(style, document, Runner::kStoryScope, 0, 0), kSuccess);
        bool cells = false;
        for (const Host::TextRange& r : Probe().asked) cells = cells || r.Start() >= primary;
        EXPECT_EQ(cells, tables != 0) << "tables " << tables;
        EXPECT_EQ(GetRunner()->GetAllRuleViolationCount(), tables ? 2 : 1);
        InterfacePtr<ITextTarget> text(Selection()->QueryActiveConcreteSelection(), UseDefaultIID());
        EXPECT_EQ(text->GetRange(), RangeData(2, 4)) << "the user's selection is back";
        // The cell's violation has the range a document search gives it.
        auto listed = [&] {
            std::set<std::pair<TextIndex, TextIndex>> ranges;
            for (int32 i = 0; i < GetRunner()->GetAllRuleViolationCount(); ++i)
                if (::GetUID(Violation(i).range.GetModel()) == ::GetUID(Model()))
                    ranges.emplace(Violation(i).range.Start(), Violation(i).range.End());
            return ranges;
        };
        const auto inStory = listed();
        // The same style searched over the whole document must list the story's violations with
        // the same ranges.
        ASSERT_EQ(GetRunner()->FindAllRuleViolationsInDocument(style, kFalse), kSuccess);
        EXPECT_EQ(inStory, listed());
    }
    // Detached so the observer hears no later selection changes.
    subject->DetachObserver(observer, IID_ISELECTIONMANAGER);
}

// Fixing all in a scope smaller than the story changes only what the scope holds (the search still looks
// through the whole story): the selected text, or the text from the selection to the end of its thread; that
// selection is the one the runner's search of the scope then counts what is left in.
TEST_F(SelectionSuiteTest, FixAllInASelectionOrToTheEndOfTheStoryRepairsOnlyThere) {
    auto style = ProbeStyle({IPellixRule::kParagraphRule});
    InterfacePtr<IDocument> document(fBuilt.document, UseDefaultIID());
    const TextIndex after = ParagraphStart(2, "s");  // "After the table."
    const TextIndex cell = CellStart(0, 0);
    struct Case {
        const char* name;
        Runner::Scope scope;
        std::function<void(SelectionSuiteTest&)> select;
        std::set<TextIndex> repaired;
    };
    const std::vector<Case> cases = {
        {"selection in the first paragraph", Runner::kSelectionScope,
         [](auto& t) { t.SelectText(RangeData(0, 4)); }, {0}},
        {"selection in a cell", Runner::kSelectionScope,
         [&](auto& t) { t.SelectText(RangeData(cell, cell + 1)); }, {cell}},
        {"to the end from the last paragraph", Runner::kEndOfStoryScope,
         [&](auto& t) { t.SelectText(RangeData(after, after)); }, {after}},
        {"to the end from the first paragraph", Runner::kEndOfStoryScope,
         [](auto& t) { t.SelectText(RangeData(0, 0)); }, {0, after}},
        {"the story", Runner::kStoryScope, [](auto& t) { t.SelectText(RangeData(2, 4)); }, {0, cell, after}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset for each case, because a probe's repair takes a fixed start out of `failing`.
        Probe().failing = {0, cell, after};
        Probe().executed.clear();
        // The older selection lies in "After the table.", so a scope that used it instead of the
        // current selection would repair `after` alone.
        GetRunner()->SetSelectedRange(Host::TextRange(Model(), RangeData(after, after + 2)));  // an older selection
        c.select(*this);
        InterfacePtr<ITextTarget> text(Selection()->QueryActiveConcreteSelection(), UseDefaultIID());
        const RangeData chosen = text->GetRange();
        // With 1 in the fourth argument the search also repairs, which the probe's Execute records
        // show.
        ASSERT_EQ(S()->FindAllRuleViolations(style, document, c.scope, 1, 0), kSuccess);
        std::set<TextIndex> repaired;
        for (const Host::TextRange& r : Probe().executed) repaired.insert(r.Start());
        EXPECT_EQ(repaired, c.repaired);
        // For the selection and end-of-story scopes the runner keeps the chosen selection as its
        // selected range.
        if (c.scope != Runner::kStoryScope) EXPECT_EQ(GetRunner()->GetSelectedRange().GetRange(), chosen);
    }
}

TEST_F(SelectionSuiteTest, FindAllWithoutTextFocusOrStyleDoesNotSearch) {
    auto style = ProbeStyle({IPellixRule::kParagraphRule});
    InterfacePtr<IDocument> document(fBuilt.document, UseDefaultIID());
    // A null style or a null document fails outright; a style without rules returns its own code.
    EXPECT_EQ(S()->FindAllRuleViolations(nullptr, document, Runner::kStoryScope, 0, 0), kFailure);
    EXPECT_EQ(S()->FindAllRuleViolations(style, nullptr, Runner::kStoryScope, 0, 0), kFailure);
    EXPECT_EQ(S()->FindAllRuleViolations(ProbeStyle({}), document, Runner::kStoryScope, 0, 0),
              kPellixStyleContainsNoRules);
}

// ---- Boundaries ----

TEST_F(SelectionSuiteTest, BoundariesOfStoryAndDocumentAreTheStorysOwn) {
    InterfacePtr<IDocument> document(fBuilt.document, UseDefaultIID());
    InterfacePtr<ITextModel> t = Model("t");
    struct Case {
        const char* name;
        Runner::Direction direction;
        Runner::Scope scope;
        std::string story;
        RangeData expected;
    };
    // The last index of story "t", just before its final character.
    const TextIndex tLast = t->TotalLength() - 1;
    const Case cases[] = {
        {"story_backward", Runner::kBackward, Runner::kStoryScope, "t", RangeData(tLast, tLast)},
        {"story_forward", Runner::kForward, Runner::kStoryScope, "t", RangeData(0, 0)},
        {"document_forward", Runner::kForward, Runner::kDocumentScope, "s", RangeData(0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The runner has no selected range yet: the boundary still follows from the story.
        GetRunner()->SetSelectedRange(Host::TextRange());
        SelectText(RangeData(5, 7), "t");
        // 0 means the boundary was selected.
        ASSERT_EQ(S()->SelectBoundary(document, c.direction, c.scope), 0);
        InterfacePtr<ITextTarget> text(Selection()->QueryActiveConcreteSelection(), UseDefaultIID());
        EXPECT_EQ(text->GetTextModelRef(), Story(c.story));
        EXPECT_EQ(text->GetRange(), c.expected);
    }
    SelectItems({FrameItem(1)});
    // A selected frame gives no text to go round from, and no scope gives no boundary: both return
    // 1.
    EXPECT_EQ(S()->SelectBoundary(document, Runner::kForward, Runner::kStoryScope), 1);
    EXPECT_EQ(S()->SelectBoundary(document, Runner::kForward, Runner::kNoScope), 1);
}

TEST_F(SelectionSuiteTest, BoundariesOfTheSelectionScopesFollowTheRunnersSelectedRange) {
    InterfacePtr<IDocument> document(fBuilt.document, UseDefaultIID());
    const TextIndex tLast = Model("t")->TotalLength() - 1;
    // The runner's selected range and the user's selection are the same span of t, starting at
    // index 0.
    GetRunner()->SetSelectedRange(Host::TextRange(Model("t"), RangeData(0, 10)));
    SelectText(RangeData(0, 10), "t");
    ASSERT_EQ(S()->SelectBoundary(document, Runner::kForward, Runner::kSelectionScope), 0);
    InterfacePtr<ITextTarget> text(Selection()->QueryActiveConcreteSelection(), UseDefaultIID());
    EXPECT_EQ(text->GetRange(), RangeData(1, 10)) << "a selection from index 0 is searched from 1";
    ASSERT_EQ(S()->SelectBoundary(document, Runner::kBackward, Runner::kEndOfStoryScope), 0);
    // Backward to the end of the story selects from 0 to the story's last index.
    EXPECT_EQ(text->GetRange(), RangeData(0, tLast));
    GetRunner()->SetSelectedRange(Host::TextRange());
    // -1 is returned when no selected range is known.
    EXPECT_EQ(S()->SelectBoundary(document, Runner::kBackward, Runner::kEndOfStoryScope), -1)
        << "without a selected range the end of the story's rest is not known";
}

// ---- Tracked changes ----

TEST_F(SelectionSuiteTest, RemovingChangesGoesByScope) {
    struct Case {
        Runner::Scope scope;
        ErrorCode result;
        bool first, selected, last;  // whether the changes of paragraph 1 before, at and after the caret stay
    };
    // Selection scope removes only the selected text; end of story removes from the selection
    // onward; story removes everything; document scope fails and keeps all changes.
    for (const Case& c : {Case{Runner::kSelectionScope, kSuccess, true, false, true},
                          Case{Runner::kEndOfStoryScope, kSuccess, true, false, false},
                          Case{Runner::kStoryScope, kSuccess, false, false, false},
                          Case{Runner::kDocumentScope, kFailure, true, true, true}}) {
        SCOPED_TRACE(c.scope);
        const TextIndex second = ParagraphStart(1, "t");
        // Each round puts a tracked change over all of story "t" but its final character again, so
        // a previous round's removal does not carry over.
        ASSERT_EQ(ApplyTracked({Change(kTextAttrTrackingBoss, kCharAttrStrandBoss, 0.02)}, kCharAttrStrandBoss, 0,
                               Model("t")->TotalLength() - 1, kRuleFix, "t"),
                  kSuccess);
        // The selection, second+2 to second+6, takes in second+3; index 1 lies before it and
        // second+10 after it.
        SelectText(RangeData(second + 2, second + 6), "t");
        EXPECT_EQ(S()->RemovePellixChangesFromStoryOrSelectionOrEndOfStory(c.scope), c.result);
        EXPECT_EQ(!Tracked(1, kCharAttrStrandBoss, kRuleFix, "t").empty(), c.first);
        EXPECT_EQ(!Tracked(second + 3, kCharAttrStrandBoss, kRuleFix, "t").empty(), c.selected);
        EXPECT_EQ(!Tracked(second + 10, kCharAttrStrandBoss, kRuleFix, "t").empty(), c.last);
        // A selection of four characters counts as highlighted text.
        EXPECT_EQ(S()->isTextHighlighted(), kTrue);
    }
    SelectText(RangeData(3, 3), "t");
    // A caret is not highlighted text.
    EXPECT_EQ(S()->isTextHighlighted(), kFalse) << "an insertion point";
}

// With table cells selected, the selection is the text of those cells: the story's other text and the other
// cells keep their changes; the rest of the story starts at the first selected cell.
TEST_F(SelectionSuiteTest, RemovingChangesOfSelectedCellsTakesTheirTextOnly) {
    struct Case {
        const char* name;
        Runner::Scope scope;
        GridArea cells;
        std::vector<bool> kept;  // the text before the table, a1, b1, c1, d1
    };
    for (const Case& c : {Case{"a_column", Runner::kSelectionScope, GridArea{0, 1, 2, 2}, {true, true, false, true, false}},
                          Case{"a_row", Runner::kSelectionScope, GridArea{1, 0, 2, 2}, {true, true, true, false, false}},
                          Case{"the_rest", Runner::kEndOfStoryScope, GridArea{0, 1, 1, 2}, {true, true, false, false, false}}}) {
        SCOPED_TRACE(c.name);
        // Every thread of the story gets a change: its primary text and each cell.
        StoryThreadInfo thread;
        // Thread 0 is the primary text, the others the cells; each gets a change from its start to
        // the index before its end.
        for (int32 n = 0; Model()->GetNthStoryThread(n, &thread); ++n)
            ASSERT_EQ(ApplyTracked({Change(kTextAttrTrackingBoss, kCharAttrStrandBoss, 0.02)}, kCharAttrStrandBoss,
                                   thread.start, thread.end - 1),
                      kSuccess);
        InterfacePtr<ITableSelectionSuite> cells(Selection(), UseDefaultIID());
        ASSERT_TRUE(cells->Select(Table(), c.cells));
        // The undo depth is read first so the removal can be shown to add exactly one step.
        const int32 depth = CmdUtils::GetUndoDepth();
        EXPECT_EQ(S()->RemovePellixChangesFromStoryOrSelectionOrEndOfStory(c.scope), kSuccess);
        EXPECT_EQ(CmdUtils::GetUndoDepth(), depth + 1) << "one undo step";
        std::vector<bool> kept;
        // Index 1 lies in the text before the table; the other indices are the four cells' starts.
        for (TextIndex at : {TextIndex(1), CellStart(0, 0), CellStart(0, 1), CellStart(1, 0), CellStart(1, 1)})
            kept.push_back(!Tracked(at, kCharAttrStrandBoss, kRuleFix).empty());
        EXPECT_EQ(kept, c.kept);
    }
}

}  // namespace

// Registers PanelObserver's implementation and a class providing it as an observer, which
// CreateObject needs in the find-all test.
CREATE_PMINTERFACE(PanelObserver, kPanelObserverImpl);
HOST_CLASS({kPanelObserverBoss, kInvalidClass, {{IID_IOBSERVER, kPanelObserverImpl}}, "kPanelObserverBoss"});
