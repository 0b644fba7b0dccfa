// Fitting styles declared in a document description: made with their rules when the description is read, and
// refused, naming the place, when the section is wrong.
#include "StyleLifeSupport.h"

#include "model/interfaces/IPellixPrivateUtils.h"

#include "desc/DocumentDescription.h"
#include "text/IStyles.h"
#include "text/ITOCStyles.h"

#include <gtest/gtest.h>

namespace {

using namespace corvane::test;
using Info = IPellixRule::PellixAttributeInfo;

// A document with paragraph styles Body and Head, a contents style Main, and `section` as its fitting styles.
std::string Describe(const std::string& section) {
    // The raw string stops right after "fittingStyles": so the concatenation makes `section` that
    // key's value, and the last brace closes the top-level object. For example, a section of []
    // gives {..., "fittingStyles": []}. A section that is not a JSON value spoils the whole
    // description. Body and Head can be named as paragraph styles and Main as the contents style.
    return R"({"paragraphStyles": {"Body": {}, "Head": {}}, "frames": [{"page": 1, "story": "toc"}],
               "contents": {"name": "Main", "story": "toc", "entries": [{"style": "Head", "level": 1}]},
               "stories": {"s": [{"style": "Head", "text": "A head"}, "Body text."]},
               "fittingStyles": )" +
           section + "}";
}

// Fixture over StyleLifeTest, whose fSession and helpers (StyleNames, StyleNamed, NthRule, Option)
// the tests use. Read turns a description into a workspace, and ParagraphStyle turns style names
// into UIDs that can be compared with a rule's styles.
class DescribedStylesTest : public StyleLifeTest {
protected:
    // The workspace of the document read from `json`; nil, with `message`, when it is refused.
    InterfacePtr<IWorkspace> Read(const std::string& json, std::string* message = nullptr) {
        host::desc::Built built;
        std::string why;
        // Read fills `built` and `why`; the returned code alone decides whether the document is
        // used.
        const ErrorCode e = host::desc::Read(json, &built, &why);
        // The message is handed over before the result is checked, so a refused description gives
        // its reason to the caller. The tests print it after a failed assertion or compare it with
        // the expected text.
        if (message) *message = why;
        // Any error gives a null pointer, which the tests treat as a refusal through
        // ASSERT_TRUE(ws) or EXPECT_FALSE(Read(...)).
        if (e != kSuccess) return InterfacePtr<IWorkspace>();
        // The built document is reached through IDocument so that its workspace can be queried.
        // The style name table and the contents style list that the tests read hang off that
        // workspace.
        InterfacePtr<IDocument> doc(built.document, UseDefaultIID());
        return InterfacePtr<IWorkspace>(doc->GetDocWorkSpace(), UseDefaultIID());
    }
    // Looks the name up in the paragraph style manager of the workspace's database. It gives
    // kInvalidUID itself only when no manager is found; otherwise the answer is whatever
    // FindByName returns.
    static UID ParagraphStyle(const IWorkspace* ws, const char* name) {
        InterfacePtr<IStyleGroupManager> manager(
            StyleUtils::QueryStyleManager(::GetDataBase(ws), IStyleInfo::kParagraphStyle));
        return manager ? manager->FindByName(name) : kInvalidUID;
    }
};

// Kind, styles, attribute records (a name for the default record, an object for other values, the keep
// values) and options arrive as written; the document keeps the session's styles and its current style.
TEST_F(DescribedStylesTest, MakesStylesWithTheirRules) {
    // Body Widows declares two rules. The first mixes a bare attribute name with attribute objects
    // and sets a number, a boolean and a string option. The second names no styles. Contents names
    // the contents style Main, and Tables sets keepRowsTogether with its last flag off.
    InterfacePtr<IWorkspace> ws = Read(Describe(R"({
        "Body Widows": {"rules": [
          {"kind": "paragraphWidowsOrphans", "styles": ["Body", "Head"],
           "attributes": ["wordSpacing", {"kind": "tracking", "steps": 5, "minimum": -20, "maximum": 0},
                          {"kind": "keepLinesTogether", "first": 3}, {"kind": "keepOptions", "lines": 1, "keep": false}],
           "options": {"widow_orphan_para_line": 2, "widow_orphan_option": true, "widow_orphan_para_level": "x"}},
          {"kind": "atLeastLines", "attributes": ["fontSize"], "options": {"line_count": 3}}]},
        "Contents": {"rules": [{"kind": "contentsWidowsOrphans", "styles": ["Main"], "attributes": ["leading"]}]},
        "Tables": {"rules": [{"kind": "tableWidowsOrphans", "attributes": [{"kind": "keepRowsTogether", "first": 3, "last": false}]}]}})"));
    // Everything below reads from this workspace, so a refused description ends the test here.
    ASSERT_TRUE(ws);
    // Seven is [Default], the three starter styles, and Body Widows, Contents and Tables.
    EXPECT_EQ(StyleNames(ws).size(), 7u) << "the default, three starter and three described styles";
    InterfacePtr<IVessaStyleNameTable> table(ws, UseDefaultIID());
    // The current style is held as a UID in the name table and opened through the workspace's
    // database.
    InterfacePtr<IVessaStyle> current(::GetDataBase(ws), table->GetCurrentStyle(), UseDefaultIID());
    ASSERT_TRUE(current);
    EXPECT_EQ(current->GetName(), PMString("[Default]")) << "the current style stays the default";

    InterfacePtr<IVessaStyle> widows = StyleNamed(ws, "Body Widows");
    ASSERT_TRUE(widows);
    // Rules keep their declared order: index 0 is the paragraphWidowsOrphans rule and index 1 is
    // atLeastLines.
    ASSERT_EQ(widows->GetPellixRuleCount(), 2);
    InterfacePtr<IPellixRule> rule = NthRule(widows, 0);
    EXPECT_EQ(::GetClass(rule), kPellixRuleFixParagraphWidowsOrphansBoss);
    // The rule names its styles, so it is not marked as applying to all paragraphs.
    EXPECT_FALSE(rule->IsAllParaSelected());
    // The expected list is built in declared order, Body then Head, from the document's own
    // paragraph style UIDs.
    UIDList styles(::GetDataBase(ws));
    styles.Append(ParagraphStyle(ws, "Body"));
    styles.Append(ParagraphStyle(ws, "Head"));
    EXPECT_EQ(rule->GetStyles(), styles);
    const auto& records = rule->GetAttributesToAdjust();
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].kind, IPellixRule::WordSpacing);
    // A bare attribute name takes the style's own word-spacing steps and minimum, so the expected
    // values come from the style rather than from literal numbers.
    EXPECT_EQ(records[0].steps, widows->GetStepsWordSpacingAdjustment());
    EXPECT_EQ(records[0].minimum, widows->GetMinimumWordSpacingAdjustment());
    EXPECT_EQ(records[1].kind, IPellixRule::Tracking);
    EXPECT_EQ(records[1].steps, 5);
    EXPECT_EQ(records[1].minimum, -20);
    EXPECT_EQ(records[1].maximum, 0);
    // keepLinesTogether gave first 3 and no last, so the start is 3 and the end takes the default.
    EXPECT_EQ(records[2].keepLinesStart, 3);
    EXPECT_EQ(records[2].keepLinesEnd, 2) << "the default where none is given";
    EXPECT_EQ(records[3].keepOptionsValue, 1);
    EXPECT_FALSE(records[3].keepOptionsFirst);
    EXPECT_TRUE(records[3].keepOptionsSecond);
    // The literal 2 is stored as a real, while line_count 3 below is stored as an int32. The
    // option's own type decides, not how the JSON number was written.
    EXPECT_EQ(Option(rule, "widow_orphan_para_line"), ScriptData::FromReal(2)) << "stored as the option's type";
    EXPECT_EQ(Option(rule, "widow_orphan_option"), ScriptData::FromBoolean(kTrue));
    EXPECT_EQ(Option(rule, "widow_orphan_para_level"), ScriptData::FromString("x"));

    // With no styles named, this rule applies to every paragraph.
    InterfacePtr<IPellixRule> lines = NthRule(widows, 1);
    EXPECT_TRUE(lines->IsAllParaSelected()) << "a rule without styles applies to every paragraph";
    EXPECT_EQ(Option(lines, "line_count"), ScriptData::FromInt32(3));

    // Main is the document's only contents style, so GetNthTOCStyle(0) is its UID and the rule's
    // list holds just that one.
    InterfacePtr<IPellixRule> contents = NthRule(StyleNamed(ws, "Contents"), 0);
    InterfacePtr<ITOCStyleList> contentsStyles(ws, UseDefaultIID());
    ASSERT_TRUE(contents && contentsStyles);
    EXPECT_EQ(contents->GetStyles(), UIDList(::GetDataBase(ws), contentsStyles->GetNthTOCStyle(0)));

    InterfacePtr<IPellixRule> tables = NthRule(StyleNamed(ws, "Tables"), 0);
    ASSERT_TRUE(tables);
    // at(0) throws when the list is empty, so a missing record fails the test instead of reading
    // past the end.
    const Info rows = tables->GetAttributesToAdjust().at(0);
    // first 3 with last false turns on the first keep with value 3 and leaves the second off.
    EXPECT_TRUE(rows.keepRowsFirst);
    EXPECT_EQ(rows.keepRowsFirstValue, 3);
    EXPECT_FALSE(rows.keepRowsSecond);
}

// A contents rule naming no styles applies to all paragraphs: it examines whatever contents styles the document
// has when it is checked, so a document without one yet is read as well.
TEST_F(DescribedStylesTest, AContentsRuleNamingNoStylesAppliesToAllParagraphs) {
    // The rule names no contents styles.
    const std::string rule =
        R"({"Contents": {"rules": [{"kind": "contentsWidowsOrphans", "attributes": ["leading"]}]}})";
    // The second description has a single story and no contents section, so that document has no
    // contents style when it is read.
    for (const std::string& description :
         {Describe(rule), std::string(R"({"stories": {"s": ["Text."]}, "fittingStyles": )") + rule + "}"}) {
        std::string message;
        InterfacePtr<IWorkspace> ws = Read(description, &message);
        ASSERT_TRUE(ws) << message;
        InterfacePtr<IPellixRule> made = NthRule(StyleNamed(ws, "Contents"), 0);
        ASSERT_TRUE(made);
        EXPECT_TRUE(made->IsAllParaSelected());
        // An empty style list together with the all-paragraph flag is how the rule leaves the
        // choice of contents styles until it is checked.
        EXPECT_TRUE(made->GetStyles().IsEmpty());
    }
}

// A name and an option key are stored as written, as a script stores them: a name that looks like the key of a
// text to show is the style's name, not that text.
TEST_F(DescribedStylesTest, NamesAndOptionKeysAreStoredAsWritten) {
    // Both the style name and the option key are written exactly as given.
    InterfacePtr<IWorkspace> ws = Read(Describe(R"({"0xBA400kColumnRulesStringKey": {"rules": [
        {"kind": "runts", "attributes": ["tracking"], "options": {"runts_characters": 8}}]}})"));
    ASSERT_TRUE(ws);
    InterfacePtr<IVessaStyle> style = StyleNamed(ws, "0xBA400kColumnRulesStringKey");
    ASSERT_TRUE(style);
    // The name is not marked translatable, so it is not looked up as a key for display text.
    EXPECT_FALSE(style->GetName().IsTranslatable());
    Utils<IPellixPrivateUtils> utils;
    // The shown name comes back character for character as declared.
    EXPECT_EQ(utils->GetShownStyleName(style->GetName()).GetString(), "0xBA400kColumnRulesStringKey");
    // No style is found under a display text in place of the declared name.
    EXPECT_FALSE(StyleNamed(ws, "Column Rules"));
    InterfacePtr<IPellixRuleData> options(NthRule(style, 0), UseDefaultIID());
    ASSERT_TRUE(options);
    std::vector<PMString> keys;
    // The single key is runts_characters, and it too is stored untranslatable.
    options->GetAllKeys(keys);
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_FALSE(keys[0].IsTranslatable());
}

// A style of a name the document has gets the described rules instead of its own.
TEST_F(DescribedStylesTest, ReplacesTheRulesOfAStyleOfTheSameName) {
    // [Default] is a style the document already has.
    InterfacePtr<IWorkspace> ws = Read(Describe(R"({"[Default]": {"rules": [
        {"kind": "keepViolations", "attributes": ["leading"]}]}})"));
    ASSERT_TRUE(ws);
    InterfacePtr<IVessaStyle> defaults = StyleNamed(ws, "[Default]");
    // A single rule is left: the described rule replaced all of the default style's own rules.
    ASSERT_EQ(defaults->GetPellixRuleCount(), 1);
    EXPECT_EQ(::GetClass(NthRule(defaults, 0)), kPellixRuleFixKeepViolationsBoss);
    // Four is [Default] and the three starter styles, so no new style was made.
    EXPECT_EQ(StyleNames(ws).size(), 4u);
}

// A style of the document is found by the name it shows as well as by the name it is stored under: declaring
// the starter style "Fix Runts" by either gives it the described rules; a name that differs in case is another
// style's.
TEST_F(DescribedStylesTest, ReplacesTheRulesOfAStarterStyleNamedAsItShowsOrAsStored) {
    // Each case pairs the spelling declared with the expected style count afterwards.
    struct Case {
        const char* declared;
        size_t styles;  // in the document afterwards
    };
    for (const Case& c :
         {Case{"Fix Runts", 4}, Case{"0xBA400kFixWidowsPellixStyleStringKey", 4}, Case{"fix runts", 5}}) {
        SCOPED_TRACE(c.declared);
        InterfacePtr<IWorkspace> ws = Read(Describe(std::string(R"({")") + c.declared + R"(": {"rules": [
            {"kind": "keepViolations", "attributes": ["leading"]}]}})"));
        ASSERT_TRUE(ws);
        EXPECT_EQ(StyleNames(ws).size(), c.styles);
        // In every case the style found under the declared spelling holds only the described rule.
        InterfacePtr<IVessaStyle> declared = StyleNamed(ws, c.declared);
        ASSERT_EQ(declared->GetPellixRuleCount(), 1);
        EXPECT_EQ(::GetClass(NthRule(declared, 0)), kPellixRuleFixKeepViolationsBoss);
    }
}

// The two kinds that repair nothing need no attributes; every other kind needs at least one.
TEST_F(DescribedStylesTest, AttributesAreNeededOnlyByKindsThatRepair) {
    // balanceColumns has no attributes key at all and listWidowsOrphans has an empty list; both
    // are accepted.
    InterfacePtr<IWorkspace> ws = Read(Describe(R"({"Inert": {"rules": [{"kind": "balanceColumns"},
        {"kind": "listWidowsOrphans", "attributes": []}]}})"));
    ASSERT_TRUE(ws);
    EXPECT_EQ(StyleNamed(ws, "Inert")->GetPellixRuleCount(), 2);
    // Each of these kinds, declared without attributes, is refused with the same message at
    // rules[0].attributes.
    for (const char* kind : {"storyOverset", "columnHoles", "paragraphWidowsOrphans", "contentsWidowsOrphans"}) {
        std::string message;
        EXPECT_FALSE(Read(Describe(std::string(R"({"S": {"rules": [{"kind": ")") + kind + R"("}]}})"), &message));
        EXPECT_EQ(message, "fittingStyles.S.rules[0].attributes: a list of at least one element is expected") << kind;
    }
}

// A wrong section refuses the whole description with a message naming the place; no document stays open.
TEST_F(DescribedStylesTest, RefusesWrongSectionsNamingThePlace) {
    struct Case {
        const char* section;
        const char* message;
    };
    // Each message is a prefix the refusal must start with; some stop where the text goes on to
    // list kinds, attributes or options. The tracking case with only maximum -5 reports a range of
    // -50 to -5, which shows the default minimum filled in before the range is checked.
    const Case cases[] = {
        {R"([])", "fittingStyles: an object is expected"},
        {R"({"S": {}})", "fittingStyles.S.rules: a list of at least one element is expected"},
        {R"({"S": {"rules": [], "x": 1}})", "fittingStyles.S: unknown key \"x\""},
        {R"({"S": {"rules": [{"kind": "nope", "attributes": ["leading"]}]}})",
         "fittingStyles.S.rules[0].kind: no rule kind named \"nope\" (the kinds: storyOverset"},
        {R"({"S": {"rules": [{"attributes": ["leading"]}]}})", "fittingStyles.S.rules[0].kind: a string is expected"},
        {R"({"S": {"rules": [{"kind": "runts"}]}})", "fittingStyles.S.rules[0].attributes: a list of at least one"},
        {R"({"S": {"rules": [{"kind": "runts", "attributes": ["leading"]}]}})",
         "fittingStyles.S.rules[0].attributes[0]: the rule kind does not adjust \"leading\" (it adjusts fontSize, "},
        {R"({"S": {"rules": [{"kind": "runts", "attributes": ["tracking", "tracking"]}]}})",
         "fittingStyles.S.rules[0].attributes[1]: the attribute is named twice"},
        {R"({"S": {"rules": [{"kind": "runts", "attributes": [{"kind": "tracking", "minimum": 5, "maximum": 1}]}]}})",
         "fittingStyles.S.rules[0].attributes[0]: the minimum 5 is above the maximum 1"},
        // Steps go from no change towards either limit: a range must hold 0.
        {R"({"S": {"rules": [{"kind": "runts", "attributes": [{"kind": "letterSpacing", "minimum": 0.6, "maximum": 3}]}]}})",
         "fittingStyles.S.rules[0].attributes[0]: the range 0.6 to 3 leaves out 0"},
        {R"({"S": {"rules": [{"kind": "storyOverset", "attributes": [{"kind": "fontSize", "minimum": -1.5, "maximum": -0.3}]}]}})",
         "fittingStyles.S.rules[0].attributes[0]: the range -1.5 to -0.3 leaves out 0"},
        {R"({"S": {"rules": [{"kind": "storyOverset", "attributes": [{"kind": "tracking", "maximum": -5}]}]}})",
         "fittingStyles.S.rules[0].attributes[0]: the range -50 to -5 leaves out 0"},
        {R"({"S": {"rules": [{"kind": "runts", "attributes": [{"kind": "tracking", "steps": 0}]}]}})",
         "fittingStyles.S.rules[0].attributes[0].steps: a number above 0 and at most 100000 is expected"},
        {R"({"S": {"rules": [{"kind": "runts", "attributes": [{"kind": "tracking", "steps": 1000000000}]}]}})",
         "fittingStyles.S.rules[0].attributes[0].steps: a number above 0 and at most 100000 is expected"},
        {R"({"S": {"rules": [{"kind": "runts", "attributes": [{"kind": "tracking", "first": 2}]}]}})",
         "fittingStyles.S.rules[0].attributes[0]: unknown key \"first\""},
        {R"({"S": {"rules": [{"kind": "paragraphWidowsOrphans", "attributes": [{"kind": "keepLinesTogether", "first": 0}]}]}})",
         "fittingStyles.S.rules[0].attributes[0].first: a whole number from 1 to 100 is expected"},
        {R"({"S": {"rules": [{"kind": "runts", "styles": ["Quote"], "attributes": ["tracking"]}]}})",
         "fittingStyles.S.rules[0].styles[0]: no paragraph style named \"Quote\""},
        {R"({"S": {"rules": [{"kind": "contentsWidowsOrphans", "styles": ["Body"], "attributes": ["leading"]}]}})",
         "fittingStyles.S.rules[0].styles[0]: no contents style named \"Body\""},
        {R"({"S": {"rules": [{"kind": "indexWidowsOrphans", "styles": ["Body"], "attributes": ["leading"]}]}})",
         "fittingStyles.S.rules[0].styles: rules of this kind are not restricted to styles"},
        {R"({"S": {"rules": [{"kind": "runts", "attributes": ["tracking"], "options": {"x": 1}}]}})",
         "fittingStyles.S.rules[0].options: no rule option \"x\" (the options: line_count, "},
        {R"({"S": {"rules": [{"kind": "atLeastLines", "attributes": ["tracking"], "options": {"line_count": 2.5}}]}})",
         "fittingStyles.S.rules[0].options.line_count: a whole number from "},
        // A count of lines is at least 1; characters, percent and points are never below 0.
        {R"({"S": {"rules": [{"kind": "atMostLines", "attributes": ["tracking"], "options": {"line_count": -3}}]}})",
         "fittingStyles.S.rules[0].options.line_count: a whole number from 1 to 2147483647 is expected"},
        {R"({"S": {"rules": [{"kind": "shortLastColumn", "attributes": ["tracking"], "options": {"min_line_count_in_last_column": 0}}]}})",
         "fittingStyles.S.rules[0].options.min_line_count_in_last_column: a whole number from 1 to "},
        {R"({"S": {"rules": [{"kind": "runts", "attributes": ["tracking"], "options": {"runts_characters": -1}}]}})",
         "fittingStyles.S.rules[0].options.runts_characters: a number from 0 to 100000 is expected"},
        {R"({"S": {"rules": [{"kind": "columnHoles", "attributes": ["leading"], "options": {"max_distance_to_bottom": -0.5}}]}})",
         "fittingStyles.S.rules[0].options.max_distance_to_bottom: a number from 0 to 100000 is expected"},
        {R"({"S": {"rules": [{"kind": "columnHoles", "attributes": ["leading"], "options": {"max_distance_to_bottom": 100001}}]}})",
         "fittingStyles.S.rules[0].options.max_distance_to_bottom: a number from 0 to 100000 is expected"},
        {R"({"S": {"rules": [{"kind": "runts", "attributes": ["tracking"], "options": {"runts_characters": "6"}}]}})",
         "fittingStyles.S.rules[0].options.runts_characters: a number is expected"},
        {R"({"S": {"rules": [{"kind": "runts", "attributes": ["tracking"], "options": {"runts_based_on_characters": 1}}]}})",
         "fittingStyles.S.rules[0].options.runts_based_on_characters: "},
        {R"({"S": {"rules": [{"kind": "contentsWidowsOrphans", "attributes": ["leading"], "options": {"widow_orphan_para_level": [1]}}]}})",
         "fittingStyles.S.rules[0].options.widow_orphan_para_level: a string is expected"},
        {R"({"S": {"rules": [{"kind": "runts", "attributes": ["tracking"]}, {"kind": "runts", "attributes": ["tracking"]}]}})",
         "fittingStyles.S.rules[1]: the rule equals an earlier rule of the style"},
        {R"({"[Mine]": {"rules": [{"kind": "runts", "attributes": ["tracking"]}]}})",
         "fittingStyles.[Mine]: the style cannot be made"},
        {R"({"": {"rules": [{"kind": "runts", "attributes": ["tracking"]}]}})",
         "fittingStyles.: a fitting style needs a name"},
        // The starter style "Fix Runts" by the name it shows and by its stored key.
        {R"({"Fix Runts": {"rules": [{"kind": "runts", "attributes": ["tracking"]}]},
             "0xBA400kFixWidowsPellixStyleStringKey": {"rules": [{"kind": "runts", "attributes": ["leading"]}]}})",
         "fittingStyles.0xBA400kFixWidowsPellixStyleStringKey: the fitting style \"Fix Runts\" is declared here a "
         "second time"},
        {R"({"S": {"rules": [{"kind": "balanceColumns", "attributes": "leading"}]}})",
         "fittingStyles.S.rules[0].attributes: a list is expected"},
    };
    // The count of open documents is taken once, so every refusal can be checked to leave no
    // document of its own open.
    auto app = fSession.Application();
    const int32 open = app->CountDocuments();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        std::string message;
        EXPECT_FALSE(Read(Describe(c.section), &message));
        // rfind with position 0 can match only at index 0, so this checks that the message starts
        // with the expected text.
        EXPECT_EQ(message.rfind(c.message, 0), 0u) << message;
        EXPECT_EQ(app->CountDocuments(), open);
        // A refusal is reported only through the return value and the message; the global error
        // code stays kSuccess.
        EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kSuccess);
    }
}

// A style holds up to 1,000 rules, each compared with those before it; one rule more is refused before any
// of them is made.
TEST_F(DescribedStylesTest, AStyleOfMoreRulesThanItMayHoldIsRefused) {
    // Builds a style of `rules` atLeastLines rules whose line_count runs 1, 2, … so that no rule
    // equals an earlier one. Only the count limit can then refuse it. styleOf(2), for example,
    // gives line counts 1 and 2.
    const auto styleOf = [](int rules) {
        std::string section = R"({"Many": {"rules": [)";
        for (int i = 1; i <= rules; ++i)
            section += std::string(i > 1 ? ", " : "") + R"({"kind": "atLeastLines", "attributes": ["tracking"], )" +
                       R"("options": {"line_count": )" + std::to_string(i) + "}}";
        return section + "]}}";
    };
    std::string message;
    // Exactly 1000 rules are accepted; the message is printed if they are not.
    EXPECT_TRUE(Read(Describe(styleOf(1000)), &message).get() != nullptr) << message;
    // 1001 rules are refused, and the message names the rules list as a whole rather than the
    // extra rule's index.
    EXPECT_TRUE(Read(Describe(styleOf(1001)), &message).get() == nullptr);
    EXPECT_EQ(message, "fittingStyles.Many.rules: a fitting style holds at most 1000 rules");
}

}  // namespace
