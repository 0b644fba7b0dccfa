/*
 * Tests the default style "[Default]" and the three starter styles a style workspace holds, along
 * with what a new or reopened document takes from them. ExpectDefaultStyles compares a workspace
 * against the table in ExpectedStyles and is used both for the session workspace and for a new
 * document's workspace. The OpenedDocumentTest cases go through SaveAndReopen, which saves a new
 * document to fPath after an edit and then opens it again. They check that opening puts back a
 * missing "[Default]", brings old starter styles up to date, and leaves an unchanged document
 * byte-identical when saved again.
 */
#include "StyleLifeSupport.h"

#include "model/interfaces/IPellixPreferences.h"
#include "model/interfaces/IPellixStyleCmdData.h"

#include "app/IApplication.h"
#include "db/DataBase.h"
#include "support/TestObjects.h"
#include "text/IStyles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {
using namespace corvane::test;
using Kinds = std::vector<int32>;

const char* const kDefault = "[Default]";
// The starter style names are compared as plain strings against StyleNames and looked up by
// StyleNamed, so they must match the names the workspace stores exactly.
const char* const kHoles = "0xBA400kFillColumnHoleProfileStringKey";
const char* const kWidows = "0xBA400kFixWidowsPellixStyleStringKey";
const char* const kOversets = "0xBA400kFixOversetsPellixStyleStringKey";

// AttributeKinds is compared with EXPECT_EQ on vectors, so the attribute kinds must also appear in
// this exact order.
const Kinds kSpacing{IPellixRule::WordSpacing, IPellixRule::LetterSpacing, IPellixRule::GlyphScaling};

// One expected rule: its kind, attribute kinds and options.
struct ExpectedRule {
    ClassID kind;
    Kinds attributes;
    std::vector<std::pair<const char*, ScriptData>> options;
};

// A widows rule must carry exactly these options: OptionCount must equal the size of this list,
// and Option must equal each value by key.
std::vector<std::pair<const char*, ScriptData>> Runts() {
    return {{"runts_based_on_characters", ScriptData::FromBoolean(kTrue)},
            {"runts_characters", ScriptData::FromReal(6.0)},
            {"runts_line_length", ScriptData::FromReal(15.0)}};
}
std::vector<std::pair<const char*, ScriptData>> Holes() {
    return {{"ignore_holes_greater_than", ScriptData::FromReal(48.0)},
            {"max_distance_to_bottom", ScriptData::FromReal(12.0)}};
}

// The rules each default and starter style is made with.
const std::vector<std::pair<const char*, std::vector<ExpectedRule>>>& ExpectedStyles() {
    // The table is built once and shared by every test. Styles are looked up by name, so their
    // order here does not matter, but rules are checked by index, so each style's rule order must
    // match the model's.
    static const std::vector<std::pair<const char*, std::vector<ExpectedRule>>> styles{
        {kDefault,
         {{kPellixRuleFixParagraphWidowsBoss, kSpacing, Runts()}, {kPellixRuleFixStoryOversetsBoss, kSpacing, {}}}},
        {kHoles,
         {{kPellixRuleFillColumnHolesBoss, {IPellixRule::WordSpacing, IPellixRule::LetterSpacing}, Holes()},
          {kPellixRuleFillColumnHolesBoss, {IPellixRule::GlyphScaling, IPellixRule::Tracking}, Holes()}}},
        {kWidows,
         {{kPellixRuleFixParagraphWidowsBoss, {IPellixRule::WordSpacing, IPellixRule::LetterSpacing}, Runts()},
          {kPellixRuleFixParagraphWidowsBoss, {IPellixRule::Tracking, IPellixRule::GlyphScaling}, Runts()}}},
        {kOversets,
         {{kPellixRuleFixStoryOversetsBoss, kSpacing, {}},
          {kPellixRuleFixStoryOversetsBoss,
           {IPellixRule::SpaceBefore, IPellixRule::SpaceAfter, IPellixRule::SpaceBetween},
           {}},
          {kPellixRuleFixStoryOversetsBoss, {IPellixRule::Leading}, {}}}},
    };
    return styles;
}

// Checks that a workspace holds the four styles (in the order given) with their rules, limits and options,
// and "[Default]" current.
void ExpectDefaultStyles(const IWorkspace* workspace, const std::vector<std::string>& order) {
    // The caller supplies the order because the session and a new document list the same four
    // styles differently.
    EXPECT_EQ(StyleNames(workspace), order);
    InterfacePtr<IVessaStyleNameTable> table(workspace, UseDefaultIID());
    ASSERT_TRUE(table);
    EXPECT_EQ(table->GetCurrentStyle(), ::GetUID(StyleNamed(workspace, kDefault)));
    for (const auto& [name, rules] : ExpectedStyles()) {
        SCOPED_TRACE(name);
        InterfacePtr<IVessaStyle> style = StyleNamed(workspace, name);
        ASSERT_TRUE(style);
        // On a wrong rule count, ASSERT returns from the whole check, skipping the later styles,
        // so NthRule below is never asked for an index past the end.
        ASSERT_EQ(style->GetPellixRuleCount(), int32(rules.size()));
        // The limits the style is reset to.
        EXPECT_EQ(style->GetMinimumWordSpacingAdjustment(), -10);
        EXPECT_EQ(style->GetMaximumGlyphScalingAdjustment(), 3);
        EXPECT_EQ(style->GetStepsTextFrameHeightAdjustment(), 3);
        EXPECT_EQ(style->GetMinimumTextFrameHeightAdjustment(), -14.4);
        EXPECT_EQ(style->GetMaximumSpaceBetweenFootnoteAdjustment(), 12);
        for (size_t i = 0; i < rules.size(); ++i) {
            InterfacePtr<IPellixRule> rule = NthRule(style, int32(i));
            ASSERT_TRUE(rule);
            EXPECT_EQ(::GetClass(rule), rules[i].kind) << i;
            EXPECT_EQ(AttributeKinds(rule), rules[i].attributes) << i;
            EXPECT_TRUE(rule->IsAllParaSelected()) << i;
            EXPECT_TRUE(rule->GetStyles().IsEmpty()) << i;
            EXPECT_EQ(rule->GetPellixStyle(), RefOf(style)) << i;
            EXPECT_EQ(OptionCount(rule), int32(rules[i].options.size())) << i;
            for (const auto& [key, value] : rules[i].options) EXPECT_EQ(Option(rule, key), value) << i << key;
            // Each record takes the style's limits.
            const auto& first = rule->GetAttributesToAdjust().front();
            if (first.kind == IPellixRule::WordSpacing) {
                EXPECT_EQ(first.steps, 10);
                EXPECT_EQ(first.minimum, -10);
                EXPECT_EQ(first.maximum, 10);
            }
        }
    }
}

using DefaultStylesTest = StyleLifeTest;

TEST_F(DefaultStylesTest, SessionWorkspaceStartsWithTheDefaultAndStarterStyles) {
    ExpectDefaultStyles(SessionWorkspace(), {kDefault, kHoles, kWidows, kOversets});
    // The session begins unmodified, with no undo steps.
    EXPECT_FALSE(fSession.SessionDataBase()->IsModified());
    EXPECT_FALSE(CmdUtils::CanUndo());
}

TEST_F(DefaultStylesTest, NewDocumentTakesTheSessionStylesPreferencesAndAttributes) {
    // A style of the user's in the session, and changed preferences.
    UIDRef own;
    ASSERT_EQ(F()->CreatePellixStyle("Tight", SessionWorkspace(), &own), kSuccess);
    InterfacePtr<IPellixPreferences> sessionPrefs(SessionWorkspace(), UseDefaultIID());
    sessionPrefs->setIsIncludeTables(1);  // stores 0
    sessionPrefs->SetCharactesForRunt(4);

    InterfacePtr<IWorkspace> doc = NewDocumentWorkspace();
    ASSERT_TRUE(doc);
    InterfacePtr<IVessaStyle> copied = StyleNamed(doc, "Tight");
    EXPECT_TRUE(copied);
    // Five names: the four default and starter styles plus "Tight" copied from the session.
    EXPECT_EQ(StyleNames(doc).size(), 5u);
    InterfacePtr<IPellixPreferences> prefs(doc, UseDefaultIID());
    EXPECT_EQ(prefs->GetCharactesForRunt(), 4);
    EXPECT_EQ(prefs->getStatusOfIsIncludeTables(), 0);
    EXPECT_EQ(prefs->getStatusOfIncludeFootNotes(), 1);
    // Each highlight colour must name an object in the new document's own database, not only in
    // the session's.
    for (UID c : {prefs->GetTightenedBackgroundColor(), prefs->GetLoosenedBackgroundColor(),
                  prefs->GetHighlightWSRColor(), prefs->GetHighlightKeepViolationColor()})
        EXPECT_TRUE(::GetDataBase(doc)->IsValidUID(c));

    InterfacePtr<ITextAttributes> defaults(StyleUtils::QueryDefaultTextAttributes(::GetDataBase(doc)));
    ASSERT_TRUE(defaults);
    // Both change-tracking attribute classes must be present among the new document's default text
    // attributes.
    for (ClassID kind : {kPellixParaChangesAttrBoss, kPellixCharChangesAttrBoss})
        EXPECT_TRUE(defaults->ContainsClass(kind));
}

// A new document loads the session's styles in the order of their names.
TEST_F(DefaultStylesTest, EveryNewDocumentHoldsTheDefaultStyles) {
    ExpectDefaultStyles(NewDocumentWorkspace(), {kHoles, kOversets, kWidows, kDefault});
}

class OpenedDocumentTest : public StyleLifeTest {
protected:
    // filesystem::remove returns false rather than failing when a test never wrote the file.
    void TearDown() override { std::filesystem::remove(fPath); }

    // Saves a new document after `edit`, closes it and opens it again.
    UIDRef SaveAndReopen(const std::function<void(IWorkspace*)>& edit) { return SaveAndReopenNewDocument(fPath, edit); }
    // Reads the whole file as raw bytes so two saves can be compared byte for byte.
    static std::vector<char> Bytes(const std::string& path) {
        std::ifstream f(path, std::ios::binary);
        return std::vector<char>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    }

    std::string fPath = corvane::test::TempPath("opened-defaults");
};

TEST_F(OpenedDocumentTest, DocumentWithoutDefaultGetsItBackAndStaysUnmodified) {
    const UIDRef doc = SaveAndReopen([&](IWorkspace* ws) {
        InterfacePtr<IVessaStyle> holes = StyleNamed(ws, kHoles);
        // The default style cannot be deleted through the model: take it out of the table directly.
        InterfacePtr<IVessaStyleNameTable> table(ws, UseDefaultIID());
        InterfacePtr<IVessaStyle> def = StyleNamed(ws, kDefault);
        table->RemoveStyle(::GetUID(def));
        // Deleting the holes style as well shows that, after reopening, it returns behind
        // "[Default]" in the name list, while oversets and widows keep their places.
        ASSERT_EQ(F()->DeletePellixStyle(RefOf(holes), ws), kSuccess);
    });
    InterfacePtr<IDocument> opened(doc, UseDefaultIID());
    InterfacePtr<IWorkspace> ws(opened->GetDocWorkSpace(), UseDefaultIID());
    // "[Default]" is made again with the starter styles it comes with; the others stay as they were.
    EXPECT_EQ(StyleNames(ws), (std::vector<std::string>{kOversets, kWidows, kDefault, kHoles}));
    EXPECT_FALSE(doc.GetDataBase()->IsModified());
}

TEST_F(OpenedDocumentTest, UnchangedDocumentSavesTheSameBytes) {
    const UIDRef doc = SaveAndReopen([](IWorkspace*) {});
    EXPECT_FALSE(doc.GetDataBase()->IsModified());
    // These bytes come from the save made before reopening. Saving the reopened document under
    // another name must reproduce them, so opening an unchanged document alters nothing that gets
    // written.
    const auto first = Bytes(fPath);
    auto app = fSession.Application();
    InterfacePtr<IDocument> opened(doc, UseDefaultIID());
    const std::string again = fPath + ".again";
    ASSERT_EQ(app->SaveDocumentAs(opened, again), kSuccess);
    EXPECT_EQ(Bytes(again), first);
    // TearDown removes only fPath, so the second copy is removed here.
    std::filesystem::remove(again);
}

TEST_F(OpenedDocumentTest, OldStarterStylesAreBroughtUpToDate) {
    const UIDRef doc = SaveAndReopen([&](IWorkspace* ws) {
        // An older version's column-hole profile name, and widows rules without options.
        InterfacePtr<IVessaStyle> holes = StyleNamed(ws, kHoles);
        InterfacePtr<ICommand> rename(F()->CreateModifyPellixStyleCmd(RefOf(holes)));
        InterfacePtr<IPellixStyleCmdData> data(rename, UseDefaultIID());
        // After reopening, the holes style must be found under its current name (kHoles) and no
        // longer under this one.
        data->SetName("0xBA400kFixColumnHolesCoarseStringKey");
        ASSERT_EQ(CmdUtils::ProcessCommand(rename), kSuccess);
        InterfacePtr<IVessaStyle> widows = StyleNamed(ws, kWidows);
        InterfacePtr<IPellixRuleData> options(NthRule(widows, 0), UseDefaultIID());
        ASSERT_EQ(TestObjects::RunCommand(
                      RefOf(options),
                      [&](const UIDList&) {
                          // Removing all three runt options leaves rule 0 with none. Reopening
                          // must give it all three back with their default values, for example
                          // runts_characters 6.
                          for (const char* key : {"runts_based_on_characters", "runts_characters", "runts_line_length"})
                              options->RemoveKey(key);
                      }),
                  kSuccess);
        InterfacePtr<IPellixRuleData> second(NthRule(widows, 1), UseDefaultIID());
        ASSERT_EQ(
            TestObjects::RunCommand(
                RefOf(second), [&](const UIDList&) { second->SetData("runts_characters", ScriptData::FromReal(9)); }),
            kSuccess);
        // A rule of another kind that the style was given, with no options of its own.
        UIDRef other;
        // The new rule is appended after the two widows rules, so it is read back as
        // NthRule(widows, 2).
        ASSERT_EQ(F()->CreatePellixRule(RefOf(widows), other, kPellixRuleFitParagraphToMaxLineCountBoss,
                                        UIDList(RefOf(widows).GetDataBase()), 1, {}),
                  kSuccess);
    });
    InterfacePtr<IDocument> opened(doc, UseDefaultIID());
    InterfacePtr<IWorkspace> ws(opened->GetDocWorkSpace(), UseDefaultIID());
    EXPECT_TRUE(StyleNamed(ws, kHoles));
    EXPECT_FALSE(StyleNamed(ws, "0xBA400kFixColumnHolesCoarseStringKey"));
    InterfacePtr<IVessaStyle> widows = StyleNamed(ws, kWidows);
    EXPECT_EQ(OptionCount(NthRule(widows, 0)), 3);
    EXPECT_EQ(Option(NthRule(widows, 0), "runts_characters"), ScriptData::FromReal(6.0));
    // A rule that has options is left alone, and so is a rule of another kind: runt options are no options of
    // its own.
    EXPECT_EQ(Option(NthRule(widows, 1), "runts_characters"), ScriptData::FromReal(9));
    ASSERT_EQ(::GetClass(NthRule(widows, 2)), kPellixRuleFitParagraphToMaxLineCountBoss);
    // A rule of another kind that had no options before the save still has none afterwards: runt
    // options are not filled into it.
    EXPECT_EQ(OptionCount(NthRule(widows, 2)), 0);
}

}  // namespace
