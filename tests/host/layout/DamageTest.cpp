// Damage and lazy recomposition: changes recompose locally, rollbacks give back the layout as it was, and the
// recompose command leaves no undo step.
#include "LayoutTestSupport.h"

#include "layout/IHierarchy.h"
#include "layout/LayoutInternal.h"
#include "layout/StoryLayout.h"
#include "support/CaseName.h"

#include <functional>

namespace {

using TextFixtures::AttrSpec;

// One paragraph of text, repeated to fill the books below.
const char* kParagraph =
    "Copy fitting nudges tracking and spacing in small steps until a paragraph loses its last short line, "
    "and composition must answer each step at once.";

// Many justified paragraphs in two-column frames on `pages` pages.
std::string Book(int32 pages, int32 paragraphs) {
    // A single frame threaded across pages 1 to `pages` with two columns per page. The one story
    // entry is repeated `paragraphs` times, so paragraph n is the nth copy.
    return R"({"page": {"width": 400, "height": 300, "margins": 20}, "pages": )" + std::to_string(pages) + R"(,
               "paragraphStyles": {"Body": {"size": 10, "leading": 12, "align": "justify", "spaceAfter": 3}},
               "defaultStyle": "Body", "frames": [{"pages": [1, )" +
           std::to_string(pages) + R"(], "columns": 2, "story": "s"}],
               "stories": {"s": [{"text": ")" +
           kParagraph + R"(", "repeat": )" + std::to_string(paragraphs) + "}]}}";
}

// The book with a footnote in every fifth paragraph and a table after paragraph 10.
std::string NotesBook() {
    // Forty copies. Those with i % 5 == 2 (2, 7, ..., 37, eight in all) end with a footnote, and
    // the table entry goes in just before copy 11.
    std::string paras;
    for (int32 i = 0; i < 40; ++i) {
        if (i == 11)
            paras += R"({"table": {"rows": [["a", "b"], ["c", "d"], ["e", "f"], ["g", "h"]], "rowHeight": 24}},)";
        if (i % 5 == 2)
            paras += std::string(R"({"runs": [")") + kParagraph +
                     R"(", {"footnote": "A note of a line or two at the foot of the column."}]},)";
        else
            paras += std::string("\"") + kParagraph + "\",";
    }
    // Drops the comma after the last entry so that the JSON array is well formed.
    paras.pop_back();
    return R"({"page": {"width": 400, "height": 300, "margins": 20}, "pages": 6,
               "footnoteOptions": {"spaceBefore": 6, "spaceBetween": 2},
               "paragraphStyles": {"Body": {"size": 10, "leading": 12, "align": "justify", "spaceAfter": 3}},
               "defaultStyle": "Body", "frames": [{"pages": [1, 6], "columns": 2, "story": "s"}],
               "stories": {"s": [)" +
           paras + "]}}";
}

// A running count of the parcels the story layout has composed. Tests read it before and after a
// step, and the difference measures how much that step recomposed.
uint64 ComposedParcels(const ITextModel* model) { return host::layout::GetStoryLayout(model)->ComposedParcelCount(); }

}  // namespace

TEST_F(LayoutTest, AChangeRecomposesOnlyNearby) {
    Load(Book(12, 120));
    InterfacePtr<ITextModel> model = Model();
    const auto before = Lines();
    // More than 20 parcels, so the bound of 3 recomposed parcels below shows that the work stayed
    // local.
    ASSERT_GT(LinesPerParcel().size(), 20u);
    // A change on page 1 and one on a late page each recompose a few parcels, not the story.
    for (int32 para : {2, 100}) {
        const auto [start, end] = Paragraph(ParagraphStart(para));
        // Read after the previous pass composed through its own paragraph, so the difference
        // counts only this change.
        const uint64 composed = ComposedParcels(model);
        ASSERT_EQ(Apply(start, end, {{kTextAttrTrackingBoss, -0.02}}, kCharAttrStrandBoss), kSuccess);
        InterfacePtr<ITextParcelList> list = Parcels();
        // Applying the change only marks damage; nothing is composed until a query asks for lines.
        EXPECT_TRUE(list->IsAnyDamaged());
        EXPECT_GT(LineCount(start, end), 0);  // asks for the paragraph's lines: composes through it
        EXPECT_LE(ComposedParcels(model) - composed, 3u) << "paragraph " << para;
        // Composing through the changed paragraph leaves no parcel damaged, so nothing past those
        // few parcels is left waiting to recompose.
        EXPECT_FALSE(list->IsAnyDamaged());
    }
}

// A cell is composed with its row: asking about a changed cell of a table's first row composes the column that
// holds the row, not the columns the rest of the table fills.
TEST_F(LayoutTest, AskingAboutACellComposesOnlyAsFarAsItsRow) {
    std::string rows;
    // 60 rows of 30 pt each, so the table runs across many columns of the six pages.
    for (int32 r = 0; r < 60; ++r) rows += std::string(r ? "," : "") + "[\"cell " + std::to_string(r) + "\", \"x\"]";
    Load(R"({"page": {"width": 400, "height": 300, "margins": 20}, "pages": 6,
             "paragraphStyles": {"Body": {"size": 10, "leading": 12}}, "defaultStyle": "Body",
             "frames": [{"pages": [1, 6], "columns": 2, "story": "s"}],
             "stories": {"s": ["Before.", {"table": {"rows": [)" + rows + R"(], "rowHeight": 30}}, "After."]}})");
    InterfacePtr<ITextModel> model = Model();
    // The cells' text is stored after the primary story thread, so that thread's span is the first
    // cell's first index. Two indices before it falls in the text after the table.
    const TextIndex firstCell = model->GetPrimaryStoryThreadSpan(), after = firstCell - 2;
    ASSERT_GT(ParcelIndexOf(after), 4) << "the table fills several columns";
    ASSERT_EQ(Apply(firstCell, firstCell + 4, {{kTextAttrTrackingBoss, -0.02}}, kCharAttrStrandBoss), kSuccess);
    // Read after the change and before any query, so the difference counts only what asking about
    // the cell composes.
    const uint64 composed = ComposedParcels(model);
    EXPECT_TRUE(ParcelOfIndex(firstCell).IsValid());
    // The first row sits in an early column, so at most two parcels compose, even though the table
    // fills more than four.
    EXPECT_LE(ComposedParcels(model) - composed, 2u);
    EXPECT_GT(ParcelIndexOf(after), 4) << "the text after the table is where it was, asked about later";
}

// Whatever a local recomposition reuses, the result is the layout a composition from scratch gives.
struct Edit {
    const char* name;
    // Makes the change on a loaded, composed book. It receives the fixture, which is a
    // LocalRecomposition whenever EqualsCompositionFromScratch runs it, and the story's text
    // model.
    std::function<ErrorCode(LayoutTest&, ITextModel*)> apply;
    bool notes = false;  // on the book with footnotes and a table
    friend void PrintTo(const Edit& c, std::ostream* os) { *os << c.name; }
};

class LocalRecomposition : public LayoutTest, public ::testing::WithParamInterface<Edit> {
public:
    // Sets character tracking across the whole paragraph that contains the start of paragraph
    // `para`.
    ErrorCode Track(int32 para, double tracking) {
        const auto [start, end] = Paragraph(ParagraphStart(para));
        return Apply(start, end, {{kTextAttrTrackingBoss, tracking}}, kCharAttrStrandBoss);
    }
    // Like Track, but sets paragraph attribute `cls` through the paragraph strand.
    ErrorCode ParaAttr(int32 para, ClassID cls, double v) {
        const auto [start, end] = Paragraph(ParagraphStart(para));
        return Apply(start, end, {{cls, v}}, kParaAttrStrandBoss);
    }
    // The first text index of parcel `n`; the parcel key comes from the IParcelList interface of
    // the same object.
    TextIndex ColumnStart(int32 n) {
        InterfacePtr<ITextParcelList> list = Parcels();
        InterfacePtr<IParcelList> parcels(list, UseDefaultIID());
        return list->GetParcelTextStart(parcels->GetParcelKey(n));
    }
    // Deletes `deleted` characters at `at` when that count is positive, ignoring `inserted`;
    // otherwise inserts `inserted` at `at`.
    ErrorCode Edit(TextIndex at, int32 deleted, const std::u32string& inserted) {
        InterfacePtr<ITextModelCmds> cmds(Model(), UseDefaultIID());
        InterfacePtr<ICommand> c(deleted > 0 ? cmds->DeleteCmd(at, deleted) : cmds->InsertCmd(at, inserted));
        return CmdUtils::ProcessCommand(c);
    }
};

// The cast is valid only when the test's fixture is a LocalRecomposition, which holds for every
// Edit passed to EqualsCompositionFromScratch.
LocalRecomposition& Fixture(LayoutTest& t) { return static_cast<LocalRecomposition&>(t); }

TEST_P(LocalRecomposition, EqualsCompositionFromScratch) {
    Load(GetParam().notes ? NotesBook() : Book(4, 40));
    InterfacePtr<ITextModel> model = Model();
    // Composes the whole story before the edit, so the edit is met by local recomposition against
    // an existing layout rather than by a first composition.
    Lines();
    ASSERT_EQ(GetParam().apply(*this, model), kSuccess);
    const auto local = Lines("s", true);
    // Damages every parcel so the next query composes the story from nothing; the two line lists
    // must then be equal.
    host::layout::GetStoryLayout(model)->DamageAll();
    EXPECT_EQ(Lines("s", true), local);
}

INSTANTIATE_TEST_SUITE_P(
    Layout, LocalRecomposition,
    ::testing::Values(
        Edit{"tighter_paragraph",
             [](LayoutTest& t, ITextModel*) { return static_cast<LocalRecomposition&>(t).Track(5, -0.05); }},
        Edit{"looser_paragraph",
             [](LayoutTest& t, ITextModel*) { return static_cast<LocalRecomposition&>(t).Track(5, 0.08); }},
        Edit{"last_paragraph",
             [](LayoutTest& t, ITextModel*) { return static_cast<LocalRecomposition&>(t).Track(39, 0.05); }},
        Edit{"space_before",
             [](LayoutTest& t, ITextModel*) {
                 return static_cast<LocalRecomposition&>(t).ParaAttr(9, kTextAttrSpaceBeforeBoss, 20);
             }},
        Edit{"keep_with_previous",
             [](LayoutTest& t, ITextModel*) {
                 return static_cast<LocalRecomposition&>(t).ParaAttr(8, kTextAttrKeepBoss, 1);
             }},
        Edit{"insert_text",
             [](LayoutTest& t, ITextModel* m) {
                 InterfacePtr<ITextModelCmds> cmds(m, UseDefaultIID());
                 // Inserts words inside paragraph 7, which lengthens it so its lines break anew.
                 InterfacePtr<ICommand> c(
                     cmds->InsertCmd(t.ParagraphStart(7) + 10, U"a few more words to break again "));
                 return CmdUtils::ProcessCommand(c);
             }},
        Edit{"join_paragraphs",
             [](LayoutTest& t, ITextModel* m) {
                 InterfacePtr<ITextModelCmds> cmds(m, UseDefaultIID());
                 // Deleting the character just before paragraph 12 removes the separator that ends
                 // paragraph 11, joining the two paragraphs.
                 InterfacePtr<ICommand> c(cmds->DeleteCmd(t.ParagraphStart(12) - 1, 1));
                 return CmdUtils::ProcessCommand(c);
             }},
        Edit{"split_paragraph",
             [](LayoutTest& t, ITextModel* m) {
                 InterfacePtr<ITextModelCmds> cmds(m, UseDefaultIID());
                 // A carriage return 30 characters into paragraph 3 splits it in two.
                 InterfacePtr<ICommand> c(cmds->InsertCmd(t.ParagraphStart(3) + 30, U"\r"));
                 return CmdUtils::ProcessCommand(c);
             }},
        // Edits that move where the following columns start.
        Edit{"delete_first_character_of_a_column",
             [](LayoutTest& t, ITextModel*) { return Fixture(t).Edit(Fixture(t).ColumnStart(3), 1, U""); }},
        Edit{"insert_at_a_column_start",
             [](LayoutTest& t, ITextModel*) { return Fixture(t).Edit(Fixture(t).ColumnStart(2), 0, U"x"); }},
        Edit{"delete_across_a_column_start",
             [](LayoutTest& t, ITextModel*) { return Fixture(t).Edit(Fixture(t).ColumnStart(1) - 10, 20, U""); }},
        // A paragraph across a column break set tighter: the next column starts later, and its lines after
        // that paragraph are the ones it had.
        Edit{"tighter_paragraph_across_a_column_break",
             [](LayoutTest& t, ITextModel*) {
                 // First lengthens paragraph 1, which moves more text toward the column breaks
                 // that follow.
                 if (ErrorCode e = Fixture(t).Edit(t.ParagraphStart(1) + 20, 0, U"and some more words here ");
                     e != kSuccess)
                     return e;
                 (void)t.Lines();
                 // The index just before parcel 1 starts is the last one in parcel 0; the
                 // paragraph holding it is the one set tighter.
                 const auto [start, end] = t.Paragraph(Fixture(t).ColumnStart(1) - 1);
                 return t.Apply(start, end, {{kTextAttrTrackingBoss, -0.03}}, kCharAttrStrandBoss);
             }},
        Edit{"aborted_insertion_at_a_column_start",
             [](LayoutTest& t, ITextModel*) {
                 ICommandSequence* seq = CmdUtils::BeginAbortableCmdSeq();
                 const TextIndex at = Fixture(t).ColumnStart(2);
                 const ErrorCode e = Fixture(t).Edit(at, 0, U"x");
                 (void)t.ParcelOfIndex(at);  // composes through the change before the abort
                 // Rolls the insertion back after it has been composed; the layout must then match
                 // a from-scratch composition of the text without it.
                 CmdUtils::AbortCommandSequence(seq);
                 return e;
             }},
        Edit{"before_a_footnote",
             [](LayoutTest& t, ITextModel*) { return static_cast<LocalRecomposition&>(t).Track(6, -0.05); }, true},
        Edit{"with_a_footnote",
             [](LayoutTest& t, ITextModel*) { return static_cast<LocalRecomposition&>(t).Track(7, 0.05); }, true},
        Edit{"before_a_table",
             [](LayoutTest& t, ITextModel*) { return static_cast<LocalRecomposition&>(t).Track(10, 0.08); }, true},
        Edit{"footnote_text",
             [](LayoutTest& t, ITextModel* m) {
                 StoryThreadInfo note;
                 // Inserts at the start of the last story thread, so that text needs more room
                 // than before.
                 m->GetNthStoryThread(m->CountStoryThreads() - 1, &note);
                 InterfacePtr<ITextModelCmds> cmds(m, UseDefaultIID());
                 InterfacePtr<ICommand> c(
                     cmds->InsertCmd(note.start, U"A much longer note that takes more room than before at the foot. "));
                 return CmdUtils::ProcessCommand(c);
             },
             true}),
    CaseName());

TEST_F(LayoutTest, AbortGivesBackTheLayoutBeforeTheChange) {
    Load(Book(4, 30));
    InterfacePtr<ITextModel> model = Model();
    const auto before = Lines();
    const auto [start, end] = Paragraph(ParagraphStart(5));
    // The point-size change and the insertion run in one abortable sequence, so the abort rolls
    // both back and the lines must return exactly.
    ICommandSequence* seq = CmdUtils::BeginAbortableCmdSeq();
    ASSERT_EQ(Apply(start, end, {{kTextAttrPointSizeBoss, 14}}, kCharAttrStrandBoss), kSuccess);
    InterfacePtr<ITextModelCmds> cmds(model, UseDefaultIID());
    InterfacePtr<ICommand> insert(cmds->InsertCmd(start + 3, U"some inserted words "));
    ASSERT_EQ(CmdUtils::ProcessCommand(insert), kSuccess);
    EXPECT_NE(Lines(), before);
    CmdUtils::AbortCommandSequence(seq);
    EXPECT_EQ(Lines(), before);
}

TEST_F(LayoutTest, UndoAndRedoRecompose) {
    Load(Book(2, 10));
    const auto before = Lines();
    const auto [start, end] = Paragraph(ParagraphStart(1));
    // Tracking 0.1 loosens paragraph 1 enough to change its lines, as the next check requires.
    ASSERT_EQ(Apply(start, end, {{kTextAttrTrackingBoss, 0.1}}, kCharAttrStrandBoss), kSuccess);
    const auto changed = Lines();
    EXPECT_NE(changed, before);
    // Undo and redo must each recompose to exactly the layouts seen before and after the change.
    ASSERT_EQ(CmdUtils::Undo(), kSuccess);
    EXPECT_EQ(Lines(), before);
    ASSERT_EQ(CmdUtils::Redo(), kSuccess);
    EXPECT_EQ(Lines(), changed);
}

TEST_F(LayoutTest, RecomposeCommandLeavesNoUndoStep) {
    Load(Book(2, 10));
    InterfacePtr<ITextModel> model = Model();
    const auto [start, end] = Paragraph(ParagraphStart(1));
    ASSERT_EQ(Apply(start, end, {{kTextAttrTrackingBoss, 0.05}}, kCharAttrStrandBoss), kSuccess);
    const int32 depth = CmdUtils::GetUndoDepth();
    // Cleared so the check at the end shows that processing the recompose command does not mark
    // the document modified.
    fDB->SetModified(kFalse);
    Utils<ICompositionUtils> utils;
    InterfacePtr<ITextParcelList> list = Parcels();
    // Builds a command that composes the story through the end of the changed paragraph.
    InterfacePtr<ICommand> cmd(utils->CreateRecomposeThruTextIndexCmd(list, end));
    ASSERT_TRUE(cmd);
    EXPECT_EQ(cmd->GetName().GetKey(), "Recompose Cmd");
    EXPECT_EQ(cmd->GetUndoability(), ICommand::kNoUndo);
    // The tracking change left damage for the command to clear.
    EXPECT_TRUE(list->IsAnyDamaged());
    ASSERT_EQ(CmdUtils::ProcessCommand(cmd), kSuccess);
    // After processing, the parcel holding the paragraph's start is composed.
    EXPECT_FALSE(list->IsDamaged(list->GetParcelContaining(start)));
    EXPECT_EQ(CmdUtils::GetUndoDepth(), depth);
    EXPECT_FALSE(fDB->IsModified());
}

TEST_F(LayoutTest, EditsShiftTheLayoutThatFollows) {
    Load(Book(3, 20));
    const auto before = Lines();
    InterfacePtr<ITextModel> model = Model();
    InterfacePtr<ITextModelCmds> cmds(model, UseDefaultIID());
    // Replacing a word by one of the same width keeps every line; the lines after it move by the change.
    const TextIndex at = ParagraphStart(3);
    // Replaces the first four characters of paragraph 3.
    InterfacePtr<ICommand> replace(cmds->ReplaceCmd(at, 4, U"Copy fitting"));
    ASSERT_EQ(CmdUtils::ProcessCommand(replace), kSuccess);
    const auto after = Lines();
    // Allows at most one line fewer than before.
    ASSERT_GE(after.size(), before.size() - 1);
    // Lines before the changed paragraph's predecessor are untouched.
    for (size_t i = 0; i < before.size() && before[i].start + before[i].span <= ParagraphStart(2); ++i)
        EXPECT_EQ(after[i], before[i]);
    // The last line still ends the story.
    EXPECT_EQ(after.back().start + after.back().span, model->GetPrimaryStoryThreadSpan());
}

// Layout changes recompose too: a taller frame holds more lines; undo gives the old layout back.
TEST_F(LayoutTest, ResizingAFrameRecomposesAndUndoes) {
    Load(Book(2, 30));
    InterfacePtr<ITextModel> model = Model();
    const auto before = Lines();
    const auto perParcel = LinesPerParcel();
    InterfacePtr<IMultiColumnTextFrame> frame(fDB, fBuilt.frames[0], UseDefaultIID());
    InterfacePtr<IHierarchy> h(frame, UseDefaultIID());
    // The geometry belongs to the frame's parent, so the new bounds are set there.
    const UID spline = h->GetParentUID();
    InterfacePtr<IGeometry> g(fDB, spline, UseDefaultIID());
    PMRect b = g->GetBounds();
    // 24 pt more height is two lines at 12 pt leading, hence two more lines in the first parcel.
    b.Bottom(b.Bottom() + 24);
    ASSERT_EQ(LayoutCmdUtils::SetBounds(UIDRef(fDB, spline), b), kSuccess);
    EXPECT_EQ(LinesPerParcel().at(0), perParcel.at(0) + 2);
    ASSERT_EQ(CmdUtils::Undo(), kSuccess);
    EXPECT_EQ(Lines(), before);
    // A size without area is refused and changes nothing.
    EXPECT_NE(LayoutCmdUtils::SetBounds(UIDRef(fDB, spline), PMRect(0, 0, 0, 10)), kSuccess);
    EXPECT_EQ(Lines(), before);
}

// A change of a paragraph's attributes followed by a change of its frame, before anything composes: the
// composition follows both all the way down, whichever order they come in and when they are rolled back.
TEST_F(LayoutTest, TextAndFrameChangedTogetherComposeAsFromScratch) {
    for (const bool textFirst : {true, false}) {
        // Reloaded on each pass, so the second order starts from the same document as the first.
        Load(Book(2, 30));
        InterfacePtr<ITextModel> model = Model();
        const auto before = Lines("s", true);
        // Where the text that does not fit begins before any change; the abort must restore it.
        const TextIndex oversetBefore = Parcels()->GetOversetTextStart();
        InterfacePtr<IHierarchy> h(fDB, fBuilt.frames[0], UseDefaultIID());
        const UIDRef spline(fDB, h->GetParentUID());
        InterfacePtr<IGeometry> g(spline, UseDefaultIID());
        PMRect taller = g->GetBounds();
        taller.Bottom(taller.Bottom() + 60);
        const auto [start, end] = Paragraph(0);
        // Both changes share one abortable sequence, and no query composes between them, so
        // composition meets them together.
        ICommandSequence* seq = CmdUtils::BeginAbortableCmdSeq();
        if (textFirst) {
            ASSERT_EQ(Apply(start, end, {{kTextAttrSpaceBeforeBoss, 0.5}}, kParaAttrStrandBoss), kSuccess);
        }
        ASSERT_EQ(LayoutCmdUtils::SetBounds(spline, taller), kSuccess);
        if (!textFirst) {
            ASSERT_EQ(Apply(start, end, {{kTextAttrSpaceBeforeBoss, 0.5}}, kParaAttrStrandBoss), kSuccess);
        }
        const auto local = Lines("s", true);
        const TextIndex oversetLocal = Parcels()->GetOversetTextStart();
        // Recomposing from scratch must give the same lines and the same overset start as the
        // combined local pass.
        host::layout::GetStoryLayout(model)->DamageAll();
        EXPECT_EQ(Lines("s", true), local) << textFirst;
        EXPECT_EQ(Parcels()->GetOversetTextStart(), oversetLocal) << textFirst;
        // The abort rolls back the text change and the frame change together.
        CmdUtils::AbortCommandSequence(seq);
        EXPECT_EQ(Lines("s", true), before) << textFirst;
        EXPECT_EQ(Parcels()->GetOversetTextStart(), oversetBefore) << textFirst;
    }
}

// A saved document opens with the same composition (parcel keys are new, their order is the same).
TEST_F(LayoutTest, SavedDocumentsComposeTheSame) {
    Load(NotesBook());
    // Parcel keys change on reopening, so lines are compared with their parcels numbered in order.
    const auto before = NumberedParcels(Lines("s", true));
    SaveAndReopen("layout-roundtrip.crvn");
    EXPECT_EQ(NumberedParcels(Lines("s", true)), before);
}
