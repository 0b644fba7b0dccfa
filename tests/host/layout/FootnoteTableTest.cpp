// Footnotes at the bottom of the column holding their reference, and tables whose rows break across frames.
#include "LayoutTestSupport.h"

#include "layout/ITableModel.h"
#include "text/IStoryThreads.h"
#include "text/IStrand.h"
#include "support/CaseName.h"

namespace {

// `count` one-line paragraphs; the first `notes` of them carry a footnote of two short lines.
std::string NotesFixture(int32 notes, const std::string& bodyAttrs = "{}") {
    std::string paras;
    for (int32 i = 0; i < 30; ++i) {
        if (i < notes)
            paras += R"({"attrs": )" + bodyAttrs + R"(, "runs": ["Line )" + std::to_string(i) +
                     R"(", {"footnote": [{"style": "Note", "text": "Note."}, {"style": "Note", "text": "More."}]}]},)";
        else
            paras += R"({"attrs": )" + bodyAttrs + R"(, "text": "Line )" + std::to_string(i) + "\"},";
    }
    paras.pop_back();
    return R"({"page": {"width": 200, "height": 160, "margins": 20}, "pages": 3,
               "footnoteOptions": {"spaceBefore": 6, "spaceBetween": 4},
               "paragraphStyles": {"Body": {"size": 10, "leading": 12}, "Note": {"size": 8, "leading": 9}},
               "defaultStyle": "Body", "frames": [{"pages": [1, 3], "story": "s"}],
               "stories": {"s": [)" + paras + "]}}";
}

InterfacePtr<IParcel> ParcelAt(const ITextModel* model, TextIndex at) {
    return InterfacePtr<IParcel>(LayoutUtils::QueryParcelContaining(model, at));
}

}  // namespace

TEST_F(LayoutTest, FootnotesShortenTheirColumn) {
    std::vector<int32> firstColumn;
    for (int32 notes : {0, 1, 2, 3}) {
        Load(NotesFixture(notes));
        firstColumn.push_back(LinesPerParcel().at(0));
    }
    for (size_t i = 1; i < firstColumn.size(); ++i) EXPECT_LT(firstColumn[i], firstColumn[i - 1]) << i << " footnotes";
}

TEST_F(LayoutTest, FootnotesStackAtTheColumnBottomWithTheirSpacing) {
    Load(NotesFixture(2));
    InterfacePtr<ITextModel> model = Model();
    std::vector<PMRect> notes;
    for (int32 n = 1; n < model->CountStoryThreads(); ++n) {
        StoryThreadInfo info;
        ASSERT_TRUE(model->GetNthStoryThread(n, &info));
        InterfacePtr<IParcel> parcel = ParcelAt(model, info.start);
        ASSERT_TRUE(parcel) << "thread " << n;
        EXPECT_EQ(GetClass(parcel), kFootnoteParcelBoss);
        // The reference's footnote layout names the same parcel.
        InterfacePtr<IFootnoteLayout> fl(fDB, info.dictUID, UseDefaultIID());
        ASSERT_TRUE(fl);
        EXPECT_EQ(fl->GetFootnoteParcelKey(), parcel->GetParcelKey());
        notes.push_back(parcel->GetBounds());
    }
    ASSERT_EQ(notes.size(), 2u);
    std::sort(notes.begin(), notes.end(), [](const PMRect& a, const PMRect& b) { return a.Top() < b.Top(); });
    InterfacePtr<IParcel> column = ParcelAt(model, 0);
    EXPECT_NEAR(notes[1].Bottom(), column->GetBounds().Bottom(), 1e-9);
    EXPECT_NEAR(notes[1].Top() - notes[0].Bottom(), 4, 1e-9);
    // The last text line of the column ends at least the space before the footnotes above them.
    const auto lines = Lines();
    const LineFacts& last = lines[static_cast<size_t>(LinesPerParcel().at(0)) - 1];
    InterfacePtr<IWaxLine> line(InterfacePtr<IWaxStrand>(LayoutUtils::QueryWaxStrand(model))->QueryWaxLine(last.start));
    EXPECT_LE(line->GetYPosition() + line->GetDescent() + 6, notes[0].Top() + 1e-6);
}

TEST_F(LayoutTest, MinimumSpaceBeforeFootnoteNeverAddsRoom) {
    std::vector<int32> firstColumn;
    for (const char* attrs : {R"({"minSpaceBeforeFootnote": 0})", R"({"minSpaceBeforeFootnote": 6})", R"({"minSpaceBeforeFootnote": 20})"}) {
        Load(NotesFixture(1, attrs));
        firstColumn.push_back(LinesPerParcel().at(0));
    }
    EXPECT_GE(firstColumn[0], firstColumn[1]);
    EXPECT_GT(firstColumn[0], firstColumn[2]);
}

TEST_F(LayoutTest, FootnoteOfOversetTextHasNoParcel) {
    Load(R"({"page": {"width": 200, "height": 60, "margins": 20},
             "paragraphStyles": {"Body": {"size": 10, "leading": 12}}, "defaultStyle": "Body",
             "frames": [{"story": "s"}],
             "stories": {"s": ["One", "Two", "Three", {"runs": ["Four", {"footnote": "Lost."}]}]}})");
    InterfacePtr<ITextModel> model = Model();
    StoryThreadInfo note;
    ASSERT_TRUE(model->GetNthStoryThread(1, &note));
    EXPECT_FALSE(ParcelAt(model, note.start));
    InterfacePtr<IFootnoteLayout> fl(fDB, note.dictUID, UseDefaultIID());
    ASSERT_TRUE(fl);
    EXPECT_FALSE(InterfacePtr<IParcel>(fl->QueryFootnoteParcel()));
    EXPECT_TRUE(Parcels("s", note.start)->IsOverset());
    EXPECT_EQ(Parcels("s", note.start)->GetOversetTextStart(), note.start);
}

// ---- Tables ----

namespace {

// Text, then a table of `rows` rows 30 pt high, in single-column frames on three pages 120 pt high.
std::string TableFixture(int32 before, int32 rows, const std::string& tableExtra) {
    std::string paras;
    for (int32 i = 0; i < before; ++i) paras += "\"Line " + std::to_string(i) + "\",";
    std::string cells;
    for (int32 r = 0; r < rows; ++r) cells += std::string(r ? "," : "") + "[\"r" + std::to_string(r) + "\", \"x\"]";
    return R"({"page": {"width": 200, "height": 160, "margins": 20}, "pages": 3,
               "paragraphStyles": {"Body": {"size": 10, "leading": 12}}, "defaultStyle": "Body",
               "frames": [{"pages": [1, 3], "story": "s"}],
               "stories": {"s": [)" + paras + R"({"table": {"rows": [)" + cells + R"(], "rowHeight": 30)" + tableExtra +
           R"(}}, "After."]}})";
}

}  // namespace

struct TableCase {
    const char* name;
    int32 before;
    int32 rows;
    const char* extra;
    std::vector<RowRange> parts;
    friend void PrintTo(const TableCase& c, std::ostream* os) { *os << c.name; }
};

class TableBreaks : public LayoutTest, public ::testing::WithParamInterface<TableCase> {};

TEST_P(TableBreaks, BreakBetweenRowsAcrossFrames) {
    const TableCase& c = GetParam();
    Load(TableFixture(c.before, c.rows, c.extra));
    InterfacePtr<ITextModel> model = Model();
    const TextIndex anchor = ParagraphStart(c.before);
    InterfacePtr<IOwnedItemStrand> owned(static_cast<IOwnedItemStrand*>(model->QueryStrand(kOwnedItemStrandBoss, IID_IOWNEDITEMSTRAND)));
    InterfacePtr<ITableFrame> frame(fDB, owned->GetOwnedUID(anchor, kTableFrameBoss), UseDefaultIID());
    ASSERT_TRUE(frame);
    InterfacePtr<ITableModel> table(frame->QueryModel());
    InterfacePtr<ITableFrameLayout> layout(table, UseDefaultIID());
    ASSERT_TRUE(layout);
    std::vector<RowRange> parts;
    std::vector<UID> frames;
    for (int32 i = 0; i < layout->GetFrameCount(); ++i) {
        parts.push_back(layout->GetNthFrameRows(i));
        frames.push_back(layout->GetNthFrameRef(i).GetUID());
    }
    ASSERT_EQ(parts.size(), c.parts.size());
    for (size_t i = 0; i < parts.size(); ++i) {
        EXPECT_EQ(parts[i].start, c.parts[i].start) << "part " << i;
        EXPECT_EQ(parts[i].count, c.parts[i].count) << "part " << i;
        if (i > 0) {
            EXPECT_NE(frames[i], frames[i - 1]);
        }
    }
    // Cells are parcels of their own.
    InterfacePtr<ITextStoryThread> cell(table->QueryCellContentThread(GridAddress{c.rows - 1, 0}));
    ASSERT_TRUE(cell);
    InterfacePtr<ITextParcelList> cellList(LayoutUtils::QueryTextParcelList(model, cell->GetTextStart()));
    ASSERT_TRUE(cellList);
    EXPECT_EQ(cellList->GetTextRange().Start(), cell->GetTextStart());
    InterfacePtr<IParcel> parcel(LayoutUtils::QueryParcelContaining(model, cell->GetTextStart()));
    ASSERT_TRUE(parcel);
    EXPECT_EQ(GetClass(parcel), kTableCellParcelBoss);
    EXPECT_EQ(layout->GetFrameIndexOfRow(c.rows - 1), static_cast<int32>(parts.size()) - 1);
}

INSTANTIATE_TEST_SUITE_P(
    Layout, TableBreaks,
    ::testing::Values(TableCase{"fits", 0, 3, "", {{0, 3}}},
                      TableCase{"two_frames", 2, 6, "", {{0, 3}, {3, 3}}},
                      TableCase{"three_frames", 0, 9, "", {{0, 4}, {4, 4}, {8, 1}}},
                      TableCase{"keep_last_rows", 0, 9, R"(, "keepRows": 2)", {{0, 4}, {4, 3}, {7, 2}}},
                      TableCase{"keep_first_rows", 3, 6, R"(, "keepRows": 3)", {{0, 3}, {3, 3}}},
                      TableCase{"row_keeps_with_next", 2, 6, R"(, "rowKeep": [2])", {{0, 2}, {2, 4}}}),
    CaseName());

// Row attributes go through an undoable command; an abort gives back the table's parts.
TEST_F(LayoutTest, RowAttributesMoveRowsAndRollBack) {
    Load(TableFixture(2, 6, ""));
    InterfacePtr<ITextModel> model = Model();
    InterfacePtr<IOwnedItemStrand> owned(static_cast<IOwnedItemStrand*>(model->QueryStrand(kOwnedItemStrandBoss, IID_IOWNEDITEMSTRAND)));
    InterfacePtr<ITableFrame> frame(fDB, owned->GetOwnedUID(ParagraphStart(2), kTableFrameBoss), UseDefaultIID());
    InterfacePtr<ITableFrameLayout> layout(frame->QueryModel(), UseDefaultIID());
    ASSERT_EQ(layout->GetNthFrameRows(0).count, 3);
    ICommandSequence* seq = CmdUtils::BeginAbortableCmdSeq();
    ASSERT_EQ(LayoutCmdUtils::ApplyRowAttributes(frame->GetModelRef(), RowRange{1, 2}, TextFixtures::MakeList({{kTextAttrKeepRowsTogetherBoss, 1}})), kSuccess);
    EXPECT_EQ(layout->GetNthFrameRows(0).count, 1);  // rows 1 to 3 stay together
    CmdUtils::AbortCommandSequence(seq);
    EXPECT_EQ(layout->GetNthFrameRows(0).count, 3);
    // A list without the row attribute is refused.
    EXPECT_NE(LayoutCmdUtils::ApplyRowAttributes(frame->GetModelRef(), RowRange{0, 1}, TextFixtures::MakeList({{kTextAttrPointSizeBoss, 9}})), kSuccess);
}
