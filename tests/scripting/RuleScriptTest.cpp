// The rules of fitting styles through scripting: collections by kind, kind, attributes, line count, new and
// delete.
#include "cmd/ICommand.h"
#include "model/interfaces/ICorvaneFacade.h"
#include "model/interfaces/IPellixPrivateUtils.h"
#include "model/interfaces/IPellixRuleData.h"
#include "model/interfaces/IPellixStyleCmdData.h"
#include "model/interfaces/IVessaStyle.h"
#include "model/interfaces/ModelIDs.h"
#include "objmodel/IDataBase.h"
#include "objmodel/Utils.h"
#include "script/ScriptIDs.h"
#include "support/DescribedDocumentTest.h"
#include "support/ScriptRequests.h"

#include <gtest/gtest.h>

namespace {

// These wrap the host's enumerator and list values, so the expected values below read as literals
// and are compared by ScriptData equality.
ScriptData Enum(const char* code) { return EnumeratorValue(code); }
ScriptData List(std::vector<ScriptData> items) { return ListValue(std::move(items)); }

// Each test starts from a one-story document and a fresh style made under the first document, so
// every rule count starts from zero.
class RuleScriptTest : public DescribedDocumentTest<HostSession::kPlugIns> {
public:
    void SetUp() override {
        Load(R"({"stories": {"s": ["Text."]}})");
        // A failed create leaves fStyle unable to answer Query, and the assertion then stops the
        // test before any rule is added to a style that is not there.
        fStyle = ScriptObject(ScriptObject::Application().Element("docu", 0).Create("tfsy").value);
        ASSERT_TRUE(fStyle.Query());
    }
    // The create's result code is not checked here; tests that depend on the rule existing check
    // it through Query or a later Put.
    ScriptObject AddRule(const char* type) const { return ScriptObject(fStyle.Create(type).value); }
    ScriptObject fStyle;
};

TEST_F(RuleScriptTest, CollectionsListEveryRuleOrTheRulesOfOneKindInTheStylesOrder) {
    ScriptObject a1 = AddRule("tfNl");
    ScriptObject b = AddRule("tfOr");
    ASSERT_TRUE(a1.Put("trlc", ScriptData::FromInt32(3)).Succeeded());  // else the second would equal the first
    ScriptObject a2 = AddRule("tfNl");
    ASSERT_TRUE(a2.Query());
    // "tfRl" counts all three rules whatever their kind, while each kind's collection counts only
    // its own, and "tfMl" has none.
    EXPECT_EQ(fStyle.CountOf("tfRl"), 3);
    EXPECT_EQ(fStyle.CountOf("tfNl"), 2);
    EXPECT_EQ(fStyle.CountOf("tfOr"), 1);
    EXPECT_EQ(fStyle.CountOf("tfMl"), 0);
    // Indexes follow the style's order. Within "tfNl", index 1 is a2. In the whole collection,
    // index 1 is b, which was added between a1 and a2.
    EXPECT_EQ(fStyle.Element("tfNl", 1).Query().get(), a2.Query().get());
    EXPECT_EQ(fStyle.Element("tfRl", 1).Query().get(), b.Query().get());
    EXPECT_TRUE(b.IsObjectType("tfRl"));
    EXPECT_TRUE(b.IsObjectType("tfOr"));
    // With two "tfNl" rules the valid indexes are 0 and 1, so -1, 2 and 7 must each give the
    // host's index error rather than some other object.
    for (int32 n : {-1, 2, 7}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(fStyle.Nth("tfNl", n).code, kScriptIndexOutOfRangeError);
    }
}

TEST_F(RuleScriptTest, ANewRuleReadsItsKindNoAttributesAndNoLineCount) {
    ScriptObject rule = AddRule("tfNl");
    // A fresh rule reads the kind "trpm", an empty attribute list and -1 as its line count.
    EXPECT_EQ(rule.Get("rltp").value, Enum("trpm"));
    EXPECT_EQ(rule.Get("tral").value, List({}));
    EXPECT_EQ(rule.Get("trlc").value, ScriptData::FromInt32(-1));
    // An equal second rule is refused.
    EXPECT_EQ(fStyle.Create("tfNl").code, kPellixDuplicateRuleError);
    // The count stays at one, so the refused create left no half-made rule in the style.
    EXPECT_EQ(fStyle.CountOf("tfRl"), 1);
    // No kind, no rule.
    EXPECT_FALSE(fStyle.Create("tfRl").Succeeded());
    // A rule's kind is fixed once it exists; writing it gives the read-only error rather than
    // changing it.
    EXPECT_EQ(rule.Put("rltp", Enum("trpx")).code, kScriptReadOnlyPropertyError);
}

TEST_F(RuleScriptTest, AttributesAreReplacedByTheListedKindsWithTheStylesLimits) {
    // Every case runs on this one rule, so each case starts from what the previous case left. The
    // refused non-list write expects "trtr" and "trfs", which the case before it stored.
    ScriptObject rule = AddRule("tpwo");
    struct Case {
        const char* what;
        ScriptData value;
        ScriptData reads;
        bool succeeds;
    } cases[] = {
        {"two kinds", List({Enum("trws"), Enum("trld")}), List({Enum("trws"), Enum("trld")}), true},
        {"a number stops the list", List({Enum("trws"), ScriptData::FromInt32(5), Enum("trld")}), List({Enum("trws")}),
         true},
        {"an unknown enumerator is skipped", List({Enum("trtr"), Enum("zzzz"), Enum("trfs")}),
         List({Enum("trtr"), Enum("trfs")}), true},
        {"not a list is refused", ScriptData::FromInt32(3), List({Enum("trtr"), Enum("trfs")}), false},
        {"an empty list removes them", List({}), List({}), true},
    };
    // A write replaces the whole list. A number ends it, so "trld" after the 5 is dropped. An
    // unknown enumerator is skipped while the kinds after it are kept.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(rule.Put("tral", c.value).Succeeded(), c.succeeds);
        EXPECT_EQ(rule.Get("tral").value, c.reads);
    }
}

TEST_F(RuleScriptTest, TheLineCountIsAWholeNumberStoredAsOne) {
    ScriptObject rule = AddRule("tfXl");
    // The real 5.0 has no fraction, so it is accepted and read back as the int32 5.
    ASSERT_TRUE(rule.Put("trlc", ScriptData::FromReal(5)).Succeeded());
    EXPECT_EQ(rule.Get("trlc").value, ScriptData::FromInt32(5));
    EXPECT_EQ(rule.Put("trlc", ScriptData::FromReal(2.5)).code, kScriptWrongKindError);
    EXPECT_EQ(rule.Put("trlc", ScriptData::FromString("7")).code, kScriptWrongKindError);
    // Both refused writes, 2.5 and the string "7", leave the earlier 5 in place.
    EXPECT_EQ(rule.Get("trlc").value, ScriptData::FromInt32(5));
}

// Changing the style's fields rebuilds its rules from what the style holds; the rule objects a script holds go
// on answering with their values.
TEST_F(RuleScriptTest, RulesAScriptHoldsOutliveChangesToTheirStyle) {
    ScriptObject overset = AddRule("tfOr");
    ScriptObject lines = AddRule("tfNl");
    ASSERT_TRUE(lines.Put("trlc", ScriptData::FromInt32(3)).Succeeded());
    // These two writes make the style rebuild its rules. The held objects lines and overset must
    // still reach the rebuilt ones.
    ASSERT_TRUE(fStyle.Put("maws", ScriptData::FromReal(25)).Succeeded());
    ASSERT_TRUE(fStyle.Put("pnam", ScriptData::FromString("Loose")).Succeeded());
    EXPECT_EQ(overset.Get("rltp").value, Enum("trfo"));
    EXPECT_EQ(lines.Get("trlc").value, ScriptData::FromInt32(3));
    // The held object is still the one at index 1 of the whole collection, and a write through it
    // still lands on the style.
    EXPECT_EQ(fStyle.Element("tfRl", 1).Query().get(), lines.Query().get());
    ASSERT_TRUE(lines.Put("trlc", ScriptData::FromInt32(5)).Succeeded());
    EXPECT_EQ(lines.Get("trlc").value, ScriptData::FromInt32(5));
}

// The edit-style dialog changes a style by copying a working copy of it (in memory, its rules placeholders) onto
// it with one modify-style command: the rule objects a script holds go on answering, and the rule whose line
// count the working copy changed answers with the new one.
TEST_F(RuleScriptTest, RulesAScriptHoldsOutliveTheEditStyleDialogsChange) {
    ScriptObject overset = AddRule("tfOr");
    ScriptObject lines = AddRule("tfNl");
    ASSERT_TRUE(lines.Put("trlc", ScriptData::FromInt32(3)).Succeeded());
    InterfacePtr<IVessaStyle> style(fStyle.Query(), UseDefaultIID());
    ASSERT_TRUE(style);
    Utils<IPellixPrivateUtils> utils;
    Utils<ICorvaneFacade> facade;
    // The working copy lives in memory, not in the document's database. CopyPellixStyle with
    // kOverwriteExisting fills it from the stored style before it is changed.
    InterfacePtr<IVessaStyle> working(
        static_cast<IVessaStyle*>(CreateObject(kVessaStyleInMemoryBoss, IID_IVESSASTYLE)));
    ASSERT_EQ(utils->CopyPellixStyle(style, working, ICorvaneFacade::kOverwriteExisting), kSuccess);
    working->SetMaximumWordSpacingAdjustment(25);
    // Index 1 is the second rule, the one lines holds, because overset was added first. The 6 set
    // here is what lines must read at the end.
    InterfacePtr<IPellixRule> second(working->QueryNthPellixRule(1));
    InterfacePtr<IPellixRuleData>(second, UseDefaultIID())->SetData("line_count", ScriptData::FromInt32(6));
    // The command targets the stored style by its database and UID. Nothing reaches the style
    // until ProcessCommand runs with the working copy's fields copied into its data.
    InterfacePtr<ICommand> cmd(facade->CreateModifyPellixStyleCmd(UIDRef(::GetDataBase(style), ::GetUID(style))));
    InterfacePtr<IPellixStyleCmdData> data(cmd, UseDefaultIID());
    ASSERT_EQ(utils->CopyPellixStyleToCmdData(working, data), kSuccess);
    ASSERT_EQ(CmdUtils::ProcessCommand(cmd), kSuccess);
    // The new word spacing shows that the command carried the working copy's fields as well as its
    // rules.
    EXPECT_EQ(style->GetMaximumWordSpacingAdjustment(), 25);
    EXPECT_EQ(overset.Get("rltp").value, Enum("trfo"));
    EXPECT_EQ(lines.Get("trlc").value, ScriptData::FromInt32(6));
    EXPECT_EQ(fStyle.Element("tfRl", 1).Query().get(), lines.Query().get());
}

TEST_F(RuleScriptTest, DeletingARuleRemovesItFromItsStyle) {
    ScriptObject rule = AddRule("tfOr");
    ASSERT_EQ(fStyle.CountOf("tfRl"), 1);
    ASSERT_TRUE(rule.Call("delo").Succeeded());
    EXPECT_EQ(fStyle.CountOf("tfRl"), 0);
    // After "delo" the held object answers with the gone error instead of the deleted rule's old
    // values.
    EXPECT_EQ(rule.Get("rltp").code, kScriptObjectGoneError);
}

}  // namespace
