// Composition of plain text: line breaks, monotonicity of tighter settings, vertical stacking, baseline grid
// and start positions.
#include "LayoutTestSupport.h"

#include "layout/IWaxStrand.h"
#include "support/CaseName.h"

namespace {

using TextFixtures::AttrSpec;

// Sample text for the justified tests: TighterSettings sets two copies as one paragraph so it runs
// to enough lines for a tighter setting to remove one, and JustifiedLinesFillTheColumn sets one
// copy.
const char* kLorem =
    "Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor incididunt ut labore et "
    "dolore magna aliqua. Ut enim ad minim veniam, quis nostrud exercitation ullamco laboris nisi ut aliquip "
    "ex ea commodo consequat.";

// Returns a JSON member, not a whole object: callers end the text before it with a comma and
// append the document's closing brace themselves. Each element of `paragraphs` becomes one
// paragraph of story "s".
std::string Story(const std::string& paragraphs) { return R"("stories": {"s": [)" + paragraphs + "]}"; }

}  // namespace

// A monospaced fixture whose breaks can be counted by hand: 6 pt per character at 10 pt, a 61 pt column.
TEST_F(LayoutTest, LineBreaksOfAFixtureAreTheExpectedOnes) {
    // The column is 101 - 2 x 20 = 61 pt wide, so at 6 pt per character ten characters fit (60 pt)
    // and an eleventh (66 pt) does not.
    Load(R"({"page": {"width": 101, "height": 200, "margins": 20},
             "paragraphStyles": {"Mono": {"font": "Liberation Mono", "size": 10, "leading": 12}},
             "frames": [{"story": "s"}],
             "defaultStyle": "Mono",
             "stories": {"s": ["aaaa bbbb cccc dd eee ff gggggg h", "one two", "x\ny"]}})");
    // Pairs of (start, span). Traced through the first paragraph: "aaaa bbbb " is 10 characters;
    // "cccc dd " is 8, since adding "eee" would make 11; "eee ff " is 7; "gggggg h" plus the
    // paragraph end is 9, ending at 34. "one two" with its end spans 34 to 42, and the forced
    // break in "x\ny" splits the last paragraph into two lines of 2.
    const std::vector<std::pair<TextIndex, int32>> expected = {{0, 10}, {10, 8}, {18, 7}, {25, 9},
                                                               {34, 8}, {42, 2}, {44, 2}};
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), expected.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].start, expected[i].first) << "line " << i;
        EXPECT_EQ(lines[i].span, expected[i].second) << "line " << i;
        if (i > 0) {
            // Consecutive baselines sit one leading (12 pt) apart, also across paragraph
            // boundaries, because no space before or after is set.
            EXPECT_NEAR(lines[i].y - lines[i - 1].y, 12, 1e-9) << "line " << i;
        }
    }
}

// Tighter tracking, word spacing and point size never add a line, and somewhere on the way remove one.
struct TighterCase {
    const char* name;
    std::vector<std::vector<AttrSpec>> steps;  // from loose to tight
    // The strand the steps are applied to: tracking and point size are character attributes, and
    // minimum word space is a paragraph attribute.
    ClassID strand;
    friend void PrintTo(const TighterCase& c, std::ostream* os) { *os << c.name; }
};

class TighterSettings : public LayoutTest, public ::testing::WithParamInterface<TighterCase> {};

TEST_P(TighterSettings, NeverAddLinesAndCanRemoveOne) {
    // Justified 10 pt text in a column 240 - 2 x 20 = 200 pt wide.
    Load(std::string(R"({"page": {"width": 240, "height": 400, "margins": 20},
             "paragraphStyles": {"Body": {"size": 10, "leading": 12, "align": "justify"}},
             "defaultStyle": "Body", "frames": [{"story": "s"}],)") +
         Story(std::string("\"") + kLorem + " " + kLorem + "\"") + "}");
    const auto [start, end] = Paragraph(0);
    std::vector<int32> counts;
    for (const auto& step : GetParam().steps) {
        // Each step sets its attribute to the step's value over the paragraph, leaving out the
        // last index, and the line count is read after every step, so the counts follow the steps
        // in order.
        ASSERT_EQ(Apply(start, end - 1, step, GetParam().strand), kSuccess);
        counts.push_back(LineCount(start, end));
    }
    // Counts must not grow from one step to the next and must fall by at least one overall: for
    // example 12, 12, 11, 11, 10 passes, while 12, 13, 11, 11, 10 fails.
    for (size_t i = 1; i < counts.size(); ++i) EXPECT_LE(counts[i], counts[i - 1]) << "step " << i;
    EXPECT_LT(counts.back(), counts.front());
}

// Each case's values get strictly tighter step by step: tracking falls from 0 to -0.05, minimum
// word space from 0.8 to 0.2, and point size from 10 to 8.5.
INSTANTIATE_TEST_SUITE_P(Composition, TighterSettings,
                         ::testing::Values(TighterCase{"tracking",
                                                       {{{kTextAttrTrackingBoss, 0}},
                                                        {{kTextAttrTrackingBoss, -0.01}},
                                                        {{kTextAttrTrackingBoss, -0.02}},
                                                        {{kTextAttrTrackingBoss, -0.03}},
                                                        {{kTextAttrTrackingBoss, -0.05}}},
                                                       kCharAttrStrandBoss},
                                           TighterCase{"word_spacing",
                                                       {{{kTextAttrWordSpaceMinBoss, 0.8}},
                                                        {{kTextAttrWordSpaceMinBoss, 0.7}},
                                                        {{kTextAttrWordSpaceMinBoss, 0.6}},
                                                        {{kTextAttrWordSpaceMinBoss, 0.4}},
                                                        {{kTextAttrWordSpaceMinBoss, 0.2}}},
                                                       kParaAttrStrandBoss},
                                           TighterCase{"point_size",
                                                       {{{kTextAttrPointSizeBoss, 10}},
                                                        {{kTextAttrPointSizeBoss, 9.8}},
                                                        {{kTextAttrPointSizeBoss, 9.6}},
                                                        {{kTextAttrPointSizeBoss, 9.2}},
                                                        {{kTextAttrPointSizeBoss, 8.5}}},
                                                       kCharAttrStrandBoss}),
                         CaseName());

// Vertical stacking: leading, auto leading, space after, before and between paragraphs; space before is
// suppressed at the top of a column.
struct SpacingCase {
    const char* name;
    const char* first;   // attributes of the first paragraph
    const char* second;  // attributes of the second
    double firstY;       // baseline of the first line, from the column top
    double gap;          // distance between the two baselines
    friend void PrintTo(const SpacingCase& c, std::ostream* os) { *os << c.name; }
};

class VerticalSpacing : public LayoutTest, public ::testing::WithParamInterface<SpacingCase> {};

TEST_P(VerticalSpacing, PlacesBaselines) {
    const SpacingCase& c = GetParam();
    Load(std::string(R"({"page": {"width": 300, "height": 300, "margins": 20},
             "paragraphStyles": {"Body": {"size": 10, "leading": 12}}, "defaultStyle": "Body",
             "frames": [{"story": "s"}],)") +
         Story(std::string(R"({"text": "One", "attrs": )") + c.first + R"(}, {"text": "Two", "attrs": )" + c.second +
               "}") +
         "}");
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    // Only the first baseline depends on the font: at size 10 the ascent is 8.91 pt, so a case
    // with firstY 0 expects the first baseline 8.91 pt below the column top.
    const double ascent = 0.891 * 10;  // Liberation Serif
    EXPECT_NEAR(lines[0].y, c.firstY + ascent, 0.01);
    EXPECT_NEAR(lines[1].y - lines[0].y, c.gap, 1e-6);
}

// The gaps add up from their parts: 12 leading, plus 6 space after (18), plus 4 space before (16),
// plus 2 space between (14), or all three at once, 12 + 6 + 4 + 2 = 24. Auto leading gives 1.5 x
// 10 pt = 15. Space before on the first paragraph changes nothing at the column top, and the gap
// to a line follows that line's own leading, 14, not the 20 of the line above.
INSTANTIATE_TEST_SUITE_P(
    Composition, VerticalSpacing,
    ::testing::Values(SpacingCase{"leading", "{}", "{}", 0, 12},
                      SpacingCase{"space_after", R"({"spaceAfter": 6})", "{}", 0, 18},
                      SpacingCase{"space_before", "{}", R"({"spaceBefore": 4})", 0, 16},
                      SpacingCase{"space_between", "{}", R"({"spaceBetween": 2})", 0, 14},
                      SpacingCase{"space_after_before_and_between", R"({"spaceAfter": 6})",
                                  R"({"spaceBefore": 4, "spaceBetween": 2})", 0, 24},
                      SpacingCase{"auto_leading", "{}", R"({"leading": "auto", "autoLeading": 1.5})", 0, 15},
                      SpacingCase{"no_space_before_at_the_column_top", R"({"spaceBefore": 30})", "{}", 0, 12},
                      SpacingCase{"leading_of_the_second_line", R"({"leading": 20})", R"({"leading": 14})", 0, 14}),
    CaseName());

// Paragraphs aligned to the baseline grid put their baselines on grid lines (page top + start + k x
// increment); the frame starts 20 pt below the page top, so the grid lies at 16, 28, 40... in the frame.
struct GridCase {
    const char* name;
    const char* attrs;
    double y1, y2;
    friend void PrintTo(const GridCase& c, std::ostream* os) { *os << c.name; }
};

class BaselineGrids : public LayoutTest, public ::testing::WithParamInterface<GridCase> {};

TEST_P(BaselineGrids, SnapsBaselines) {
    // The grid starts 36 pt below the page top and steps by 12 pt; with the frame 20 pt down, its
    // lines fall at 16, 28, 40 in frame coordinates. A 10 pt font has an ascent of 8.91 pt.
    Load(std::string(R"({"page": {"width": 300, "height": 300, "margins": 20},
             "baselineGrid": {"start": 36, "increment": 12},
             "paragraphStyles": {"Body": {"size": 10}}, "defaultStyle": "Body", "frames": [{"story": "s"}],)") +
         Story(std::string(R"({"text": "One", "attrs": )") + GetParam().attrs + R"(}, {"text": "Two", "attrs": )" +
               GetParam().attrs + "}") +
         "}");
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NEAR(lines[0].y, GetParam().y1, 0.01);
    EXPECT_NEAR(lines[1].y, GetParam().y2, 0.01);
}

// Leading 12: the first baseline, 8.91, moves down to the grid line at 16, then 16 + 12 = 28 lands
// exactly on a line. Leading 13: 16 + 13 = 29 is past 28, so the baseline moves on to 40. Off the
// grid, the baselines stay at 8.91 and 8.91 + 13 = 21.91.
INSTANTIATE_TEST_SUITE_P(
    Composition, BaselineGrids,
    ::testing::Values(GridCase{"leading_on_the_grid", R"({"grid": "baseline", "leading": 12})", 16, 28},
                      GridCase{"leading_past_a_grid_line", R"({"grid": "baseline", "leading": 13})", 16, 40},
                      GridCase{"off_the_grid", R"({"grid": "none", "leading": 13})", 8.91, 21.91}),
    CaseName());

// A paragraph's start position sends it to the next column, frame or page. Frame 1 has two columns, frame 2
// one (both on page 1), frame 3 is on page 2: parcels 0, 1 | 2 | 3.
struct StartCase {
    const char* start;
    int32 parcel;
    friend void PrintTo(const StartCase& c, std::ostream* os) { *os << c.start; }
};

class StartPositions : public LayoutTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartPositions, MovesTheParagraph) {
    // Each paragraph is a single word, so without a start position all three sit in parcel 0, as
    // the anywhere case expects.
    Load(std::string(R"({"page": {"width": 400, "height": 300, "margins": 20}, "pages": 2,
             "paragraphStyles": {"Body": {"size": 10, "leading": 12}}, "defaultStyle": "Body",
             "frames": [{"page": 1, "bounds": [20, 20, 200, 260], "columns": 2, "story": "s"},
                        {"page": 1, "bounds": [240, 20, 140, 260], "story": "s"},
                        {"page": 2, "story": "s"}],)") +
         Story(std::string(R"("First.", {"text": "Second.", "attrs": {"start": ")") + GetParam().start +
               R"("}}, "Third.")") +
         "}");
    // The third paragraph has no start position of its own and follows the second into whatever
    // parcel it was sent to, while the first stays in parcel 0.
    EXPECT_EQ(ParcelIndexOf(ParagraphStart(1)), GetParam().parcel);
    EXPECT_EQ(ParcelIndexOf(ParagraphStart(0)), 0);
    EXPECT_EQ(ParcelIndexOf(ParagraphStart(2)), GetParam().parcel);
}

INSTANTIATE_TEST_SUITE_P(Composition, StartPositions,
                         ::testing::Values(StartCase{"anywhere", 0}, StartCase{"column", 1}, StartCase{"frame", 2},
                                           StartCase{"page", 3}),
                         [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.start); });

// Justified lines fill their column; the last line of a paragraph is set at its natural width.
TEST_F(LayoutTest, JustifiedLinesFillTheColumn) {
    // One copy of the sample text, justified in a 200 pt column.
    Load(std::string(R"({"page": {"width": 240, "height": 400, "margins": 20},
             "paragraphStyles": {"Body": {"size": 10, "leading": 12, "align": "justify"}},
             "defaultStyle": "Body", "frames": [{"story": "s"}],)") +
         Story(std::string("\"") + kLorem + "\"") + "}");
    InterfacePtr<IWaxStrand> wax(LayoutUtils::QueryWaxStrand(Model()));
    auto it = wax->NewWaxIterator();
    int32 n = 0;
    // Walks every composed line from text index 0, counting them in n.
    for (IWaxLine* l = it->GetFirstWaxLine(0); l; l = it->GetNextWaxLine(), ++n) {
        if (l->IsLastLineOfParagraph()) {
            // The last line of the paragraph keeps its natural width, here at least one point
            // short of the column.
            EXPECT_LT(l->GetWidth(IWaxLine::kContentWidth), 200 - 1);
        } else {
            EXPECT_NEAR(l->GetWidth(IWaxLine::kContentWidth), 200, 0.001);
        }
        // The available width equals the column width on every line, justified or not.
        EXPECT_NEAR(l->GetWidth(IWaxLine::kAvailableWidth), 200, 1e-9);
    }
    // More than two lines makes sure at least one line is justified and not the last.
    EXPECT_GT(n, 2);
}
