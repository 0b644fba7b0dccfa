// Whitespace rivers: which word spaces the river highlight paints for a minimum river length, on documents of
// monospaced one-line paragraphs (every character 6 pt wide, so a space is known by its character index).
#include "HighlightTestSupport.h"

#include "model/highlighting/WhitespaceRiverSearch.h"

#include "draw/DrawIDs.h"
#include "draw/ITextAdornment.h"
#include "layout/ILayoutUtils.h"
#include "layout/IWaxStrand.h"
#include "objmodel/ObjectModel.h"
#include "support/CaseName.h"

#include <gmock/gmock.h>

#include <cmath>
#include <functional>
#include <map>
#include <set>

namespace corvane::test {
namespace {

// Liberation Mono 10 pt: every advance is 1229 of 2048 units per em.
constexpr double kAdvance = 10.0 * 1229 / 2048;

// A painted space: its line (0-based, in the order the lines are drawn) and its character in the line.
using Painted = std::set<std::pair<int32, int32>>;

// Paragraphs (texts, or paragraph objects of the description) of 10-character lines in one frame with `columns` columns of `linesPerColumn` lines each.
std::string Fixture(const std::vector<std::string>& paragraphs, int32 columns = 1, int32 linesPerColumn = 8) {
    std::string list;
    for (const std::string& p : paragraphs)
        list += (list.empty() ? "" : ", ") + (p.front() == '{' ? p : "\"" + p + "\"");
    const int32 width = 40 + columns * 62, height = 40 + 12 * linesPerColumn + 2;
    return R"({"page": {"width": )" + std::to_string(width) + R"(, "height": )" + std::to_string(height) +
           R"(, "margins": 20},
        "paragraphStyles": {"Mono": {"font": "Liberation Mono", "size": 10, "leading": 12}}, "defaultStyle": "Mono",
        "frames": [{"columns": )" +
           std::to_string(columns) + R"(, "gutter": 0, "story": "s"}], "stories": {"s": [)" + list + "]}}";
}

class Rivers : public HighlightTest {
public:
    void Show(int32 length) {
        InterfacePtr<IPellixPreferences> prefs = Preferences();
        prefs->SetShouldHilightWhitespaceRivers(kTrue);
        prefs->SetMinimumRiverLength(length);
    }
    // The spaces painted on page 1, each once. A fill's line is told by its column (62 pt wide, from the
    // page margin at 20 pt) and its top (12 pt a line).
    Painted PaintedSpaces(const host::draw::RenderOptions& options = {}) {
        const std::vector<HighlightFill> fills = Fills(kRiverColor, 0, options);
        Painted painted;
        for (const HighlightFill& f : fills) {
            EXPECT_GT(f.width, 0);
            const int32 column = int32(std::lround((f.transform.Transform(PMPoint(0, 0)).X().Get() - 20) / 62));
            const int32 row = int32(std::lround((f.y - FirstLineTop()) / 12));
            painted.emplace(column * fLinesPerColumn + row, int32(std::lround(f.x / kAdvance)));
        }
        return painted;
    }
    void LoadColumns(const std::vector<std::string>& paragraphs, int32 columns = 1, int32 linesPerColumn = 8) {
        fLinesPerColumn = linesPerColumn;
        LoadMarked(Fixture(paragraphs, columns, linesPerColumn));
    }

private:
    double FirstLineTop() const {
        InterfacePtr<IWaxStrand> wax(LayoutUtils::QueryWaxStrand(Model()));
        InterfacePtr<IWaxLine> line(wax->QueryWaxLine(0));
        InterfacePtr<IWaxRun> run(line->QueryRun(0));
        InterfacePtr<IGlyphBounds> bounds(run, UseDefaultIID());
        return bounds->GetBounds().Top().Get();
    }
    int32 fLinesPerColumn = 8;
};

// ---- The search through neighbour lines ---------------------------------------------------------------------

TEST(RiverSearch, FollowsAChainThatWidensThroughAdjacentSpaces) {
    using model::NeighbourMap;
    struct Case {
        const char* name;
        NeighbourMap lines;
        bool chained;
    };
    const Case cases[] = {
        // The window [10, 13] meets both spaces of line 1, widens to [8, 16] and so reaches [14, 17].
        {"widening", {{1, {{8, 12}, {12, 16}}}, {2, {{14, 17}}}}, true},
        {"without_widening_no_chain", {{1, {{8, 12}}}, {2, {{14, 17}}}}, false},
        {"touching_ends_chain", {{1, {{13, 20}}}}, true},
        {"space_holding_the_window", {{1, {{0, 30}}}}, true},
        {"a_line_without_spaces_breaks_it", {{1, {{10, 13}}}, {2, {}}}, false},
        {"keys_not_in_turn", {{1, {{10, 13}}}, {3, {{10, 13}}}}, false},
        {"no_lines", {}, false},
    };
    for (const Case& c : cases) {
        std::vector<PMReal> out;
        model::searchOverLappedXPositions(10, 3, c.lines, out);
        EXPECT_EQ(out.size(), c.chained ? 1u : 0u) << c.name;
        if (!out.empty()) {
            EXPECT_EQ(out[0], PMReal(10)) << c.name;
        }
    }
}

TEST(RiverSearch, KnowsTheSpaceSeparators) {
    for (char32_t c :
         std::initializer_list<char32_t>{0x20, 0xA0, 0x1680, 0x2000, 0x2003, 0x200A, 0x202F, 0x205F, 0x3000})
        EXPECT_TRUE(model::IsWhiteSpace(c)) << std::hex << uint32(c);
    for (char32_t c : std::initializer_list<char32_t>{0x09, 0x0A, 0x0D, 0x200B, 0x2028, 0xFEFF, 'a'})
        EXPECT_FALSE(model::IsWhiteSpace(c)) << std::hex << uint32(c);
}

// ---- What is painted ----------------------------------------------------------------------------------------

struct RiverCase {
    const char* name;
    std::vector<std::string> paragraphs;
    int32 columns, linesPerColumn, length;
    Painted painted;
    friend void PrintTo(const RiverCase& c, std::ostream* os) { *os << c.name; }
};

class RiverCases : public Rivers, public ::testing::WithParamInterface<RiverCase> {};

TEST_P(RiverCases, PaintTheSpacesOfChainsThroughEnoughLines) {
    const RiverCase& c = GetParam();
    LoadColumns(c.paragraphs, c.columns, c.linesPerColumn);
    Show(c.length);
    EXPECT_EQ(PaintedSpaces(), c.painted);
    EXPECT_TRUE(StatesBalanced());
}

// An em space in a font that has a glyph of its own for it (fonts without one draw it with the space glyph).
const std::string kEmSpace = R"({"text": "ab\u2003cd", "attrs": {"font": "DejaVu Sans Mono"}})";
const std::vector<std::string> kColumnOfSpaces = {"ab cd efgh", "ab cdefghi", "ab cdef gh", "abcd efghi"};
// Each space of line 1 touches a space of line 0 or line 2 only through the window widening in line 1.
const std::vector<std::string> kStraightColumn = {"ab cdefghi", "ab cdefghi", "ab cdefghi", "ab cdefghi"};
const std::vector<std::string> kWidening = {"ab cdefghi", "a b cdefgh", "abcd efghi"};
// The second line's "e" and its combining acute accent are drawn as one glyph: its space is the third glyph,
// though the fourth character.
const std::vector<std::string> kCombiningMark = {"ab cdefghi", "ae\u0301 cdefgh", "ab cdefghi"};

INSTANTIATE_TEST_SUITE_P(
    Model, RiverCases,
    ::testing::Values(
        // Length 1: every word space, no-break spaces too; not the spaces that end a line that wraps; an em
        // space is drawn with a glyph of its own and is not a word space.
        RiverCase{"length_1_every_word_space",
                  {"ab cd efgh", "abcd efgh ijk", "ab\u00A0cd", kEmSpace, "   "},
                  1,
                  8,
                  1,
                  {{0, 2}, {0, 5}, {1, 4}, {3, 2}, {5, 0}, {5, 1}, {5, 2}}},
        RiverCase{"length_3_one_chain", kColumnOfSpaces, 1, 8, 3, {{0, 2}, {1, 2}, {2, 2}}},
        RiverCase{"length_2_pairs", kColumnOfSpaces, 1, 8, 2, {{0, 2}, {1, 2}, {2, 2}}},
        RiverCase{"length_4_too_long", kColumnOfSpaces, 1, 8, 4, {}},
        RiverCase{"window_widens", kWidening, 1, 8, 3, {{0, 2}, {1, 3}, {2, 4}}},
        RiverCase{"length_1_after_a_combining_mark", kCombiningMark, 1, 8, 1, {{0, 2}, {1, 2}, {2, 2}}},
        RiverCase{"length_3_through_a_combining_mark", kCombiningMark, 1, 8, 3, {{0, 2}, {1, 2}, {2, 2}}},
        // With length 2 the em space chains with the space below it.
        RiverCase{"length_2_em_space", {kEmSpace, "ab cdefghi"}, 1, 8, 2, {{0, 2}, {1, 2}}},
        // Two lines a column: a river of three lines would have to cross into the next column.
        RiverCase{"column_break_length_3", {"ab cdefghi", "ab cdefghi", "ab cdefghi", "ab cdefghi"}, 2, 2, 3, {}},
        // A river through every line of the column; one line more than the column holds finds nothing, and so
        // does the largest length a damaged document may store, at the cost of the column's lines.
        RiverCase{"length_of_the_whole_column", kStraightColumn, 1, 8, 4, {{0, 2}, {1, 2}, {2, 2}, {3, 2}}},
        RiverCase{"length_one_past_the_column", kStraightColumn, 1, 8, 5, {}},
        RiverCase{"length_far_beyond_any_column", kStraightColumn, 1, 8, 2147483647, {}},
        RiverCase{"column_break_length_2",
                  {"ab cdefghi", "ab cdefghi", "ab cdefghi", "ab cdefghi"},
                  2,
                  2,
                  2,
                  {{0, 2}, {1, 2}, {2, 2}, {3, 2}}}),
    CaseName());

// Nothing is painted while the highlight is off, without a colour, for a length below 1, or in print.
TEST_F(Rivers, PaintNothingWhenSwitchedOffOrPrinting) {
    struct Case {
        const char* name;
        std::function<void(IPellixPreferences*)> set;
        int32 flags;
    };
    const Case cases[] = {
        {"switched_off", [](IPellixPreferences* p) { p->SetShouldHilightWhitespaceRivers(kFalse); }, 0},
        {"no_colour", [](IPellixPreferences* p) { p->SetHighlightWSRColor(kInvalidUID); }, 0},
        {"length_0", [](IPellixPreferences* p) { p->SetMinimumRiverLength(0); }, 0},
        {"printing", [](IPellixPreferences*) {}, kDrawFlagPrinting},
        {"preview", [](IPellixPreferences*) {}, kDrawFlagPreview},
    };
    for (const Case& c : cases) {
        LoadColumns(kColumnOfSpaces);
        Show(1);
        ASSERT_FALSE(PaintedSpaces().empty()) << c.name;
        c.set(Preferences());
        EXPECT_TRUE(PaintedSpaces(host::draw::RenderOptions{c.flags}).empty()) << c.name;
    }
}

// Glyphs that stand for fewer characters than the run has (ligatures): the characters past the last glyph
// are not painted, and the adornment leaves the port's state as it found it.
class FewerGlyphs final : public host::draw::StandaloneUnknown<IWaxGlyphs>, public IGlyphBounds {
public:
    FewerGlyphs(IWaxGlyphs* real, int32 count)
        : fBounds(InterfacePtr<IGlyphBounds>(real, UseDefaultIID())->GetBounds()) {
        fIDs.assign(real->GetGlyphIDs(), real->GetGlyphIDs() + count);
        fWidths.assign(real->GetGlyphWidths(), real->GetGlyphWidths() + count);
    }
    IPMUnknown* QueryInterface(PMIID iid) const override {
        if (iid == PMIID(IGlyphBounds::kDefaultIID)) {
            AddRef();
            return const_cast<IGlyphBounds*>(static_cast<const IGlyphBounds*>(this));
        }
        return StandaloneUnknown<IWaxGlyphs>::QueryInterface(iid);
    }
    void AddRef() const override { StandaloneUnknown<IWaxGlyphs>::AddRef(); }
    void Release() const override { StandaloneUnknown<IWaxGlyphs>::Release(); }
    Boss* GetBossObject() const override { return nullptr; }
    int32 GetGlyphCount() const override { return int32(fIDs.size()); }
    const uint32* GetGlyphIDs() const override { return fIDs.data(); }
    const PMReal* GetGlyphWidths() const override { return fWidths.data(); }
    const PMReal* GetGlyphXPositions() const override { return fWidths.data(); }
    PMMatrix GetGlyphMatrix(int32) const override { return PMMatrix(); }
    PMReal GetTotalWidth(int32) const override { return 0; }
    int32 GetGlyphCluster(int32 n) const override { return n >= 0 && n < GetGlyphCount() ? n : -1; }
    PMRect GetBounds() const override { return fBounds; }

private:
    std::vector<uint32> fIDs;
    std::vector<PMReal> fWidths;
    PMRect fBounds;
};

TEST_F(Rivers, StopWithTheGlyphsAndRestoreTheState) {
    LoadColumns({"a b c d e", "a b c d e"});
    InterfacePtr<ITextModel> model = Model();
    InterfacePtr<IWaxStrand> wax(LayoutUtils::QueryWaxStrand(model));
    InterfacePtr<IWaxLine> line(wax->QueryWaxLine(0));
    InterfacePtr<IWaxRun> run(line->QueryRun(0));
    InterfacePtr<IWaxGlyphs> real(run, UseDefaultIID());
    InterfacePtr<IWaxRenderData> render(run, UseDefaultIID());
    InterfacePtr<ITextAdornment> rivers(CreateObject2<ITextAdornment>(kPellixWhitespaceRiverAdornmentBoss));
    ASSERT_TRUE(rivers && real && render);
    for (int32 length : {1, 2}) {
        Show(length);
        auto* glyphs = new FewerGlyphs(real, 4);  // "a b " of "a b c d e"
        fPort.Clear();
        GraphicsData data(&fPort, PMMatrix());
        rivers->Draw(&data, 0, run, render, glyphs, nullptr);
        glyphs->Release();
        EXPECT_EQ(fPort.CallsOf(GraphicsCall::Op::kFill).size(), 2u) << length;
        EXPECT_TRUE(StatesBalanced()) << length;
    }
}

}  // namespace
}  // namespace corvane::test
