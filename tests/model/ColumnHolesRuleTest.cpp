// The column-hole rule on real composition: a column whose text stops short of its bottom is found and
// its paragraphs are loosened until the gap is within the tolerance.
#include "RuleKindTestSupport.h"

#include "support/CaseName.h"

namespace {

using namespace corvane::test;

// `lines` one-line paragraphs in the first of two 61 x 160 pt columns (thirteen lines fit), then a paragraph
// that starts a new column.
std::string ColumnThenBreak(int32 lines) {
    std::string paragraphs;
    for (int32 i = 0; i < lines; ++i) paragraphs += R"("line", )";
    return MonoBook(R"("pages": 2, "frames": [{"pages": [1, 2], "story": "s"}], "stories": {"s": [)" + paragraphs +
                        R"({"text": "next", "attrs": {"start": "column"}}]})",
                    101, 200);
}

class ColumnHolesRule : public RuleKindTest {
protected:
    double Gap() {
        // The distance from the last baseline of the first column to its bottom (the frame's 160 pt).
        InterfacePtr<IWaxStrand> wax(LayoutUtils::QueryWaxStrand(Model()));
        InterfacePtr<IWaxLine> line(wax->QueryWaxLine(ColumnRange(0).End() - 1));
        return 160 - line->GetYPosition().Get();
    }
};

struct HoleCase {
    const char* name;
    int32 lines;  // in the first column: 13 leave a gap of 7.675 pt, each line less 12 pt more
    std::vector<std::pair<const char*, double>> options;
    bool hole;
    friend void PrintTo(const HoleCase& c, std::ostream* os) { *os << c.name; }
};

class HoleDetection : public ColumnHolesRule, public ::testing::WithParamInterface<HoleCase> {};

TEST_P(HoleDetection, ReportsGapsInsideTheWindow) {
    const HoleCase& c = GetParam();
    Load(ColumnThenBreak(c.lines));
    auto rule = NewRule(kPellixRuleFillColumnHolesBoss);
    for (const auto& [key, value] : c.options) SetOption(rule, key, ScriptData::FromReal(value));
    ASSERT_TRUE(rule->IsRangeValid(ColumnRange(0)));
    const Answer answer = Ask(rule, ColumnRange(0));
    EXPECT_EQ(answer.fixed, !c.hole) << "gap " << Gap();
    if (c.hole) {
        EXPECT_EQ(answer.found, "The text stops short of the column bottom.");
    }
}

INSTANTIATE_TEST_SUITE_P(
    ColumnHolesRule, HoleDetection,
    ::testing::Values(HoleCase{"full_column", 13, {}, false}, HoleCase{"one_line_short", 12, {}, true},
                      HoleCase{"three_lines_short", 10, {}, true}, HoleCase{"beyond_the_ignored_size", 9, {}, false},
                      HoleCase{"gap_at_the_tolerance", 12, {{"max_distance_to_bottom", 19.675}}, false},
                      HoleCase{"gap_just_above_the_tolerance", 12, {{"max_distance_to_bottom", 19.6}}, true},
                      HoleCase{"gap_at_the_ignored_size", 12, {{"ignore_holes_greater_than", 19.675}}, true},
                      HoleCase{"gap_just_above_the_ignored_size", 12, {{"ignore_holes_greater_than", 19.6}}, false},
                      HoleCase{"tolerance_above_the_ignored_size",
                               11,
                               {{"max_distance_to_bottom", 48}, {"ignore_holes_greater_than", 12}},
                               false}),
    CaseName());

TEST_F(ColumnHolesRule, EmptyColumnsAndFootnotesAreNoHoles) {
    Load(MonoBook(R"("frames": [{"page": 1, "bounds": [20, 20, 61, 160], "story": "s"}],
                     "stories": {"s": [{"runs": ["x", {"footnote": ["note"]}]}]})"));
    auto rule = NewRule(kPellixRuleFillColumnHolesBoss);
    const TextIndex note = Model()->GetPrimaryStoryThreadSpan();
    EXPECT_FALSE(rule->IsRangeValid(Range(note, note + 5))) << "a footnote is not a column";
    Load(MonoBook(R"("frames": [{"story": "s"}], "stories": {"s": [""]})"));
    rule = NewRule(kPellixRuleFillColumnHolesBoss);
    EXPECT_TRUE(Ask(rule, Range(0, 1)).fixed) << "a column that holds only a paragraph return";
}

// The last column of text that runs on into overset is full whatever its gap: the next line does not fit, and
// loosening the column would only push more of the story out of its frame. So is one whose next paragraph
// starts in a next frame that there is none of, though the frame's second column after it holds nothing.
TEST_F(ColumnHolesRule, TheLastColumnOfAnOversetStoryIsNoHole) {
    const struct {
        const char* name;
        const char* next;     // the paragraph after twelve lines in a column of thirteen, if any
        const char* columns;  // of the frame
        bool overset;
    } cases[] = {{"fitting", "", "1", false},
                 {"a_line_that_needs_30_pt", R"(, {"style": "Tall", "text": "tall"})", "1", true},
                 {"a_paragraph_for_the_next_frame", R"(, {"text": "next", "attrs": {"start": "frame"}})", "2", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string paragraphs;
        for (int32 i = 0; i < 12; ++i) paragraphs += std::string(i ? ", " : "") + R"("line")";
        Load(MonoBook(std::string(R"("frames": [{"page": 1, "columns": )") + c.columns + R"(, "story": "s"}],
                                    "stories": {"s": [)" + paragraphs + c.next + "]}",
                      c.columns[0] == '1' ? 101 : 202, 200,
                      R"("Tall": {"font": "Liberation Mono", "size": 10, "leading": 30})"));
        InterfacePtr<ITextParcelList> list(LayoutUtils::QueryTextParcelList(Model(), 0));
        ASSERT_EQ(list->IsOverset() != kFalse, c.overset);
        auto rule = NewRule(kPellixRuleFillColumnHolesBoss);
        EXPECT_EQ(Ask(rule, ColumnRange(0)).fixed, c.overset) << "gap " << Gap();
    }
}

TEST_F(ColumnHolesRule, LooseningFillsTheColumn) {
    Load(ColumnThenBreak(12));
    auto rule = NewRule(kPellixRuleFillColumnHolesBoss,
                        {Record(IPellixRule::Leading, 10, 0, 8), Record(IPellixRule::FontSize, 10, 0, 4)});
    const Host::TextRange column = ColumnRange(0);
    EXPECT_TRUE(Repair(rule, column));
    EXPECT_LE(Gap(), 12);
    EXPECT_NEAR(Value(0, kTextAttrLeadingBoss), 12.8, 1e-9) << "one step of the first record closed the gap";
    EXPECT_NEAR(Value(0, kTextAttrPointSizeBoss), 10, 1e-9) << "the second record was not needed";
    EXPECT_EQ(LinesPerParcel().at(0), 12);
}

TEST_F(ColumnHolesRule, TheRepairIsJudgedOnTheColumnItStartedOn) {
    // One step of 3 pt of leading fills the first column to within 20 pt and pushes its last line into the
    // next column, which, holding that line alone before the column break, lies inside the window.
    Load(ColumnThenBreak(11));
    auto rule = NewRule(kPellixRuleFillColumnHolesBoss, {Record(IPellixRule::Leading, 1, 0, 3)});
    SetOption(rule, "max_distance_to_bottom", ScriptData::FromReal(20));
    SetOption(rule, "ignore_holes_greater_than", ScriptData::FromReal(200));
    const Host::TextRange column = ColumnRange(0);
    EXPECT_TRUE(Repair(rule, column));
    EXPECT_EQ(LinesPerParcel().at(0), 10);
    EXPECT_LE(Gap(), 20);
}

TEST_F(ColumnHolesRule, ARuleWithoutRecordsReportsButDoesNotRepair) {
    Load(ColumnThenBreak(12));
    const std::string before = Runs();
    auto rule = NewRule(kPellixRuleFillColumnHolesBoss);
    EXPECT_FALSE(Ask(rule, ColumnRange(0)).fixed);
    EXPECT_FALSE(Repair(rule, ColumnRange(0)));
    EXPECT_EQ(Runs(), before);
}

}  // namespace
