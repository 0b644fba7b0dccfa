/*
 * Tests loading fitting styles from one workspace into another through the facade: replacing
 * same-named styles, adding them under new names, a workspace loading its own styles, null
 * workspaces, and finding duplicate names. Each test starts from two fresh document workspaces
 * made in SetUp. AddStyle builds a style through commands with one overset rule and a font-size
 * maximum, and the tests tell styles apart by that maximum and by the attribute kinds of their
 * rules.
 */
#include "StyleLifeSupport.h"

#include "model/interfaces/IPellixPrivateUtils.h"
#include "model/interfaces/IPellixStyleCmdData.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {
using namespace corvane::test;

class LoadStylesTest : public StyleLifeTest {
protected:
    // Source and target are separate workspaces so that a load between them can be told from a
    // load into itself; a null workspace fails the setup before any test body runs.
    void SetUp() override {
        fSource = NewDocumentWorkspace();
        fTarget = NewDocumentWorkspace();
        ASSERT_TRUE(fSource && fTarget);
    }
    // Adds a style to a workspace with one overset rule adjusting `kind`, and a font-size maximum.
    static void AddStyle(IWorkspace* ws, const char* name, int32 kind, double maxFontSize) {
        Utils<ICorvaneFacade> facade;
        UIDRef style, rule;
        ASSERT_EQ(facade->CreatePellixStyle(name, ws, &style), kSuccess);
        ASSERT_EQ(facade->CreatePellixRule(style, rule, kPellixRuleFixStoryOversetsBoss, UIDList(style.GetDataBase()),
                                           1, {IPellixRule::PellixAttributeInfo{kind, 10, -1, 1}}),
                  kSuccess);
        // The maximum is set through a modify command and is later read back as the mark of which
        // workspace a loaded style came from.
        InterfacePtr<ICommand> cmd(facade->CreateModifyPellixStyleCmd(style));
        InterfacePtr<IPellixStyleCmdData>(cmd, UseDefaultIID())->SetMaximumFontSizeAdjustment(maxFontSize);
        ASSERT_EQ(CmdUtils::ProcessCommand(cmd), kSuccess);
    }
    static bool Has(const std::vector<std::string>& names, const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    }

    InterfacePtr<IWorkspace> fSource, fTarget;
};

TEST_F(LoadStylesTest, OverwriteReplacesLimitsAndRulesOfTheSameNamedStyle) {
    AddStyle(fSource, "A", IPellixRule::Leading, 7);
    AddStyle(fTarget, "A", IPellixRule::Tracking, 3);
    // Overwriting must replace the same-named style in place, so the target's style count stays as
    // it was.
    const size_t before = StyleNames(fTarget).size();
    ASSERT_EQ(F()->LoadVessaStylesFromWorkspaceToWorkspace(fSource, fTarget, ICorvaneFacade::kOverwriteExisting),
              kSuccess);
    EXPECT_EQ(StyleNames(fTarget).size(), before);
    InterfacePtr<IVessaStyle> a = StyleNamed(fTarget, "A");
    // 7 is the source's maximum and 3 the target's, so 7 shows the source's limits won.
    EXPECT_EQ(a->GetMaximumFontSizeAdjustment(), 7);
    ASSERT_EQ(a->GetPellixRuleCount(), 1);
    EXPECT_EQ(AttributeKinds(NthRule(a, 0)), std::vector<int32>{IPellixRule::Leading});
    // The loaded rule points back at the target's style, not at the source style it was copied
    // from.
    EXPECT_EQ(NthRule(a, 0)->GetPellixStyle(), RefOf(a));
    // The whole load is one undo step.
    EXPECT_EQ(CmdUtils::GetUndoName().GetKey(), "0xBA400kVessaLoadStylesCmdNameKey");
    // Undoing the single load step brings back the target's own tracking rule.
    ASSERT_EQ(CmdUtils::Undo(), kSuccess);
    EXPECT_EQ(AttributeKinds(NthRule(StyleNamed(fTarget, "A"), 0)), std::vector<int32>{IPellixRule::Tracking});
}

// Each created style enters the name map, so two sources that get the same new name become two styles.
TEST_F(LoadStylesTest, AddingUnderNewNamesGivesEveryIncomingStyleItsOwnName) {
    AddStyle(fSource, "A", IPellixRule::Leading, 7);
    AddStyle(fSource, "A copy", IPellixRule::FontSize, 5);
    AddStyle(fTarget, "A", IPellixRule::Tracking, 3);
    ASSERT_EQ(F()->LoadVessaStylesFromWorkspaceToWorkspace(fSource, fTarget, ICorvaneFacade::kAddWithNewName),
              kSuccess);
    const auto names = StyleNames(fTarget);
    // Target "A" stays; source "A" becomes "A copy"; source "A copy" then meets that new name and
    // becomes "A copy 1"; the source's default becomes "[Default] copy".
    for (const char* name : {"A", "A copy", "A copy 1", "[Default] copy"}) EXPECT_TRUE(Has(names, name)) << name;
    EXPECT_EQ(StyleNamed(fTarget, "A")->GetMaximumFontSizeAdjustment(), 3);
    EXPECT_EQ(StyleNamed(fTarget, "A copy")->GetMaximumFontSizeAdjustment(), 7);
    EXPECT_EQ(StyleNamed(fTarget, "A copy 1")->GetMaximumFontSizeAdjustment(), 5);
}

// A workspace's own styles (the user chose the front document's own file): replacing them by themselves leaves
// them as they are, every rule kept; keeping both adds a copy of each, with its rules, under the copy name.
TEST_F(LoadStylesTest, AWorkspaceLoadsItsOwnStylesAsCopiesAndLosesNoRule) {
    InterfacePtr<IVessaStyle> def = StyleNamed(fTarget, "[Default]");
    const auto names = StyleNames(fTarget);
    ASSERT_EQ(names.size(), 4u);
    // Replacing a workspace's styles by themselves changes nothing and leaves no undo step.
    EXPECT_EQ(F()->LoadVessaStylesFromWorkspaceToWorkspace(fTarget, fTarget, ICorvaneFacade::kOverwriteExisting),
              kSuccess);
    EXPECT_EQ(def->GetPellixRuleCount(), 2);
    EXPECT_EQ(StyleNames(fTarget), names);
    EXPECT_FALSE(CmdUtils::CanUndo());

    ASSERT_EQ(F()->LoadVessaStylesFromWorkspaceToWorkspace(fTarget, fTarget, ICorvaneFacade::kAddWithNewName),
              kSuccess);
    // Eight is the four original styles plus a copy of each.
    EXPECT_EQ(StyleNames(fTarget).size(), 8u);
    Utils<IPellixPrivateUtils> utils;
    for (const std::string& name : names) {
        PMString copy(name);
        utils->GenerateName(copy, "0xBA400kVessaCopyStyleNameKey");  // "Fix Runts copy" for the key of "Fix Runts"
        InterfacePtr<IVessaStyle> original = StyleNamed(fTarget, name.c_str()),
                                  copied = StyleNamed(fTarget, copy.c_str());
        ASSERT_TRUE(copied) << copy.GetString();
        EXPECT_EQ(copied->GetPellixRuleCount(), original->GetPellixRuleCount()) << name;
        EXPECT_GT(original->GetPellixRuleCount(), 0) << name;
    }

    // A null source or a null target makes the load fail.
    EXPECT_EQ(F()->LoadVessaStylesFromWorkspaceToWorkspace(nullptr, fTarget, ICorvaneFacade::kAddWithNewName),
              kFailure);
    EXPECT_EQ(F()->LoadVessaStylesFromWorkspaceToWorkspace(fSource, nullptr, ICorvaneFacade::kAddWithNewName),
              kFailure);
}

TEST_F(LoadStylesTest, DuplicateNamesAreFoundAcrossWorkspaces) {
    // Two fresh workspaces share their built-in style names, so duplicates exist before any style
    // is added.
    EXPECT_TRUE(F()->DoDuplicatesExist(fSource, fTarget));
    AddStyle(fSource, "Only here", IPellixRule::Leading, 2);
    EXPECT_FALSE(F()->DoDuplicatesExist(fTarget, nullptr));
    UID uid;
    EXPECT_EQ(F()->GetStyleUIDFromWorkSpace("Only here", uid, fSource), kSuccess);
    EXPECT_EQ(F()->GetStyleUIDFromWorkSpace("Only here", uid, fTarget), kFailure);
    // The failed lookup leaves uid invalid, even though the lookup before it had set uid to a
    // valid value.
    EXPECT_FALSE(uid.IsValid());
}

}  // namespace
