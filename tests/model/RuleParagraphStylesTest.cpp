/*
 * Checks which paragraph styles a paragraph-widows rule covers under its all-styles flag, an
 * explicit list, the root style group as the first entry, and an empty list. SetUp makes styles A,
 * B and C (C inside group G) and a rule whose flag is cleared, so only the list decides. List
 * replaces the rule's list, and Contained reports which of A, B and C the rule claims. ReadBack
 * writes the rule out, overwrites the stored flag and format number in the bytes, and reads them
 * into a fresh rule, so reading behaviour can be tested for old formats and duplicate entries.
 */
#include "ModelTestSupport.h"

#include "model/interfaces/IPellixRule.h"
#include "model/interfaces/IVessaStyle.h"

#include "support/CaseName.h"
#include "text/IStyles.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A document with paragraph styles A and B at the top and C inside the group G.
class RuleParagraphStylesTest : public corvane::test::ModelSessionTest {
protected:
    void SetUp() override {
        fDB = fSession.NewDocument().GetDataBase();
        const AttributeBossList none;
        ASSERT_EQ(StyleCmdUtils::CreateStyle(fDB, IStyleInfo::kParagraphStyle, "A", kInvalidUID, none, &fA), kSuccess);
        ASSERT_EQ(StyleCmdUtils::CreateStyle(fDB, IStyleInfo::kParagraphStyle, "B", kInvalidUID, none, &fB), kSuccess);
        ASSERT_EQ(StyleCmdUtils::CreateStyleGroup(fDB, IStyleInfo::kParagraphStyle, "G", &fGroup), kSuccess);
        ASSERT_EQ(StyleCmdUtils::CreateStyle(fDB, IStyleInfo::kParagraphStyle, "C", kInvalidUID, none, &fC, fGroup),
                  kSuccess);
        // A lies at the top level, so the root of its group hierarchy is the root group that the
        // root-group test lists.
        InterfacePtr<IStyleGroupHierarchy> h(fDB, fA, UseDefaultIID());
        fRootGroup = h->GetRootUID();
        fStyle = UIDRef(fDB, fDB->NewUID(kVessaStyleBoss));
        fRule = InterfacePtr<IPellixRule>(fDB, fDB->NewUID(kPellixRuleFixParagraphWidowsBoss), UseDefaultIID());
        fRule->SetPellixStyle(fStyle);
        fRule->SetAllParaSelected(kFalse);
    }

    void List(std::initializer_list<UID> uids) {
        UIDList list(fDB);
        for (UID u : uids) list.Append(u);
        fRule->SetStyles(list);
    }

    // Checks A, B and C in that fixed order, so the expected vectors follow the same order.
    std::vector<UID> Contained() {
        std::vector<UID> in;
        for (UID u : {fA, fB, fC})
            if (fRule->IsContainInStyles(u)) in.push_back(u);
        return in;
    }

    // Writes the rule, patches its stored flag and format, and reads it into a new rule.
    InterfacePtr<IPellixRule> ReadBack(bool16 storedFlag, int32 format) {
        auto bytes = corvane::test::WriteImpl(fRule, kPellixRuleFixParagraphWidowsImpl);
        // The stored flag is taken to follow one int32 plus one int32 per listed style; with three
        // styles it starts at byte 16, and the format follows right after the flag.
        const size_t at = sizeof(int32) * (1 + fRule->GetStyles().Length());
        std::memcpy(&bytes[at], &storedFlag, sizeof storedFlag);
        std::memcpy(&bytes[at + sizeof storedFlag], &format, sizeof format);
        InterfacePtr<IPellixRule> copy(fDB, fDB->NewUID(kPellixRuleFixParagraphWidowsBoss), UseDefaultIID());
        EXPECT_EQ(corvane::test::ReadImpl(copy, kPellixRuleFixParagraphWidowsImpl, bytes), kSuccess);
        return copy;
    }

    IDataBase* fDB = nullptr;
    UID fA, fB, fC, fGroup, fRootGroup;
    UIDRef fStyle;
    InterfacePtr<IPellixRule> fRule;
};

TEST_F(RuleParagraphStylesTest, ListedStylesAreContained) {
    List({fB});
    EXPECT_EQ(Contained(), std::vector<UID>{fB});
    // A UID that is no paragraph style is never contained.
    EXPECT_FALSE(fRule->IsContainInStyles(fStyle.GetUID()));
    EXPECT_FALSE(fRule->IsContainInStyles(kInvalidUID));
}

TEST_F(RuleParagraphStylesTest, TheAllStylesFlagCoversEveryStyle) {
    fRule->SetAllParaSelected(kTrue);
    EXPECT_EQ(Contained(), (std::vector<UID>{fA, fB, fC}));
}

TEST_F(RuleParagraphStylesTest, AListStartingWithTheRootCoversEveryStyleAGroupDoesNot) {
    List({fRootGroup});
    EXPECT_EQ(Contained(), (std::vector<UID>{fA, fB, fC}));
    // Because the list starts with G rather than the root, C, which sits inside G, stays
    // uncovered; only the A entry counts.
    List({fGroup, fA});
    EXPECT_EQ(Contained(), std::vector<UID>{fA});
}

TEST_F(RuleParagraphStylesTest, AnEmptyListCoversNoStyleOfTheHierarchy) {
    List({});
    EXPECT_TRUE(Contained().empty());
}

TEST_F(RuleParagraphStylesTest, ReadingDropsDuplicateStyles) {
    List({fA, fB, fA});
    // Format 5110 lies above 549, so no flag check is applied; only the duplicate A is dropped,
    // and first-seen order is kept.
    auto copy = ReadBack(kFalse, 5110);
    EXPECT_EQ(copy->GetStyles().GetUIDs(), (K2Vector<UID>{fA, fB}));
}

struct FlagCase {
    const char* name;
    bool listEveryStyle;
    bool16 stored;
    int32 format;
    bool16 expected;
    friend void PrintTo(const FlagCase& c, std::ostream* os) { *os << c.name; }
};

class OldFormatFlagTest : public RuleParagraphStylesTest, public ::testing::WithParamInterface<FlagCase> {};

// Rules of formats up to 549 have their all-styles flag checked against the document's paragraph styles.
TEST_P(OldFormatFlagTest, FlagFollowsTheListedStyles) {
    const FlagCase& c = GetParam();
    if (c.listEveryStyle)
        List({fA, fB, fC});
    else
        List({fA, fC});
    // The stored flag and format are patched in, so the result depends only on the case's values
    // and the listed styles.
    EXPECT_EQ(ReadBack(c.stored, c.format)->IsAllParaSelected(), c.expected);
}

// At format 549, listing every style turns a stored false into true; at 550 the stored false
// stays. When only some styles are listed, the stored value is kept either way, at 549 and at
// format 4 alike.
INSTANTIATE_TEST_SUITE_P(Cases, OldFormatFlagTest,
                         ::testing::Values(FlagCase{"EveryStyleListed", true, kFalse, 549, kTrue},
                                           FlagCase{"EveryStyleListedNewFormat", true, kFalse, 550, kFalse},
                                           FlagCase{"SomeStylesKeepStoredFlag", false, kTrue, 549, kTrue},
                                           FlagCase{"SomeStylesKeepStoredClearFlag", false, kFalse, 4, kFalse}),
                         CaseName());

}  // namespace
