// Footnotes at the bottom of the column holding their reference, and tables whose rows break across frames.
#include "LayoutTestSupport.h"

#include "layout/ITableModel.h"
#include "support/CaseName.h"
#include "text/IStoryThreads.h"
#include "text/IStrand.h"

#include <map>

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
               "stories": {"s": [)" +
           paras + "]}}";
}

InterfacePtr<IParcel> ParcelAt(const ITextModel* model, TextIndex at) {
    return InterfacePtr<IParcel>(LayoutUtils::QueryParcelContaining(model, at));
}

}  // namespace

// A footnote's reference mark stays on the line of the word it follows, whatever the column's width: no line
// starts with a mark.
TEST_F(LayoutTest, NoLineStartsWithAFootnoteMark) {
    std::string runs;
    for (const char* word : {"One", " two", " three", " four", " eleven", " twelve", " thirteen", " fourteen"})
        runs += std::string("\"") + word + R"(", {"footnote": "A note."},)";
    runs.pop_back();
    for (int32 width = 40; width <= 200; width += 3) {
        SCOPED_TRACE(width);
        Load(R"({"page": {"width": 400, "height": 600, "margins": 20},
                 "paragraphStyles": {"Body": {"size": 10, "leading": 12, "align": "justify"}}, "defaultStyle": "Body",
                 "frames": [{"bounds": [20, 20, )" +
             std::to_string(width) + R"(, 560], "story": "s"}], "stories": {"s": [{"runs": [)" + runs + "]}]}}");
        InterfacePtr<ITextModel> model = Model();
        for (const LineFacts& line : Lines()) {
            EXPECT_NE(model->GetChar(line.start), TextChar::kObject) << "a line starts with the mark at " << line.start;
        }
    }
}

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
    for (const char* attrs : {R"({"minSpaceBeforeFootnote": 0})", R"({"minSpaceBeforeFootnote": 6})",
                              R"({"minSpaceBeforeFootnote": 20})"}) {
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

// A line that opens its column keeps those of its notes that fit below it, in reference order: a note taller than
// the column is left out, and a short one stands whether its reference comes before the tall one's or after it.
TEST_F(LayoutTest, ANoteTooTallForTheColumnDoesNotKeepOutAShortOne) {
    std::string tall;
    for (int32 i = 0; i < 12; ++i) tall += std::string(i ? "," : "") + R"({"style": "Note", "text": "Line"})";
    const std::string tallNote = R"({"footnote": [)" + tall + "]}", shortNote = R"({"footnote": "Short."})";
    for (bool tallFirst : {true, false}) {
        SCOPED_TRACE(tallFirst ? "the tall note first" : "the short note first");
        Load(R"({"page": {"width": 200, "height": 150, "margins": 20},
                 "paragraphStyles": {"Body": {"size": 10, "leading": 12}, "Note": {"size": 10, "leading": 12}},
                 "defaultStyle": "Body", "frames": [{"story": "s"}],
                 "stories": {"s": [{"runs": ["One", )" +
             (tallFirst ? tallNote : shortNote) + R"(, " two", )" + (tallFirst ? shortNote : tallNote) +
             R"(]}, "After"]}})");
        InterfacePtr<ITextModel> model = Model();
        std::map<bool, bool> placed;  // by whether the note is the tall one
        for (int32 n = 1; n <= 2; ++n) {
            StoryThreadInfo note;
            ASSERT_TRUE(model->GetNthStoryThread(n, &note));
            InterfacePtr<IFootnoteLayout> layout(fDB, note.dictUID, UseDefaultIID());
            ASSERT_TRUE(layout);
            placed[note.end - note.start > 10] =
                static_cast<bool>(InterfacePtr<IParcel>(layout->QueryFootnoteParcel()));
        }
        EXPECT_FALSE(placed[true]) << "twelve lines of 12 pt do not fit";
        EXPECT_TRUE(placed[false]);
    }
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
               "stories": {"s": [)" +
           paras + R"({"table": {"rows": [)" + cells + R"(], "rowHeight": 30)" + tableExtra + R"(}}, "After."]}})";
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
    InterfacePtr<IOwnedItemStrand> owned(
        static_cast<IOwnedItemStrand*>(model->QueryStrand(kOwnedItemStrandBoss, IID_IOWNEDITEMSTRAND)));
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
    ::testing::Values(TableCase{"fits", 0, 3, "", {{0, 3}}}, TableCase{"two_frames", 2, 6, "", {{0, 3}, {3, 3}}},
                      TableCase{"three_frames", 0, 9, "", {{0, 4}, {4, 4}, {8, 1}}},
                      TableCase{"keep_last_rows", 0, 9, R"(, "keepRows": 2)", {{0, 4}, {4, 3}, {7, 2}}},
                      TableCase{"keep_first_rows", 3, 6, R"(, "keepRows": 3)", {{0, 3}, {3, 3}}},
                      TableCase{"row_keeps_with_next", 2, 6, R"(, "rowKeep": [2])", {{0, 2}, {2, 4}}}),
    CaseName());

// A row whose minimum height passes the column's is cut at the column's height, like one made that tall by
// its text: each such row stands at the top of a column of its own and the text after the table goes on.
TEST_F(LayoutTest, ARowTallerThanAnyColumnIsCutAtTheColumn) {
    Load(R"({"page": {"width": 200, "height": 160, "margins": 20}, "pages": 4,
             "paragraphStyles": {"Body": {"size": 10, "leading": 12}}, "defaultStyle": "Body",
             "frames": [{"pages": [1, 4], "story": "s"}],
             "stories": {"s": [{"table": {"rows": [["a", "b"], ["c", "d"], ["e", "f"]], "rowHeight": 150}},
                               "After."]}})");
    InterfacePtr<IOwnedItemStrand> owned(
        static_cast<IOwnedItemStrand*>(Model()->QueryStrand(kOwnedItemStrandBoss, IID_IOWNEDITEMSTRAND)));
    InterfacePtr<ITableFrame> frame(fDB, owned->GetOwnedUID(0, kTableFrameBoss), UseDefaultIID());
    ASSERT_TRUE(frame);
    InterfacePtr<ITableModel> table(frame->QueryModel());
    InterfacePtr<ITableFrameLayout> layout(table, UseDefaultIID());
    ASSERT_TRUE(layout);
    ASSERT_EQ(layout->GetFrameCount(), 3);
    for (int32 i = 0; i < 3; ++i) EXPECT_EQ(layout->GetNthFrameRows(i).start, i);
    EXPECT_FALSE(Parcels()->IsOverset());
    EXPECT_EQ(LinesPerParcel(), (std::vector<int32>{1, 1, 1, 1}));  // a row in each of three, "After." in the last
}

// Row attributes go through an undoable command; an abort gives back the table's parts.
TEST_F(LayoutTest, RowAttributesMoveRowsAndRollBack) {
    Load(TableFixture(2, 6, ""));
    InterfacePtr<ITextModel> model = Model();
    InterfacePtr<IOwnedItemStrand> owned(
        static_cast<IOwnedItemStrand*>(model->QueryStrand(kOwnedItemStrandBoss, IID_IOWNEDITEMSTRAND)));
    InterfacePtr<ITableFrame> frame(fDB, owned->GetOwnedUID(ParagraphStart(2), kTableFrameBoss), UseDefaultIID());
    InterfacePtr<ITableModel> table(frame->QueryModel());
    InterfacePtr<ITableFrameLayout> layout(table, UseDefaultIID());
    ASSERT_EQ(layout->GetNthFrameRows(0).count, 3);
    ICommandSequence* seq = CmdUtils::BeginAbortableCmdSeq();
    ASSERT_EQ(LayoutCmdUtils::ApplyRowAttributes(frame->GetModelRef(), RowRange{1, 2},
                                                 TextFixtures::MakeList({{kTextAttrKeepRowsTogetherBoss, 1}})),
              kSuccess);
    EXPECT_EQ(layout->GetNthFrameRows(0).count, 1);  // rows 1 to 3 stay together
    CmdUtils::AbortCommandSequence(seq);
    EXPECT_EQ(layout->GetNthFrameRows(0).count, 3);
    // A list without the row attribute is refused.
    EXPECT_NE(LayoutCmdUtils::ApplyRowAttributes(frame->GetModelRef(), RowRange{0, 1},
                                                 TextFixtures::MakeList({{kTextAttrPointSizeBoss, 9}})),
              kSuccess);
}

// The threads of a described story stand in the order their text is read: the cells of an earlier table before
// those of a later one, each table's cells in order, and the footnotes after them in the order of their
// references. A search that walks the threads then goes forward through the story, as its lines are composed.
TEST_F(LayoutTest, TheThreadsOfADescribedStoryStandInReadingOrder) {
    Load(R"({"page": {"width": 200, "height": 160, "margins": 20}, "pages": 3,
             "paragraphStyles": {"Body": {"size": 10, "leading": 12}}, "defaultStyle": "Body",
             "frames": [{"pages": [1, 3], "story": "s"}],
             "stories": {"s": [{"runs": ["One", {"footnote": ["First note."]}]},
                               {"table": {"rows": [["a", "b"], ["c", "d"]]}},
                               {"runs": ["Two", {"footnote": ["Second note."]}]},
                               {"table": {"rows": [["e", "f"]]}}, "Three."]}})");
    InterfacePtr<ITextModel> model = Model();
    std::vector<std::pair<TextIndex, int32>> cells;  // each cell thread's table anchor and key, in thread order
    std::vector<std::u32string> notes;
    StoryThreadInfo thread;
    for (TextIndex at = model->GetPrimaryStoryThreadSpan(); at < model->TotalLength(); at = thread.end) {
        ASSERT_TRUE(model->FindStoryThread(at, &thread));
        if (InterfacePtr<ITableTextModel> table(fDB, thread.dictUID, UseDefaultIID()); table) {
            EXPECT_TRUE(notes.empty()) << "the cells come before the notes";
            cells.emplace_back(table->GetAnchorIndex(), thread.key);
        } else {
            std::u32string text;
            model->CopyText(thread.start, thread.Span() - 1, text);
            notes.push_back(text);
        }
    }
    ASSERT_EQ(cells.size(), 6u);
    EXPECT_TRUE(std::is_sorted(cells.begin(), cells.end()));
    EXPECT_LT(cells.front().first, cells.back().first);
    EXPECT_EQ(notes, (std::vector<std::u32string>{U"First note.", U"Second note."}));
}

// ---- Footnotes that do not fit ----
//
// Footnotes are kept whole. A line whose footnotes do not fit below it moves to the next column with them;
// the first line of a column keeps those that fit below it and the rest are overset. Either way no footnote
// is ever drawn over body text.

namespace {

// One body paragraph: its lines (joined by forced breaks), the lines of each footnote on its last line, and
// paragraph attributes.
struct BodyPara {
    int32 lines = 1;
    std::vector<int32> notes;
    const char* attrs = "{}";
};

std::string OverflowFixture(const std::vector<BodyPara>& paras) {
    std::string body;
    for (size_t i = 0; i < paras.size(); ++i) {
        std::string text = "P" + std::to_string(i);
        for (int32 l = 1; l < paras[i].lines; ++l) text += "\\nline " + std::to_string(l);
        body += std::string(i ? "," : "") + R"({"attrs": )" + paras[i].attrs + R"(, "runs": [")" + text + "\"";
        for (int32 lines : paras[i].notes) {
            body += R"(, {"footnote": [)";
            for (int32 l = 0; l < lines; ++l) body += std::string(l ? "," : "") + R"({"style": "Note", "text": "n"})";
            body += "]}";
        }
        body += "]}";
    }
    // Columns 120 pt high: ten body lines of 12 pt, or thirteen note lines of 9 pt.
    return R"({"page": {"width": 200, "height": 160, "margins": 20}, "pages": 3,
               "footnoteOptions": {"spaceBefore": 6, "spaceBetween": 4},
               "paragraphStyles": {"Body": {"size": 10, "leading": 12}, "Note": {"size": 8, "leading": 9}},
               "defaultStyle": "Body", "frames": [{"pages": [1, 3], "story": "s"}],
               "stories": {"s": [)" +
           body + "]}}";
}

std::vector<BodyPara> Plain(int32 count) { return std::vector<BodyPara>(static_cast<size_t>(count)); }

std::vector<BodyPara> With(std::vector<BodyPara> paras, size_t at, BodyPara p) {
    paras.at(at) = p;
    return paras;
}

}  // namespace

struct OverflowCase {
    const char* name;
    std::vector<BodyPara> paras;
    int32 oversetNotes;
    friend void PrintTo(const OverflowCase& c, std::ostream* os) { *os << c.name; }
};

class FootnoteOverflow : public LayoutTest, public ::testing::WithParamInterface<OverflowCase> {};

TEST_P(FootnoteOverflow, NeverOverlapsBodyText) {
    Load(OverflowFixture(GetParam().paras));
    InterfacePtr<ITextModel> model = Model();
    InterfacePtr<IOwnedItemStrand> owned(
        static_cast<IOwnedItemStrand*>(model->QueryStrand(kOwnedItemStrandBoss, IID_IOWNEDITEMSTRAND)));
    InterfacePtr<IWaxStrand> wax(LayoutUtils::QueryWaxStrand(model));
    // The lowest body text of each column.
    std::map<ParcelKey, double> bodyBottom;
    for (const LineFacts& l : Lines()) {
        InterfacePtr<IWaxLine> line(wax->QueryWaxLine(l.start));
        double& b = bodyBottom[l.parcel];
        b = std::max(b, (line->GetYPosition() + line->GetDescent()).Get());
    }
    std::map<ParcelKey, std::vector<PMRect>> notesOfColumn;
    int32 overset = 0;
    for (int32 n = 1; n < model->CountStoryThreads(); ++n) {
        StoryThreadInfo info;
        ASSERT_TRUE(model->GetNthStoryThread(n, &info));
        InterfacePtr<IParcel> note = ParcelAt(model, info.start);
        if (!note) {
            // Overset, and said so.
            EXPECT_TRUE(Parcels("s", info.start)->IsOverset()) << "footnote " << n;
            ++overset;
            continue;
        }
        EXPECT_FALSE(Parcels("s", info.start)->IsOverset()) << "footnote " << n << " is placed whole";
        // In the column holding its reference, below all of that column's text and inside the column.
        InterfacePtr<IParcel> column = ParcelAt(model, owned->GetOwnedItemPosition(info.dictUID));
        ASSERT_TRUE(column) << "footnote " << n;
        const PMRect b = note->GetBounds();
        EXPECT_GE(b.Top(), bodyBottom[column->GetParcelKey()] - 1e-6) << "footnote " << n;
        EXPECT_LE(b.Bottom(), column->GetBounds().Bottom() + 1e-6) << "footnote " << n;
        for (const PMRect& other : notesOfColumn[column->GetParcelKey()])
            EXPECT_TRUE(b.Top() >= other.Bottom() - 1e-6 || b.Bottom() <= other.Top() + 1e-6) << "footnote " << n;
        notesOfColumn[column->GetParcelKey()].push_back(b);
    }
    EXPECT_EQ(overset, GetParam().oversetNotes);
}

INSTANTIATE_TEST_SUITE_P(
    Layout, FootnoteOverflow,
    ::testing::Values(OverflowCase{"fits", With(Plain(12), 2, {1, {3}}), 0},
                      // Line 4 with eight note lines does not fit: it opens the second column, its footnote with it.
                      OverflowCase{"moves_the_line", With(Plain(12), 3, {1, {8}}), 0},
                      OverflowCase{"moves_a_kept_paragraph", With(Plain(12), 3, {4, {8}, R"({"keepLines": "all"})"}),
                                   0},
                      // Twelve note lines fit an empty column but not below the line that refers to them.
                      OverflowCase{"first_line_of_column", With(Plain(12), 0, {1, {12}}), 1},
                      OverflowCase{"taller_than_a_column", With(Plain(12), 0, {1, {20}}), 1},
                      // The three-line and the one-line note fit below it with each other; the ten-line one
                      // between them does not.
                      OverflowCase{"first_line_keeps_what_fits", With(Plain(12), 0, {1, {3, 10, 1}}), 1},
                      OverflowCase{"every_line_a_note", std::vector<BodyPara>(9, BodyPara{1, {2}}), 0},
                      OverflowCase{"after_a_moved_line", With(With(Plain(14), 3, {1, {8}}), 4, {1, {4}}), 0}),
    CaseName());

// The line that refers to a footnote too tall for the rest of the column opens the next column.
TEST_F(LayoutTest, LineWhoseFootnoteDoesNotFitOpensTheNextColumn) {
    Load(OverflowFixture(With(Plain(12), 3, {1, {8}})));
    EXPECT_EQ(LinesPerParcel().at(0), 3);
    EXPECT_EQ(ParcelIndexOf(ParagraphStart(3)), 1);
    StoryThreadInfo note;
    ASSERT_TRUE(Model()->GetNthStoryThread(1, &note));
    InterfacePtr<IFootnoteLayout> fl(fDB, note.dictUID, UseDefaultIID());
    InterfacePtr<IParcel> parcel(fl->QueryFootnoteParcel());
    ASSERT_TRUE(parcel);
    EXPECT_EQ(parcel->GetFrameUID(), InterfacePtr<IParcel>(ParcelAt(Model(), ParagraphStart(3)))->GetFrameUID());
}

// Footnotes and table rows keep out of wrap areas, as lines do: a graphic over the column's bottom lifts the
// footnote area above it (one in the middle of the column leaves it at the bottom), and a row whose rectangle
// meets a graphic goes below it (a graphic beside the table leaves it where it was).
TEST_F(LayoutTest, FootnotesAndTableRowsKeepOutOfWrapAreas) {
    // A 110-point column from page y 20 to 130; the graphic spans it across.
    const std::string page = R"({"page": {"width": 200, "height": 150, "margins": 20},
        "paragraphStyles": {"Body": {"size": 10, "leading": 12}, "Note": {"size": 7, "leading": 8}},
        "defaultStyle": "Body", "frames": [{"story": "s"}], )";
    const struct {
        const char* graphic;  // bounds on the page
        double lifted;        // how far above the column's bottom the footnote area ends
    } notes[] = {{"[20, 90, 160, 40]", 40}, {"[20, 60, 160, 10]", 0}};
    for (const auto& c : notes) {
        Load(page + R"("graphics": [{"bounds": )" + c.graphic + R"(, "wrap": true}],
             "stories": {"s": [{"runs": ["ref", {"footnote": [{"style": "Note", "text": "the note"}]}]}]}})");
        InterfacePtr<ITextModel> model = Model();
        StoryThreadInfo note;
        ASSERT_TRUE(model->GetNthStoryThread(1, &note)) << c.graphic;
        InterfacePtr<IParcel> parcel = ParcelAt(model, note.start);
        InterfacePtr<IParcel> column = ParcelAt(model, 0);
        ASSERT_TRUE(parcel && column) << c.graphic;
        EXPECT_NEAR(parcel->GetBounds().Bottom(), column->GetBounds().Bottom() - c.lifted, 1e-6) << c.graphic;
    }

    const struct {
        const char* graphic;
        bool below;  // whether the table's first row goes below the graphic (page y 70)
    } rows[] = {{"[20, 40, 60, 30]", true}, {"[100, 40, 60, 30]", true}, {"[150, 40, 30, 30]", false}};
    for (const auto& c : rows) {
        // "before", then a table 120 points wide from the column's left edge.
        Load(page + R"("graphics": [{"bounds": )" + c.graphic + R"(, "wrap": true}],
             "stories": {"s": ["before", {"table": {"rows": [["a0", "b"], ["a1", "b"]], "widths": [60, 60]}}]}})");
        InterfacePtr<ITextModel> model = Model();
        InterfacePtr<IOwnedItemStrand> owned(
            static_cast<IOwnedItemStrand*>(model->QueryStrand(kOwnedItemStrandBoss, IID_IOWNEDITEMSTRAND)));
        InterfacePtr<ITableFrame> frame(fDB, owned->GetOwnedUID(7, kTableFrameBoss), UseDefaultIID());
        ASSERT_TRUE(frame) << c.graphic;
        InterfacePtr<ITableModel> table(frame->QueryModel());
        InterfacePtr<ITextStoryThread> cell(table->QueryCellContentThread(GridAddress{0, 0}));
        ASSERT_TRUE(cell) << c.graphic;
        InterfacePtr<IParcel> parcel = ParcelAt(model, cell->GetTextStart());
        InterfacePtr<IParcel> column = ParcelAt(model, 0);
        ASSERT_TRUE(parcel && column) << c.graphic;
        const double graphicBottom = column->GetBounds().Top() + 50;  // page y 70
        if (c.below)
            EXPECT_GE(parcel->GetBounds().Top(), graphicBottom - 1e-6) << c.graphic;
        else
            EXPECT_LT(parcel->GetBounds().Top(), column->GetBounds().Top() + 20) << c.graphic;
        EXPECT_FALSE(Parcels()->IsOverset()) << c.graphic;
    }
}
