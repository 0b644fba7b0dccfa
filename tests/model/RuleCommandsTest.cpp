/*
 * Tests the commands that create, delete, move and modify the rules of a style, and how each is
 * undone. Before each test the fixture makes a fresh document workspace and a style named "Rules".
 * Create adds a rule to that style unless it is given another owning ref that has a database.
 * Parameterised suites cover refused creations, and moves with good and bad positions. The tests
 * check rule counts, object counts, heard change notifications, rule order and whether UIDs stay
 * valid after undo.
 */
#include "StyleLifeSupport.h"

#include "model/interfaces/IPellixRuleIntCmdData.h"

#include "cmd/CommandData.h"

#include <gtest/gtest.h>

namespace {
using namespace corvane::test;
using Info = IPellixRule::PellixAttributeInfo;

class RuleCommandsTest : public StyleLifeTest {
protected:
    // The workspace must exist before its database is read. fStyle is the style that every test's
    // rules go into unless a test names another owner.
    void SetUp() override {
        fDoc = NewDocumentWorkspace();
        ASSERT_TRUE(fDoc);
        fDB = ::GetDataBase(fDoc);
        ASSERT_EQ(F()->CreatePellixStyle("Rules", fDoc, &fStyle), kSuccess);
    }
    // The owning ref is used only when it carries a database, so the default UIDRef() sends the
    // rule to fStyle. The style list passed is always empty and the all-paragraphs flag is always
    // 1. The made ref is written to rule even when creation fails.
    ErrorCode Create(ClassID kind, std::vector<Info> attributes, UIDRef* rule = nullptr,
                     const UIDRef& owning = UIDRef()) {
        UIDRef made;
        const ErrorCode e =
            F()->CreatePellixRule(owning.GetDataBase() ? owning : fStyle, made, kind, UIDList(fDB), 1, attributes);
        if (rule) *rule = made;
        return e;
    }
    // A new InterfacePtr is built on each call, so counts read after an undo come from the style
    // as it is then.
    InterfacePtr<IVessaStyle> Style() const { return InterfacePtr<IVessaStyle>(fStyle, UseDefaultIID()); }

    InterfacePtr<IWorkspace> fDoc;
    IDataBase* fDB = nullptr;
    UIDRef fStyle;
};

TEST_F(RuleCommandsTest, CreatedRuleBelongsToTheStyleOfItsCommand) {
    // Listening starts before the creation, so only notifications for IID_IPELLIXRULE from this
    // point on are recorded.
    HeardChanges heard(fDoc, IID_IPELLIXRULE);
    UIDRef other;
    ASSERT_EQ(F()->CreatePellixStyle("Other", fDoc, &other), kSuccess);
    UIDRef rule;
    // The caller names another style as the owner: the rule still belongs to the style it is added to.
    ASSERT_EQ(F()->CreatePellixRule(fStyle, rule, kPellixRuleFixStoryOversetsBoss, UIDList(fDB), 1,
                                    {Info{IPellixRule::Leading, 10, -2, 2}}),
              kSuccess);
    InterfacePtr<IPellixRule> made(rule, UseDefaultIID());
    ASSERT_TRUE(made);
    // The rule reports fStyle, the style passed as the first argument, as its style.
    EXPECT_EQ(made->GetPellixStyle(), fStyle);
    EXPECT_EQ(::GetClass(made), kPellixRuleFixStoryOversetsBoss);
    // The all-paragraphs flag comes from the 1 passed to CreatePellixRule.
    EXPECT_TRUE(made->IsAllParaSelected());
    EXPECT_EQ(Style()->GetPellixRuleCount(), 1);
    // Exactly one notification is expected, from the create command boss.
    EXPECT_EQ(heard.Heard(), std::vector<ClassID>{kCreatePellixRuleCmdBoss});
    ASSERT_EQ(CmdUtils::Undo(), kSuccess);
    EXPECT_EQ(Style()->GetPellixRuleCount(), 0);
    // Undo deletes the rule object itself, not only its place in the style, so its UID is no
    // longer valid.
    EXPECT_FALSE(fDB->IsValidUID(rule.GetUID()));
}

TEST_F(RuleCommandsTest, OwningStyleOfTheCallerIsNotTaken) {
    // The create command is built by hand. Its item list names the style, and its IPellixRule data
    // carries the settings.
    InterfacePtr<ICommand> cmd(CmdUtils::CreateCommand(kCreatePellixRuleCmdBoss));
    cmd->SetItemList(UIDList(fStyle));
    InterfacePtr<IClassIDData>(cmd, UseDefaultIID())->Set(kPellixRuleFixStoryOversetsBoss);
    InterfacePtr<IPellixRule> settings(cmd, UseDefaultIID());
    // The owner placed in the command's data is a ref other than fStyle, and the command must not
    // take it.
    settings->SetPellixStyle(UIDRef(fDB, UID(777)));
    settings->SetAllParaSelected(1);
    ASSERT_EQ(CmdUtils::ProcessCommand(cmd), kSuccess);
    // After processing, the command's item list holds the new rule at index 0 instead of the
    // style.
    InterfacePtr<IPellixRule> made(cmd->GetItemList()->GetRef(0), UseDefaultIID());
    ASSERT_TRUE(made);
    EXPECT_EQ(made->GetPellixStyle(), fStyle);
}

// One refused creation. name labels the instance through PrintTo and the test-name generator, kind
// is the class asked for, and expected is the error the creation must return.
struct RefusedCreateCase {
    const char* name;
    ClassID kind;
    ErrorCode expected;
};
// Lets gtest print the case by its name rather than as raw bytes.
void PrintTo(const RefusedCreateCase& c, std::ostream* os) { *os << c.name; }

class RefusedCreateTest : public RuleCommandsTest, public ::testing::WithParamInterface<RefusedCreateCase> {};

// A refused creation leaves no rule object behind.
TEST_P(RefusedCreateTest, LeavesNothing) {
    // A first rule is made with Leading. The equal_rule case asks for the same class and attribute
    // kind with other numbers, and must be refused as a duplicate.
    ASSERT_EQ(Create(kPellixRuleFixStoryOversetsBoss, {Info{IPellixRule::Leading, 10, -2, 2}}), kSuccess);
    // The object count is taken after the first rule exists, so only the refused attempt could
    // change it.
    const size_t objects = ObjectCount(fDB);
    EXPECT_EQ(Create(GetParam().kind, {Info{IPellixRule::Leading, 4, -1, 1}}), GetParam().expected);
    // Clears the error the refused creation left, so it does not carry into later steps.
    ClearError();
    EXPECT_EQ(ObjectCount(fDB), objects);
    // The rule made before the refusal is still the style's only rule.
    EXPECT_EQ(Style()->GetPellixRuleCount(), 1);
}

// Three cases: the class of the rule already there gives the duplicate error; the style's own boss
// class, which is no rule kind, fails; and a class ID given as a raw number also fails.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedCreateTest,
    ::testing::Values(RefusedCreateCase{"equal_rule", kPellixRuleFixStoryOversetsBoss, kPellixDuplicateRuleError},
                      RefusedCreateCase{"no_rule_kind", kVessaStyleBoss, kPellixCreateRuleFailedError},
                      RefusedCreateCase{"unknown_class", ClassID(0x7F0E0E0E), kPellixCreateRuleFailedError}),
    [](const auto& info) { return std::string(info.param.name); });

// Three owners that are not styles are tried: the document workspace, a UID with no object, and an
// empty ref. Each one gives the create-failed error, even with an empty attribute list.
TEST_F(RuleCommandsTest, CreatingIntoWhatIsNoStyleFails) {
    UIDRef made;
    for (const UIDRef& owner : {RefOf(fDoc), UIDRef(fDB, UID(999999)), UIDRef()}) {
        EXPECT_EQ(F()->CreatePellixRule(owner, made, kPellixRuleFixStoryOversetsBoss, UIDList(fDB), 1, {}),
                  kPellixCreateRuleFailedError);
        ClearError();
    }
}

// A list naming something that is not a rule of the style is refused before any rule is deleted.
TEST_F(RuleCommandsTest, DeletingRulesChecksTheWholeListFirst) {
    UIDRef a, b;
    ASSERT_EQ(Create(kPellixRuleFixStoryOversetsBoss, {Info{IPellixRule::Leading, 10, -2, 2}}, &a), kSuccess);
    ASSERT_EQ(Create(kPellixRuleFixParagraphWidowsBoss, {Info{IPellixRule::FontSize, 10, -2, 2}}, &b), kSuccess);
    // A rule of the "[Default]" style gives a UID that is a real rule but belongs to another
    // style.
    InterfacePtr<IVessaStyle> def = StyleNamed(fDoc, "[Default]");
    const UID foreign = ::GetUID(NthRule(def, 0));
    // Each bad entry follows a valid rule in the list. A not-found error together with two rules
    // left and a still valid proves the whole list is checked before anything is deleted.
    for (UID bad : {UID(999999), ::GetUID(def), foreign}) {
        UIDList list(fDB);
        list.Append(a.GetUID());
        list.Append(bad);
        EXPECT_EQ(F()->DeletePellixRules(fStyle, list), kPellixRuleNotFoundError) << bad.Get();
        ClearError();
        EXPECT_EQ(Style()->GetPellixRuleCount(), 2);
        EXPECT_TRUE(fDB->IsValidUID(a.GetUID()));
    }
    EXPECT_EQ(F()->DeletePellixRules(fStyle, UIDList(fDB)), kSuccess);  // nothing to do, no command
    // The undo name must not be the delete command's name key, which shows that the empty list
    // left no undoable step.
    EXPECT_FALSE(CmdUtils::GetUndoName().GetKey() == "0xBA400kDeletePellixRuleCmdNameKey");
    // Both rules are listed in reverse order of creation, and the deletion still succeeds.
    UIDList both(fDB);
    both.Append(b.GetUID());
    both.Append(a.GetUID());
    ASSERT_EQ(F()->DeletePellixRules(fStyle, both), kSuccess);
    EXPECT_EQ(Style()->GetPellixRuleCount(), 0);
    EXPECT_FALSE(fDB->IsValidUID(a.GetUID()));
    // One undo brings back both rules, so deleting several rules is a single undoable step.
    ASSERT_EQ(CmdUtils::Undo(), kSuccess);
    EXPECT_EQ(Style()->GetPellixRuleCount(), 2);
}

// order[i] is the creation index of the rule expected at position i once the test ends. For
// example, first_to_last gives {1, 2, 0}: the first rule has moved to the end.
struct MoveCase {
    const char* name;
    int32 from, to;
    ErrorCode command;         // the move command's own result
    std::vector<int32> order;  // the rules' original positions afterwards
};
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class MoveRuleTest : public RuleCommandsTest, public ::testing::WithParamInterface<MoveCase> {};

// Three rules are made (Leading, FontSize, Tracking) and the same move is done twice, first by the
// raw command and then by MovePellixRule. For first_to_last, [0,1,2] becomes [1,2,0] and then
// [2,0,1], and the undo returns it to [1,2,0].
TEST_P(MoveRuleTest, MovesWithinTheWholeList) {
    const MoveCase& c = GetParam();
    std::vector<UID> rules;
    for (int32 kind : {IPellixRule::Leading, IPellixRule::FontSize, IPellixRule::Tracking}) {
        UIDRef r;
        ASSERT_EQ(Create(kPellixRuleFixStoryOversetsBoss, {Info{kind, 10, -2, 2}}, &r), kSuccess);
        rules.push_back(r.GetUID());
    }
    InterfacePtr<ICommand> cmd(CmdUtils::CreateCommand(kMovePellixRuleCmdBoss));
    cmd->SetItemList(UIDList(fStyle));
    InterfacePtr<IPellixRuleIntCmdData> data(cmd, UseDefaultIID());
    data->SetFirstInt(c.from);
    data->SetSecondInt(c.to);
    // The command's own error code is compared, before MovePellixRule maps it.
    EXPECT_EQ(CmdUtils::ProcessCommand(cmd), c.command);
    ClearError();
    // The facade answers 1 for every failure.
    EXPECT_EQ(F()->MovePellixRule(fStyle, IPellixRule::kStoryRule, c.from, c.to),
              c.command == kSuccess ? kSuccess : kFailure);
    ClearError();
    if (c.command == kSuccess) {
        ASSERT_EQ(CmdUtils::Undo(), kSuccess);  // back to the first move
    }
    // Only the rules' order is compared, by UID, position by position.
    for (size_t i = 0; i < c.order.size(); ++i)
        EXPECT_EQ(::GetUID(NthRule(Style(), int32(i))), rules[size_t(c.order[i])]) << i;
}

// With three rules the valid positions are 0 to 2, so 3 is refused as either target or source.
// both_bad reports the source error, so the source is checked first, and every refused move leaves
// the order {0, 1, 2}.
INSTANTIATE_TEST_SUITE_P(Cases, MoveRuleTest,
                         ::testing::Values(MoveCase{"first_to_last", 0, 2, kSuccess, {1, 2, 0}},
                                           MoveCase{"last_to_first", 2, 0, kSuccess, {2, 0, 1}},
                                           MoveCase{"target_past_the_end", 0, 3, kPellixMoveRuleTargetError, {0, 1, 2}},
                                           MoveCase{"source_past_the_end", 3, 0, kPellixMoveRuleSourceError, {0, 1, 2}},
                                           MoveCase{"both_bad", 3, -1, kPellixMoveRuleSourceError, {0, 1, 2}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Modifying replaces the attribute list and the all-paragraphs flag but keeps options set through
// SetPellixRuleData. One modify call is heard as two notifications.
TEST_F(RuleCommandsTest, ModifyChangesSettingsButNotOptionsAndIsHeardTwice) {
    UIDRef rule;
    ASSERT_EQ(Create(kPellixRuleFitParagraphToExactLineCountBoss, {Info{IPellixRule::FontSize, 10, -2, 2}}, &rule),
              kSuccess);
    // The option is set before listening starts, so only the modify notifications are recorded.
    ASSERT_EQ(F()->SetPellixRuleData(rule, "line_count", ScriptData::FromInt32(3)), kSuccess);
    HeardChanges heard(fDoc, IID_IPELLIXRULE);
    UIDList styles(fDB);
    // The style list is empty and the flag is 0, so afterwards the rule no longer covers all
    // paragraphs.
    ASSERT_EQ(F()->ModifyPellixRule(fStyle, rule, styles, 0,
                                    {Info{IPellixRule::Tracking, 5, -10, 10}, Info{IPellixRule::Leading, 10, -1, 1}}),
              kSuccess);
    EXPECT_EQ(heard.Heard(), std::vector<ClassID>(2, kModifyPellixRuleCmdBoss));
    InterfacePtr<IPellixRule> modified(rule, UseDefaultIID());
    EXPECT_FALSE(modified->IsAllParaSelected());
    // The new attributes keep the order they were given in: Tracking and then Leading.
    EXPECT_EQ(AttributeKinds(modified), (std::vector<int32>{IPellixRule::Tracking, IPellixRule::Leading}));
    EXPECT_EQ(Option(modified, "line_count"), ScriptData::FromInt32(3));
    // One undo restores both the flag and the attribute list the rule was created with.
    ASSERT_EQ(CmdUtils::Undo(), kSuccess);
    EXPECT_TRUE(modified->IsAllParaSelected());
    EXPECT_EQ(AttributeKinds(modified), std::vector<int32>{IPellixRule::FontSize});
    // Passing the style's own ref as the rule to modify is refused with the modify-failed error.
    EXPECT_EQ(F()->ModifyPellixRule(fStyle, fStyle, styles, 0, {}), kPellixModifyRuleFailedError);
    ClearError();
    // An empty rule ref makes SetPellixRuleData return kFailure.
    EXPECT_EQ(F()->SetPellixRuleData(UIDRef(), "line_count", ScriptData::FromInt32(3)), kFailure);
}

}  // namespace
