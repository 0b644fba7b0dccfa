/*
 * Tests the rule catalogue on the utilities object. It checks rule class to category and
 * four-character script ID and back, category and attribute name keys, measuring units, the strand
 * each attribute is tracked on, default attribute records built from a style, and the class read
 * from a rule object. CatalogueTest gives each test its own in-memory utilities object, and its
 * parameterised suites reuse that fixture. RuleClassTest uses a database fixture instead, so that
 * a rule can point at a persistent style.
 */
#include "ModelTestSupport.h"

#include "model/interfaces/IPellixPrivateUtils.h"
#include "model/interfaces/IPellixRule.h"
#include "model/interfaces/IVessaStyle.h"
#include "text/TextIDs.h"

#include "app/AppIDs.h"
#include "objmodel/Utils.h"

#include <gtest/gtest.h>

namespace {
using corvane::test::CreateInMemory;

// Packs the four characters big-endian, so in "tfOr" the 't' lands in bits 24 to 31 and the 'r' in
// bits 0 to 7. Each character goes through uint8 first so that a byte above 127 cannot sign-extend
// into the higher bytes, and the array size of 5 admits only a four-character literal plus its
// terminator.
constexpr ScriptID Code(const char (&c)[5]) {
    return ScriptID((uint32(uint8(c[0])) << 24) | (uint32(uint8(c[1])) << 16) | (uint32(uint8(c[2])) << 8) |
                    uint32(uint8(c[3])));
}

// Each test gets a fresh utilities object created in memory from kUtilsBoss, with no document or
// database behind it.
class CatalogueTest : public corvane::test::ModelSessionTest {
protected:
    // The service as it sits on the utilities object.
    InterfacePtr<IPellixPrivateUtils> fUtils = CreateInMemory<IPellixPrivateUtils>(kUtilsBoss);
};

// One row of the class table: the rule class, the category it must report and its script ID, where
// ScriptID(0) marks a class without a script type. PrintTo names each case by its class in gtest
// output.
struct KindCase {
    ClassID kind;
    IPellixRule::RuleCategory category;
    ScriptID script;
    friend void PrintTo(const KindCase& c, std::ostream* os) { *os << "class_" << c.kind; }
};

class RuleKindCatalogueTest : public CatalogueTest, public ::testing::WithParamInterface<KindCase> {};

// Checks the class to category and class to script lookups, then the reverse script to class
// lookup, but only for a valid script ID, since a class without one cannot be found that way.
TEST_P(RuleKindCatalogueTest, CategoryAndScriptIDOfEachClass) {
    const KindCase& c = GetParam();
    ASSERT_TRUE(fUtils);
    EXPECT_EQ(fUtils->GetRuleCategory(c.kind), c.category);
    EXPECT_EQ(fUtils->GetRuleScriptID(c.kind), c.script);
    if (c.script.IsValid()) {
        EXPECT_EQ(fUtils->GetRuleClassID(c.script), c.kind);
    }
}

// Categories follow the name keys checked below: 0 is paragraph, 1 column, 2 story and -1 no
// category. The last four rows expect -1 with no script both for classes outside the rule range
// and for non-rule classes inside it.
INSTANTIATE_TEST_SUITE_P(
    Kinds, RuleKindCatalogueTest,
    ::testing::Values(KindCase{kPellixRuleFixStoryOversetsBoss, 2, Code("tfOr")},
                      KindCase{kPellixRuleBalanceColumnsBoss, 1, Code("tfBr")},
                      KindCase{kPellixRuleFixParagraphWidowsBoss, 0, Code("tfWr")},
                      KindCase{kPellixRuleFitParagraphToMinLineCountBoss, 0, Code("tfNl")},
                      KindCase{kPellixRuleFitParagraphToMaxLineCountBoss, 0, Code("tfMl")},
                      KindCase{kPellixRuleFitParagraphToExactLineCountBoss, 0, Code("tfXl")},
                      KindCase{kPellixRuleFillColumnHolesBoss, 1, Code("fchT")},
                      KindCase{kPellixRuleAdjustLastColumnBoss, 2, Code("fcsE")},
                      KindCase{kPellixRuleFixWidowsOrOrphansBoss, 0, Code("twor")},
                      // Keep violations are column rules, as the rule objects answer; no script type.
                      KindCase{kPellixRuleFixKeepViolationsBoss, 1, ScriptID(0)},
                      KindCase{kPellixRuleFixTableWidowsOrphansBoss, 0, Code("ttwo")},
                      KindCase{kPellixRuleFixIndexWidowsOrphansBoss, 0, Code("tiwo")},
                      KindCase{kPellixRuleFixParagraphWidowsOrphansBoss, 0, Code("tpwo")},
                      KindCase{kPellixRuleFixListWidowsOrphansBoss, 0, Code("tlwo")},
                      KindCase{kPellixRuleFixTocWidowsOrphansBoss, 0, Code("towo")},
                      // Not rule kinds: outside the range, or other classes inside it.
                      KindCase{ClassID(0xBA414), -1, ScriptID(0)}, KindCase{ClassID(0xBA435), -1, ScriptID(0)},
                      KindCase{kPellixRuleDataHolderBoss, -1, ScriptID(0)},
                      KindCase{kPellixCharChangesAttrBoss, -1, ScriptID(0)}));

// Walks every slot of the rule class range. A slot that yields no IPellixRule object must report
// kNoRuleCategory, and any other slot must report the category its own object answers. The class
// is streamed in hex so a failure names the slot.
TEST_F(CatalogueTest, CategoryOfEveryRuleObjectMatchesItsClass) {
    for (uint32 c = kFirstPellixRuleClass.Get(); c < kFirstPellixRuleClass.Get() + kPellixRuleClassSlots; ++c) {
        auto rule = CreateInMemory<IPellixRule>(ClassID(c));
        const IPellixRule::RuleCategory expected = rule ? rule->GetCategory() : IPellixRule::kNoRuleCategory;
        EXPECT_EQ(fUtils->GetRuleCategory(ClassID(c)), expected) << std::hex << c;
    }
}

// Unknown inputs give empty results rather than failures: an empty PMString for an unknown
// category or attribute, and unit 0 for attribute kinds 18 and -1. Known ones give string keys,
// not display text.
TEST_F(CatalogueTest, UnknownScriptIDsAndNamesGiveNothing) {
    EXPECT_EQ(fUtils->GetRuleClassID(ScriptID(0)), kInvalidClass);
    EXPECT_EQ(fUtils->GetRuleClassID(Code("tfsy")), kInvalidClass);
    EXPECT_EQ(fUtils->GetRuleCategoryName(0), PMString("0xBA400kParagraphRulesStringKey"));
    EXPECT_EQ(fUtils->GetRuleCategoryName(1), PMString("0xBA400kColumnRulesStringKey"));
    EXPECT_EQ(fUtils->GetRuleCategoryName(2), PMString("0xBA400kStoryRulesStringKey"));
    EXPECT_EQ(fUtils->GetRuleCategoryName(3), PMString());
    EXPECT_EQ(fUtils->GetRuleCategoryName(-1), PMString());
    EXPECT_EQ(fUtils->GetAttributeName(IPellixRule::AutoLeading), PMString("0xBA400kAutoLeading_1_StringKey"));
    EXPECT_EQ(fUtils->GetAttributeName(IPellixRule::PellixAttribute(18)), PMString());
    EXPECT_EQ(fUtils->GetAttributeMeasuringUnit(IPellixRule::Tracking), IPellixPrivateUtils::kTrackingUnit);
    EXPECT_EQ(fUtils->GetAttributeMeasuringUnit(IPellixRule::KeepRowsTogether), IPellixPrivateUtils::kKeepRowsUnit);
    EXPECT_EQ(fUtils->GetAttributeMeasuringUnit(IPellixRule::PellixAttribute(18)), 0);
    EXPECT_EQ(fUtils->GetAttributeMeasuringUnit(IPellixRule::PellixAttribute(-1)), 0);
}

// The expected strand is kept as a plain number and converted to ClassID for the comparison, and 0
// means the attribute is tracked on no strand.
struct StrandCase {
    ClassID attribute;
    uint32 strand;
    friend void PrintTo(const StrandCase& c, std::ostream* os) { *os << "class_" << c.attribute; }
};

class StrandTest : public CatalogueTest, public ::testing::WithParamInterface<StrandCase> {};

// Every attribute the fix engine changes has its strand, so that removing changes can re-apply it.
TEST_P(StrandTest, AttributeIsOnItsStrand) {
    EXPECT_EQ(fUtils->GetAttributeStrandID(GetParam().attribute), ClassID(GetParam().strand));
}

INSTANTIATE_TEST_SUITE_P(
    Attributes, StrandTest,
    ::testing::Values(StrandCase{kTextAttrPointSizeBoss, 565}, StrandCase{kTextAttrTrackingBoss, 565},
                      StrandCase{kTextAttrLeadingBoss, 565}, StrandCase{kPellixAutoLeadingAttr, 565},
                      StrandCase{kTextAttrXGlyphScaleBoss, 565}, StrandCase{kTextAttrYGlyphScaleBoss, 565},
                      StrandCase{kTextAttrSpaceBeforeBoss, 566}, StrandCase{kTextAttrSpaceAfterBoss, 566},
                      StrandCase{kTextAttrWordSpaceDesiredBoss, 566}, StrandCase{kTextAttrGlyphScaleMinBoss, 566},
                      StrandCase{kTextAttrSpaceBetweenParasBoss, 566}, StrandCase{kTextAttrAutoLeadingBoss, 566},
                      StrandCase{kTextAttrMinSpaceBeforeFootnoteBoss, 566},
                      // Keep changes are tracked too, so that removing changes restores them.
                      StrandCase{kTextAttrKeepLinesTogetherBoss, 566}, StrandCase{kTextAttrKeepFirstLinesBoss, 566},
                      StrandCase{kTextAttrKeepWithNextBoss, 566}, StrandCase{kTextAttrKeepBoss, 566},
                      StrandCase{kTextAttrKeepRowsTogetherBoss, 566},
                      // Attributes the system never changes have none.
                      StrandCase{kTextAttrAlignmentBoss, 0}, StrandCase{ClassID(0), 0}));

// Default records: limits from the style's element of the kind (space between fixed), keep values for the
// keep kinds, and the keep-rows values false, 2, false, 2 on every record.
TEST_F(CatalogueTest, DefaultAttributeRecordsFollowTheStyle) {
    using Info = IPellixRule::PellixAttributeInfo;
    // The style's maximum word-spacing adjustment of 15 must reappear as the last limit of the
    // WordSpacing record. The final entry, kind 42, expects a record equal to a default-built one
    // of that kind.
    auto style = CreateInMemory<IVessaStyle>(kVessaStyleInMemoryBoss);
    style->SetMaximumWordSpacingAdjustment(15);
    style->SetStepsSpaceBetweenAdjustment(4);
    const Info expected[] = {
        Info{IPellixRule::WordSpacing, 10, -10, 15},
        Info{IPellixRule::TextFrameHeight, 3, -14.4, 14.4},
        Info{IPellixRule::SpaceBetween, 10, -3, 6},
        Info{IPellixRule::VerticalScale, 0, 0, 0},
        Info{IPellixRule::KeepLinesTogether, 0, 0, 0, 2, 2},
        Info{IPellixRule::KeepOptions, 0, 0, 0, 0, 0, 2, kTrue, kTrue},
        Info{IPellixRule::KeepRowsTogether},
        Info{42},
    };
    // HasSameValues compares whole records, and the kind is streamed so a failure names the entry
    // that differs.
    for (const Info& e : expected)
        EXPECT_TRUE(fUtils->getDefaultAttributeInfo(IPellixRule::PellixAttribute(e.kind), style).HasSameValues(e))
            << e.kind;
}

// Uses the database fixture rather than CatalogueTest, so that NewObject can create persistent
// style and rule objects whose UIDs can be referenced.
class RuleClassTest : public corvane::test::ModelDataBaseTest {
protected:
    InterfacePtr<IPellixPrivateUtils> fUtils = CreateInMemory<IPellixPrivateUtils>(kUtilsBoss);
};

TEST_F(RuleClassTest, ARuleOfAPersistentStyleIsOfItsOwnClass) {
    auto style = NewObject<IVessaStyle>(kVessaStyleBoss);
    auto rule = NewObject<IPellixRule>(kPellixRuleFillColumnHolesBoss);
    // Links the rule to a persistent style, from which the utilities can tell the rule's kind.
    rule->SetPellixStyle(UIDRef(fDB.get(), ::GetUID(style)));
    EXPECT_EQ(fUtils->GetRuleClassID(rule), kPellixRuleFillColumnHolesBoss);
    // No owning style and no class-ID data: the kind cannot be told.
    rule->SetPellixStyle(UIDRef());
    // With the style link cleared the kind is no longer known. The cast on the null pointer
    // selects the rule-pointer overload, and a null rule also yields kInvalidClass.
    EXPECT_EQ(fUtils->GetRuleClassID(rule), kInvalidClass);
    EXPECT_EQ(fUtils->GetRuleClassID(static_cast<const IPellixRule*>(nullptr)), kInvalidClass);
}

}  // namespace
