// The selection of a document: text, page items or table cells, one kind at a time; a broadcast for each
// change; requests about other documents or things that do not exist refused.
#include "select/ISelection.h"

#include "app/IFrontViewUtils.h"
#include "layout/IHierarchy.h"
#include "layout/ILayoutUtils.h"
#include "layout/ITableModel.h"
#include "layout/ITextFrame.h"
#include "notify/ISubject.h"
#include "objmodel/CPMUnknown.h"
#include "objmodel/HostClasses.h"
#include "objmodel/ObjectModel.h"
#include "objmodel/Utils.h"
#include "support/ConcreteSelections.h"
#include "support/DescribedDocumentTest.h"
#include "text/IStrand.h"

#include <gtest/gtest.h>

namespace {

// IDs of the observer boss registered with HOST_CLASS at the end of the file.
constexpr ClassID kSelectionObserverBoss{0x7F080001};
constexpr ImplementationID kSelectionObserverImpl{0x7F080001};

// Counts selection broadcasts. Only kSelectionChangedMessage on protocol IID_ISELECTIONMANAGER
// counts; any other change or protocol leaves heard as it is.
class SelectionObserver final : public CPMUnknown<IObserver> {
public:
    explicit SelectionObserver(IPMUnknown* boss) : CPMUnknown<IObserver>(boss) {}
    void Update(const ClassID& change, ISubject*, const PMIID& protocol, void*) override {
        if (change == kSelectionChangedMessage && protocol == IID_ISELECTIONMANAGER) ++heard;
    }
    // Read through Heard(). It starts at 0 in each test because SetUp creates a new observer.
    int32 heard = 0;
};

class SelectionTest : public DescribedDocumentTest<HostSession::kNoPlugIns> {
public:
    // Loads one frame on page 1 holding story "s": "Before.", a table of three rows and two
    // columns, and "After.". It takes the active selection and attaches the observer before any
    // test selects, so every later change is counted.
    void SetUp() override {
        Load(R"({"frames": [{"page": 1, "story": "s"}],
                 "stories": {"s": ["Before.", {"table": {"rows": [["a", "b"], ["c", "d"], ["e", "f"]]}}, "After."]}})");
        Utils<ISelectionUtils> utils;
        fSelection.reset(utils->QueryActiveSelection());
        ASSERT_TRUE(fSelection);
        fObserver.reset(static_cast<IObserver*>(CreateObject(kSelectionObserverBoss, IID_IOBSERVER)));
        InterfacePtr<ISubject>(fSelection, UseDefaultIID())->AttachObserver(fObserver, IID_ISELECTIONMANAGER);
    }
    // Detaches only while fSelection still answers ISubject. The closing test calls TearDown
    // itself and then resets fSelection, so the framework's later TearDown finds no subject and
    // does nothing.
    void TearDown() override {
        if (InterfacePtr<ISubject> subject(fSelection, UseDefaultIID()); subject)
            subject->DetachObserver(fObserver, IID_ISELECTIONMANAGER);
    }
    // The target T of the concrete selection of `cls`, or of the active one.
    template <class T>
    InterfacePtr<T> Target(ClassID cls = kInvalidClass) const {
        // With no class given, asks for the active concrete selection. A class picks one concrete
        // selection even when another kind is active, which is how OneKindAtATime reads the
        // emptied text target.
        InterfacePtr<IPMUnknown> concrete(cls == kInvalidClass ? fSelection->QueryActiveConcreteSelection()
                                                               : fSelection->QueryConcreteSelection(cls));
        return InterfacePtr<T>(concrete, UseDefaultIID());
    }
    // The static_cast holds because fObserver was created from kSelectionObserverBoss, whose
    // IObserver implementation is SelectionObserver.
    int32 Heard() const { return static_cast<SelectionObserver*>(fObserver.get())->heard; }
    // Returns the suite's answer, which is false when the story, the range or the document is
    // refused. The tests assert on it rather than on the selection itself.
    bool SelectText(const UIDRef& story, RangeData range) {
        InterfacePtr<ITextSelectionSuite> suite(fSelection, UseDefaultIID());
        return suite->SetTextSelection(story, range, ITextSelectionSuite::kScrollIntoView, nullptr);
    }
    UIDRef Story() const { return UIDRef(fDB, fBuilt.Story("s")); }
    UIDRef Table() const {
        // The table is found through the story's owned-item strand at text index 8. Its frame
        // gives the table model; with no frame there, an empty UIDRef is returned.
        InterfacePtr<IOwnedItemStrand> owned(
            static_cast<IOwnedItemStrand*>(Model()->QueryStrand(kOwnedItemStrandBoss, IID_IOWNEDITEMSTRAND)));
        InterfacePtr<ITableFrame> frame(fDB, owned->GetOwnedUID(8, kTableFrameBoss), UseDefaultIID());
        return frame ? frame->GetModelRef() : UIDRef();
    }

    InterfacePtr<ISelectionManager> fSelection;
    InterfacePtr<IObserver> fObserver;
};

TEST_F(SelectionTest, TextIsSelectedOnceAndBroadcastOnce) {
    EXPECT_FALSE(fSelection->SelectionExists());
    ASSERT_TRUE(SelectText(Story(), RangeData(2, 5)));
    // Selecting the same range again must succeed but must not broadcast.
    ASSERT_TRUE(SelectText(Story(), RangeData(2, 5)));
    EXPECT_EQ(Heard(), 1) << "selecting what is selected broadcasts nothing";
    EXPECT_EQ(fSelection->GetSelectionKind(), ISelectionManager::kTextSelected);
    InterfacePtr<ITextTarget> text = Target<ITextTarget>();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->GetRange(), RangeData(2, 5));
    EXPECT_EQ(text->GetTextModelRef(), Story());
    // Each of three calls broadcasts once: the first selection, this move to an insertion point,
    // and DeselectAll.
    ASSERT_TRUE(SelectText(Story(), RangeData(4, 4))) << "an insertion point";
    fSelection->DeselectAll();
    EXPECT_FALSE(fSelection->SelectionExists());
    // The target taken earlier is the same object; DeselectAll empties its range instead of
    // replacing it.
    EXPECT_EQ(text->GetRange(), RangeData());
    EXPECT_EQ(Heard(), 3);
}

TEST_F(SelectionTest, RefusesWhatIsNotThere) {
    const int32 length = Model()->TotalLength();
    // A range starting before 0 and one ending past the total length are both refused.
    for (RangeData bad : {RangeData(-1, 2), RangeData(0, length + 1)}) EXPECT_FALSE(SelectText(Story(), bad));
    // UID 99999 names no story in this document.
    EXPECT_FALSE(SelectText(UIDRef(fDB, UID(99999)), RangeData(0, 1)));
    host::desc::Built other;
    ASSERT_EQ(host::desc::Read(R"({"stories": {"s": ["Other."]}})", &other, nullptr), kSuccess);
    EXPECT_FALSE(SelectText(UIDRef(other.document.GetDataBase(), other.Story("s")), RangeData(0, 1)))
        << "another document's story";
    InterfacePtr<ITableSelectionSuite> cells(fSelection, UseDefaultIID());
    EXPECT_FALSE(cells->Select(Table(), GridArea{0, 0, 4, 2})) << "past the last row";
    EXPECT_FALSE(cells->Select(Table(), GridArea{1, 0, 1, 2})) << "no rows";
    EXPECT_FALSE(cells->Select(Story(), GridArea{0, 0, 1, 1})) << "no table";
    // None of the refused requests changed the selection or broadcast, whatever kind they asked
    // for.
    EXPECT_FALSE(fSelection->SelectionExists());
    EXPECT_EQ(Heard(), 0);
}

TEST_F(SelectionTest, OneKindAtATime) {
    ASSERT_TRUE(SelectText(Story(), RangeData(0, 3)));
    InterfacePtr<ITableSelectionSuite> cells(fSelection, UseDefaultIID());
    // Selecting cells makes the table selection active. The text concrete selection still exists
    // but is emptied.
    ASSERT_TRUE(cells->Select(Table(), GridArea{2, 0, 3, 2}));
    EXPECT_EQ(fSelection->GetSelectionKind(), ISelectionManager::kTableSelected);
    InterfacePtr<ITableTarget> table = Target<ITableTarget>();
    EXPECT_EQ(table->GetRange(), (GridArea{2, 0, 3, 2}));
    InterfacePtr<ITextTarget> text = Target<ITextTarget>(kTextSelectionBoss);
    EXPECT_EQ(text->GetRange(), RangeData()) << "the text selection was emptied";
    InterfacePtr<ILayoutSelectionSuite> items(fSelection, UseDefaultIID());
    // The first frame of the story. Its parent in the hierarchy is the page item that gets
    // selected next.
    InterfacePtr<IMultiColumnTextFrame> frame(LayoutUtils::QueryFrameList(Model())->QueryNthFrame(0));
    InterfacePtr<IHierarchy> column(frame, UseDefaultIID());
    const UIDList spline(fDB, column->GetParentUID());
    ASSERT_TRUE(items->SelectPageItems(spline));
    InterfacePtr<ILayoutTarget> layout = Target<ILayoutTarget>();
    EXPECT_EQ(layout->GetItemList().GetUIDs(), spline.GetUIDs());
    // Selecting page items empties the table target in turn; only one kind holds anything at a
    // time.
    EXPECT_EQ(table->GetModel(), UIDRef());
    // Three broadcasts: text, then cells, then page items.
    EXPECT_EQ(Heard(), 3);
}

TEST_F(SelectionTest, TheActiveSelectionIsTheFrontDocumentsAndGoesWithIt) {
    Utils<IFrontViewUtils> front;
    InterfacePtr<IDocumentSelection> own(fBuilt.document, UseDefaultIID());
    InterfacePtr<ISelectionManager> same(own->QuerySelectionManager());
    // While its document is in front, the document's own selection manager is the one
    // ISelectionUtils returns.
    EXPECT_EQ(same.get(), fSelection.get());
    ASSERT_TRUE(SelectText(Story(), RangeData(0, 3)));
    // A new document comes to the front, so the active selection moves away while fSelection still
    // belongs to the first document.
    UIDRef second = fSession.NewDocument();
    Utils<ISelectionUtils> utils;
    InterfacePtr<ISelectionManager> active(utils->QueryActiveSelection());
    EXPECT_NE(active.get(), fSelection.get()) << "the new document is in front";
    EXPECT_EQ(active->GetDataBase(), second.GetDataBase());
    InterfacePtr<IDocument> document(fBuilt.document, UseDefaultIID());
    ASSERT_EQ(fSession.Application()->CloseDocument(document), kSuccess);
    // Cleared after the close so later code, including the case loop in the closing test, treats
    // this document as gone.
    fDB = nullptr;
    EXPECT_FALSE(fSelection->SelectionExists()) << "a closed document's selection holds nothing";
    EXPECT_EQ(fSelection->GetDataBase(), nullptr);
    // fSelection has lost its database, so a range in the second document is refused through it.
    EXPECT_FALSE(SelectText(UIDRef(second.GetDataBase(), UID(1)), RangeData(0, 0)));
}

// Closing a document frees the concrete objects of its selection, however it was used, and tearing the
// selection down makes none.
TEST_F(SelectionTest, ClosingTheDocumentFreesItsSelectionAndMakesNothing) {
    const struct {
        const char* name;
        void (*use)(SelectionTest&);
    } cases[] = {
        {"never used", [](SelectionTest&) {}},
        {"text", [](SelectionTest& t) { ASSERT_TRUE(t.SelectText(t.Story(), RangeData(0, 3))); }},
        {"text, then cells, then nothing",
         [](SelectionTest& t) {
             ASSERT_TRUE(t.SelectText(t.Story(), RangeData(0, 3)));
             InterfacePtr<ITableSelectionSuite> cells(t.fSelection, UseDefaultIID());
             ASSERT_TRUE(cells->Select(t.Table(), GridArea{0, 0, 1, 2}));
             InterfacePtr<IPMUnknown> active(t.fSelection->QueryActiveConcreteSelection());
             EXPECT_TRUE(active);
             t.fSelection->DeselectAll();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case after the first finds the document closed by the case before it (fDB null)
        // and builds a fresh one with SetUp.
        if (!fDB) SetUp();
        // Taken before use so the alive count can be compared once the document is closed.
        const ConcreteSelectionCount before = ConcreteSelections();
        c.use(*this);
        // Taken after use and before the close, so any concrete selection that closing creates
        // shows as a higher made count.
        const int32 made = ConcreteSelections().made;
        // Detaches the observer and drops the test's reference to the selection before the close,
        // leaving the document's close to free what its selection made.
        TearDown();
        fSelection.reset();
        {
            InterfacePtr<IDocument> document(fBuilt.document, UseDefaultIID());
            ASSERT_EQ(fSession.Application()->CloseDocument(document), kSuccess);
        }  // the document goes with its last reference
        fDB = nullptr;
        EXPECT_EQ(ConcreteSelections().made, made) << "closing made concrete selections";
        EXPECT_EQ(ConcreteSelections().alive, before.alive) << "concrete selections outlive their document";
    }
}

}  // namespace

CREATE_PMINTERFACE(SelectionObserver, kSelectionObserverImpl);
HOST_CLASS(
    {kSelectionObserverBoss, kInvalidClass, {{IID_IOBSERVER, kSelectionObserverImpl}}, "kSelectionObserverBoss"});
