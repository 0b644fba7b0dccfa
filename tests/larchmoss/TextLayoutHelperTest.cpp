// Composed-text measurement against real composition: line counts, column bottoms with text wrap and
// footnotes, footnote heights and recomposition of a damaged parcel.
#include "LarchmossTestSupport.h"

#include "larchmoss/TextLayoutHelper.h"

#include "db/IWorkspace.h"
#include "layout/IHierarchy.h"
#include "layout/ITextFrame.h"
#include "support/CaseName.h"
#include "text/IFootnoteOptions.h"
#include "text/IStoryThreads.h"

#include <algorithm>
#include <iomanip>
#include <sstream>
#include <vector>

namespace {

using corvane::test::DocumentTest;
using corvane::test::MonoDocument;
using larchmoss::TextLayoutHelper;

// Five lines of ten characters (nine letters and a space), then a short paragraph.
const char* kFiveLines = R"({"s": ["aaaaaaaaa bbbbbbbbb ccccccccc ddddddddd eeeeeeeee", "ff"]})";

class LineCounts : public DocumentTest {
protected:
    int32 Count(TextIndex start, TextIndex end, int16 recompose = 1, RangeData::Lean lean = RangeData::kLeanForward) {
        int32 count = -99;
        EXPECT_EQ(TextLayoutHelper().GetNumberLinesInRange(Model(), RangeData(start, end, lean), &count, recompose),
                  kSuccess);
        return count;
    }
};

TEST_F(LineCounts, CountsTheLinesThatBeginBeforeTheEnd) {
    Load(MonoDocument(kFiveLines));
    const auto [start, end] = Paragraph(0);
    EXPECT_EQ(Count(start, end), 5);
    EXPECT_EQ(Count(15, end), 4) << "the line holding the start counts from its middle";
    EXPECT_EQ(Count(0, 1), 1);
    EXPECT_EQ(Count(0, 21), 3) << "a line that begins at index 20 counts";
    EXPECT_EQ(Count(0, 20), 2);
    EXPECT_EQ(Count(0, end + 3), 6) << "the next paragraph's line";
}

TEST_F(LineCounts, StartInOversetTextCountsMinusOne) {
    // A 15 pt column holds one line.
    Load(MonoDocument(kFiveLines, "", "", 55));
    EXPECT_EQ(Count(0, 50), 1);
    EXPECT_EQ(Count(30, 50), -1);
    EXPECT_EQ(Count(-1, 5), -1);
    int32 count = 0;
    EXPECT_EQ(TextLayoutHelper().GetNumberLinesInRange(nullptr, RangeData(0, 5), &count, 1), kFailure);
    EXPECT_EQ(TextLayoutHelper().GetNumberLinesInRange(Model(), RangeData(0, 5), nullptr, 1), kFailure);
}

TEST_F(LineCounts, FollowsAChangeOfTheText) {
    Load(MonoDocument(kFiveLines));
    const auto [start, end] = Paragraph(0);
    ASSERT_EQ(Count(start, end), 5);
    // Half the point size: the 50 characters fit on fewer lines.
    ASSERT_EQ(Apply(start, end, {{kTextAttrPointSizeBoss, 5}}, kCharAttrStrandBoss), kSuccess);
    InterfacePtr<ITextParcelList> list(LayoutUtils::QueryTextParcelList(Model(), 0));
    EXPECT_TRUE(list->IsAnyDamaged());
    EXPECT_EQ(Count(start, end), 3);
}

TEST_F(LineCounts, RecomposeParcelBringsADamagedParcelUpToDate) {
    Load(MonoDocument(kFiveLines));
    InterfacePtr<ITextParcelList> list(LayoutUtils::QueryTextParcelList(Model(), 0));
    const ParcelKey key = list->GetParcelContaining(0);
    ASSERT_EQ(Apply(0, 5, {{kTextAttrTrackingBoss, 0.1}}, kCharAttrStrandBoss), kSuccess);
    ASSERT_TRUE(list->IsDamaged(key));
    EXPECT_EQ(TextLayoutHelper().RecomposeParcel(list, key), kSuccess);
    EXPECT_FALSE(list->IsDamaged(key));
    EXPECT_EQ(TextLayoutHelper().RecomposeParcel(list, key), kSuccess) << "an undamaged parcel";
    EXPECT_EQ(TextLayoutHelper().RecomposeParcel(nullptr, key), kFailure);
}

// The lowest y at which text of the page's column may end. The frame fills the page's margins: 20 pt from
// the page's edges, 160 x 260, so spread y = inner y + 20.
struct BottomCase {
    const char* name;
    const char* graphics;  // the description's "graphics" list
    const char* story;     // the story's paragraphs
    double expected;       // inner coordinates; NaN: the bottom the footnotes leave
    friend void PrintTo(const BottomCase& c, std::ostream* os) { *os << c.name; }
};

const char* kShortText = R"(["A short paragraph.", "And one more."])";
const char* kLongText =
    R"([{"text": "Text that runs on and on and on, long enough to flow past a picture in the middle of the column, line after line, and further down the column still.", "repeat": 3}])";
const char* kNotes = R"([{"runs": ["Text with a note", {"footnote": [{"style": "Note", "text": "One."}]},
                          " and another", {"footnote": [{"style": "Note", "text": "Two."}, {"style": "Note", "text": "Three."}]}, "."]}])";

class ColumnBottoms : public DocumentTest, public ::testing::WithParamInterface<BottomCase> {
protected:
    void LoadCase(const BottomCase& c) {
        Load(std::string(R"({"page": {"width": 200, "height": 300, "margins": 20},
            "footnoteOptions": {"spaceBefore": 12, "spaceBetween": 6},
            "paragraphStyles": {"Body": {"size": 10, "leading": 12}, "Note": {"size": 10, "leading": 20}},
            "defaultStyle": "Body", "frames": [{"story": "s"}], "graphics": )") +
             c.graphics + R"(, "stories": {"s": )" + c.story + "}}");
    }
    // The top of the highest footnote less the space before the first one (260 without footnotes).
    double FootnoteLimit() const {
        InterfacePtr<ITextModel> model = Model();
        double top = 260;
        for (int32 n = 1; n < model->CountStoryThreads(); ++n) {
            StoryThreadInfo info;
            model->GetNthStoryThread(n, &info);
            InterfacePtr<IParcel> note(ParcelAt(info.start));
            top = std::min(top, note->GetBounds().Top().Get() - 12);
        }
        return top;
    }
};

TEST_P(ColumnBottoms, GetParcelBottom) {
    LoadCase(GetParam());
    InterfacePtr<IParcel> column = ParcelAt(0);
    ASSERT_TRUE(column);
    PMReal bottom;
    ASSERT_EQ(TextLayoutHelper().GetParcelBottom(column, &bottom, nullptr), kSuccess);
    const double expected = std::isnan(GetParam().expected) ? FootnoteLimit() : GetParam().expected;
    EXPECT_NEAR(bottom.Get(), expected, 1e-6);
    // The text of the column ends above it.
    InterfacePtr<ITextParcelList> list(column->QueryParcelList());
    EXPECT_LE(LineY(list->GetParcelTextRange(column->GetParcelKey()).End() - 1), bottom.Get());
}

INSTANTIATE_TEST_SUITE_P(
    TextLayout, ColumnBottoms,
    ::testing::Values(
        BottomCase{"plain_column", "[]", kShortText, 260},
        BottomCase{"full_width_picture_below_the_last_line", R"([{"bounds": [20, 200, 180, 240], "wrap": true}])",
                   kShortText, 180},
        BottomCase{"wrap_offsets_count", R"([{"bounds": [20, 200, 180, 240], "wrap": {"top": 5}}])", kShortText, 175},
        BottomCase{"half_width_picture", R"([{"bounds": [20, 200, 100, 240], "wrap": true}])", kShortText, 260},
        BottomCase{"picture_without_wrap", R"([{"bounds": [20, 200, 180, 240]}])", kShortText, 260},
        BottomCase{"picture_above_the_last_line", R"([{"bounds": [20, 60, 180, 80], "wrap": true}])", kLongText, 260},
        BottomCase{"footnotes", "[]", kNotes, NAN},
        BottomCase{"picture_above_the_footnotes", R"([{"bounds": [20, 150, 180, 20], "wrap": true}])", kNotes, 130},
        // The composer sets the notes above a picture at the column's bottom: the text's room ends above them.
        BottomCase{"footnotes_above_a_picture_at_the_bottom", R"([{"bounds": [20, 250, 180, 280], "wrap": true}])",
                   kNotes, NAN}),
    CaseName());

// A picture on the page's master shortens the column as the same picture on the page does.
TEST_F(ColumnBottoms, AMastersPictureBelowTheLastLineShortensTheColumn) {
    Load(std::string(R"({"page": {"width": 200, "height": 300, "margins": 20},
        "paragraphStyles": {"Body": {"size": 10, "leading": 12}}, "defaultStyle": "Body",
        "masters": [{"name": "A", "graphics": [{"bounds": [20, 200, 180, 240], "wrap": true}]}],
        "pages": {"count": 1, "master": "A"}, "frames": [{"story": "s"}], "stories": {"s": )") +
         kShortText + "}}");
    InterfacePtr<IParcel> column = ParcelAt(0);
    ASSERT_TRUE(column);
    PMReal bottom;
    ASSERT_EQ(TextLayoutHelper().GetParcelBottom(column, &bottom, nullptr), kSuccess);
    EXPECT_NEAR(bottom.Get(), 180, 1e-6);
}

TEST_F(ColumnBottoms, FootnoteHeightIsTheAreaOfTheNotesWithItsSpacing) {
    LoadCase({"notes", "[]", kNotes, 0});
    InterfacePtr<ITextModel> model = Model();
    const Host::TextRange primary(model, RangeData(0, model->GetPrimaryStoryThreadSpan()));
    PMReal height;
    ASSERT_EQ(TextLayoutHelper().GetTotalFootnoteHeight(primary, &height, nullptr), kSuccess);
    // Two notes: from the space before the first one down to the column bottom.
    EXPECT_NEAR(height.Get(), 260 - FootnoteLimit(), 1e-6);
    EXPECT_GT(height.Get(), 12 + 6 + 2 * 10);

    // The workspace given is the one asked for the spacing.
    InterfacePtr<IWorkspace> workspace(fSession.Workspace());
    InterfacePtr<IFootnoteOptions> sessionOptions(workspace, UseDefaultIID());
    PMReal withSessionSpacing;
    ASSERT_EQ(TextLayoutHelper().GetTotalFootnoteHeight(primary, &withSessionSpacing, workspace), kSuccess);
    EXPECT_NEAR(
        withSessionSpacing.Get() - height.Get(),
        sessionOptions->GetSpaceBeforeFirstFootnote().Get() - 12 + sessionOptions->GetSpaceBetweenFootnotes().Get() - 6,
        1e-6);

    const TextIndex noteAt = static_cast<TextIndex>(std::string("Text with a note").size());
    EXPECT_EQ(TextLayoutHelper().GetTotalFootnoteHeight(Host::TextRange(model, RangeData(0, noteAt)), &height, nullptr),
              kSuccess);
    EXPECT_EQ(height.Get(), 0) << "a range without footnotes";
    EXPECT_EQ(TextLayoutHelper().GetTotalFootnoteHeight(primary, nullptr, nullptr), kFailure);
}

// The composer keeps the column's last paragraph its minimum space above the footnotes: the bottom says so.
TEST_F(ColumnBottoms, MinimumSpaceBeforeFootnotesRaisesTheBottom) {
    const std::string notes = std::string(kNotes).replace(std::string(kNotes).find("\"runs\""), 6,
                                                          "\"attrs\": {\"minSpaceBeforeFootnote\": 9}, \"runs\"");
    LoadCase({"minimum_space", "[]", notes.c_str(), 0});
    InterfacePtr<IParcel> column = ParcelAt(0);
    PMReal bottom;
    ASSERT_EQ(TextLayoutHelper().GetParcelBottom(column, &bottom, nullptr), kSuccess);
    EXPECT_NEAR(bottom.Get(), FootnoteLimit() - 9, 1e-6);
    InterfacePtr<ITextParcelList> list(column->QueryParcelList());
    EXPECT_LE(LineY(list->GetParcelTextRange(column->GetParcelKey()).End() - 1), bottom.Get());
}

// A first line keeps the footnotes that fit below it; the others are placed nowhere and take no room.
TEST_F(ColumnBottoms, FootnotesTheComposerDidNotPlaceTakeNoRoom) {
    Load(R"({"page": {"width": 200, "height": 120, "margins": 20},
        "footnoteOptions": {"spaceBefore": 12, "spaceBetween": 6},
        "paragraphStyles": {"Body": {"size": 10, "leading": 12}, "Note": {"size": 10, "leading": 20}},
        "defaultStyle": "Body", "frames": [{"story": "s"}],
        "stories": {"s": [{"runs": ["Text", {"footnote": [{"style": "Note", "text": "One."}]}, " more",
            {"footnote": [{"style": "Note", "text": "Two.", "repeat": 5}]}, "."]}]}})");
    InterfacePtr<ITextModel> model = Model();
    // Of the two notes, one is placed.
    InterfacePtr<IParcel> placed;
    int32 notesPlaced = 0;
    for (int32 n = 1; n < model->CountStoryThreads(); ++n) {
        StoryThreadInfo note;
        ASSERT_TRUE(model->GetNthStoryThread(n, &note));
        if (InterfacePtr<IParcel> parcel = ParcelAt(note.start); parcel) {
            placed = parcel;
            ++notesPlaced;
        }
    }
    ASSERT_EQ(model->CountStoryThreads(), 3);
    ASSERT_EQ(notesPlaced, 1);
    PMReal height;
    ASSERT_EQ(TextLayoutHelper().GetTotalFootnoteHeight(
                  Host::TextRange(model, RangeData(0, model->GetPrimaryStoryThreadSpan())), &height, nullptr),
              kSuccess);
    // The space before the one placed note and its height, without the space between two notes.
    EXPECT_NEAR(height.Get(), 12 + placed->GetBounds().Height().Get(), 1e-6);
    InterfacePtr<IParcel> column = ParcelAt(0);
    PMReal bottom;
    ASSERT_EQ(TextLayoutHelper().GetParcelBottom(column, &bottom, nullptr), kSuccess);
    EXPECT_NEAR(bottom.Get(), placed->GetBounds().Top().Get() - 12, 1e-6);
}

TEST_F(ColumnBottoms, NetBottomOfTextWithoutALastLineIsTheColumnBottom) {
    LoadCase({"wrap", R"([{"bounds": [20, 200, 180, 240], "wrap": true}])", kShortText, 0});
    InterfacePtr<IParcel> column = ParcelAt(0);
    InterfacePtr<ITextParcelList> list(column->QueryParcelList());
    InterfacePtr<ITextFrameColumn> frame(column->QueryFrame());
    const TextLayoutHelper helper;
    EXPECT_NEAR(helper.getNetContentAreaBottom(column, list, frame, Host::TextRange(Model(), RangeData(0, 5))).Get(),
                180, 1e-6);
    EXPECT_NEAR(helper.getNetContentAreaBottom(column, list, frame, Host::TextRange(Model(), RangeData(-1, -1))).Get(),
                260, 1e-6);
    EXPECT_NEAR(helper.getNetContentAreaBottom(column, list, frame, Host::TextRange()).Get(), 260, 1e-6);
}

// A 160 x 260 frame of two 75 pt columns with a 10 pt gutter, 20 pt from the page's edges (inner y = page y
// - 20), in the monospaced 10 pt font: 12 characters a line, 12 pt leading.
std::string TwoColumns(const std::string& paragraphs, const std::string& graphics = "[]") {
    return R"({"page": {"width": 200, "height": 300, "margins": 20},
               "paragraphStyles": {"Mono": {"font": "Liberation Mono", "size": 10, "leading": 12}}, "defaultStyle": "Mono",
               "frames": [{"columns": 2, "gutter": 10, "story": "s"}], "graphics": )" +
           graphics + R"(, "stories": {"s": )" + paragraphs + "}}";
}

// A wrap object counts when its top lies at or below the last line, within 0.00099999 above it. Composition
// keeps every line of a column off a wrap area, so the last line is taken from the next column of the frame:
// its first line stands at the same height whatever column 1 holds, and the picture covers column 1 only.
struct ToleranceCase {
    const char* name;
    double above;  // how far the picture's top lies above the last line
    bool counts;
    friend void PrintTo(const ToleranceCase& c, std::ostream* os) { *os << c.name; }
};

class WrapTolerance : public DocumentTest, public ::testing::WithParamInterface<ToleranceCase> {
protected:
    void LoadWith(const std::string& graphics) {
        Load(TwoColumns(R"([{"text": "aaaa bbbb cccc dddd eeee ffff gggg hhhh", "repeat": 12}])", graphics));
    }
    // The first index of column 2 and the baseline of its first line.
    std::pair<TextIndex, double> SecondColumnStart() const {
        InterfacePtr<IHierarchy> columns(fDB, fBuilt.frames[0], UseDefaultIID());
        InterfacePtr<ITextFrameColumn> second(fDB, columns->GetChildUID(1), UseDefaultIID());
        return {second->TextStart(), LineY(second->TextStart())};
    }
};

TEST_P(WrapTolerance, PictureJustAboveTheLastLineStillCounts) {
    const ToleranceCase& c = GetParam();
    LoadWith("[]");
    const double y = SecondColumnStart().second;
    const double top = y - c.above;
    std::ostringstream picture;
    picture << std::setprecision(17) << R"([{"bounds": [20, )" << 20 + top << R"(, 80, 10], "wrap": true}])";
    LoadWith(picture.str());
    const auto [start, yNow] = SecondColumnStart();
    ASSERT_GT(start, 0);
    ASSERT_EQ(yNow, y) << "column 2's first line stands where it stood";

    InterfacePtr<IParcel> column = ParcelAt(0);
    InterfacePtr<ITextParcelList> list(column->QueryParcelList());
    InterfacePtr<ITextFrameColumn> frameColumn(column->QueryFrame());
    const PMReal net = TextLayoutHelper().getNetContentAreaBottom(column, list, frameColumn,
                                                                  Host::TextRange(Model(), RangeData(0, start + 1)));
    EXPECT_NEAR(net.Get(), c.counts ? top : 260, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(TextLayout, WrapTolerance,
                         ::testing::Values(ToleranceCase{"half_a_thousandth_above", 0.0005, true},
                                           ToleranceCase{"just_within_a_thousandth_above", 0.00099, true},
                                           ToleranceCase{"just_beyond_a_thousandth_above", 0.00101, false},
                                           ToleranceCase{"below", -3.0, true}),
                         CaseName());

TEST_F(LineCounts, BottomMostLineOfAContainerIsTheLowestLastLineOfItsBand) {
    // Column 1 full, column 2 holding less.
    Load(TwoColumns(R"([{"text": "aaaaaaaaa", "repeat": 30}])"));
    InterfacePtr<IParcel> first = ParcelAt(0);
    InterfacePtr<ITextParcelList> list(first->QueryParcelList());
    InterfacePtr<IParcelContainer> container(first->QueryParcelContainer());
    InterfacePtr<IWaxStrand> wax(list->QueryWaxStrand());
    ASSERT_EQ(container->GetParcelCount(), 2);
    std::vector<double> last;
    for (int32 n = 0; n < 2; ++n)
        last.push_back(LineY(list->GetParcelTextRange(container->GetNthParcelKey(n)).End() - 1));
    ASSERT_GT(last[0], last[1]);
    ASSERT_GT(last[1], 0);
    const TextLayoutHelper helper;
    EXPECT_EQ(helper.getBottomMostLineInParcelContainer(wax, container, list, 0, 1000).Get(), last[0]);
    EXPECT_EQ(helper.getBottomMostLineInParcelContainer(wax, container, list, 0, last[1]).Get(), last[0])
        << "band 0 never stops at the limit";
    EXPECT_EQ(helper.getBottomMostLineInParcelContainer(wax, container, list, 5, 1000).Get(), 0)
        << "a band no parcel has";
    EXPECT_EQ(helper.getBottomMostLineInParcelContainer(wax, nullptr, list, 0, 1000).Get(), 0);
}

}  // namespace
