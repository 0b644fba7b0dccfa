// What the user interface's plug-in asks of the selection: the text suite and its test, the suites the active
// selection offers, bringing selected text into the front view, and the text attributes of the selected text
// (through the active context) and of a script's text object.
#include "support/DescribedDocumentTest.h"

#include "app/IFrontViewUtils.h"
#include "app/ISession.h"
#include "db/IDocument.h"
#include "layout/IHierarchy.h"
#include "layout/ISpread.h"
#include "layout/ITextFrame.h"
#include "objmodel/IDataBase.h"
#include "objmodel/Utils.h"
#include "script/ScriptObjects.h"
#include "select/ISelection.h"
#include "select/ISuiteIntegration.h"
#include "select/ITextObjectAttributes.h"
#include "text/IStoryThreads.h"
#include "text/ITextAttr.h"
#include "text/TextIDs.h"
#include "ui/IActiveContext.h"
#include "ui/IControlView.h"
#include "ui/IDocumentPresentation.h"
#include "ui/IWidgetData.h"

#include <functional>
#include <optional>

namespace {

// Each test builds its document from a JSON description with Load; fBuilt then names the built
// stories and frames.
class SelectionServicesTest : public DescribedDocumentTest<HostSession::kNoPlugIns> {
protected:
    // The selection is reached through the session's active context rather than through a
    // particular document.
    static ISelectionManager* ActiveSelection() {
        return GetExecutionContextSession()->GetActiveContext()->GetContextSelection();
    }
    // Selects start .. end in story s, where start == end is an insertion point. kDontScroll keeps
    // the view still, so any scrolling a test sees comes from ScrollSelectionIntoView alone.
    // Returns false when the selection carries no text selection suite.
    bool SelectText(TextIndex start, TextIndex end) {
        InterfacePtr<ITextSelectionSuite> suite(ActiveSelection(), UseDefaultIID());
        return suite && suite->SetTextSelection(UIDRef(fDB, fBuilt.Story("s")), RangeData(start, end),
                                                ITextSelectionSuite::kDontScroll, nullptr);
    }
    // The selection's text attributes as the panel reaches them: the active context's object for the text focus
    // (0x182), and that object's text attributes (0x277).
    static InterfacePtr<ITextObjectAttributes> SelectedTextAttributes() {
        InterfacePtr<ITextFocus> focus(ActiveSelection(), UseDefaultIID());
        return InterfacePtr<ITextObjectAttributes>(focus, UseDefaultIID());
    }
    // Every value of a real-number class the object reports, in order.
    static std::vector<double> RealValues(const ITextObjectAttributes* attrs, ClassID cls) {
        std::vector<double> values;
        for (int32 i = 0; i < attrs->CountValues(cls); ++i) {
            InterfacePtr<ITextAttrRealNumber> real(attrs->QueryValue(cls, i, PMIID(ITextAttrRealNumber::kDefaultIID)));
            // A value that is not a real number shows as -999, so it fails the comparison instead
            // of being dropped and shifting the later values.
            values.push_back(real ? real->GetRealNumber().Get() : -999);
        }
        return values;
    }
    static IPMUnknown* Real(ClassID cls, double value) { return TextAttr::CreateReal(cls, value); }
};

// ---- The text suite and the suites the active selection offers -----------------------------------------------

TEST_F(SelectionServicesTest, TheTextSuiteIsAvailableForSelectedTextAndAnInsertionPointOnly) {
    // "Some text to select." has 20 characters and the story one more at its end, so index 21 is
    // the story's end.
    Load(R"({"frames": [{"page": 1, "story": "s"}], "stories": {"s": ["Some text to select."]}})");
    InterfacePtr<IHierarchy> textItem(fDB, fBuilt.frames.at(0), UseDefaultIID());
    // The parent of the built frame's hierarchy node is what the layout selection below takes;
    // selecting it leaves no text selected.
    const UIDList frameItem(fDB, textItem->GetParentUID());
    struct Case {
        const char* what;
        std::function<bool()> select;
        bool available;
    };
    // Each case makes a selection and states whether the text suite's own test accepts it: only a
    // range of text or an insertion point does.
    const Case cases[] = {
        {"nothing selected", [] { ActiveSelection()->DeselectAll(); return true; }, false},
        {"a range of text", [&] { return SelectText(0, 4); }, true},
        {"an insertion point", [&] { return SelectText(5, 5); }, true},
        {"an insertion point at the story's end", [&] { return SelectText(21, 21); }, true},
        {"a text frame",
         [&] {
             InterfacePtr<ILayoutSelectionSuite> items(ActiveSelection(), UseDefaultIID());
             return items && items->SelectPageItems(frameItem);
         },
         false},
    };
    Utils<ISelectionSuiteUtils> utils;
    ASSERT_TRUE(utils);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.select());
        InterfacePtr<ITextSuite> suite(ActiveSelection(), UseDefaultIID());
        ASSERT_TRUE(suite) << "every selection carries the suite";
        // CanApplyToSelection is the suite's own test; IsSuiteAvailable below must agree with it
        // for the same selection.
        EXPECT_EQ(bool(suite->CanApplyToSelection()), c.available);
        InterfacePtr<IPMUnknown> object(utils->QueryActiveSelectionObject(IID_ISELECTIONMANAGER));
        ASSERT_TRUE(object);
        EXPECT_EQ(object.get(), static_cast<IPMUnknown*>(ActiveSelection())) << "the active selection itself";
        EXPECT_EQ(bool(utils->IsSuiteAvailable(object, IID_ITEXTSUITE)), c.available);
        EXPECT_TRUE(utils->IsSuiteAvailable(object, IID_ITEXTSELECTIONSUITE)) << "a suite without a test";
    }
    // A null object carries no suites.
    EXPECT_FALSE(utils->IsSuiteAvailable(nullptr, IID_ITEXTSUITE));
    EXPECT_FALSE(utils->IsSuiteAvailable(ActiveSelection(), PMIID(0x7F0B70))) << "a suite it does not carry";
}

// Before Load no document is open, so there is no active selection object at all.
TEST_F(SelectionServicesTest, WithoutADocumentThereIsNoSelectionAndAClosedOnesSuiteIsNotAvailable) {
    Utils<ISelectionSuiteUtils> utils;
    EXPECT_FALSE(InterfacePtr<IPMUnknown>(utils->QueryActiveSelectionObject(IID_ISELECTIONMANAGER)));
    Load(R"({"frames": [{"page": 1, "story": "s"}], "stories": {"s": ["Some text."]}})");
    ASSERT_TRUE(SelectText(0, 4));
    // Queried before the close and held across it.
    InterfacePtr<ITextSuite> suite(ActiveSelection(), UseDefaultIID());
    InterfacePtr<IApplication> app = fSession.Application();
    InterfacePtr<IDocument> doc(fBuilt.document, UseDefaultIID());
    ASSERT_EQ(app->CloseDocument(doc), kSuccess);
    // A suite held from the closed document's selection now answers no, on its own test and
    // through IsSuiteAvailable alike.
    EXPECT_FALSE(suite->CanApplyToSelection());
    EXPECT_FALSE(utils->IsSuiteAvailable(suite, IID_ITEXTSUITE));
}

// ---- Bringing the selection into the front view ----------------------------------------------------------------

class SelectionScrollingTest : public SelectionServicesTest {
protected:
    // Builds 40 JSON strings, each after the first preceded by a comma, and splices them into the
    // story's array.
    void SetUp() override {
        std::string paragraphs;
        for (int i = 0; i < 40; ++i) paragraphs += std::string(i ? ", " : "") + "\"Paragraph " + std::to_string(i) +
                                                  " of the story, with words enough to fill a line or two.\"";
        // Two pages on two spreads, a frame on each (page margin box: 20 .. 280 across, 20 .. 180 down), and more
        // text than both hold.
        Load(R"({"page": {"width": 300, "height": 200, "margins": 20}, "pages": 2,
                 "paragraphStyles": {"Body": {"size": 10, "leading": 12}}, "defaultStyle": "Body",
                 "frames": [{"pages": [1, 2], "story": "s"}], "stories": {"s": [)" +
             paragraphs + "]}}");
        // A window gives the layout view to scroll; it is set to scale 2, which the scrolling test
        // checks is kept.
        Utils<IDocumentPresentationUtils> windows;
        IDocumentPresentation* window = windows->OpenPresentation(fBuilt.document);
        ASSERT_TRUE(window);
        view = window->GetLayoutView();
        InterfacePtr<IViewScale>(view, IID_IVIEWSCALE)->SetScale(2, 2);
        InterfacePtr<ISpreadList> spreads(fBuilt.document, UseDefaultIID());
        ASSERT_EQ(spreads->GetSpreadCount(), 2);
        // The second spread and the second frame's text are what the scrolling test aims at;
        // TextStart plus TextSpan is the index just past the frame's last character.
        secondSpread = spreads->GetNthSpreadUID(1);
        InterfacePtr<IFrameList> frames(fDB, Model()->GetFrameListUID(), UseDefaultIID());
        InterfacePtr<IMultiColumnTextFrame> second(frames->QueryNthFrame(1));
        secondStart = second->TextStart();
        secondEnd = second->TextStart() + second->TextSpan();
        // secondStart above 0 means the first frame holds text; secondEnd short of the story's
        // length means some text is overset.
        ASSERT_GT(secondStart, 0);
        ASSERT_LT(secondEnd, Model()->TotalLength()) << "the story runs over";
    }
    // Where the view shows after scrolling to the selection; none when it refused.
    std::optional<PMPoint> ScrollTo(TextIndex start, TextIndex end, IControlView* to) {
        EXPECT_TRUE(SelectText(start, end));
        InterfacePtr<ITextSelectionSuite> suite(ActiveSelection(), UseDefaultIID());
        // A refusal leaves the view alone and gives nullopt; on success the layout view's centre
        // is read after scrolling.
        if (!suite->ScrollSelectionIntoView(to)) return std::nullopt;
        return InterfacePtr<ILayoutViewData>(view, IID_ILAYOUTVIEWDATA)->GetCenter();
    }
    UID ShownSpread() const { return InterfacePtr<ILayoutViewData>(view, IID_ILAYOUTVIEWDATA)->GetShownSpread(); }

    IControlView* view = nullptr;
    UID secondSpread;
    TextIndex secondStart = 0, secondEnd = 0;
};

TEST_F(SelectionScrollingTest, TheViewCentresTheLineOfTheSelectionOnItsSpreadAndChangesNothingElse) {
    // Read first, so the test can show that scrolling adds no command.
    const int32 depth = CmdUtils::GetUndoDepth();
    // A selection near the start of the second frame: the view must move to the second spread and
    // centre that line.
    const std::optional<PMPoint> top = ScrollTo(secondStart + 2, secondStart + 20, view);
    ASSERT_TRUE(top);
    EXPECT_EQ(ShownSpread(), secondSpread);
    // The margin box runs 20 .. 280 across, and (20 + 280) / 2 = 150.
    EXPECT_EQ(top->X(), PMReal(150)) << "the middle of the column";
    EXPECT_GT(top->Y(), PMReal(20));
    // The frame begins at 20 and lines are 12 apart, so the centre of the first line falls between
    // 20 and 40.
    EXPECT_LT(top->Y(), PMReal(40)) << "the frame's first line";
    // Three characters before the frame's end lies on its last line, just above the bottom margin
    // at 180.
    const std::optional<PMPoint> bottom = ScrollTo(secondEnd - 3, secondEnd - 3, view);
    ASSERT_TRUE(bottom);
    EXPECT_GT(bottom->Y(), PMReal(160)) << "the frame's last line";
    EXPECT_LT(bottom->Y(), PMReal(180));
    EXPECT_EQ(InterfacePtr<IViewScale>(view, IID_IVIEWSCALE)->GetXScale(), PMReal(2)) << "the scale is kept";
    EXPECT_EQ(CmdUtils::GetUndoDepth(), depth) << "no undo step";
    EXPECT_FALSE(fDB->IsModified());

    // Index 0 is in the first frame, so the view moves back.
    const std::optional<PMPoint> first = ScrollTo(0, 0, view);
    ASSERT_TRUE(first);
    EXPECT_NE(ShownSpread(), secondSpread) << "back to the first spread";
    // The last characters are in no frame; the view goes to the last frame's last line, the same Y
    // as bottom above.
    const std::optional<PMPoint> overset = ScrollTo(Model()->TotalLength() - 2, Model()->TotalLength() - 1, view);
    ASSERT_TRUE(overset) << "text no frame shows";
    EXPECT_EQ(ShownSpread(), secondSpread);
    EXPECT_EQ(overset->Y(), bottom->Y()) << "the story's last shown line";
}

TEST_F(SelectionScrollingTest, NothingScrollsWithoutSelectedTextOrForAnotherDocumentsView) {
    // The centre before any attempt; every refusal below must leave it unchanged.
    InterfacePtr<ILayoutViewData> data(view, IID_ILAYOUTVIEWDATA);
    const PMPoint before = data->GetCenter();
    InterfacePtr<ITextSelectionSuite> suite(ActiveSelection(), UseDefaultIID());
    ActiveSelection()->DeselectAll();
    EXPECT_FALSE(suite->ScrollSelectionIntoView(view)) << "nothing selected";
    EXPECT_FALSE(ScrollTo(secondStart, secondStart, nullptr)) << "no view";
    // A second document with its own window; ours is brought back to the front, so the selection
    // is in our document while the view passed belongs to the other.
    const UIDRef other = fSession.NewDocument();
    Utils<IDocumentPresentationUtils> windows;
    IDocumentPresentation* otherWindow = windows->OpenPresentation(other);
    ASSERT_TRUE(otherWindow);
    InterfacePtr<IDocumentPresentation> ours(windows->QueryPresentation(InterfacePtr<IDocument>(fBuilt.document, UseDefaultIID())));
    windows->BringToFront(ours);
    EXPECT_FALSE(ScrollTo(secondStart, secondStart, otherWindow->GetLayoutView())) << "a view of another document";
    EXPECT_EQ(data->GetCenter(), before);
}

// A table's cells are laid out after the story's primary text: overset text goes to the story's last shown line,
// not to the table's last cell, and text in a cell to its cell.
TEST_F(SelectionServicesTest, OversetTextAfterATableScrollsToTheStorysLastLine) {
    // 30 closing paragraphs, each with a leading comma, since they follow the "After the table."
    // entry in the JSON array.
    std::string closing;
    for (int i = 0; i < 30; ++i)
        closing += ", \"Closing paragraph " + std::to_string(i) + " that runs on past its frame.\"";
    // Three pages, a frame on each; the table stands whole in the second frame, the closing text fills the third.
    Load(R"({"page": {"width": 300, "height": 200, "margins": 20}, "pages": 3,
             "paragraphStyles": {"Body": {"size": 10, "leading": 12}, "Next": {"basedOn": "Body", "start": "frame"}},
             "defaultStyle": "Body",
             "frames": [{"page": 1, "story": "s"}, {"page": 2, "story": "s"}, {"page": 3, "story": "s"}],
             "stories": {"s": ["Opening.", {"style": "Next", "text": "Before the table."},
                               {"table": {"rows": [["a1", "b1"], ["a2", "b2"]]}},
                               {"style": "Next", "text": "After the table."})" +
         closing + "]}}");
    Utils<IDocumentPresentationUtils> windows;
    IDocumentPresentation* window = windows->OpenPresentation(fBuilt.document);
    ASSERT_TRUE(window);
    InterfacePtr<ILayoutViewData> shown(window->GetLayoutView(), IID_ILAYOUTVIEWDATA);
    InterfacePtr<ISpreadList> spreads(fBuilt.document, UseDefaultIID());
    // Thread 0 is the story's primary text and thread 1 a cell's text; their start and end are
    // text indices in each.
    StoryThreadInfo primary, cell;
    ASSERT_TRUE(Model()->GetNthStoryThread(0, &primary));
    ASSERT_TRUE(Model()->GetNthStoryThread(1, &cell));
    InterfacePtr<ITextSelectionSuite> suite(ActiveSelection(), UseDefaultIID());
    struct Case {
        const char* what;
        TextIndex at;
        int32 spread;
    };
    // Spread indices count from 0: 2 is the third page, where the overset text's last shown line
    // is, and 1 the second, which holds the table.
    const Case cases[] = {{"overset text", primary.end - 2, 2}, {"text in a cell", cell.start, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The view goes back to the first spread before each case, so reaching the expected spread
        // shows up as a change.
        ASSERT_TRUE(shown->ShowPoint(spreads->GetNthSpreadUID(0), PMPoint(0, 0)));
        ASSERT_TRUE(SelectText(c.at, c.at));
        ASSERT_TRUE(suite->ScrollSelectionIntoView(window->GetLayoutView()));
        EXPECT_EQ(shown->GetShownSpread(), spreads->GetNthSpreadUID(c.spread));
    }
}

// ---- The text attributes of selected text and of a script's text object ------------------------------------------

class TextAttributesTest : public SelectionServicesTest {
protected:
    void SetUp() override {
        // Paragraphs at 0 (plain), 17 (tracking -0.02) and 29 (plain again).
        Load(R"({"frames": [{"page": 1, "story": "s"}],
                 "stories": {"s": ["Plain text here.", {"text": "Tight text.", "attrs": {"tracking": -0.02}},
                                   "Plain again."]}})");
    }
};

// Each paragraph counts its end character: "Plain text here." is 16 + 1, so the next starts at 17;
// 11 + 1 more gives 29; 12 + 1 more gives 42, the story's end.
TEST_F(TextAttributesTest, TheValuesOfAClassOverTheSelectionInTextOrderEachOnce) {
    struct Case {
        const char* what;
        TextIndex start, end;
        std::vector<double> tracking;
    };
    // Values come in text order, each once: 0 .. 35 meets 0, then -0.02, then 0 again, and reports
    // {0, -0.02}.
    const Case cases[] = {
        {"one paragraph", 0, 10, {0}},
        {"two values", 5, 20, {0, -0.02}},
        {"a value met again is not repeated", 0, 35, {0, -0.02}},
        {"the last paragraph", 29, 42, {0}},
        {"from the tight paragraph on", 20, 35, {-0.02, 0}},
        {"an insertion point: the character after it", 17, 17, {-0.02}},
        {"an insertion point at the story's end: its last character", 42, 42, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(SelectText(c.start, c.end));
        InterfacePtr<ITextObjectAttributes> attrs = SelectedTextAttributes();
        ASSERT_TRUE(attrs);
        const std::vector<double> values = RealValues(attrs, kTextAttrTrackingBoss);
        ASSERT_EQ(values.size(), c.tracking.size());
        for (size_t i = 0; i < values.size(); ++i) EXPECT_NEAR(values[i], c.tracking[i], 1e-9);
        // Index values.size() is one past the last value and -1 one before the first; neither
        // gives an object.
        EXPECT_FALSE(InterfacePtr<IPMUnknown>(attrs->QueryValue(kTextAttrTrackingBoss, int32(values.size()), IID_IUNKNOWN)));
        EXPECT_FALSE(InterfacePtr<IPMUnknown>(attrs->QueryValue(kTextAttrTrackingBoss, -1, IID_IUNKNOWN)));
        // kInvalidClass is no attribute class, so it counts nothing.
        EXPECT_EQ(attrs->CountValues(kInvalidClass), 0);
    }
    ActiveSelection()->DeselectAll();
    // With nothing selected the attributes object still exists but reports no values.
    EXPECT_EQ(SelectedTextAttributes()->CountValues(kTextAttrTrackingBoss), 0) << "no text selected";
}

TEST_F(TextAttributesTest, ApplyingAnAttributeIsOneUndoableCommandOverTheSelectedText) {
    ASSERT_TRUE(SelectText(2, 8));
    InterfacePtr<ITextObjectAttributes> attrs = SelectedTextAttributes();
    const int32 depth = CmdUtils::GetUndoDepth();
    // Tracking 0.05, applied here as a character attribute.
    InterfacePtr<IPMUnknown> loose(Real(kTextAttrTrackingBoss, 0.05));
    ASSERT_EQ(attrs->ApplyAttribute(loose), kSuccess);
    // The whole apply is exactly one undo step.
    EXPECT_EQ(CmdUtils::GetUndoDepth(), depth + 1);
    EXPECT_EQ(RealValues(attrs, kTextAttrTrackingBoss), std::vector<double>{0.05});
    // Over 0 .. 10, 0 .. 2 and 8 .. 10 keep 0 and 2 .. 8 has 0.05; the second 0 is not repeated.
    ASSERT_TRUE(SelectText(0, 10));
    EXPECT_EQ(RealValues(attrs, kTextAttrTrackingBoss), (std::vector<double>{0, 0.05})) << "only 2 .. 8 changed";
    // Undoing that one step puts 2 .. 8 back to 0.
    ASSERT_EQ(CmdUtils::Undo(), kSuccess);
    EXPECT_EQ(RealValues(attrs, kTextAttrTrackingBoss), std::vector<double>{0});

    // At an insertion point a paragraph attribute goes to its paragraph; a character attribute has no text to go to.
    ASSERT_TRUE(SelectText(20, 20));
    // Maximum word spacing, a paragraph attribute; index 20 lies in the tight paragraph, 17 .. 29.
    InterfacePtr<IPMUnknown> wide(Real(kTextAttrWordSpaceMaxBoss, 1.5));
    ASSERT_EQ(attrs->ApplyAttribute(wide), kSuccess);
    ASSERT_TRUE(SelectText(17, 28));
    EXPECT_EQ(RealValues(attrs, kTextAttrWordSpaceMaxBoss), std::vector<double>{1.5}) << "the whole paragraph";
    ASSERT_TRUE(SelectText(20, 20));
    const int32 before = CmdUtils::GetUndoDepth();
    // The character attribute is refused at an insertion point and null is refused as well;
    // neither adds an undo step.
    EXPECT_EQ(attrs->ApplyAttribute(loose), kInvalidParameterError);
    EXPECT_EQ(attrs->ApplyAttribute(nullptr), kInvalidParameterError);
    EXPECT_EQ(CmdUtils::GetUndoDepth(), before);
    ActiveSelection()->DeselectAll();
    EXPECT_EQ(attrs->ApplyAttribute(wide), kInvalidParameterError) << "no text selected";
}

TEST_F(TextAttributesTest, AScriptsTextObjectAnswersForItsRangeWithTheSameImplementation) {
    // A script's text object, queried below for the same ITextObjectAttributes interface the
    // selection offers.
    InterfacePtr<ITextScriptData> text(CreateObject2<ITextScriptData>(kTextScriptObjectBoss));
    ASSERT_TRUE(text);
    // 17 .. 35 covers the tight paragraph and the first 6 characters of the last one.
    text->Set(UIDRef(fDB, fBuilt.Story("s")), RangeData(17, 35), kTextScriptType);
    InterfacePtr<ITextObjectAttributes> attrs(text, UseDefaultIID());
    ASSERT_TRUE(attrs);
    EXPECT_EQ(RealValues(attrs, kTextAttrTrackingBoss), (std::vector<double>{-0.02, 0}));
    InterfacePtr<IPMUnknown> loose(Real(kTextAttrTrackingBoss, 0.01));
    ASSERT_EQ(attrs->ApplyAttribute(loose), kSuccess);
    EXPECT_EQ(RealValues(attrs, kTextAttrTrackingBoss), std::vector<double>{0.01});
    // Over the whole story 0 .. 17 and 35 .. 42 keep 0 while 17 .. 35 has 0.01.
    ASSERT_TRUE(SelectText(0, 42));
    EXPECT_EQ(RealValues(SelectedTextAttributes(), kTextAttrTrackingBoss), (std::vector<double>{0, 0.01}))
        << "the story's text changed, nothing else";
    text->Set(UIDRef(fDB, fBuilt.Story("s")), RangeData(30, 900), kTextScriptType);
    EXPECT_EQ(attrs->CountValues(kTextAttrTrackingBoss), 0) << "a range past the story's end holds no text";
    EXPECT_EQ(attrs->ApplyAttribute(loose), kInvalidParameterError);
}

}  // namespace
