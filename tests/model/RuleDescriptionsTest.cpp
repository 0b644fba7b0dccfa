// Sentences about rules: descriptions of rules, of attribute lists and of paragraph-style lists, violation
// descriptions and recommended fixes, put together from the texts of their keys.
#include "ModelTestSupport.h"

#include "model/interfaces/IPellixPreferences.h"
#include "model/interfaces/IPellixPrivateUtils.h"
#include "model/interfaces/IPellixRuleData.h"

#include "db/IDocument.h"
#include "objmodel/Utils.h"
#include "text/IStyles.h"

#include "text/ITOCStyles.h"

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

using Info = IPellixRule::PellixAttributeInfo;

// The translated text of a key.
std::string Text(const char* key) {
    // Setting the key and then translating it makes PMString look up the text for the session's
    // language.
    PMString s;
    s.SetKey(key);
    s.Translate();
    return s.GetString();
}
// A text with its markers filled.
std::string Filled(const char* key, const std::string& p1, const std::string& p2 = "", const std::string& p3 = "") {
    // The markers are filled from p1 to p3. Markers with no value given are replaced with empty
    // strings.
    PMString s(Text(key));
    StringUtils::ReplaceStringParameters(&s, PMString(p1), PMString(p2), PMString(p3));
    return s.GetString();
}

// A document with paragraph styles A and B at the top and C inside the group G, which is inside F.
class RuleDescriptions : public ModelSessionTest {
protected:
    // The separator and the and-word are read once per test. A and B are in no group; C is placed
    // in G, which sits inside F, so its path runs F:G:C. kInvalidUID is passed as the based-on
    // style for each created style.
    void SetUp() override {
        kSep = Text("0xBA400kCommaSeparatorStringKey");
        kAnd = Text("0xBA400kAndStringKey");
        fDB = fSession.NewDocument().GetDataBase();
        const AttributeBossList none;
        UID f, g;
        ASSERT_EQ(StyleCmdUtils::CreateStyle(fDB, IStyleInfo::kParagraphStyle, "A", kInvalidUID, none, &fA), kSuccess);
        ASSERT_EQ(StyleCmdUtils::CreateStyle(fDB, IStyleInfo::kParagraphStyle, "B", kInvalidUID, none, &fB), kSuccess);
        ASSERT_EQ(StyleCmdUtils::CreateStyleGroup(fDB, IStyleInfo::kParagraphStyle, "F", &f), kSuccess);
        ASSERT_EQ(StyleCmdUtils::CreateStyleGroup(fDB, IStyleInfo::kParagraphStyle, "G", &g, f), kSuccess);
        ASSERT_EQ(StyleCmdUtils::CreateStyle(fDB, IStyleInfo::kParagraphStyle, "C", kInvalidUID, none, &fC, g),
                  kSuccess);
    }
    // A rule of `kind` (a placeholder) adjusting `kinds` for the listed styles (all styles when none).
    InterfacePtr<IPellixRule> Rule(ClassID kind, const std::vector<int32>& kinds, const std::vector<UID>& styles) {
        // Each attribute kind gets the value 10 and the range -1 to 1. The holder has no owning
        // style (an empty UIDRef), and its all-styles flag is 1 only when the style list is empty.
        std::vector<Info> attributes;
        for (int32 k : kinds) attributes.push_back(Info{k, 10, -1, 1});
        UIDList list(fDB);
        for (UID s : styles) list.Append(s);
        return InterfacePtr<IPellixRule>(
            fUtils->CreatePellixRuleDataHolder(kind, UIDRef(), attributes, list, styles.empty() ? 1 : 0, nullptr));
    }
    std::string Describe(ClassID kind, const IPellixRule* rule) const {
        // The const_cast is needed because GetRuleDescription takes a non-const rule pointer.
        return fUtils->GetRuleDescription(fDB, kind, const_cast<IPellixRule*>(rule)).GetString();
    }
    IWorkspace* Workspace() const {
        // The workspace is kept in the mutable fWorkspace, so the raw pointer returned stays valid
        // after the local doc pointer goes away.
        InterfacePtr<IDocument> doc(fDB, fDB->GetRootUID(), UseDefaultIID());
        fWorkspace = InterfacePtr<IWorkspace>(doc->GetDocWorkSpace(), UseDefaultIID());
        return fWorkspace;
    }

    // The separator and the and-word as translated (the plug-in's strings are there once the session runs).
    std::string kSep, kAnd;
    IDataBase* fDB = nullptr;
    UID fA, fB, fC;
    Utils<IPellixPrivateUtils> fUtils;
    mutable InterfacePtr<IWorkspace> fWorkspace;
};

TEST_F(RuleDescriptions, ListAttributesWithSeparatorsAndTheAndWord) {
    const std::string ws = Text("0xBA400kWordSpacingStringKey"), ls = Text("0xBA400kLetterSpacingStringKey"),
                      tr = Text("0xBA400kTrackingStringKey");
    struct Case {
        std::vector<int32> kinds;
        std::string text;
    };
    // No kinds gives the no-attributes text. Two kinds are joined by the and-word alone. Three
    // kinds put kSep after each of the first two, then the and-word with its leading spaces
    // removed: tr + kSep + ws + kSep + trimmed and-word + ls.
    const Case cases[] = {
        {{}, Text("0xBA400kkNoAttributesAreSetNopeTheyreNotStringKey")},
        {{IPellixRule::WordSpacing}, ws},
        {{IPellixRule::WordSpacing, IPellixRule::LetterSpacing}, ws + kAnd + ls},
        {{IPellixRule::Tracking, IPellixRule::WordSpacing, IPellixRule::LetterSpacing},
         tr + kSep + ws + kSep + kAnd.substr(kAnd.find_first_not_of(' ')) + ls},
    };
    for (const Case& c : cases) {
        std::vector<Info> attributes;
        for (int32 k : c.kinds) attributes.push_back(Info{k, 10, -1, 1});
        const PMString text = fUtils->GetAttributesDescription(attributes);
        EXPECT_EQ(text.GetString(), c.text);
        // The result is marked as translated, so it is not translated a second time.
        EXPECT_TRUE(text.IsTranslated());
    }
}

// The rule description names the styles alone, separated, without the and-word; the style-list description
// names them with their groups and the and-word.
TEST_F(RuleDescriptions, NameTheParagraphStylesTwoWays) {
    // The rule covers A, B and C. The description nests the attributes phrase and the styles
    // phrase into the overset text, while the style list gives the full group path of C.
    InterfacePtr<IPellixRule> rule =
        Rule(kPellixRuleFixStoryOversetsBoss, {IPellixRule::WordSpacing, IPellixRule::LetterSpacing}, {fA, fB, fC});
    const std::string attributes = fUtils
                                       ->GetAttributesDescription({Info{IPellixRule::WordSpacing, 10, -1, 1},
                                                                   Info{IPellixRule::LetterSpacing, 10, -1, 1}})
                                       .GetString();
    EXPECT_EQ(Describe(kPellixRuleFixStoryOversetsBoss, rule),
              Filled("0xBA400kPellixRuleFixOversetStringKey",
                     Filled("0xBA400kPellixRuleModifyAttributesStringKey", attributes),
                     Filled("0xBA400kPellixRuleParagraphsStyleWithStringKey", "A" + kSep + "B" + kSep + "C")));
    // The style list joins the first names with kSep and puts kAnd before the last, giving "A" +
    // kSep + "B" + kAnd + "F:G:C".
    EXPECT_EQ(fUtils->GetStyleListDescription(rule).GetString(), "A" + kSep + "B" + kAnd + "F:G:C");

    // No styles are listed, so the holder's all-styles flag is set and both descriptions use the
    // all-styles text.
    InterfacePtr<IPellixRule> all = Rule(kPellixRuleFixStoryOversetsBoss, {IPellixRule::Tracking}, {});
    EXPECT_NE(Describe(kPellixRuleFixStoryOversetsBoss, all).find(Text("0xBA400kAllStylesSetStringKey")),
              std::string::npos);
    EXPECT_EQ(fUtils->GetStyleListDescription(all).GetString(), Text("0xBA400kAllStylesSetStringKey"));
}

// A style that is gone leaves no separator behind in the rule description and ends the style list.
TEST_F(RuleDescriptions, PassOverStylesThatAreGone) {
    // No style was created with this UID, so it names nothing in the document.
    const UID gone(fC.Get() + 1000);
    // With the missing style in the middle, the description reads "A" + kSep + "B", while the
    // style list stops at the gap and reads only "A".
    InterfacePtr<IPellixRule> rule = Rule(kPellixRuleFixStoryOversetsBoss, {IPellixRule::Tracking}, {fA, gone, fB});
    const std::string styles = Filled("0xBA400kPellixRuleParagraphsStyleWithStringKey", "A" + kSep + "B");
    EXPECT_NE(Describe(kPellixRuleFixStoryOversetsBoss, rule).find(styles), std::string::npos)
        << Describe(kPellixRuleFixStoryOversetsBoss, rule);
    EXPECT_EQ(fUtils->GetStyleListDescription(rule).GetString(), "A");
    // With the missing style last, no separator is left after "A".
    InterfacePtr<IPellixRule> last = Rule(kPellixRuleFixStoryOversetsBoss, {IPellixRule::Tracking}, {fA, gone});
    EXPECT_NE(Describe(kPellixRuleFixStoryOversetsBoss, last)
                  .find(Filled("0xBA400kPellixRuleParagraphsStyleWithStringKey", "A")),
              std::string::npos);
}

// A contents rule is described by the contents styles it examines: those it names that the document has, and
// all styles when it names none of them (it then examines every one).
TEST_F(RuleDescriptions, NameTheContentsStylesAContentsRuleExamines) {
    // Two contents styles, Main and Spare, are created and added to the workspace's list.
    InterfacePtr<ITOCStyleList> list(Workspace(), UseDefaultIID());
    const UID main = fDB->NewUID(kTOCStyleBoss), spare = fDB->NewUID(kTOCStyleBoss);
    for (auto [uid, name] : {std::pair{main, "Main"}, std::pair{spare, "Spare"}}) {
        InterfacePtr<ITOCStyleInfo>(fDB, uid, UseDefaultIID())->SetName(name);
        list->AppendTOCStyle(uid);
    }
    const std::string all = Text("0xBA400kAllStylesSetStringKey");
    // When a rule lists both, they are named. Paragraph style fA is passed over next to Spare. A
    // rule that lists none, or only paragraph styles, falls back to the all-styles text.
    const struct {
        const char* name;
        std::vector<UID> listed;
        std::string shown;      // in the rules list
        std::string described;  // in the rule's description
    } cases[] = {{"both", {main, spare}, "Main" + kAnd + "Spare", "Main" + kSep + "Spare"},
                 {"one and a paragraph style", {fA, spare}, "Spare", "Spare"},
                 {"none", {}, all, all},
                 {"paragraph styles only", {fA, fB}, all, all}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UIDList listed(fDB);
        for (UID uid : c.listed) listed.Append(uid);
        InterfacePtr<IPellixRule> rule(fUtils->CreatePellixRuleDataHolder(
            kPellixRuleFixTocWidowsOrphansBoss, UIDRef(), {Info{IPellixRule::Leading, 10, -1, 1}}, listed, 0, nullptr));
        EXPECT_EQ(fUtils->GetStyleListDescription(rule).GetString(), c.shown);
        const std::string described = Describe(kPellixRuleFixTocWidowsOrphansBoss, rule);
        EXPECT_NE(described.find(c.described), std::string::npos) << described;
    }
    // After Spare is removed, a rule naming only Spare falls back to the all-styles text.
    ASSERT_TRUE(list->RemoveTOCStyle(spare));
    InterfacePtr<IPellixRule> removed(fUtils->CreatePellixRuleDataHolder(
        kPellixRuleFixTocWidowsOrphansBoss, UIDRef(), {Info{IPellixRule::Leading, 10, -1, 1}}, UIDList(fDB, spare), 0,
        nullptr));
    EXPECT_EQ(fUtils->GetStyleListDescription(removed).GetString(), all) << "its contents style removed";
}

// The kinds with a number show their option's whole number, else the number the rule works with.
TEST_F(RuleDescriptions, ShowTheNumberOfTheRule) {
    // A whole-number option is shown as it is. A missing option, a real 3.0 or a string "3" is not
    // used, and the text shows 4 for the line-count kinds and 6 for the last-column kind.
    struct Case {
        const char* name;
        ClassID kind;
        const char* option;
        ScriptData value;
        const char* number;
    };
    const Case cases[] = {
        {"line_count_3", kPellixRuleFitParagraphToMinLineCountBoss, "line_count", ScriptData::FromInt32(3), "3"},
        {"line_count_missing", kPellixRuleFitParagraphToMaxLineCountBoss, nullptr, ScriptData(), "4"},
        {"line_count_real", kPellixRuleFitParagraphToExactLineCountBoss, "line_count", ScriptData::FromReal(3.0), "4"},
        {"line_count_string", kPellixRuleFitParagraphToMinLineCountBoss, "line_count", ScriptData::FromString("3"),
         "4"},
        {"last_column_2", kPellixRuleAdjustLastColumnBoss, "min_line_count_in_last_column", ScriptData::FromInt32(2),
         "2"},
        {"last_column_missing", kPellixRuleAdjustLastColumnBoss, nullptr, ScriptData(), "6"},
    };
    // Each kind has its own text, filled with the styles phrase in the first marker, the number in
    // the second and the attributes phrase in the third.
    const std::map<ClassID, const char*> keys = {
        {kPellixRuleFitParagraphToMinLineCountBoss, "0xBA400kPellixRuleFitParasToAtLeastStringKey"},
        {kPellixRuleFitParagraphToMaxLineCountBoss, "0xBA400kPellixRuleFitParasToAtMostStringKey"},
        {kPellixRuleFitParagraphToExactLineCountBoss, "0xBA400kPellixRuleFitParasToExactStringKey"},
        {kPellixRuleAdjustLastColumnBoss, "0xBA400kPellixRuleFixStoriesWithShortLastColStringKey"},
    };
    for (const Case& c : cases) {
        InterfacePtr<IPellixRule> rule = Rule(c.kind, {IPellixRule::Tracking}, {fA});
        InterfacePtr<IPellixRuleData> options(rule, UseDefaultIID());
        ASSERT_TRUE(options) << c.name;
        // The holder may start with options, so all are cleared and only the case's option, if
        // any, is present.
        options->RemoveAllKeys();
        if (c.option) options->SetData(PMString(c.option), c.value);
        const std::string phrase =
            Filled("0xBA400kPellixRuleModifyAttributesStringKey", Text("0xBA400kTrackingStringKey"));
        EXPECT_EQ(
            Describe(c.kind, rule),
            Filled(keys.at(c.kind), Filled("0xBA400kPellixRuleParagraphsStyleWithStringKey", "A"), c.number, phrase))
            << c.name;
    }
}

// The keep-violations kind and kInvalidClass give empty descriptions, and so does a null rule for
// any kind, both as a description and as a style list.
TEST_F(RuleDescriptions, AreEmptyForNoRuleAndKindsWithout) {
    InterfacePtr<IPellixRule> rule = Rule(kPellixRuleFixKeepViolationsBoss, {IPellixRule::Tracking}, {fA});
    EXPECT_TRUE(Describe(kPellixRuleFixKeepViolationsBoss, rule).empty());
    EXPECT_TRUE(Describe(kInvalidClass, rule).empty());
    for (ClassID kind : {kPellixRuleFixStoryOversetsBoss, kPellixRuleFitParagraphToMinLineCountBoss})
        EXPECT_TRUE(Describe(kind, nullptr).empty()) << kind;
    EXPECT_TRUE(fUtils->GetStyleListDescription(nullptr).empty());
}

// Violation texts: the rule's value in ^1, the measured one in ^2, each with its unit, the singular for one.
TEST_F(RuleDescriptions, DescribeViolationsWithTheirValues) {
    // The preferences come from the workspace. SetChartersForRuntsEnabled switches runt values
    // between the characters unit and the percent unit.
    InterfacePtr<IPellixPreferences> prefs(Workspace(), UseDefaultIID());
    ASSERT_TRUE(prefs);
    auto violation = [&](ClassID kind, double first, double second) {
        const PMString text = fUtils->GetRuleViolationDescription(kind, Workspace(), first, second);
        // Violation texts come back marked as not translatable, already filled.
        EXPECT_FALSE(text.IsTranslatable());
        return text.GetString();
    };
    const std::string characters = Text("0xBA400kRuntCharactersUnitStringKey");
    const std::string percent = Text("0xBA400kRuntPercentUnitStringKey");
    prefs->SetChartersForRuntsEnabled(kTrue);
    // The first argument is the measured value and the second is the rule's. So 4 and 6 put "6" +
    // characters in the first marker and "4" + characters in the second.
    EXPECT_EQ(violation(kPellixRuleFixParagraphWidowsBoss, 4, 6),
              Filled("0xBA400kFixParagraphWidowsViolationStringKey", "6" + characters, "4" + characters));
    prefs->SetChartersForRuntsEnabled(kFalse);
    // With percent chosen, 4.5 and 12.25 are printed with the percent unit and no added digits.
    EXPECT_EQ(violation(kPellixRuleFixParagraphWidowsBoss, 4.5, 12.25),
              Filled("0xBA400kFixParagraphWidowsViolationStringKey", "12.25" + percent, "4.5" + percent));
    // One line or one character takes the singular, and 2.5 is printed as it is with the plural.
    EXPECT_EQ(violation(kPellixRuleFitParagraphToMinLineCountBoss, 2, 3),
              "The paragraph has 2 lines; it should have at least 3 lines.");
    EXPECT_EQ(violation(kPellixRuleFitParagraphToExactLineCountBoss, 1, 2.5),
              "The paragraph has 1 line; it should have exactly 2.5 lines.");
    EXPECT_EQ(violation(kPellixRuleAdjustLastColumnBoss, 1, 6),
              "The last column holds 1 line; it should hold at least 6 lines.");
    prefs->SetChartersForRuntsEnabled(kTrue);
    EXPECT_EQ(violation(kPellixRuleFixParagraphWidowsBoss, 1, 6),
              "The last line of the paragraph is a runt: 1 character, less than 6 characters.");
    prefs->SetChartersForRuntsEnabled(kFalse);
    // The overset text takes no numbers, so it equals the translated key as it stands.
    EXPECT_EQ(violation(kPellixRuleFixStoryOversetsBoss, 1, 2), Text("0xBA400kFixStoryOversetsViolationStringKey"));
    // These kinds have no violation text and give an empty string, as does a null workspace below.
    for (ClassID kind : {kPellixRuleFixWidowsOrOrphansBoss, kPellixRuleFixTableWidowsOrphansBoss, kInvalidClass})
        EXPECT_TRUE(violation(kind, 1, 2).empty()) << kind;
    EXPECT_TRUE(fUtils->GetRuleViolationDescription(kPellixRuleFixStoryOversetsBoss, nullptr, 1, 2).empty());
}

TEST_F(RuleDescriptions, RecommendFixesByKind) {
    const struct {
        ClassID kind;
        const char* key;
    } cases[] = {
        {kPellixRuleFixStoryOversetsBoss, "0xBA400kRecommendedFixStoryOversetsViolationStringKey"},
        {kPellixRuleFixKeepViolationsBoss, "0xBA400kecommendedFixKeepViolationStringKey"},
        {kPellixRuleFixWidowsOrOrphansBoss, "0xBA400kRecommendedFixWidowsOrOrphansViolationStringKey"},
        {kPellixRuleFixTocWidowsOrphansBoss, "0xBA400kRecommendedFixWidowsOrOrphansViolationStringKey"},
        {kPellixRuleFixParagraphWidowsBoss, nullptr},
        {kInvalidClass, nullptr},
    };
    // The contents-style widow rule shares the widows-or-orphans recommendation. Paragraph widows
    // and kInvalidClass give an empty text.
    for (const auto& c : cases) {
        const PMString text = fUtils->GetRecommendedFixMessage(c.kind);
        EXPECT_EQ(text.GetString(), c.key ? Text(c.key) : "") << c.kind;
        if (c.key) {
            // The text must differ from its key, which shows that a translation was found.
            EXPECT_NE(text.GetString(), c.key) << "the key has a text";
        }
    }
}

}  // namespace
}  // namespace corvane::test
