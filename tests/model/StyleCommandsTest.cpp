/*
 * Tests for the style commands that the factory F() offers on a document workspace: adding,
 * deleting, modifying, renaming, making current and duplicating styles. Each test checks names,
 * object counts, change notifications and the undo and redo steps these leave. Every test runs on
 * a fresh document workspace made in SetUp. AddStyleWithRule and Modify build the state and run a
 * modify command whose prefilled data a callback edits. Table-driven suites cover names, kept
 * rules and renames. RuleState snapshots let rules be compared before, after, on undo and on redo,
 * both by object and by value. Each expected failure is followed by ClearError before the next
 * check.
 */
#include "StyleLifeSupport.h"

#include "model/interfaces/IPellixStyleCmdData.h"

#include "cmd/CommandData.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {
using namespace corvane::test;

class StyleCommandsTest : public StyleLifeTest {
protected:
    // Each test gets its own document workspace; fDB is that workspace's database, used for object
    // counts and for UID validity checks.
    void SetUp() override {
        fDoc = NewDocumentWorkspace();
        ASSERT_TRUE(fDoc);
        fDB = ::GetDataBase(fDoc);
    }
    // Adds a style with one runt rule; its reference.
    UIDRef AddStyleWithRule(const char* name) {
        UIDRef style, rule;
        // EXPECT_EQ rather than ASSERT_EQ, because a gtest ASSERT cannot be used in a helper that
        // returns a value; a failure is recorded and the reference is still returned.
        EXPECT_EQ(F()->CreatePellixStyle(name, fDoc, &style), kSuccess);
        // The rule has an empty paragraph-style list, the argument 1, and one word-spacing record
        // of 10, -5, 5; later tests read the -5 back as the record's minimum.
        EXPECT_EQ(F()->CreatePellixRule(style, rule, kPellixRuleFixParagraphWidowsBoss, UIDList(fDB), 1,
                                        {IPellixRule::PellixAttributeInfo{IPellixRule::WordSpacing, 10, -5, 5}}),
                  kSuccess);
        return style;
    }
    // A modify-style command filled from the style, with `edit` applied to its data.
    ErrorCode Modify(const UIDRef& style, const std::function<void(IPellixStyleCmdData*)>& edit) {
        InterfacePtr<ICommand> cmd(F()->CreateModifyPellixStyleCmd(style));
        InterfacePtr<IPellixStyleCmdData> data(cmd, UseDefaultIID());
        // A command without style command data is not processed at all, and kFailure is reported
        // in place of the command's own result.
        if (!data) return kFailure;
        // The edit runs before processing, so whatever the data holds when the callback returns is
        // what the command applies.
        edit(data);
        return CmdUtils::ProcessCommand(cmd);
    }

    InterfacePtr<IWorkspace> fDoc;
    IDataBase* fDB = nullptr;
};

// One case of style creation: name is the test-name suffix, styleName is passed to
// CreatePellixStyle, and expected is the error code it must return.
struct NameCase {
    const char* name;
    const char* styleName;
    ErrorCode expected;
};
// gtest prints a parameter through PrintTo, so a failure names the case instead of dumping the
// struct's bytes.
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class AddStyleNameTest : public StyleCommandsTest, public ::testing::WithParamInterface<NameCase> {};

// A refused name leaves no style object behind, no table entry and no undo step.
TEST_P(AddStyleNameTest, NamesAreCheckedBeforeAnythingIsMade) {
    const NameCase& c = GetParam();
    // The object count and the name list are taken first, so that a refusal can be shown to leave
    // both exactly as they were.
    const size_t objects = ObjectCount(fDB);
    const auto names = StyleNames(fDoc);
    UIDRef style;
    EXPECT_EQ(F()->CreatePellixStyle(c.styleName, fDoc, &style), c.expected);
    ClearError();
    if (c.expected == kSuccess) {
        // A created style's name is the last entry of StyleNames.
        EXPECT_EQ(StyleNames(fDoc).back(), c.styleName);
        return;
    }
    EXPECT_EQ(ObjectCount(fDB), objects);
    EXPECT_EQ(StyleNames(fDoc), names);
    // No undo step may exist, so the refusal came before any command was run.
    EXPECT_FALSE(CmdUtils::CanUndo());
}

// The cases pin down the name rules: the match against shown names is case-sensitive ("fix runts"
// passes while "Fix Runts" is refused), and "[" and "]x[" pass while "[x]" is refused.
INSTANTIATE_TEST_SUITE_P(Cases, AddStyleNameTest,
                         ::testing::Values(NameCase{"empty", "", ErrorCode(523)},
                                           NameCase{"existing", "[Default]", kPellixStyleNameExistsError},
                                           NameCase{"bracketed", "[x]", kPellixBracketedStyleNameError},
                                           // The starter style stored as its key shows this name.
                                           NameCase{"shown_by_another", "Fix Runts", kPellixStyleNameExistsError},
                                           NameCase{"differs_in_case", "fix runts", kSuccess},
                                           NameCase{"one_bracket", "[", kSuccess},
                                           NameCase{"unbalanced", "]x[", kSuccess},
                                           NameCase{"plain", "Loose", kSuccess}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StyleCommandsTest, AddedStyleIsCurrentNotifiesAndIsOneUndoStep) {
    // Records the class of each command heard changing IID_IVESSASTYLE on the workspace.
    HeardChanges heard(fDoc, IID_IVESSASTYLE);
    UIDRef style;
    ASSERT_EQ(F()->CreatePellixStyle("Loose", fDoc, &style), kSuccess);
    InterfacePtr<IVessaStyleNameTable> table(fDoc, UseDefaultIID());
    EXPECT_EQ(table->GetCurrentStyle(), style.GetUID());
    InterfacePtr<IVessaStyle> made(style, UseDefaultIID());
    EXPECT_EQ(made->GetName(), PMString("Loose"));
    EXPECT_EQ(made->GetPellixRuleCount(), 0);
    // Exactly one notification, from the add command.
    EXPECT_EQ(heard.Heard(), std::vector<ClassID>{kVessaAddStyleCmdBoss});
    // The creation is one undo step, and undoing it must remove both the object and the table
    // entry.
    EXPECT_EQ(CmdUtils::GetUndoDepth(), 1);
    EXPECT_EQ(CmdUtils::GetUndoName().GetKey(), "0xBA400kVessaAddStyleCmdNameKey");
    ASSERT_EQ(CmdUtils::Undo(), kSuccess);
    EXPECT_FALSE(fDB->IsValidUID(style.GetUID()));
    EXPECT_FALSE(table->IsStyleInTable(style.GetUID()));
}

// The default style is refused before any of its rules is deleted.
TEST_F(StyleCommandsTest, DeletingTheDefaultStyleChangesNothing) {
    InterfacePtr<IVessaStyle> def = StyleNamed(fDoc, "[Default]");
    // The rule and object counts are saved so it can be shown that the refused delete removed none
    // of the default style's rules.
    const int32 rules = def->GetPellixRuleCount();
    const size_t objects = ObjectCount(fDB);
    EXPECT_EQ(F()->DeletePellixStyle(RefOf(def), fDoc), kPellixDeleteDefaultStyleError);
    ClearError();
    EXPECT_EQ(def->GetPellixRuleCount(), rules);
    EXPECT_EQ(ObjectCount(fDB), objects);
    EXPECT_FALSE(CmdUtils::CanUndo());
}

TEST_F(StyleCommandsTest, DeletingRemovesTheStyleAndItsRulesAndUndoBringsThemBack) {
    const UIDRef style = AddStyleWithRule("Loose");
    InterfacePtr<IPellixRule> rule = NthRule(InterfacePtr<IVessaStyle>(style, UseDefaultIID()), 0);
    const UID ruleUID = ::GetUID(rule);
    // The test's own reference to the rule is dropped before the delete; only its UID is kept to
    // check validity afterwards.
    rule.reset();
    InterfacePtr<IVessaStyleNameTable> table(fDoc, UseDefaultIID());
    // Creating the style made it current, so the delete has to move the current style elsewhere.
    ASSERT_EQ(table->GetCurrentStyle(), style.GetUID());
    ASSERT_EQ(F()->DeletePellixStyle(style, fDoc), kSuccess);
    EXPECT_FALSE(fDB->IsValidUID(style.GetUID()));
    // Deleting a style also deletes its rules.
    EXPECT_FALSE(fDB->IsValidUID(ruleUID));
    EXPECT_FALSE(table->IsStyleInTable(style.GetUID()));
    // The last remaining style is current.
    EXPECT_EQ(table->GetCurrentStyle(), table->GetNthStyle(table->GetNumStyles() - 1));
    ASSERT_EQ(CmdUtils::Undo(), kSuccess);
    // One undo brings back the same rule UID, not a new object, and makes the style current again.
    EXPECT_TRUE(fDB->IsValidUID(ruleUID));
    InterfacePtr<IVessaStyle> back(style, UseDefaultIID());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetPellixRuleCount(), 1);
    EXPECT_EQ(table->GetCurrentStyle(), style.GetUID());
}

// A missing style, a style of another workspace and a missing workspace are failures, not successes.
TEST_F(StyleCommandsTest, DeletingWhatIsNotThereFails) {
    InterfacePtr<IWorkspace> other = NewDocumentWorkspace();
    InterfacePtr<IVessaStyle> foreign = StyleNamed(other, "0xBA400kFixWidowsPellixStyleStringKey");
    // The three cases are a UID the database lacks, a style from another workspace's database, and
    // an empty UIDRef; each gets the delete-failed error.
    for (const UIDRef& style : {UIDRef(fDB, UID(999999)), RefOf(foreign), UIDRef()}) {
        EXPECT_EQ(F()->DeletePellixStyle(style, fDoc), kPellixDeleteStyleFailedError);
        ClearError();
    }
    // A null workspace yields plain kFailure, not the delete-failed error.
    EXPECT_EQ(F()->DeletePellixStyle(RefOf(foreign), nullptr), kFailure);
    // The failed calls left the other workspace's style in place.
    EXPECT_TRUE(StyleNamed(other, "0xBA400kFixWidowsPellixStyleStringKey"));
}

TEST_F(StyleCommandsTest, ModifyUnchangedLeavesTheStyleAsItWasAndIsHeardTwice) {
    const UIDRef style = AddStyleWithRule("Loose");
    InterfacePtr<IVessaStyle> before(style, UseDefaultIID());
    const UID oldRule = ::GetUID(NthRule(before, 0));
    const size_t objects = ObjectCount(fDB);
    HeardChanges heard(fDoc, IID_IVESSASTYLE);
    // The edit does nothing, so the data still holds exactly what was filled in from the style.
    ASSERT_EQ(Modify(style, [](IPellixStyleCmdData*) {}), kSuccess);
    // Even an unchanged modification notifies twice, both times from the modify command.
    EXPECT_EQ(heard.Heard(), std::vector<ClassID>(2, kVessaModifyStyleCmdBoss));
    EXPECT_EQ(before->GetName(), PMString("Loose"));
    ASSERT_EQ(before->GetPellixRuleCount(), 1);
    // The rule that the command data holds unchanged is the same object: those who hold it keep it.
    InterfacePtr<IPellixRule> rule = NthRule(before, 0);
    EXPECT_EQ(::GetUID(rule), oldRule);
    // No object was created or deleted, so the rule was not rebuilt.
    EXPECT_EQ(ObjectCount(fDB), objects);
    EXPECT_EQ(::GetClass(rule), kPellixRuleFixParagraphWidowsBoss);
    // Still the -5 minimum given by AddStyleWithRule.
    EXPECT_EQ(rule->GetAttributesToAdjust().front().minimum, -5);
    EXPECT_EQ(rule->GetPellixStyle(), style);
}

// What a rule is: its object, kind, attribute records and options.
struct RuleState {
    // The identity of the rule; SameValues ignores it, so a new object with equal values still
    // matches.
    UID uid;
    ClassID kind;
    IPellixRule::AttributeList attributes;
    std::vector<std::pair<std::string, ScriptData>> options;
    std::vector<UID> styles;  // of the rule's database
    // Holds IsAllParaSelected.
    int16 all = 0;
    // std::equal over both ranges also fails on differing record counts; options compare in the
    // order their keys were listed.
    bool SameValues(const RuleState& o) const {
        return kind == o.kind && options == o.options && styles == o.styles && all == o.all &&
               std::equal(attributes.begin(), attributes.end(), o.attributes.begin(), o.attributes.end(),
                          [](const auto& a, const auto& b) { return a.HasSameValues(b); });
    }
};

// The rules' states; placeholders (`objects` false) answer their kind from their class-ID data and no UID.
std::vector<RuleState> StatesOf(const std::vector<InterfacePtr<IPellixRule>>& rules, bool objects) {
    std::vector<RuleState> states;
    for (const InterfacePtr<IPellixRule>& rule : rules) {
        RuleState s;
        // Placeholders are not database objects, so they carry no UID and their kind comes from
        // IClassIDData; kInvalidClass is used when they have none.
        s.uid = objects ? ::GetUID(rule) : kInvalidUID;
        InterfacePtr<const IClassIDData> kind(rule, UseDefaultIID());
        s.kind = objects ? ::GetClass(rule) : kind ? kind->GetClassID() : kInvalidClass;
        s.attributes = rule->GetAttributesToAdjust();
        InterfacePtr<const IPellixRuleData> data(rule, UseDefaultIID());
        std::vector<PMString> keys;
        // A rule without rule data has no options; keys keep the order GetAllKeys gives, which
        // SameValues depends on.
        if (data) data->GetAllKeys(keys);
        for (const PMString& key : keys) s.options.emplace_back(key.GetString(), Option(rule, key.GetString().c_str()));
        for (int32 i = 0; i < rule->GetStyles().Length(); ++i) s.styles.push_back(rule->GetStyles().At(i));
        s.all = rule->IsAllParaSelected();
        states.push_back(std::move(s));
    }
    return states;
}
std::vector<RuleState> StatesOf(const IVessaStyle* style) {
    std::vector<InterfacePtr<IPellixRule>> rules;
    // The style's rules are taken in its own order, as database objects.
    for (int32 i = 0; i < style->GetPellixRuleCount(); ++i) rules.push_back(NthRule(style, i));
    return StatesOf(rules, true);
}

struct KeepCase {
    const char* name;
    // Changes the command data's rules (placeholders of the style's three rules, in order).
    std::function<void(IPellixStyleCmdData*)> edit;
    // Per rule after the change: the index of the rule whose object it still is, or -1 for a new one.
    std::vector<int32> objects;
    bool changes = true;  // false: nothing changes, and nothing is left to undo
};
void PrintTo(const KeepCase& c, std::ostream* os) { *os << c.name; }

class KeepRulesTest : public StyleCommandsTest, public ::testing::WithParamInterface<KeepCase> {};

// Modifying a style keeps every rule object it can (a rule holding what is asked for stays, one of the asked
// kind is changed), makes only what is new, deletes what is no longer asked for, and one undo brings every rule
// back as it was, object and values; redo brings the change again.
TEST_P(KeepRulesTest, ModifyKeepsTheRuleObjectsItCan) {
    const KeepCase& c = GetParam();
    // The style gets three rules of different kinds, a widows rule, an overset rule and an exact
    // line-count rule, matching the three placeholders that KeepCase edits.
    const UIDRef style = AddStyleWithRule("Loose");
    UIDRef made;
    ASSERT_EQ(F()->CreatePellixRule(style, made, kPellixRuleFixStoryOversetsBoss, UIDList(fDB), 1,
                                    {IPellixRule::PellixAttributeInfo{IPellixRule::Leading, 4, -2, 2}}),
              kSuccess);
    ASSERT_EQ(F()->CreatePellixRule(style, made, kPellixRuleFitParagraphToExactLineCountBoss, UIDList(fDB), 1,
                                    {IPellixRule::PellixAttributeInfo{IPellixRule::FontSize, 5, -1, 1}}),
              kSuccess);
    InterfacePtr<IVessaStyle> target(style, UseDefaultIID());
    const std::vector<RuleState> before = StatesOf(target);
    ASSERT_EQ(before.size(), 3u);
    // The depth is taken after the setup, so only the modification's own step is counted.
    const int32 depth = CmdUtils::GetUndoDepth();

    std::vector<RuleState> wanted;
    ASSERT_EQ(Modify(style,
                     [&](IPellixStyleCmdData* d) {
                         c.edit(d);
                         // The wanted states are read from the placeholders after the edit, so
                         // each case states its expectation only through the edit itself.
                         wanted = StatesOf(d->GetPellixRules(), false);
                     }),
              kSuccess);
    EXPECT_EQ(CmdUtils::GetUndoDepth(), depth + (c.changes ? 1 : 0));
    const std::vector<RuleState> after = StatesOf(target);
    ASSERT_EQ(after.size(), c.objects.size());
    ASSERT_EQ(wanted.size(), c.objects.size());
    for (size_t i = 0; i < after.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(after[i].SameValues(wanted[i]));
        if (c.objects[i] >= 0) {
            // A kept rule must be the very object the mapped original was.
            EXPECT_EQ(after[i].uid, before[static_cast<size_t>(c.objects[i])].uid);
        } else {
            // A new rule must differ from all three original objects.
            for (const RuleState& b : before) EXPECT_NE(after[i].uid, b.uid);
        }
        InterfacePtr<IPellixRule> rule = NthRule(target, static_cast<int32>(i));
        // Every resulting rule, kept or new, points back at the style.
        EXPECT_EQ(rule->GetPellixStyle(), style);
    }
    for (size_t b = 0; b < before.size(); ++b)
        if (std::find(c.objects.begin(), c.objects.end(), static_cast<int32>(b)) == c.objects.end()) {
            // Every original that the case does not map to is gone from the database.
            EXPECT_FALSE(fDB->IsValidUID(before[b].uid)) << b;
        }

    // With no change there is no undo step; undoing here would take back the setup instead.
    if (!c.changes) return;
    // The style's rules are those objects with those values.
    auto expectRules = [&](const std::vector<RuleState>& expected) {
        const std::vector<RuleState> now = StatesOf(target);
        ASSERT_EQ(now.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(now[i].uid, expected[i].uid) << i;
            EXPECT_TRUE(now[i].SameValues(expected[i])) << i;
        }
    };
    ASSERT_EQ(CmdUtils::Undo(), kSuccess);
    // Undo restores the original objects with their original values.
    expectRules(before);
    ASSERT_EQ(CmdUtils::Redo(), kSuccess);
    // Redo restores the same UIDs as after the change, including those of new rules.
    expectRules(after);
}

// The nth placeholder of the command data.
InterfacePtr<IPellixRule> NthPlaceholder(IPellixStyleCmdData* d, size_t n) { return d->GetPellixRules().at(n); }

// "limits" and "option" change values while keeping all three objects. "one_of_another_kind" swaps
// the middle rule for a new one and deletes the overset rule. "one_added_in_front" keeps all three
// behind a new one.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeepRulesTest,
    ::testing::Values(
        KeepCase{"unchanged", [](IPellixStyleCmdData*) {}, {0, 1, 2}, false},
        KeepCase{"limits",
                 [](IPellixStyleCmdData* d) {
                     NthPlaceholder(d, 1)->SetAttributesToAdjust(
                         {IPellixRule::PellixAttributeInfo{IPellixRule::Leading, 8, -3, 1}});
                 },
                 {0, 1, 2}},
        KeepCase{"option",
                 [](IPellixStyleCmdData* d) {
                     InterfacePtr<IPellixRuleData>(NthPlaceholder(d, 2), UseDefaultIID())
                         ->SetData("line_count", ScriptData::FromInt32(7));
                 },
                 {0, 1, 2}},
        KeepCase{"first_removed",
                 [](IPellixStyleCmdData* d) {
                     d->SetPellixRules({NthPlaceholder(d, 1), NthPlaceholder(d, 2)});
                 },
                 {1, 2}},
        KeepCase{"reordered",
                 [](IPellixStyleCmdData* d) {
                     d->SetPellixRules({NthPlaceholder(d, 2), NthPlaceholder(d, 0), NthPlaceholder(d, 1)});
                 },
                 {2, 0, 1}},
        KeepCase{"one_of_another_kind",
                 [](IPellixStyleCmdData* d) {
                     d->SetPellixRules({NthPlaceholder(d, 0),
                                        Placeholder(kPellixRuleFillColumnHolesBoss, {IPellixRule::SpaceBefore}),
                                        NthPlaceholder(d, 2)});
                 },
                 {0, -1, 2}},
        KeepCase{"one_added_in_front",
                 [](IPellixStyleCmdData* d) {
                     d->SetPellixRules({Placeholder(kPellixRuleFillColumnHolesBoss, {IPellixRule::SpaceBefore}),
                                        NthPlaceholder(d, 0), NthPlaceholder(d, 1), NthPlaceholder(d, 2)});
                 },
                 {-1, 0, 1, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

struct RenameCase {
    const char* name;
    // from must name an existing style; "Loose" exists because the test adds it first.
    const char* from;  // the style renamed: "Loose" or "[Default]"
    const char* to;
    ErrorCode expected;
};
void PrintTo(const RenameCase& c, std::ostream* os) { *os << c.name; }

class RenameTest : public StyleCommandsTest, public ::testing::WithParamInterface<RenameCase> {};

TEST_P(RenameTest, RenamingIsChecked) {
    const RenameCase& c = GetParam();
    AddStyleWithRule("Loose");
    InterfacePtr<IVessaStyle> style = StyleNamed(fDoc, c.from);
    EXPECT_EQ(Modify(RefOf(style), [&](IPellixStyleCmdData* d) { d->SetName(c.to); }), c.expected);
    ClearError();
    // On success the style shows the new name; on failure the old one.
    EXPECT_EQ(style->GetName().GetString(), c.expected == kSuccess ? c.to : c.from);
    // A rename keeps the rules.
    EXPECT_EQ(style->GetPellixRuleCount() > 0, true);
}

// A style may take the name it shows itself but not another's; "[Default]" as a target is refused
// as bracketed, not as existing; the default style cannot be renamed at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, RenameTest,
    ::testing::Values(
        RenameCase{"free_name", "Loose", "Looser", kSuccess},
        RenameCase{"onto_another_style", "Loose", "0xBA400kFixWidowsPellixStyleStringKey", kPellixStyleNameExistsError},
        RenameCase{"to_default", "Loose", "[Default]", kPellixBracketedStyleNameError},
        RenameCase{"bracketed", "Loose", "[x]", kPellixBracketedStyleNameError},
        RenameCase{"onto_a_shown_name", "Loose", "Fix Runts", kPellixStyleNameExistsError},
        RenameCase{"differs_in_case", "Loose", "fix runts", kSuccess},
        RenameCase{"to_its_own_shown_name", "0xBA400kFixWidowsPellixStyleStringKey", "Fix Runts", kSuccess},
        RenameCase{"the_default", "[Default]", "Mine", kPellixRenameDefaultStyleError},
        RenameCase{"empty", "Loose", "", ErrorCode(523)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StyleCommandsTest, DefaultStyleLimitsChangeWithoutRenaming) {
    InterfacePtr<IVessaStyle> def = StyleNamed(fDoc, "[Default]");
    // The default style accepts a modification as long as its name is left alone.
    ASSERT_EQ(Modify(RefOf(def), [](IPellixStyleCmdData* d) { d->SetMaximumWordSpacingAdjustment(25); }), kSuccess);
    EXPECT_EQ(def->GetMaximumWordSpacingAdjustment(), 25);
    ASSERT_EQ(CmdUtils::Undo(), kSuccess);
    // Undo restores the word-spacing maximum of 10 that the default style starts with.
    EXPECT_EQ(def->GetMaximumWordSpacingAdjustment(), 10);
}

// Rules that cannot all be made (two equal placeholders) fail the modification before anything changes.
TEST_F(StyleCommandsTest, ModifyThatCannotRebuildTheRulesChangesNothing) {
    const UIDRef style = AddStyleWithRule("Loose");
    InterfacePtr<IVessaStyle> target(style, UseDefaultIID());
    const UID rule = ::GetUID(NthRule(target, 0));
    const size_t objects = ObjectCount(fDB);
    auto a = Placeholder(kPellixRuleFixStoryOversetsBoss, {IPellixRule::Leading});
    auto b = Placeholder(kPellixRuleFixStoryOversetsBoss, {IPellixRule::Leading});
    EXPECT_EQ(Modify(style,
                     [&](IPellixStyleCmdData* d) {
                         d->SetMaximumLeadingAdjustment(9);
                         // The limit change and the rule list go into the same command.
                         d->SetPellixRules({a, b});
                     }),
              kPellixModifyStyleFailedError);
    ClearError();
    // The leading limit stays at its starting 2, so the 9 was not applied either: the failure
    // takes back the whole modification, not just the rules.
    EXPECT_EQ(target->GetMaximumLeadingAdjustment(), 2);
    ASSERT_EQ(target->GetPellixRuleCount(), 1);
    EXPECT_EQ(::GetUID(NthRule(target, 0)), rule);
    // The first attempted rule was not left behind as an orphan object.
    EXPECT_EQ(ObjectCount(fDB), objects);
}

TEST_F(StyleCommandsTest, ModifyBuildsRulesFromPlaceholdersInOrder) {
    const UIDRef style = AddStyleWithRule("Loose");
    auto a = Placeholder(kPellixRuleFixStoryOversetsBoss, {IPellixRule::Leading});
    auto b = Placeholder(kPellixRuleFitParagraphToExactLineCountBoss, {IPellixRule::FontSize});
    // The option is set on the placeholder and must carry over to the built rule.
    InterfacePtr<IPellixRuleData>(b, UseDefaultIID())->SetData("line_count", ScriptData::FromInt32(3));
    ASSERT_EQ(Modify(style, [&](IPellixStyleCmdData* d) { d->SetPellixRules({a, b}); }), kSuccess);
    InterfacePtr<IVessaStyle> target(style, UseDefaultIID());
    ASSERT_EQ(target->GetPellixRuleCount(), 2);
    EXPECT_EQ(::GetClass(NthRule(target, 0)), kPellixRuleFixStoryOversetsBoss);
    EXPECT_EQ(::GetClass(NthRule(target, 1)), kPellixRuleFitParagraphToExactLineCountBoss);
    EXPECT_EQ(Option(NthRule(target, 1), "line_count"), ScriptData::FromInt32(3));
    // The built rule points back at the style it was built into.
    EXPECT_EQ(NthRule(target, 1)->GetPellixStyle(), style);
}

TEST_F(StyleCommandsTest, SetCurrentStyleTakesOnlyStylesOfTheTable) {
    InterfacePtr<IVessaStyleNameTable> table(fDoc, UseDefaultIID());
    const UID first = table->GetNthStyle(0);
    EXPECT_EQ(F()->SetCurrentStyle(RefOf(fDoc), first), kSuccess);
    EXPECT_EQ(table->GetCurrentStyle(), first);
    // A UID that is not in the table is refused, and the current style stays as it was.
    EXPECT_EQ(F()->SetCurrentStyle(RefOf(fDoc), UID(424242)), kFailure);
    ClearError();
    EXPECT_EQ(table->GetCurrentStyle(), first);
    ASSERT_EQ(CmdUtils::Undo(), kSuccess);
    // Only the successful set left an undo step; before it, the current style was not the first
    // one.
    EXPECT_NE(table->GetCurrentStyle(), first);
}

TEST_F(StyleCommandsTest, DuplicateIntoAnotherWorkspaceCopiesLimitsAndRules) {
    const UIDRef style = AddStyleWithRule("Loose");
    InterfacePtr<IVessaStyle> source(style, UseDefaultIID());
    // A changed limit shows that the duplicate copies the style's current values and not the
    // defaults.
    ASSERT_EQ(Modify(style, [](IPellixStyleCmdData* d) { d->SetMinimumFontSizeAdjustment(-3); }), kSuccess);
    InterfacePtr<IWorkspace> other = NewDocumentWorkspace();
    UIDRef copy;
    ASSERT_EQ(F()->CreatePellixDuplicate(source, other, &copy), kSuccess);
    InterfacePtr<IVessaStyle> made(copy, UseDefaultIID());
    ASSERT_TRUE(made);
    // The copy lives in the target workspace's database.
    EXPECT_EQ(copy.GetDataBase(), ::GetDataBase(other));
    EXPECT_EQ(made->GetName(), PMString("Loose"));
    EXPECT_EQ(made->GetMinimumFontSizeAdjustment(), -3);
    ASSERT_EQ(made->GetPellixRuleCount(), 1);
    // The copied rule points at the copy, not at the source style.
    EXPECT_EQ(NthRule(made, 0)->GetPellixStyle(), copy);
    // The same name again is refused.
    EXPECT_EQ(F()->CreatePellixDuplicate(source, other, nullptr), kPellixStyleNameExistsError);
    ClearError();
}

TEST_F(StyleCommandsTest, AbortedSequenceTakesBackStyleAndRuleChanges) {
    const auto names = StyleNames(fDoc);
    InterfacePtr<IVessaStyle> def = StyleNamed(fDoc, "[Default]");
    // Every command from here until the abort belongs to one sequence.
    ICommandSequence* sequence = CmdUtils::BeginAbortableCmdSeq();
    AddStyleWithRule("Loose");
    ASSERT_EQ(Modify(RefOf(def), [](IPellixStyleCmdData* d) { d->SetStepsFontSizeAdjustment(4); }), kSuccess);
    // The style deleted here is found by its stored key, which is compared as it stands.
    ASSERT_EQ(F()->DeletePellixStyle(RefOf(StyleNamed(fDoc, "0xBA400kFixOversetsPellixStyleStringKey")), fDoc),
              kSuccess);
    // Aborting takes back all three changes together: the add, the modify and the delete.
    CmdUtils::AbortCommandSequence(sequence);
    EXPECT_EQ(StyleNames(fDoc), names);
    // The default style's font-size steps are back at their starting 10.
    EXPECT_EQ(def->GetStepsFontSizeAdjustment(), 10);
    EXPECT_EQ(def->GetPellixRuleCount(), 2);
    // The deleted style is found again by the same key, with its three rules restored.
    EXPECT_EQ(StyleNamed(fDoc, "0xBA400kFixOversetsPellixStyleStringKey")->GetPellixRuleCount(), 3);
}

}  // namespace
