// The table widow and orphan rule on real composition: a table split over two columns so that one part
// holds a single row is found, and the text before it is tightened or loosened until the split is sound.
#include "RuleKindTestSupport.h"

#include "support/CaseName.h"

#include "layout/LayoutModel.h"

namespace {

using namespace corvane::test;

class TableWidowsOrphansRule : public RuleKindTest {
protected:
    // The paragraph that anchors the table.
    Host::TextRange Anchor(int32 lines) const { return ParagraphRange(ParagraphStart(lines)); }
    ParcelKey ParcelAt(TextIndex at) const { return Parcels()->GetParcelContaining(at); }
    ParcelKey ColumnKey(int32 n) const {
        InterfacePtr<IParcelList> parcels(Parcels(), UseDefaultIID());
        return parcels->GetParcelKey(n);
    }
};

struct SplitCase {
    const char* name;
    int32 lines, rows;
    bool fixed;
    const char* found;
    friend void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }
};

class TableSplits : public TableWidowsOrphansRule, public ::testing::WithParamInterface<SplitCase> {};

TEST_P(TableSplits, ReportALonePart) {
    const SplitCase& c = GetParam();
    Load(TableBook(c.lines, c.rows));
    auto rule = NewRule(kPellixRuleFixTableWidowsOrphansBoss);
    const Answer answer = Ask(rule, Anchor(c.lines));
    EXPECT_EQ(answer.fixed, c.fixed);
    EXPECT_EQ(answer.found, c.found);
    EXPECT_TRUE(Ask(rule, ParagraphRange(0)).fixed) << "a paragraph that anchors no table";
}

INSTANTIATE_TEST_SUITE_P(TableWidowsOrphansRule, TableSplits,
                         ::testing::Values(SplitCase{"fits_one_column", 2, 5, true, ""},
                                           SplitCase{"two_rows_each_side", 9, 4, true, ""},
                                           SplitCase{"one_row_carried_over", 6, 5, false,
                                                     "A single row of the table stands alone in a frame."},
                                           SplitCase{"one_row_left_behind", 11, 4, false,
                                                     "A single row of the table is left at a frame's end."}),
                         CaseName());

// The parts are the columns the table flows through, not the frames: both columns of one frame count.
TEST_F(TableWidowsOrphansRule, ColumnsOfOneFrameAreTwoParts) {
    Load(MonoBook(R"("frames": [{"page": 1, "columns": 2, "gutter": 10, "story": "s"}], "stories": {"s": [
                     "a", "b", "c", "d", "e", "f", {"table": {"rows": [["1"], ["2"], ["3"], ["4"], ["5"]],
                     "rowHeight": 20}}, "tail"]})",
                  172));
    auto rule = NewRule(kPellixRuleFixTableWidowsOrphansBoss);
    EXPECT_FALSE(Ask(rule, Anchor(6)).fixed);
}

TEST_F(TableWidowsOrphansRule, ThePreferencesSwitchTheTestOff) {
    Load(TableBook(6, 5));
    auto rule = NewRule(kPellixRuleFixTableWidowsOrphansBoss);
    InterfacePtr<IPellixPreferences> preferences = Preferences();
    preferences->SetWidowsAndOrphansTablesEnabled(kFalse);
    PMString found("untouched"), recommended("untouched");
    EXPECT_TRUE(rule->IsFixed(Anchor(6), &found, &recommended, nullptr));
    EXPECT_EQ(found, PMString()) << "an empty text for a switched-off test";
    preferences->SetWidowsAndOrphansTablesEnabled(kTrue);
    preferences->SetWidowsAndOrphansEnabled(kFalse);
    found = PMString("untouched");
    EXPECT_TRUE(rule->IsFixed(Anchor(6), &found, &recommended, nullptr));
    EXPECT_EQ(found, PMString("untouched")) << "nothing written while widows and orphans are off";
}

TEST_F(TableWidowsOrphansRule, TighteningTheTextBeforeTakesTheLoneRowBack) {
    Load(TableBook(6, 5));
    auto rule = NewRule(kPellixRuleFixTableWidowsOrphansBoss, {Record(IPellixRule::Leading, 10, -4, 4)});
    const Host::TextRange anchor = Anchor(6);
    EXPECT_TRUE(Repair(rule, anchor));
    EXPECT_TRUE(Ask(rule, anchor).fixed);
    EXPECT_LT(Value(0, kTextAttrLeadingBoss), 12);
    EXPECT_EQ(Value(ParagraphStart(8), kTextAttrLeadingBoss), 12) << "text after the table stays";
}

// Keeping the first two rows together, the one record of the rule, moves the lone first row on to the next
// column with the rest of the table.
TEST_F(TableWidowsOrphansRule, KeepingRowsTogetherMovesTheTableOn) {
    Load(TableBook(11, 4));
    Info keep = Record(IPellixRule::KeepRowsTogether, 1, 0, 0);
    keep.keepRowsFirst = kTrue;
    keep.keepRowsFirstValue = 2;
    auto rule = NewRule(kPellixRuleFixTableWidowsOrphansBoss, {keep});
    const Host::TextRange anchor = Anchor(11);
    ASSERT_EQ(ParcelAt(anchor.Start()), ColumnKey(0));
    EXPECT_TRUE(Repair(rule, anchor));
    EXPECT_TRUE(Ask(rule, anchor).fixed);
    EXPECT_EQ(ParcelAt(anchor.Start()), ColumnKey(1)) << "the table starts the next column";
    EXPECT_NEAR(Value(0, kTextAttrLeadingBoss), 12, 1e-9) << "nothing else changed";
}

// The parts of a split table are taken in the order the text flows through the frames, whatever order the
// frames were made in: here the frame made second holds the start of the story.
TEST_F(TableWidowsOrphansRule, PartsFollowTheFlowNotTheFramesOrderOfMaking) {
    std::string paragraphs;
    for (int32 i = 0; i < 11; ++i) paragraphs += R"("line", )";
    Load(MonoBook(R"("pages": 2, "frames": [{"page": 2}, {"page": 1}], "stories": {"s": [)" + paragraphs +
                  R"({"table": {"rows": [["1"], ["2"], ["3"], ["4"]], "rowHeight": 20}}, "tail"]})"));
    for (size_t i : {1, 0})
        ASSERT_EQ(host::layout::LayoutModel::ThreadFrame(fDB, fBuilt.Story("s"), fBuilt.frames[i]), kSuccess);
    ASSERT_LT(fBuilt.frames[0].Get(), fBuilt.frames[1].Get());
    auto rule = NewRule(kPellixRuleFixTableWidowsOrphansBoss);
    EXPECT_EQ(Ask(rule, Anchor(11)).found, "A single row of the table is left at a frame's end.");
}

}  // namespace
