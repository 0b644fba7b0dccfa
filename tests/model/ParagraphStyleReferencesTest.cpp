// Rules that name paragraph styles follow the deletion of those styles, and answer whether a style is used.
#include "StyleLifeSupport.h"

#include "model/interfaces/ModelIDs.h"

#include "support/DescribedDocumentTest.h"
#include "text/IStyles.h"
#include "text/TextIDs.h"

#include <gtest/gtest.h>

namespace {

using namespace corvane::test;

// Each test starts from a document with paragraph styles A, B, C and D, where D is based on C, and
// one Pellix style named "Referrer" in the workspace that holds every rule the tests add.
class ParagraphStyleReferencesTest : public DescribedDocumentTest<HostSession::kPlugIns> {
public:
    void SetUp() override {
        Load(R"({"paragraphStyles": {"A": {}, "B": {}, "C": {}, "D": {"basedOn": "C"}},
                 "stories": {"s": ["Text."]}})");
        InterfacePtr<IDocument> document(fBuilt.document, UseDefaultIID());
        fWorkspace = InterfacePtr<IWorkspace>(document->GetDocWorkSpace(), UseDefaultIID());
        // A fatal failure in SetUp keeps gtest from running the test body, so fStyle is usable in
        // every test that runs.
        ASSERT_EQ(Facade()->CreatePellixStyle("Referrer", fWorkspace, &fStyle), kSuccess);
    }
    Utils<ICorvaneFacade> Facade() const { return Utils<ICorvaneFacade>(); }
    UID Para(const char* name) const {
        InterfacePtr<IStyleGroupManager> manager(StyleUtils::QueryStyleManager(fDB, IStyleInfo::kParagraphStyle));
        return manager->FindByName(PMString(name));
    }
    // Keeps the order of the names given, which matters because the tests compare the UID vectors
    // element by element.
    UIDList Paras(std::initializer_list<const char*> names) const {
        UIDList list(fDB);
        for (const char* name : names) list.Append(Para(name));
        return list;
    }
    // Uses EXPECT because an ASSERT cannot sit in a function that returns a value; on failure the
    // test goes on with whatever reference the call left in rule.
    UIDRef AddRule(const UIDList& styles) {
        UIDRef rule;
        EXPECT_EQ(Facade()->CreatePellixRule(fStyle, rule, kPellixRuleFixParagraphWidowsBoss, styles, 0, {}), kSuccess);
        return rule;
    }
    // Gives an empty list when the reference yields no IPellixRule, so a missing rule compares as
    // one that lists no styles.
    UIDList StylesOf(const UIDRef& rule) const {
        InterfacePtr<IPellixRule> r(rule, UseDefaultIID());
        return r ? r->GetStyles() : UIDList();
    }
    InterfacePtr<IRIDXNotifierHandler> Handler() const {
        return InterfacePtr<IRIDXNotifierHandler>(
            static_cast<IRIDXNotifierHandler*>(CreateObject(kVessaRidxParaStyleHandlerBoss, IID_IRIDXNOTIFIERHANDLER)));
    }

    InterfacePtr<IWorkspace> fWorkspace;
    UIDRef fStyle;
};

// Deleting A with C as its replacement turns A,B into B,C with C added at the end, and A,C into
// just C rather than C,C; B alone is untouched, the empty list stays empty, and undoing the
// deletion brings back A,B.
TEST_F(ParagraphStyleReferencesTest, RulesListTheReplacementOfADeletedStyleOnce) {
    const UIDRef both = AddRule(Paras({"A", "B"}));
    const UIDRef withReplacement = AddRule(Paras({"A", "C"}));
    const UIDRef other = AddRule(Paras({"B"}));
    const UIDRef all = AddRule(UIDList(fDB));
    ASSERT_EQ(StyleCmdUtils::DeleteStyle(fDB, Para("A"), Para("C")), kSuccess);
    EXPECT_EQ(StylesOf(both).GetUIDs(), Paras({"B", "C"}).GetUIDs());
    EXPECT_EQ(StylesOf(withReplacement).GetUIDs(), Paras({"C"}).GetUIDs()) << "listed once";
    EXPECT_EQ(StylesOf(other).GetUIDs(), Paras({"B"}).GetUIDs());
    EXPECT_TRUE(StylesOf(all).IsEmpty());
    ASSERT_EQ(CmdUtils::Undo(), kSuccess);
    EXPECT_EQ(StylesOf(both).GetUIDs(), Paras({"A", "B"}).GetUIDs()) << "undone with the deletion";
}

// D and A are deleted together without a replacement, so D's based-on style C takes their place:
// D,A,B becomes B,C, with C appearing once at the end for the two removed styles.
TEST_F(ParagraphStyleReferencesTest, StylesDeletedTogetherGiveWayToTheFallbackOnce) {
    const UIDRef rule = AddRule(Paras({"D", "A", "B"}));
    // No replacement named: the first deleted style's fallback (its based-on style) takes their place.
    UIDList deleted = Paras({"D", "A"});
    InterfacePtr<IPMUnknown> noReplacement(CreateObject(kVessaRidxParaStyleHandlerBoss, IID_IUNKNOWN));
    EXPECT_EQ(Handler()->Notify(IRIDXNotifierHandler::kBeingDeleted, deleted, noReplacement), 0);
    EXPECT_EQ(StylesOf(rule).GetUIDs(), Paras({"B", "C"}).GetUIDs());
    // The same call with a null third argument still returns 0.
    EXPECT_EQ(Handler()->Notify(IRIDXNotifierHandler::kBeingDeleted, deleted, nullptr), 0)
        << "without the deleting command nothing changes";
}

TEST_F(ParagraphStyleReferencesTest, AStyleIsInUseWhenAnyRuleOfAnyStyleListsIt) {
    AddRule(Paras({"B"}));
    InterfacePtr<IVessaStyleNameTable> table(fWorkspace, UseDefaultIID());
    // An entry that names no style comes before the style whose rule lists "B": the walk goes on past it.
    table->RemoveStyle(fStyle.GetUID());
    table->AddStyle(UID(987654));
    table->AddStyle(fStyle.GetUID());
    // One listed style is enough: A,B is in use because of B, while no rule lists A or C.
    EXPECT_TRUE(StyleUtils::IsParagraphStyleReferenced(fDB, Paras({"A", "B"})));
    EXPECT_FALSE(StyleUtils::IsParagraphStyleReferenced(fDB, Paras({"A", "C"})));
    EXPECT_EQ(Handler()->WantsNotification(IRIDXNotifierHandler::kIsReferenced, kParaStyleBoss), kTrue);
    // Only the paragraph-style class gets kTrue; another class ID gets kFalse.
    EXPECT_EQ(Handler()->WantsNotification(IRIDXNotifierHandler::kIsReferenced, ClassID(0x206)), kFalse);
    // With the table emptied no Pellix style is walked, so even B reports kNotReferenced.
    table->ClearTable();
    EXPECT_EQ(Handler()->Notify(IRIDXNotifierHandler::kIsReferenced, Paras({"B"}), nullptr),
              IRIDXNotifierHandler::kNotReferenced);
}

}  // namespace
