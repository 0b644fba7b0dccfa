// The utility service's operations on style names, possible attributes, copies between in-memory styles,
// default rules and the document-wide removal of rule-fix changes.
#include "StyleLifeSupport.h"

#include "model/interfaces/IPellixPrivateUtils.h"
#include "model/interfaces/IPellixRuleRunner.h"
#include "model/interfaces/IPellixStyleCmdData.h"

#include "support/CaseName.h"

#include <gtest/gtest.h>

namespace {
using namespace corvane::test;
using Info = IPellixRule::PellixAttributeInfo;

class UtilityServiceTest : public StyleLifeTest {
protected:
    Utils<IPellixPrivateUtils> fUtils;
};

struct GenerateCase {
    const char* name;
    const char* from;
    const char* key;
    const char* expected;
};
void PrintTo(const GenerateCase& c, std::ostream* os) { *os << c.name; }

class GenerateNameTest : public UtilityServiceTest, public ::testing::WithParamInterface<GenerateCase> {};

// The copy suffix's text is "copy", the new-style text "New Style".
TEST_P(GenerateNameTest, NumbersFollowTheSuffix) {
    // GenerateName rewrites the name in place, and the result is expected to be non-translatable
    // so that it is shown exactly as built. The cases below trace how the number is chosen: "Body
    // copy 9" already ends in the suffix and a number, so the number rises to 10, while "Body copy
    // x" has no number after the suffix and so gets 1.
    PMString name(GetParam().from);
    fUtils->GenerateName(name, GetParam().key);
    EXPECT_EQ(name.GetString(), GetParam().expected);
    EXPECT_FALSE(name.IsTranslatable());
}

// With the "NEW" key, the text is appended with no separating space, so "Body" becomes "BodyNew
// Style". An empty base gives the text alone. A key-shaped base is expected to be translated
// before the suffix is added.
INSTANTIATE_TEST_SUITE_P(
    Cases, GenerateNameTest,
    ::testing::Values(GenerateCase{"plain", "Body", "0xBA400kVessaCopyStyleNameKey", "Body copy"},
                      GenerateCase{"suffixed", "Body copy", "0xBA400kVessaCopyStyleNameKey", "Body copy 1"},
                      GenerateCase{"numbered", "Body copy 9", "0xBA400kVessaCopyStyleNameKey", "Body copy 10"},
                      GenerateCase{"not_a_number", "Body copy x", "0xBA400kVessaCopyStyleNameKey", "Body copy 1"},
                      GenerateCase{"new_empty", "", "NEW", "New Style"},
                      GenerateCase{"new_again", "New Style", "NEW", "New Style 1"},
                      GenerateCase{"new_after_a_name", "Body", "NEW", "BodyNew Style"},
                      GenerateCase{"translated_base", "0xBA400kFixWidowsPellixStyleStringKey",
                                   "0xBA400kVessaCopyStyleNameKey", "Fix Runts copy"}),
    CaseName());

// A checkExisting value other than zero also asks whether the workspace already holds a style with
// this name.
struct ValidateCase {
    const char* name;
    const char* styleName;
    int16 checkExisting;
    ErrorCode expected;
};
void PrintTo(const ValidateCase& c, std::ostream* os) { *os << c.name; }

class ValidateNameTest : public UtilityServiceTest, public ::testing::WithParamInterface<ValidateCase> {};

// The expected codes show the order of checks: emptiness first, then a clash with an existing
// style, then a name wrapped in brackets.
TEST_P(ValidateNameTest, FirstFailedCheckIsTheResult) {
    const ValidateCase& c = GetParam();
    EXPECT_EQ(fUtils->ValidateStyleName(c.styleName, RefOf(SessionWorkspace()), c.checkExisting), c.expected);
}

// "[Default]" clashes only when checkExisting is 1 and passes when it is 0. "[default]" differs
// only in case, so it is not a clash but is still rejected as bracketed. This shows that the
// existing-name check is case-sensitive. A lone "[" or the reversed "]x[" is not treated as
// bracketed.
INSTANTIATE_TEST_SUITE_P(
    Cases, ValidateNameTest,
    ::testing::Values(ValidateCase{"empty", "", 1, ErrorCode(523)},
                      ValidateCase{"existing_default", "[Default]", 1, kPellixStyleNameExistsError},
                      ValidateCase{"default_without_the_check", "[Default]", 0, kSuccess},
                      ValidateCase{"bracketed", "[x]", 1, kPellixBracketedStyleNameError},
                      ValidateCase{"one_bracket", "[", 1, kSuccess}, ValidateCase{"inside_out", "]x[", 1, kSuccess},
                      ValidateCase{"case_differs", "[default]", 1, kPellixBracketedStyleNameError}),
    CaseName());

TEST_F(UtilityServiceTest, NameChecksNeedAWorkspaceExceptForAnEmptyName) {
    // The empty-name check happens before the workspace is used, so it still yields its own code
    // even when the UIDRef is empty.
    EXPECT_EQ(fUtils->ValidateStyleName("", UIDRef(), 1), ErrorCode(523));
    // A non-empty name with no workspace to check against fails with the generic code.
    EXPECT_EQ(fUtils->ValidateStyleName("A", UIDRef(), 1), kFailure);
    // The default-name test is case-sensitive, matching the clash check above.
    EXPECT_EQ(fUtils->IsDefaultStyleName("[Default]"), 1);
    EXPECT_EQ(fUtils->IsDefaultStyleName("[default]"), 0);
}

TEST_F(UtilityServiceTest, PossibleAttributesFollowTheRuleKindAndTheStyle) {
    InterfacePtr<IVessaStyle> style = StyleNamed(SessionWorkspace(), "[Default]");
    // The list of records depends on the rule kind. Table widows give 4 records, ending in
    // keep-rows with a first value of 2.
    const auto table = fUtils->GetPossibleAttributes(kPellixRuleFixTableWidowsOrphansBoss, style);
    ASSERT_EQ(table.size(), 4u);
    EXPECT_EQ(table.back().kind, IPellixRule::KeepRowsTogether);
    EXPECT_EQ(table.back().keepRowsFirstValue, 2);
    // Paragraph runts give 6 records, starting with font size.
    const auto runts = fUtils->GetPossibleAttributes(kPellixRuleFixParagraphWidowsBoss, style);
    ASSERT_EQ(runts.size(), 6u);
    EXPECT_EQ(runts.front().kind, IPellixRule::FontSize);
    // The data-holder kind gets the same general list of 11 records as keep violations.
    for (ClassID other : {kPellixRuleFixKeepViolationsBoss, kPellixRuleDataHolderBoss}) {
        const auto general = fUtils->GetPossibleAttributes(other, style);
        ASSERT_EQ(general.size(), 11u);
        EXPECT_EQ(general[3].kind, IPellixRule::Leading);
    }
    // Paragraph widows and orphans give 13 records. The last two are keep-lines, starting at 2,
    // and keep options with both flags set.
    const auto widows = fUtils->GetPossibleAttributes(kPellixRuleFixParagraphWidowsOrphansBoss, style);
    ASSERT_EQ(widows.size(), 13u);
    EXPECT_EQ(widows[11].kind, IPellixRule::KeepLinesTogether);
    EXPECT_EQ(widows[11].keepLinesStart, 2);
    EXPECT_EQ(widows[12].kind, IPellixRule::KeepOptions);
    EXPECT_TRUE(widows[12].keepOptionsFirst && widows[12].keepOptionsSecond);
    // The records follow the style; space between keeps its own constants.
    for (const Info& info : widows) {
        if (info.kind == IPellixRule::WordSpacing) {
            // The word-spacing maximum is read from the style's own limit, so it changes when the
            // style changes.
            EXPECT_EQ(info.maximum, style->GetMaximumWordSpacingAdjustment());
        }
        if (info.kind == IPellixRule::SpaceBetween) {
            EXPECT_EQ(info.steps, 10);
            EXPECT_EQ(info.minimum, -3);
            EXPECT_EQ(info.maximum, 6);
        }
    }
}

TEST_F(UtilityServiceTest, PossibleStylesByRuleKind) {
    UIDList styles;
    // Index widows are a kind that succeeds but offers no styles, while the data-holder kind fails
    // outright.
    EXPECT_EQ(fUtils->GetPossibleStyles(kPellixRuleFixIndexWidowsOrphansBoss, styles), kSuccess);
    EXPECT_TRUE(styles.IsEmpty());
    EXPECT_EQ(fUtils->GetPossibleStyles(kPellixRuleDataHolderBoss, styles), kFailure);
    EXPECT_EQ(fUtils->GetPossibleStyles(kPellixRuleFixStoryOversetsBoss, styles), kSuccess);
    const int32 once = styles.Length();
    // The list is appended to and never cleared, so a second call doubles its length.
    EXPECT_EQ(fUtils->GetPossibleStyles(kPellixRuleFixStoryOversetsBoss, styles), kSuccess);
    EXPECT_EQ(styles.Length(), 2 * once);
}

// Copying between two in-memory styles keeps the rules (as placeholders of the same kinds and options).
TEST_F(UtilityServiceTest, InMemoryStylesCopyTheirRules) {
    InterfacePtr<IVessaStyle> from(CreateObject2<IVessaStyle>(kVessaStyleInMemoryBoss));
    InterfacePtr<IVessaStyle> to(CreateObject2<IVessaStyle>(kVessaStyleInMemoryBoss));
    // From a persistent style into memory first, then from memory into memory.
    ASSERT_EQ(
        fUtils->CopyPellixStyle(StyleNamed(SessionWorkspace(), "[Default]"), from, ICorvaneFacade::kOverwriteExisting),
        kSuccess);
    // The default style holds two rules, and the first copy places them in the in-memory style.
    ASSERT_EQ(from->GetPellixRuleCount(), 2);
    // The target starts with one unrelated rule. After copying with overwrite it holds 2 rules,
    // not 3, so its old rule was replaced. Its name is copied as well.
    ASSERT_EQ(to->AddPellixRule(Placeholder(kPellixRuleFixStoryOversetsBoss, {IPellixRule::Leading})), kSuccess);
    ASSERT_EQ(fUtils->CopyPellixStyle(from, to, ICorvaneFacade::kOverwriteExisting), kSuccess);
    EXPECT_EQ(to->GetName(), PMString("[Default]"));
    ASSERT_EQ(to->GetPellixRuleCount(), 2);
    EXPECT_EQ(fUtils->GetRuleClassID(NthRule(to, 0)), kPellixRuleFixParagraphWidowsBoss);
    // The copied placeholder keeps the option value of the source rule, not just the rule's kind.
    EXPECT_EQ(Option(NthRule(to, 0), "runts_characters"), ScriptData::FromReal(6.0));
    EXPECT_EQ(fUtils->GetRuleClassID(NthRule(to, 1)), kPellixRuleFixStoryOversetsBoss);
}

// A global error code left pending by an earlier, unrelated failure does not make a copy fail.
TEST_F(UtilityServiceTest, PendingErrorCodeIsNotTheCopysFailure) {
    InterfacePtr<IVessaStyle> to(CreateObject2<IVessaStyle>(kVessaStyleInMemoryBoss));
    InterfacePtr<IPellixStyleCmdData> data(CreateObject2<IPellixStyleCmdData>(kVessaModifyStyleCmdBoss));
    ASSERT_EQ(fUtils->CopyPellixStyleToCmdData(StyleNamed(SessionWorkspace(), "[Default]"), data), kSuccess);
    // The error is set after the command data is filled and before the copy, so only the copy
    // could be affected by it.
    ErrorUtils::PMSetGlobalErrorCode(kPellixDuplicateRuleError);
    EXPECT_EQ(fUtils->CopyCmdDataToPellixStyle(data, to), kSuccess);
    // Resetting the global code keeps the pending error from reaching the checks that follow.
    ClearError();
    EXPECT_EQ(to->GetPellixRuleCount(), 2);
}

TEST_F(UtilityServiceTest, DefaultRulesAreNotAddedTwiceAndTheLimitsAreReset) {
    InterfacePtr<IVessaStyle> def = StyleNamed(SessionWorkspace(), "[Default]");
    InterfacePtr<ICommand> cmd(F()->CreateModifyPellixStyleCmd(RefOf(def)));
    // Raising the leading limit to 8 through a processed modify command gives the default-rule
    // step a changed value to reset.
    InterfacePtr<IPellixStyleCmdData>(cmd, UseDefaultIID())->SetMaximumLeadingAdjustment(8);
    ASSERT_EQ(CmdUtils::ProcessCommand(cmd), kSuccess);
    // The style already holds its default rules. Adding them again leaves the count at 2, sets no
    // global error, and puts the leading limit back to 2.
    ASSERT_EQ(fUtils->AddDefaultRulesToStyle(RefOf(def)), kSuccess);
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kSuccess);
    EXPECT_EQ(def->GetPellixRuleCount(), 2);
    EXPECT_EQ(def->GetMaximumLeadingAdjustment(), 2);
}

TEST_F(UtilityServiceTest, ColumnHoleOptionsAreChecked) {
    InterfacePtr<IVessaStyle> holes = StyleNamed(SessionWorkspace(), "0xBA400kFillColumnHoleProfileStringKey");
    UIDRef rule = RefOf(NthRule(holes, 0));
    // This pair is rejected with the range error, and the stored option keeps its previous value
    // of 12.
    EXPECT_EQ(fUtils->SetFillColumnHolesData(rule, 48, 12, F()), kPellixHoleSizeRangeError);
    EXPECT_EQ(Option(NthRule(holes, 0), "max_distance_to_bottom"), ScriptData::FromReal(12.0));
    // An accepted pair is written into both options of the rule, so each reads 20 afterwards.
    EXPECT_EQ(fUtils->SetFillColumnHolesData(rule, 20, 20, F()), kSuccess);
    EXPECT_EQ(Option(NthRule(holes, 0), "max_distance_to_bottom"), ScriptData::FromReal(20.0));
    EXPECT_EQ(Option(NthRule(holes, 0), "ignore_holes_greater_than"), ScriptData::FromReal(20.0));
}

TEST_F(UtilityServiceTest, RulesOfOneKindAreRemoved) {
    InterfacePtr<IVessaStyle> def = StyleNamed(SessionWorkspace(), "[Default]");
    // Removing a kind the style does not hold still succeeds and leaves both rules in place.
    EXPECT_EQ(fUtils->RemoveStyleRulesByClaasID(RefOf(def), kPellixRuleFillColumnHolesBoss), kSuccess);
    EXPECT_EQ(def->GetPellixRuleCount(), 2);
    // Removing the story-overset kind leaves only the paragraph-widows rule. The rule lookup and
    // the contains-rules check then agree on that single rule.
    EXPECT_EQ(fUtils->RemoveStyleRulesByClaasID(RefOf(def), kPellixRuleFixStoryOversetsBoss), kSuccess);
    ASSERT_EQ(def->GetPellixRuleCount(), 1);
    EXPECT_EQ(::GetClass(NthRule(def, 0)), kPellixRuleFixParagraphWidowsBoss);
    UIDList rules;
    EXPECT_EQ(fUtils->GetPellixRulesInStyle(RefOf(def), rules), kSuccess);
    EXPECT_EQ(rules.Length(), 1);
    EXPECT_EQ(fUtils->VerifyPellixStyleContainsRules(def), kSuccess);
    // A null style is reported as a failure rather than a success.
    EXPECT_EQ(fUtils->VerifyPellixStyleContainsRules(nullptr), kFailure);
}

// The runner of a style is that of the document that holds it; a style of the session has none.
TEST_F(UtilityServiceTest, TheRunnerOfAStyleIsItsDocuments) {
    InterfacePtr<IWorkspace> workspace = NewDocumentWorkspace();
    InterfacePtr<IVessaStyle> style = StyleNamed(workspace, "[Default]");
    IDataBase* db = ::GetDataBase(workspace);
    // The runner a document style should yield is the one on the root object of the document's
    // database.
    InterfacePtr<IPellixRuleRunner> expected(db, db->GetRootUID(), UseDefaultIID());
    ASSERT_TRUE(expected);
    InterfacePtr<IPellixRuleRunner> runner(fUtils->QueryRuleRunnerFromStyle(style));
    EXPECT_EQ(runner.get(), expected.get());
    // A style in the session workspace, and a null style, both yield no runner.
    EXPECT_FALSE(InterfacePtr<IPellixRuleRunner>(
        fUtils->QueryRuleRunnerFromStyle(StyleNamed(SessionWorkspace(), "[Default]"))));
    EXPECT_FALSE(InterfacePtr<IPellixRuleRunner>(fUtils->QueryRuleRunnerFromStyle(nullptr)));
}

TEST_F(UtilityServiceTest, PlaceholdersCarryKindSettingsAndOptions) {
    InterfacePtr<IPellixRule> source = NthRule(StyleNamed(SessionWorkspace(), "[Default]"), 0);
    // The placeholder is given a kind, no style, one font-size record, an empty list and a count
    // of 1. Its options are copied from the source rule, which is why it reports runts_line_length
    // of 15 and the paragraph category.
    InterfacePtr<IPellixRule> holder(fUtils->CreatePellixRuleDataHolder(
        kPellixRuleFixParagraphWidowsBoss, UIDRef(), {Info{IPellixRule::FontSize, 4, -1, 1}}, UIDList(), 1, source));
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->GetCategory(), IPellixRule::kParagraphRule);
    EXPECT_EQ(Option(holder, "runts_line_length"), ScriptData::FromReal(15.0));
    InterfacePtr<IPellixRule> copy(CreateObject2<IPellixRule>(kPellixRuleDataHolderBoss));
    // Copying into a fresh data holder keeps both equality with the original and the original's
    // kind, not the data-holder kind.
    fUtils->CopyPellixRuleDataHolder(holder, copy);
    EXPECT_TRUE(copy->IsEqual(holder));
    EXPECT_EQ(fUtils->GetRuleClassID(copy), kPellixRuleFixParagraphWidowsBoss);
}

}  // namespace
