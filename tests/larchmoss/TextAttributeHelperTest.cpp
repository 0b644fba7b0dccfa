// Text attributes: creating them within the host's limits, applying them with one command, the auto-leading
// value, the grid and paragraph-style queries, row attributes on the table that holds a range.
#include "LarchmossTestSupport.h"

#include "larchmoss/TextAttributeHelper.h"

#include "layout/ITableModel.h"
#include "support/CaseName.h"
#include "text/AttributeBossList.h"
#include "text/IComposeScanner.h"
#include "text/IStoryThreads.h"
#include "text/IStrand.h"
#include "text/IStyles.h"
#include "text/ITextAttr.h"

#include <limits>

namespace {

using corvane::test::DocumentTest;
using corvane::test::MonoDocument;
using larchmoss::TextAttributeHelper;

// Each case gives the attribute class, the value, and whether creation should succeed. PrintTo
// makes gtest print the case name.
struct RealCase {
    const char* name;
    ClassID cls;
    double value;
    bool created;
    friend void PrintTo(const RealCase& c, std::ostream* os) { *os << c.name; }
};

// The parameterised cases need no document; creating an attribute does not touch the model.
class CreateRealAttr : public DocumentTest, public ::testing::WithParamInterface<RealCase> {};

TEST_P(CreateRealAttr, WithinTheLimitsOfItsClass) {
    InterfacePtr<ITextAttrRealNumber> attr(static_cast<ITextAttrRealNumber*>(
        TextAttributeHelper().CreatePMRealTextAttr(GetParam().cls, GetParam().value)));
    // A non-null result must match the created flag exactly, so a rejected value gives null rather
    // than a clamped attribute.
    ASSERT_EQ(static_cast<bool>(attr), GetParam().created);
    if (attr) {
        EXPECT_EQ(::GetClass(attr), GetParam().cls);
        // The stored value must equal the requested one within 1e-8, so accepted values are not
        // rounded.
        EXPECT_NEAR(attr->GetRealNumber().Get(), GetParam().value, 1e-8);
    }
}

// Point size allows 0.1 to 1296, minimum word spacing 0 to 10, tracking -1 to 10.
INSTANTIATE_TEST_SUITE_P(
    TextAttributes, CreateRealAttr,
    ::testing::Values(RealCase{"size", kTextAttrPointSizeBoss, 9.5, true},
                      RealCase{"size_at_maximum", kTextAttrPointSizeBoss, 1296, true},
                      RealCase{"size_above_maximum_within_tolerance", kTextAttrPointSizeBoss, 1296 + 5e-9, true},
                      RealCase{"size_above_maximum", kTextAttrPointSizeBoss, 1296 + 1e-6, false},
                      RealCase{"size_below_minimum", kTextAttrPointSizeBoss, 0.0999, false},
                      RealCase{"word_spacing_below_zero", kTextAttrWordSpaceMinBoss, -0.01, false},
                      RealCase{"tracking_negative", kTextAttrTrackingBoss, -0.05, true},
                      RealCase{"not_a_number", kTextAttrTrackingBoss, std::numeric_limits<double>::quiet_NaN(), false},
                      RealCase{"boolean_class", kTextAttrKeepBoss, 1, false},
                      RealCase{"unknown_class", ClassID(0x7FFF0001), 1, false}),
    CaseName());

// No document is loaded; creating attributes needs none.
TEST_F(DocumentTest, CreatesBooleanInt16AndRowAttributes) {
    const TextAttributeHelper helper;
    InterfacePtr<ITextAttrBoolean> keep(static_cast<ITextAttrBoolean*>(helper.CreateBoolTextAttr(kTextAttrKeepBoss)));
    ASSERT_TRUE(keep);
    // A boolean attribute is created holding true.
    EXPECT_TRUE(keep->GetBoolean());
    // Point size is not a boolean class, so the boolean creator returns null.
    EXPECT_FALSE(InterfacePtr<IPMUnknown>(helper.CreateBoolTextAttr(kTextAttrPointSizeBoss)));

    // Keep with next allows 0 to 5.
    InterfacePtr<ITextAttrInt16> next(
        static_cast<ITextAttrInt16*>(helper.CreateInt16TextAttr(kTextAttrKeepWithNextBoss, 5)));
    ASSERT_TRUE(next);
    EXPECT_EQ(next->GetInt16(), 5);
    // 6 is one past keep-with-next's maximum of 5, so creation fails.
    EXPECT_FALSE(InterfacePtr<IPMUnknown>(helper.CreateInt16TextAttr(kTextAttrKeepWithNextBoss, 6)));

    InterfacePtr<ITextAttrRowInt32> rows(
        static_cast<ITextAttrRowInt32*>(helper.CreateInt32RowAttr(kTextAttrKeepRowsTogetherBoss, 1, 2, 1, 2)));
    ASSERT_TRUE(rows);
    // The row attribute reports 1, the same value KeptRows counts as a kept row.
    EXPECT_EQ(rows->GetInt32(), 1);
}

TEST_F(DocumentTest, ApplyTextAttributesIsOneUndoableCommand) {
    Load(MonoDocument(R"({"s": ["First paragraph.", "Second."]})"));
    boost::shared_ptr<AttributeBossList> attrs =
        TextFixtures::MakeList({{kTextAttrPointSizeBoss, 8}, {kTextAttrTrackingBoss, 0.05}});
    const int32 depth = CmdUtils::GetUndoDepth();
    ASSERT_EQ(TextAttributeHelper().ApplyTextAttributes(attrs, kCharAttrStrandBoss, Model(), RangeData(0, 5)),
              kSuccess);
    // Two attributes over [0, 5) add exactly one undo step.
    EXPECT_EQ(CmdUtils::GetUndoDepth(), depth + 1);
    InterfacePtr<IComposeScanner> scanner(Model(), UseDefaultIID());
    InterfacePtr<ITextAttrRealNumber> size(static_cast<ITextAttrRealNumber*>(
        scanner->QueryAttributeAt(2, 3, kTextAttrPointSizeBoss, IID_ITEXTATTRREALNUMBER)));
    // Reading 3 characters from index 2, inside [0, 5), shows size 8.
    EXPECT_EQ(size->GetRealNumber().Get(), 8);

    const TextAttributeHelper helper;
    // An empty list, a null model and character attributes on the paragraph strand each fail. The
    // undo depth stays at depth + 1, so failures leave no command behind.
    EXPECT_EQ(helper.ApplyTextAttributes(boost::shared_ptr<AttributeBossList>(new AttributeBossList),
                                         kCharAttrStrandBoss, Model(), RangeData(0, 5)),
              kFailure);
    EXPECT_EQ(helper.ApplyTextAttributes(attrs, kCharAttrStrandBoss, nullptr, RangeData(0, 5)), kFailure);
    EXPECT_NE(helper.ApplyTextAttributes(attrs, kParaAttrStrandBoss, Model(), RangeData(0, 5)), kSuccess)
        << "character attributes on the paragraph strand";
    EXPECT_EQ(CmdUtils::GetUndoDepth(), depth + 1);
}

TEST_F(DocumentTest, AutoLeadingIsFactorTimesPointSize) {
    Load(MonoDocument(
        R"({"s": ["Default factor.", {"text": "Own factor.", "attrs": {"autoLeading": 1.5, "size": 8}}]})"));
    const TextAttributeHelper helper;
    PMReal value;
    ASSERT_EQ(helper.CalculateAutoLeadingValue(Model(), RangeData(0, 5), value), kSuccess);
    // The first paragraph uses the default factor 1.2 with Mono's size 10: 12.
    EXPECT_NEAR(value.Get(), 1.2 * 10, 1e-9);
    // The end of the first paragraph is the start of the second.
    const TextIndex second = Paragraph(0).second;
    ASSERT_EQ(helper.CalculateAutoLeadingValue(Model(), RangeData(second, second + 3), value), kSuccess);
    // The second paragraph has factor 1.5 and size 8: 12. This is the same number as the first,
    // reached through its own attributes.
    EXPECT_NEAR(value.Get(), 1.5 * 8, 1e-9);
    EXPECT_EQ(helper.CalculateAutoLeadingValue(nullptr, RangeData(0, 5), value), kFailure);
}

TEST_F(DocumentTest, GridAlignmentAndParagraphStyle) {
    Load(MonoDocument(
        R"({"s": ["Free.", {"style": "Grid", "text": "On the grid."}, {"style": "Grid", "text": "Also."}]})",
        R"("Grid": {"grid": "baseline", "gridFirstLineOnly": true})"));
    InterfacePtr<IComposeScanner> scanner(Model(), UseDefaultIID());
    const TextAttributeHelper helper;
    // Both outputs start at 7 so the test shows they are written even when the answer is 0.
    int16 aligned = 7, second = 7;
    // Index 1 lies in "Free.", which has no grid, so both outputs are 0.
    ASSERT_EQ(helper.GetAlignToGridInfo(scanner, 1, aligned, second), kSuccess);
    EXPECT_EQ(aligned, 0);
    EXPECT_EQ(second, 0);
    const TextIndex gridStart = Paragraph(0).second;
    // gridStart + 2 lies in a Grid paragraph with baseline grid and first-line-only set, so both
    // outputs are 1.
    ASSERT_EQ(helper.GetAlignToGridInfo(scanner, gridStart + 2, aligned, second), kSuccess);
    EXPECT_EQ(aligned, 1);
    EXPECT_EQ(second, 1);

    UID style(99);
    // "On the grid." plus its mark is 13 characters, so gridStart + 20 reaches into "Also.", which
    // has the same style.
    ASSERT_EQ(helper.GetParagraphStyle(Model(), style, RangeData(gridStart, gridStart + 20)), kSuccess);
    InterfacePtr<IStyleGroupManager> styles(StyleUtils::QueryStyleManager(fDB, IStyleInfo::kParagraphStyle));
    EXPECT_EQ(style, styles->FindByName(PMString("Grid"))) << "two paragraphs of one style";
    // A range starting in "Free." and ending in a Grid paragraph mixes styles, so the call fails
    // and resets the style to kInvalidUID.
    EXPECT_EQ(helper.GetParagraphStyle(Model(), style, RangeData(0, gridStart + 1)), kFailure);
    EXPECT_EQ(style, kInvalidUID) << "mixed styles";
    // An empty range succeeds but still resets the style, overwriting the Grid UID left by the
    // earlier call.
    ASSERT_EQ(helper.GetParagraphStyle(Model(), style, RangeData(3, 3)), kSuccess);
    EXPECT_EQ(style, kInvalidUID) << "an empty range";
}

TEST_F(DocumentTest, RecomposeThroughAnIndexLeavesNoUndoStep) {
    Load(MonoDocument(R"({"s": ["aaaaaaaaa bbbbbbbbb ccccccccc"]})"));
    // Shrinking [0, 5) to 5 pt damages the composition, which the next assertion confirms.
    ASSERT_EQ(Apply(0, 5, {{kTextAttrPointSizeBoss, 5}}, kCharAttrStrandBoss), kSuccess);
    InterfacePtr<ITextParcelList> list(LayoutUtils::QueryTextParcelList(Model(), 0));
    ASSERT_TRUE(list->IsAnyDamaged());
    const int32 depth = CmdUtils::GetUndoDepth();
    EXPECT_EQ(TextAttributeHelper().RecomposeThruIndex(list, 20), kSuccess);
    // After the call either nothing is damaged (-1) or the first damage lies past index 20.
    EXPECT_EQ(list->GetFirstDamagedIndex() == -1 || list->GetFirstDamagedIndex() > 20, true);
    // Recomposing records no command, so the undo depth is unchanged.
    EXPECT_EQ(CmdUtils::GetUndoDepth(), depth);
    // A null parcel list fails.
    EXPECT_EQ(TextAttributeHelper().RecomposeThruIndex(nullptr, 20), kFailure);
}

// Keep-rows attributes go on the table that holds the range, through an undoable command.
class RowAttributes : public DocumentTest {
protected:
    void SetUp() override {
        // The table has five single-cell rows, anchored at the end of "Before.".
        Load(MonoDocument(R"({"s": ["Before.", {"table": {"rows": [["a"], ["b"], ["c"], ["d"], ["e"]]}}, "After."]})"));
        fTableAnchor = Paragraph(0).second;
        InterfacePtr<IOwnedItemStrand> owned(
            static_cast<IOwnedItemStrand*>(Model()->QueryStrand(kOwnedItemStrandBoss, IID_IOWNEDITEMSTRAND)));
        InterfacePtr<ITableFrame> frame(fDB, owned->GetOwnedUID(fTableAnchor, kTableFrameBoss), UseDefaultIID());
        // fTable is the table model, which both KeptRows and CellText read.
        fTable = frame->GetModelRef();
    }
    // Which of the five rows carry the attribute.
    std::vector<int32> KeptRows() const {
        InterfacePtr<ITableRowAttributes> rows(fTable, UseDefaultIID());
        std::vector<int32> kept;
        for (int32 r = 0; r < 5; ++r) {
            InterfacePtr<ITextAttrRowInt32> attr(static_cast<ITextAttrRowInt32*>(
                rows->QueryRowAttribute(r, kTextAttrKeepRowsTogetherBoss, IID_ITEXTATTRROWINT32)));
            if (attr && attr->GetInt32() == 1) kept.push_back(r);
        }
        return kept;
    }
    ErrorCode ApplyRows(TextIndex start, TextIndex end, int16 startFlag, int32 startRows, int16 endFlag,
                        int32 endRows) const {
        const TextAttributeHelper helper;
        InterfacePtr<IPMUnknown> attr(
            helper.CreateInt32RowAttr(kTextAttrKeepRowsTogetherBoss, startFlag, startRows, endFlag, endRows));
        return helper.ApplyInt32RowAttrToTables(Model(), RangeData(start, end), attr, startFlag, startRows, endFlag,
                                                endRows);
    }
    TextIndex CellText(int32 row) const {
        InterfacePtr<ITableModel> table(fTable, UseDefaultIID());
        InterfacePtr<ITextStoryThread> thread(table->QueryCellContentThread({row, 0}));
        // The text start of the row's only cell, so a range can begin inside the table rather than
        // at its anchor.
        return thread->GetTextStart();
    }

    TextIndex fTableAnchor = -1;
    UIDRef fTable;
};

TEST_F(RowAttributes, CreatingChangesNoTable) {
    InterfacePtr<IPMUnknown> attr(TextAttributeHelper().CreateInt32RowAttr(kTextAttrKeepRowsTogetherBoss, 1, 2, 1, 2));
    EXPECT_TRUE(attr);
    // Creating the attribute alone marks no row.
    EXPECT_TRUE(KeptRows().empty());
}

TEST_F(RowAttributes, FirstAndLastRowsOfTheTableHoldingTheRange) {
    // A range over the table anchor with flags 1, 2 and 1, 1 marks the first two rows and the last
    // row.
    ASSERT_EQ(ApplyRows(fTableAnchor, fTableAnchor + 1, 1, 2, 1, 1), kSuccess);
    EXPECT_EQ(KeptRows(), (std::vector<int32>{0, 1, 4}));
    // One undo removes every mark, so the whole change was a single command.
    ASSERT_EQ(CmdUtils::Undo(), kSuccess);
    EXPECT_TRUE(KeptRows().empty());
    // From a cell's text; only the last rows; more rows than the table has.
    ASSERT_EQ(ApplyRows(CellText(2), CellText(2) + 1, 0, 2, 1, 9), kSuccess);
    // Asking for the last 9 rows of a 5-row table marks all five, 0 to 4.
    EXPECT_EQ(KeptRows(), (std::vector<int32>{0, 1, 2, 3, 4}));
}

TEST_F(RowAttributes, TextOutsideTablesChangesNothing) {
    // [0, 3) lies in "Before.", outside any table, so the call succeeds and changes nothing.
    EXPECT_EQ(ApplyRows(0, 3, 1, 2, 1, 2), kSuccess);
    EXPECT_TRUE(KeptRows().empty());
    // A null attribute fails.
    EXPECT_EQ(TextAttributeHelper().ApplyInt32RowAttrToTables(Model(), RangeData(0, 3), nullptr, 1, 2, 1, 2), kFailure);
}

}  // namespace
