// Keep options move lines to the next column; a keep that cannot be honoured marks the line that breaks it.
#include "LayoutTestSupport.h"
#include "support/CaseName.h"

namespace {

// Monospaced one-word lines: every word of P is one line of a 61 pt column.
std::string Fixture(int32 fillers, int32 pLines, const std::string& fillerAttrs, const std::string& pAttrs) {
    std::string paras;
    for (int32 i = 0; i < fillers; ++i) {
        paras += "{\"text\": \"f" + std::to_string(i) + "\"";
        if (i == fillers - 1 && !fillerAttrs.empty()) paras += ", \"attrs\": " + fillerAttrs;
        paras += "},";
    }
    std::string p;
    for (int32 i = 0; i < pLines; ++i) p += std::string(i ? " " : "") + "ppppppppp";
    paras += "{\"text\": \"" + p + "\"" + (pAttrs.empty() ? "" : ", \"attrs\": " + pAttrs) + "}, \"tail\"";
    return R"({"page": {"width": 101, "height": 160, "margins": 20}, "pages": 3,
               "paragraphStyles": {"Mono": {"font": "Liberation Mono", "size": 10, "leading": 12}},
               "defaultStyle": "Mono", "frames": [{"pages": [1, 3], "story": "s"}],
               "stories": {"s": [)" +
           paras + "]}}";
}

}  // namespace

struct KeepCase {
    const char* name;
    int32 fillersFromFull;  // fillers = lines per column - this
    int32 pLines;
    const char* fillerAttrs;
    const char* pAttrs;
    std::vector<int32> pParcels;  // the parcel of each line of P
    int32 lastFillerParcel;
    friend void PrintTo(const KeepCase& c, std::ostream* os) { *os << c.name; }
};

class Keeps : public LayoutTest, public ::testing::WithParamInterface<KeepCase> {
protected:
    // Lines a column holds, measured on one-line paragraphs.
    int32 LinesPerColumn() {
        Load(Fixture(40, 1, "", ""));
        return LinesPerParcel().at(0);
    }
};

TEST_P(Keeps, MoveLinesToTheNextColumn) {
    const KeepCase& c = GetParam();
    const int32 full = LinesPerColumn();
    ASSERT_GT(full, 5);
    const int32 fillers = full - c.fillersFromFull;
    Load(Fixture(fillers, c.pLines, c.fillerAttrs, c.pAttrs));
    const TextIndex p = ParagraphStart(fillers);
    std::vector<int32> parcels;
    for (const auto& l : Lines())
        if (l.start >= p && l.start < Paragraph(p).second) parcels.push_back(ParcelIndexOf(l.start));
    EXPECT_EQ(parcels, c.pParcels);
    EXPECT_EQ(ParcelIndexOf(ParagraphStart(fillers - 1)), c.lastFillerParcel);
    for (const auto& l : Lines()) EXPECT_FALSE(l.keepsViolated) << l;
}

INSTANTIATE_TEST_SUITE_P(
    Layout, Keeps,
    ::testing::Values(
        KeepCase{"no_keep", 2, 4, "", "", {0, 0, 1, 1}, 0},
        KeepCase{"keep_all_lines", 2, 4, "", R"({"keepLines": "all"})", {1, 1, 1, 1}, 0},
        KeepCase{"keep_first_lines", 1, 4, "", R"({"keepLines": {"first": 2, "last": 1}})", {1, 1, 1, 1}, 0},
        KeepCase{"first_lines_that_fit", 2, 4, "", R"({"keepLines": {"first": 2, "last": 1}})", {0, 0, 1, 1}, 0},
        KeepCase{"keep_last_lines", 3, 4, "", R"({"keepLines": {"first": 1, "last": 2}})", {0, 0, 1, 1}, 0},
        KeepCase{"keep_with_next", 1, 4, R"({"keepWithNext": 2})", "", {1, 1, 1, 1}, 1},
        KeepCase{"keep_with_next_lines_that_fit", 3, 4, R"({"keepWithNext": 2})", "", {0, 0, 0, 1}, 0},
        KeepCase{"keep_with_previous", 0, 4, "", R"({"keepWithPrevious": true})", {1, 1, 1, 1}, 1}),
    CaseName());

// A paragraph that keeps all its lines together but is longer than a column cannot be kept: it fills the
// column, and the first line of the next column carries the keep-violated flag.
TEST_F(LayoutTest, ImpossibleKeepSetsTheOverrideFlag) {
    Load(Fixture(1, 30, "", R"({"keepLines": "all"})"));
    const auto lines = Lines();
    const auto perParcel = LinesPerParcel();
    ASSERT_GE(perParcel.size(), 2u);
    // The paragraph moved to column 2 (the filler stays alone), filled it, and went on in column 3.
    EXPECT_EQ(ParcelIndexOf(ParagraphStart(1)), 1);
    int32 flagged = 0;
    for (const auto& l : lines) {
        if (!l.keepsViolated) continue;
        ++flagged;
        EXPECT_EQ(ParcelIndexOf(l.start), 2);
        EXPECT_EQ(l.start, Lines()[static_cast<size_t>(perParcel[0] + perParcel[1])].start);
    }
    EXPECT_EQ(flagged, 1);
}
