// Document traversal: the paragraph walk, stories, styles, workspaces and the page items of a spread.
#include "LarchmossTestSupport.h"

#include "larchmoss/Accessors.h"

#include "db/IWorkspace.h"
#include "layout/IHierarchy.h"
#include "layout/ISpread.h"
#include "layout/ITableModel.h"
#include "layout/ITextFrame.h"
#include "layout/LayoutIDs.h"
#include "layout/LayoutModel.h"
#include "objmodel/IDataBase.h"
#include "objmodel/PlugInManager.h"
#include "support/InProcessPlugIn.h"
#include "text/IStoryThreads.h"
#include "text/IStrand.h"
#include "text/IStyles.h"
#include "text/ITOCStyles.h"

#include <gmock/gmock.h>

namespace {

using corvane::test::DocumentTest;
using corvane::test::MonoDocument;
using larchmoss::Accessors;
using larchmoss::ParagraphPiece;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Three paragraphs of 10 characters and their marks: [0, 11), [11, 22), [22, 33), in styles A, B and C.
class ParagraphWalk : public DocumentTest {
protected:
    // The three paragraphs are 10 characters each, so with their marks the boundaries fall at 11
    // and 22 and the story ends at 33. Styles A, B and C are added next to Mono, which
    // MonoDocument always declares.
    void SetUp() override {
        Load(MonoDocument(R"({"s": [{"style": "A", "text": "Alpha one."}, {"style": "B", "text": "Beta two.."},
                                 {"style": "C", "text": "Gamma thr."}]})",
                          R"("A": {}, "B": {}, "C": {})"));
    }
    // Looks up a paragraph style UID by name through the paragraph style manager.
    // StyleListSelectsPieces uses it to build its filter lists, including Mono, which no paragraph
    // here uses.
    UID Style(const char* name) const {
        InterfacePtr<IStyleGroupManager> styles(StyleUtils::QueryStyleManager(fDB, IStyleInfo::kParagraphStyle));
        return styles->FindByName(PMString(name));
    }
    // The pieces as (start, end, style name).
    std::vector<std::tuple<TextIndex, TextIndex, std::string>> Walk(TextIndex start, TextIndex end) const {
        K2Vector<ParagraphPiece> pieces;
        // The output vector starts empty. Every call, including an empty range, is expected to
        // return kSuccess.
        EXPECT_EQ(Accessors().GetParagraphsInRange(Host::TextRange(Model(), RangeData(start, end)), pieces), kSuccess);
        std::vector<std::tuple<TextIndex, TextIndex, std::string>> out;
        for (const auto& [range, style] : pieces) {
            InterfacePtr<IStyleInfo> info(fDB, style, UseDefaultIID());
            // A style UID that does not resolve shows up as "?". A wrong style then fails the
            // comparison instead of dereferencing a null interface.
            out.emplace_back(range.Start(), range.End(), info ? info->GetName().GetString() : "?");
            // Each piece must point back at story "s" itself, so the walk returns ranges on the
            // model it was given.
            EXPECT_EQ(::GetUID(range.GetModel()), fBuilt.Story("s"));
        }
        return out;
    }
    std::vector<std::pair<TextIndex, TextIndex>> WalkStyles(const UIDList& styles) const {
        // If the walk appended rather than replaced, [0, 1) would come first and every expectation
        // in StyleListSelectsPieces would fail.
        K2Vector<Host::TextRange> pieces{Host::TextRange(Model(), RangeData(0, 1))};  // emptied by the walk
        // The range is fixed at [5, 27), from mid paragraph 1 to mid paragraph 3, so between calls
        // only the style filter changes.
        EXPECT_EQ(Accessors().GetParagraphsInRange(Host::TextRange(Model(), RangeData(5, 27)), styles, pieces),
                  kSuccess);
        std::vector<std::pair<TextIndex, TextIndex>> out;
        for (const auto& r : pieces) out.emplace_back(r.Start(), r.End());
        return out;
    }
};

TEST_F(ParagraphWalk, PiecesRunFromTheRangeStartToItsEnd) {
    using Piece = std::tuple<TextIndex, TextIndex, std::string>;
    // From the middle of paragraph 1 to the middle of paragraph 3: the tail of 1 with its mark, all of 2, the
    // head of 3.
    EXPECT_THAT(Walk(5, 27), ElementsAre(Piece{5, 11, "A"}, Piece{11, 22, "B"}, Piece{22, 27, "C"}));
    // The whole story gives the three paragraphs unclipped, and the last piece's end of 33
    // includes the final mark.
    EXPECT_THAT(Walk(0, 33), ElementsAre(Piece{0, 11, "A"}, Piece{11, 22, "B"}, Piece{22, 33, "C"}));
    // A range inside one paragraph is clipped at both ends: [12, 13) lies inside B's [11, 22), so
    // it yields one piece of length 1.
    EXPECT_THAT(Walk(12, 13), ElementsAre(Piece{12, 13, "B"}));
    // A collapsed range at 7 yields no piece at all, not an empty piece.
    EXPECT_THAT(Walk(7, 7), IsEmpty());
}

TEST_F(ParagraphWalk, RangesWithoutTextYieldNothing) {
    // The vector starts with a piece so the first call shows that a range with no text clears
    // earlier contents.
    K2Vector<ParagraphPiece> pieces{{Host::TextRange(Model(), RangeData(0, 1)), kInvalidUID}};
    // A range at -1 is not treated as an error: the call succeeds and leaves the output empty.
    EXPECT_EQ(Accessors().GetParagraphsInRange(Host::TextRange(Model(), RangeData(-1, -1)), pieces), kSuccess);
    EXPECT_THAT(pieces, IsEmpty());
    // [30, 90) starts inside paragraph C at [22, 33) and runs past the story, so exactly one piece
    // is expected. Only its end is checked.
    EXPECT_EQ(Accessors().GetParagraphsInRange(Host::TextRange(Model(), RangeData(30, 90)), pieces), kSuccess);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].first.End(), 33) << "a range past the story ends with the story";
    // A default TextRange has no model. This is the one case here that returns kFailure.
    EXPECT_EQ(Accessors().GetParagraphsInRange(Host::TextRange(), pieces), kFailure) << "no text model";
}

TEST_F(ParagraphWalk, StyleListSelectsPieces) {
    using Span = std::pair<TextIndex, TextIndex>;
    // With an empty list the spans match Walk(5, 27) exactly.
    EXPECT_THAT(WalkStyles(UIDList(fDB)), ElementsAre(Span{5, 11}, Span{11, 22}, Span{22, 27}))
        << "an empty list takes every piece";
    UIDList onlyB(fDB, Style("B"));
    // Only B's paragraph passes, and it lies wholly inside [5, 27), so it comes back unclipped as
    // [11, 22).
    EXPECT_THAT(WalkStyles(onlyB), ElementsAre(Span{11, 22}));
    // Mono is a real style but no paragraph uses it, so the filter matches nothing while the call
    // still succeeds.
    UIDList other(fDB, Style("Mono"));
    EXPECT_THAT(WalkStyles(other), IsEmpty());
}

// A functor that answers false ends the walk: a caller that looks for one piece reads no more of the story.
TEST_F(ParagraphWalk, AFunctorThatAnswersFalseEndsTheWalk) {
    std::vector<TextIndex> starts;
    // This overload hands each piece and its style UID to the callback instead of filling a
    // vector.
    EXPECT_EQ(Accessors().getParagraphsInRange(Host::TextRange(Model(), RangeData(0, 33)),
                                               [&](const Host::TextRange& piece, UID) {
                                                   starts.push_back(piece.Start());
                                                   // The callback answers true after the first piece
                                                   // (size 1 < 2) and false after the second (size 2).
                                                   // So the walk must stop before [22, 33), and
                                                   // stopping early still counts as kSuccess.
                                                   return starts.size() < 2;
                                               }),
              kSuccess);
    EXPECT_THAT(starts, ElementsAre(0, 11));
}

// Adds nothing to DocumentTest; each test loads its own document.
class Workspaces : public DocumentTest {};

TEST_F(Workspaces, WorkspaceOfSessionAndDocumentDatabases) {
    Load(MonoDocument(R"({"s": ["x"]})"));
    const Accessors accessors;
    InterfacePtr<IWorkspace> session(accessors.QueryWorkspaceFromDB(fSession.SessionDataBase()));
    // The session database must map to the session's own workspace, compared by interface pointer.
    EXPECT_EQ(session.get(), fSession.Workspace().get());
    InterfacePtr<IWorkspace> document(accessors.QueryWorkspaceFromDB(fDB));
    InterfacePtr<IDocument> doc(fBuilt.document, UseDefaultIID());
    ASSERT_TRUE(document);
    // The document database yields the document's workspace: its UID equals GetDocWorkSpace and it
    // lives in fDB.
    EXPECT_EQ(::GetUID(document), doc->GetDocWorkSpace().GetUID());
    EXPECT_EQ(::GetDataBase(document), fDB);
    // A null database gives a null workspace rather than a failure code.
    EXPECT_FALSE(InterfacePtr<IWorkspace>(accessors.QueryWorkspaceFromDB(nullptr)));
}

TEST_F(Workspaces, StoriesReplaceTheList) {
    Load(MonoDocument(R"({"s": ["one"], "t": ["two"]})"));
    InterfacePtr<IDocument> doc(fBuilt.document, UseDefaultIID());
    // The list starts with an unrelated UID 999999, so passing requires the call to replace the
    // list, not append to it.
    UIDList list(fDB, UID(999999));
    ASSERT_EQ(Accessors().GetAllStoriesOnDocument(doc, list), kSuccess);
    EXPECT_EQ(list, [&] {
        UIDList expected(fDB);
        // Stories are expected in the order the description declares them: s, then t.
        expected.Append(fBuilt.Story("s"));
        expected.Append(fBuilt.Story("t"));
        return expected;
    }());
    // A null document fails.
    EXPECT_EQ(Accessors().GetAllStoriesOnDocument(nullptr, list), kFailure);
}

TEST_F(Workspaces, ParagraphAndContentsStyles) {
    // Body is based on Head. The contents entry declares one TOC style named "TOC" with a Head
    // entry; extra entries must end with a comma because MonoDocument splices them before
    // "stories".
    Load(MonoDocument(R"({"s": ["x"]})", R"("Head": {}, "Body": {"basedOn": "Head"})",
                      R"("contents": {"name": "TOC", "story": "toc", "entries": [{"style": "Head"}]},)"));
    UIDList styles(fDB);
    ASSERT_EQ(Accessors().GetAllParagraphStyles(fDB, styles), kSuccess);
    std::vector<std::string> names;
    for (int32 i = 0; i < styles.Length(); ++i) {
        InterfacePtr<IStyleInfo> info(fDB, styles[i], UseDefaultIID());
        names.push_back(info->GetName().GetString());
    }
    // Mono comes first because MonoDocument declares it ahead of the extra styles; Head and Body
    // follow in description order.
    EXPECT_THAT(names, ElementsAre("Mono", "Head", "Body")) << "the root style is never listed";

    UIDList toc(fDB);
    ASSERT_EQ(Accessors().GetTOCStyles(fDB, toc), kSuccess);
    // Exactly one TOC style, the one from "contents", is expected.
    ASSERT_EQ(toc.Length(), 1);
    InterfacePtr<ITOCStyleInfo> info(fDB, toc[0], UseDefaultIID());
    EXPECT_EQ(info->GetName(), PMString("TOC"));
    // A null database fails.
    EXPECT_EQ(Accessors().GetAllParagraphStyles(nullptr, styles), kFailure);
}

// Page items of a spread: two text frames and a graphic on page 1, then grouped by hand.
class SpreadWalk : public DocumentTest {
protected:
    void SetUp() override {
        // Each page becomes its own spread, as the two-spread check later confirms. Page 1 holds
        // two frames threaded to story s plus the graphic; page 2 holds one more text frame.
        Load(R"({"page": {"width": 300, "height": 300, "margins": 20}, "pages": 2,
                 "stories": {"s": ["First frame text.", "More text that goes on."]},
                 "frames": [{"bounds": [20, 20, 100, 120], "story": "s"}, {"bounds": [20, 160, 100, 120], "story": "s"},
                            {"page": 2, "bounds": [20, 20, 100, 120]}],
                 "graphics": [{"bounds": [150, 20, 50, 120]}]})");
        InterfacePtr<ISpreadList> spreads(fBuilt.document, UseDefaultIID());
        // All SpreadWalk tests work on the first spread only, so the page 2 frame never appears in
        // their listings.
        fSpread = UIDRef(fDB, spreads->GetNthSpreadUID(0));
    }
    // The spline of the n-th text frame of the description.
    UID Spline(size_t n) const {
        InterfacePtr<IHierarchy> frame(fDB, fBuilt.frames[n], UseDefaultIID());
        // A text frame's hierarchy parent is its spline, and the spread listing reports splines
        // rather than text frames.
        return frame->GetParentUID();
    }
    UID GraphicSpline() const {
        K2Vector<UIDRef> frames;
        EXPECT_EQ(Accessors().GetAllFramesOnSpread(fSpread, frames), kSuccess);
        // Relies on the graphic coming last in the spread listing, which
        // FramesOfTheSpreadInLayerOrder checks. An empty listing gives kInvalidUID.
        return frames.empty() ? kInvalidUID : frames.back().GetUID();
    }
    // Moves page items into a new group that takes their place on their layer (or in `parentGroup`).
    UID Group(const std::vector<UID>& items, UID parentGroup = kInvalidUID) {
        const UID group = fDB->NewUID(kGroupItemBoss);
        InterfacePtr<IHierarchy> groupHierarchy(fDB, group, UseDefaultIID());
        InterfacePtr<IHierarchy> first(fDB, items.front(), UseDefaultIID());
        // The group's parent is taken from the first item unless parentGroup is given, so the
        // group lands where the first item was.
        InterfacePtr<IHierarchy> parent(fDB, parentGroup.IsValid() ? parentGroup : first->GetParentUID(),
                                        UseDefaultIID());
        for (UID item : items) {
            InterfacePtr<IHierarchy> h(fDB, item, UseDefaultIID());
            InterfacePtr<IHierarchy> from(fDB, h->GetParentUID(), UseDefaultIID());
            // Each item leaves its own parent before joining the group, so no item is ever a child
            // of two parents.
            from->RemoveChild(item);
            groupHierarchy->AddChild(item);
        }
        // The group joins its parent only after every item has moved into it.
        parent->AddChild(group);
        return group;
    }
    std::vector<UID> Frames() const {
        K2Vector<UIDRef> frames;
        EXPECT_EQ(Accessors().GetAllFramesOnSpread(fSpread, frames), kSuccess);
        std::vector<UID> out;
        for (const UIDRef& f : frames) out.push_back(f.GetUID());
        return out;
    }

    UIDRef fSpread;
};

TEST_F(SpreadWalk, FramesOfTheSpreadInLayerOrder) {
    const UID graphic = GraphicSpline();
    // Layer order follows description order: the two text frames' splines, then the graphic.
    EXPECT_THAT(Frames(), ElementsAre(Spline(0), Spline(1), graphic));
    K2Vector<UIDRef> spreads;
    ASSERT_EQ(Accessors().GetAllSpreadsFromDocument(fBuilt.document, spreads), kSuccess);
    // Two spreads, one per page, and the first is the one the fixture holds.
    EXPECT_EQ(spreads.size(), 2u);
    EXPECT_EQ(spreads[0], fSpread);
}

TEST_F(SpreadWalk, GroupOnTheSpreadIsNotListedButItsFramesAre) {
    const UID graphic = GraphicSpline();
    // The outer group sits directly on the spread and holds the second text frame and the graphic.
    const UID outer = Group({Spline(1), graphic});
    // The listing is unchanged: the outer group is skipped and its members keep their places.
    EXPECT_THAT(Frames(), ElementsAre(Spline(0), Spline(1), graphic));
    // A group inside a group is listed, before what it holds.
    const UID inner = Group({graphic}, outer);
    // The inner group is listed immediately before the graphic it holds.
    EXPECT_THAT(Frames(), ElementsAre(Spline(0), Spline(1), inner, graphic));
}

TEST_F(SpreadWalk, TextFramesAndTheirRanges) {
    K2Vector<UIDRef> textFrames;
    ASSERT_EQ(Accessors().GetAllTextFramesOnFrame(UIDRef(fDB, Spline(0)), textFrames), kSuccess);
    // From a spline the call returns its single text frame, fBuilt.frames[0].
    EXPECT_THAT(textFrames, ElementsAre(UIDRef(fDB, fBuilt.frames[0])));
    textFrames.clear();
    ASSERT_EQ(Accessors().GetAllTextFramesOnFrame(UIDRef(fDB, GraphicSpline()), textFrames), kSuccess);
    EXPECT_THAT(textFrames, IsEmpty()) << "a graphic frame holds no text frame";

    K2Vector<Host::TextRange> ranges;
    // One range per text frame on the first spread, so the page 2 frame is excluded and exactly
    // two are expected.
    ASSERT_EQ(Accessors().GetAllTextRangesOnSpread(fSpread, ranges), kSuccess);
    ASSERT_EQ(ranges.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        InterfacePtr<IMultiColumnTextFrame> frame(fDB, fBuilt.frames[i], UseDefaultIID());
        EXPECT_EQ(::GetUID(ranges[i].GetModel()), fBuilt.Story("s"));
        EXPECT_EQ(ranges[i].Start(), frame->TextStart());
        // Each range matches its frame's TextStart and TextSpan, so the ranges together cover what
        // the frames show, in frame order.
        EXPECT_EQ(ranges[i].Length(), frame->TextSpan());
    }
    // The first frame holds some text, so the equality checks above do not pass on empty ranges
    // alone.
    EXPECT_GT(ranges[0].Length(), 0);
    EXPECT_EQ(Accessors().GetAllTextRangesOnSpread(UIDRef(fDB, kInvalidUID), ranges), kFailure);
    // A failing call leaves the earlier contents of the vector as they were.
    EXPECT_EQ(ranges.size(), 2u) << "nothing is appended on failure";
}

// Frames anchored in text. The host declares no anchored-object kind of its own, so the test declares one
// (class 0x262 with a hierarchy): it owns a character U+FFFC of the text and holds the anchored frame.
class AnchoredItems : public DocumentTest {
protected:
    void SetUp() override {
        // The class gets the hierarchy implementation so the anchored object can hold a child
        // frame.
        fPlugIn.resources.classes.push_back(
            {kAnchoredObjectBoss, kInvalidClass, {{IID_IHIERARCHY, kHierarchyImpl}}, "anchored object"});
        // The plug-in must be registered before any test creates objects of the anchored-object
        // class.
        ASSERT_TRUE(corvane::test::AddPlugIn(&fPlugIn));
    }
    void TearDown() override {
        // Unloading removes the class again, so each test registers it afresh.
        EXPECT_EQ(host::objmodel::PlugInManager::UnloadPlugIn(fPlugIn.GetPluginID()), kSuccess);
    }

    // A frame anchored at `at` of the text of `model` (a table's text too), holding `children` frames.
    UID Anchor(ITextModel* model, TextIndex at, int32 children = 0) {
        // The anchored object holds the spline, and the spline holds `children` further splines.
        // The spline is what Anchor returns, not the anchored object.
        const UID anchored = fDB->NewUID(kAnchoredObjectBoss);
        const UID frame = fDB->NewUID(kSplineItemBoss);
        InterfacePtr<IHierarchy> holder(fDB, anchored, UseDefaultIID());
        holder->AddChild(frame);
        InterfacePtr<IHierarchy> frameHierarchy(fDB, frame, UseDefaultIID());
        for (int32 i = 0; i < children; ++i) frameHierarchy->AddChild(fDB->NewUID(kSplineItemBoss));
        // The object character inserted at `at` shifts every later text index up by one.
        EXPECT_EQ(model->InsertOwnedItem(at, TextChar::kObject, anchored, kAnchoredObjectBoss), kSuccess);
        return frame;
    }
    UID ChildOf(UID item, int32 n = 0) const {
        InterfacePtr<IHierarchy> h(fDB, item, UseDefaultIID());
        return h->GetChildUID(n);
    }
    std::vector<UID> FromTextFrame(size_t n) const {
        InterfacePtr<IHierarchy> frame(fDB, fBuilt.frames[n], UseDefaultIID());
        K2Vector<UIDRef> out;
        // The child spline items come back through a pointer to the output vector.
        EXPECT_EQ(Accessors().GetChildSplineItemsFromTextFrame(frame, &out), kSuccess);
        std::vector<UID> uids;
        for (const UIDRef& r : out) uids.push_back(r.GetUID());
        return uids;
    }

    InProcessPlugIn fPlugIn{PluginID(0x7F0C0000), "anchored objects"};
};

TEST_F(AnchoredItems, MiddleFrameListsItsOwnTextLastFrameTheOversetToo) {
    // Two frames of three lines; paragraph n is [8n, 8n + 8): 0-2 in frame 1, 3-5 in frame 2, 6-7 overset.
    Load(R"({"page": {"width": 200, "height": 200, "margins": 20},
             "paragraphStyles": {"Mono": {"font": "Liberation Mono", "size": 10, "leading": 12}}, "defaultStyle": "Mono",
             "frames": [{"bounds": [20, 20, 61, 40], "story": "s"}, {"bounds": [20, 100, 61, 40], "story": "s"}],
             "stories": {"s": [{"text": "aaaaaaa", "repeat": 8}]}})");
    InterfacePtr<ITextModel> model = Model();
    // From the end, so earlier positions stay where they are.
    const UID overset = Anchor(model, 50);
    const UID second = Anchor(model, 26);
    // Inserting at 26 and then at 9 pushes the first anchor from 50 to 52. The overset check
    // therefore only needs frame 2's text to end before 51.
    const UID first = Anchor(model, 9, 1);
    InterfacePtr<IMultiColumnTextFrame> frame2(fDB, fBuilt.frames[1], UseDefaultIID());
    ASSERT_LT(frame2->TextStart() + frame2->TextSpan(), 51) << "the third anchor lies in overset text";

    // Frame 1 lists the anchored spline and then the child Anchor gave it.
    EXPECT_THAT(FromTextFrame(0), ElementsAre(first, ChildOf(first)))
        << "each anchored frame followed by what it holds";
    // Frame 2 is the last frame of the story, so it also lists the anchor lying in overset text.
    EXPECT_THAT(FromTextFrame(1), ElementsAre(second, overset));

    // The spread lists each text frame's spline followed by the frames anchored in its text.
    InterfacePtr<ISpreadList> spreads(fBuilt.document, UseDefaultIID());
    K2Vector<UIDRef> frames;
    ASSERT_EQ(Accessors().GetAllFramesOnSpread(UIDRef(fDB, spreads->GetNthSpreadUID(0)), frames), kSuccess);
    std::vector<UID> uids;
    for (const UIDRef& r : frames) uids.push_back(r.GetUID());
    InterfacePtr<IHierarchy> text1(fDB, fBuilt.frames[0], UseDefaultIID());
    InterfacePtr<IHierarchy> text2(fDB, fBuilt.frames[1], UseDefaultIID());
    // The spread listing interleaves each text frame's spline with the frames anchored in that
    // frame's text.
    EXPECT_THAT(uids,
                ElementsAre(text1->GetParentUID(), first, ChildOf(first), text2->GetParentUID(), second, overset));
}

TEST_F(AnchoredItems, OwnedItemsOfARangeIncludeThoseInItsTablesCells) {
    Load(MonoDocument(R"({"s": ["Before.", {"table": {"rows": [["a", "b"], ["c", "d"]]}}, "After."]})"));
    InterfacePtr<ITextModel> model = Model();
    // The end of the first paragraph is where the table's anchor character sits.
    const TextIndex tableAnchor = Paragraph(0).second;
    InterfacePtr<IOwnedItemStrand> owned(
        static_cast<IOwnedItemStrand*>(model->QueryStrand(kOwnedItemStrandBoss, IID_IOWNEDITEMSTRAND)));
    // The owned-item strand maps the anchor position to the table frame that owns it.
    InterfacePtr<ITableFrame> tableFrame(fDB, owned->GetOwnedUID(tableAnchor, kTableFrameBoss), UseDefaultIID());
    InterfacePtr<ITableModel> table(tableFrame->GetModelRef(), UseDefaultIID());
    // Cell {1, 1} is the "d" cell, second row and second column.
    InterfacePtr<ITextStoryThread> cellD(table->QueryCellContentThread({1, 1}));
    // The cell's text start is read and used before the insertion at 2, which would otherwise
    // shift it.
    const UID inCell = Anchor(model, cellD->GetTextStart());
    const UID inText = Anchor(model, 2);

    K2Vector<UIDRef> out;
    const Accessors accessors;
    ASSERT_EQ(accessors.getOwnedItems(model, 0, model->GetPrimaryStoryThreadSpan(), &out), kSuccess);
    // The primary thread span reaches the cell anchor only through the table's anchor. inText at 2
    // comes before it in text order.
    EXPECT_THAT(out, ElementsAre(UIDRef(fDB, inText), UIDRef(fDB, inCell))) << "in text order, the table at its anchor";
    out.clear();
    // [0, 2) ends just before the anchor at 2, so the end is exclusive.
    ASSERT_EQ(accessors.getOwnedItems(model, 0, 2, &out), kSuccess);
    EXPECT_THAT(out, IsEmpty());
    // Asking the table itself returns only the anchor inside its cells.
    ASSERT_EQ(accessors.getOwnedItemsInTable(tableFrame->GetModelRef(), &out), kSuccess);
    EXPECT_THAT(out, ElementsAre(UIDRef(fDB, inCell)));
    // Start 5 after end 4 fails.
    EXPECT_EQ(accessors.getOwnedItems(model, 5, 4, &out), kFailure) << "an end before the start";
    // A story reference is not a table, so the table query fails.
    EXPECT_EQ(accessors.getOwnedItemsInTable(UIDRef(fDB, fBuilt.Story("s")), &out), kFailure) << "not a table";
}

}  // namespace
