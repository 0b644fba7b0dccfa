/*
 * Checks that pellix model data written into a document survives a save and a reopen, and that
 * damaged fitting-style data is refused on open. ModelPersistenceTest makes a new document for
 * each test. SaveCloseAndOpen saves it to a temporary path, closes it, opens it again and
 * refreshes fDoc and fWorkspace, so interfaces held on the old database are released before the
 * call. DamagedStyles builds two styles and two rules in SetUp and may rename them before the
 * save; its parameter may then edit the saved file's objects before the open is tried. Each
 * StyleDamage case pairs one such damage with a fragment the refusal message must contain, or with
 * none for a document that must open.
 */
#include "ModelTestSupport.h"

#include "model/interfaces/IPellixPreferences.h"
#include "model/interfaces/IPellixRule.h"
#include "model/interfaces/IPellixRuleData.h"
#include "model/interfaces/IVessaStyle.h"

#include "app/IApplication.h"
#include "app/IUIColorUtils.h"
#include "db/IDocument.h"
#include "model/interfaces/IPellixChangesTracker.h"
#include "model/interfaces/IPellixPrivateUtils.h"
#include "model/interfaces/IVessaStyleNameTable.h"
#include "objmodel/Utils.h"
#include "support/CaseName.h"
#include "support/TestObjects.h"
#include "support/TextFixtures.h"
#include "text/IComposeScanner.h"
#include "text/ITextCommands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>

namespace {

class ModelPersistenceTest : public corvane::test::ModelSessionTest {
protected:
    void SetUp() override {
        // Each test gets a fresh document; fWorkspace is that document's workspace, not the
        // session's.
        fDoc = fSession.NewDocument();
        InterfacePtr<IDocument> doc(fDoc, UseDefaultIID());
        ASSERT_TRUE(doc);
        fWorkspace = doc->GetDocWorkSpace();
    }
    // For a file that was never written, std::filesystem::remove returns false without throwing,
    // so tests that fail before saving still tear down.
    void TearDown() override { std::filesystem::remove(fPath); }

    // Saves and closes the document, then opens it again.
    void SaveCloseAndOpen() {
        auto app = fSession.Application();
        {
            // The scope releases this IDocument before the document is opened again.
            InterfacePtr<IDocument> doc(fDoc, UseDefaultIID());
            ASSERT_EQ(app->SaveDocumentAs(doc, fPath), kSuccess);
            ASSERT_EQ(app->CloseDocument(doc), kSuccess);
        }
        std::string message;
        // On failure the application's message is printed with the assertion; on success fDoc
        // refers to the reopened document.
        ASSERT_EQ(app->OpenDocument(fPath, &fDoc, &message), kSuccess) << message;
        InterfacePtr<IDocument> doc(fDoc, UseDefaultIID());
        fWorkspace = doc->GetDocWorkSpace();
    }

    // Goes through fDoc, so after SaveCloseAndOpen it gives the reopened database.
    IDataBase* DB() const { return fDoc.GetDataBase(); }

    UIDRef fDoc;
    UIDRef fWorkspace;
    std::string fPath = corvane::test::TempPath("model-persistence");
};

TEST_F(ModelPersistenceTest, StylesRulesAndOptionsSurviveSaveAndOpen) {
    UID styleUID, ruleUID;
    // All objects are made inside one TestObjects::RunCommand on the workspace; the item list it
    // passes is not used.
    ASSERT_EQ(TestObjects::RunCommand(
                  fWorkspace,
                  [&](const UIDList&) {
                      styleUID = DB()->NewUID(kVessaStyleBoss);
                      ruleUID = DB()->NewUID(kPellixRuleFitParagraphToMinLineCountBoss);
                      InterfacePtr<IVessaStyle> style(DB(), styleUID, UseDefaultIID());
                      InterfacePtr<IPellixRule> rule(DB(), ruleUID, UseDefaultIID());
                      InterfacePtr<IPellixRuleData> options(rule, UseDefaultIID());
                      style->SetName("Loose");
                      style->SetMaximumSpaceBetweenAdjustment(2);
                      style->SetKLTEndLinesAdjustment(3);
                      // One attribute entry, font size with 5 steps; after reopening only its
                      // steps value is checked.
                      rule->SetAttributesToAdjust({IPellixRule::PellixAttributeInfo{IPellixRule::FontSize, 5, -1, 1}});
                      rule->SetAllParaSelected(kTrue);
                      rule->SetPellixStyle(UIDRef(DB(), styleUID));
                      options->SetData("line_count", ScriptData::FromInt32(3));
                      // The rule is added only after all its fields, including its style, are set.
                      EXPECT_EQ(style->AddPellixRule(rule), kSuccess);
                  }),
              kSuccess);
    SaveCloseAndOpen();

    InterfacePtr<IVessaStyle> style(DB(), styleUID, UseDefaultIID());
    ASSERT_TRUE(style);
    EXPECT_EQ(style->GetName(), PMString("Loose"));
    EXPECT_EQ(style->GetMaximumSpaceBetweenAdjustment(), 2);
    EXPECT_EQ(style->GetKLTEndLinesAdjustment(), 3);
    ASSERT_EQ(style->GetPellixRuleCount(), 1);
    InterfacePtr<IPellixRule> rule(style->QueryNthPellixRule(0));
    ASSERT_TRUE(rule);
    // The UID check shows the rule comes back as the same object, not as a new one with equal
    // data.
    EXPECT_EQ(::GetUID(rule), ruleUID);
    EXPECT_EQ(rule->GetPellixStyle(), UIDRef(DB(), styleUID));
    EXPECT_EQ(rule->GetLineCount_Obsolete(), 5110);
    ASSERT_EQ(rule->GetAttributesToAdjust().size(), 1u);
    EXPECT_EQ(rule->GetAttributesToAdjust()[0].steps, 5);
    InterfacePtr<IPellixRuleData> options(rule, UseDefaultIID());
    ScriptData out;
    options->GetData("line_count", ScriptData(), out, nullptr);
    EXPECT_EQ(out, ScriptData::FromInt32(3));
}

TEST_F(ModelPersistenceTest, PreferencesSurviveSaveAndOpen) {
    InterfacePtr<IPellixPreferences> prefs(fWorkspace, UseDefaultIID());
    ASSERT_TRUE(prefs);
    ASSERT_EQ(TestObjects::RunCommand(fWorkspace,
                                      [&](const UIDList&) {
                                          prefs->SetMinimumRiverLength(7);
                                          prefs->SetCopyfitMaximumWordSpacing(30);
                                          prefs->setIncludeMasterPages(1);
                                      }),
              kSuccess);
    // Released before the save so nothing is still held on the database that gets closed.
    prefs.reset();
    SaveCloseAndOpen();
    InterfacePtr<IPellixPreferences> read(fWorkspace, UseDefaultIID());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetMinimumRiverLength(), 7);
    EXPECT_EQ(read->GetCopyfitMaximumWordSpacing(), 30);
    // Although 1 was set, the include-master-pages status is expected to read 0 after reopening.
    EXPECT_EQ(read->getStatusOfIncludeMasterPages(), 0);
}

// A tracker rides on the run it was applied to and keeps both change sets through save and open.
TEST_F(ModelPersistenceTest, ChangeTrackersOnTextSurviveSaveAndOpen) {
    // One paragraph of text; RangeData(0, 5) below covers its first word, "Tight".
    const UID story = TextFixtures::BuildStory(DB(), {{"Tight words here"}});
    {
        InterfacePtr<ITextModel> model(DB(), story, UseDefaultIID());
        InterfacePtr<IPellixChangesTracker> tracker(
            static_cast<IPellixChangesTracker*>(CreateObject(kPellixCharChangesAttrBoss, IID_IPELLIXCHANGESTRACKER)));
        // Two entries in two change sets: tracking in the copyfit set and point size in the
        // rule-fix set.
        tracker->IncrementAttributeChange(kTextAttrTrackingBoss, -0.02, IPellixChangesTracker::kCopyfitChanges);
        tracker->IncrementAttributeChange(kTextAttrPointSizeBoss, -0.5, IPellixChangesTracker::kRuleFixChanges);
        // The tracker is carried as an attribute in an AttributeBossList and applied to the
        // character strand by a text attribute command.
        auto list = boost::shared_ptr<AttributeBossList>(new AttributeBossList);
        list->ApplyAttribute(tracker);
        Utils<ITextAttrUtils> utils;
        InterfacePtr<ICommand> cmd(utils->BuildApplyTextAttrCmd(model, RangeData(0, 5), list, kCharAttrStrandBoss));
        ASSERT_EQ(CmdUtils::ProcessCommand(cmd), kSuccess);
    }
    SaveCloseAndOpen();

    // Read back through the compose scanner over the same range, 0 to 5.
    InterfacePtr<IComposeScanner> scanner(DB(), story, UseDefaultIID());
    ASSERT_TRUE(scanner);
    InterfacePtr<IPellixChangesTracker> read(static_cast<IPellixChangesTracker*>(
        scanner->QueryAttributeAt(0, 5, kPellixCharChangesAttrBoss, IID_IPELLIXCHANGESTRACKER)));
    ASSERT_TRUE(read);
    EXPECT_DOUBLE_EQ(read->GetAttributeChange(kTextAttrTrackingBoss, IPellixChangesTracker::kCopyfitChanges).Get(),
                     -0.02);
    EXPECT_DOUBLE_EQ(read->GetAttributeChange(kTextAttrPointSizeBoss, IPellixChangesTracker::kRuleFixChanges).Get(),
                     -0.5);
    // Characters 6 to 10 lie past the first word and its space; there, either no tracker or one
    // whose copyfit set is empty counts as untouched.
    InterfacePtr<IPellixChangesTracker> rest(static_cast<IPellixChangesTracker*>(
        scanner->QueryAttributeAt(6, 10, kPellixCharChangesAttrBoss, IID_IPELLIXCHANGESTRACKER)));
    EXPECT_TRUE(!rest || rest->IsEmpty(IPellixChangesTracker::kCopyfitChanges));
}

// The highlight colours default to the workspace's UI colour swatches, in the session workspace, in a new
// document and in one read from a file.
TEST_F(ModelPersistenceTest, DefaultColoursAreTheUIColourSwatches) {
    InterfacePtr<IPellixPreferences> session(
        UIDRef(fSession.SessionDataBase(), fSession.SessionDataBase()->GetRootUID()), UseDefaultIID());
    InterfacePtr<IPellixPreferences> prefs(fWorkspace, UseDefaultIID());
    Utils<IUIColorUtils> colors;
    ASSERT_TRUE(colors);
    // Both the session workspace and the new document are checked, each against swatches looked up
    // in its own database.
    for (IPellixPreferences* p : {session.get(), prefs.get()}) {
        ASSERT_TRUE(p);
        IDataBase* db = ::GetDataBase(p);
        EXPECT_EQ(p->GetTightenedBackgroundColor(), colors->GetUIColorSwatchUID(9, db));
        EXPECT_EQ(p->GetLoosenedBackgroundColor(), colors->GetUIColorSwatchUID(0, db));
        EXPECT_EQ(p->GetHighlightWSRColor(), colors->GetUIColorSwatchUID(14, db));
        EXPECT_EQ(p->GetHighlightKeepViolationColor(), colors->GetUIColorSwatchUID(23, db));
        // Without this check, all four comparisons could pass with both sides invalid.
        EXPECT_TRUE(p->GetTightenedBackgroundColor().IsValid());
    }
    // Kept before the save, so the reopened document must hold the swatch at the same UID.
    const UID tightened = prefs->GetTightenedBackgroundColor();
    prefs.reset();
    SaveCloseAndOpen();
    InterfacePtr<IPellixPreferences> read(fWorkspace, UseDefaultIID());
    EXPECT_EQ(read->GetTightenedBackgroundColor(), tightened);
}

// ---- damaged fitting styles -----------------------------------------------------------------------------

// What the damaged document was made of: the workspace, the style "Mine" with its two rules, and "Empty", a
// style with no rules (as a script's new style is).
struct MadeStyles {
    // Filled in DamagedStyles::SetUp: rules[0] is the story-overset rule and rules[1] the
    // minimum-line-count rule, both in Mine.
    UID workspace, mine, empty;
    UID rules[2];
};

// For example, UID 26 gives "0x1A"; the expected messages name objects in this form.
std::string Hex(UID uid) {
    std::ostringstream out;
    out << "0x" << std::uppercase << std::hex << uid.Get();
    return out.str();
}

// One saved document damaged in one way: a name no command would give (set before the save), or one object
// of the saved file changed.
struct StyleDamage {
    const char* name;
    // rename runs inside the creating command, before the save; edit changes the saved file;
    // either may be null.
    std::function<void(IVessaStyle* mine, IVessaStyle* empty)> rename;
    std::function<void(corvane::test::SavedFile&, const MadeStyles&)> edit;
    std::function<std::string(const MadeStyles&)> says;  // part of the refusal's message; nil: the document opens
    friend void PrintTo(const StyleDamage& c, std::ostream* os) { *os << c.name; }
};

class DamagedStyles : public ModelPersistenceTest, public ::testing::WithParamInterface<StyleDamage> {
protected:
    void SetUp() override {
        // The base SetUp makes the document first, so fWorkspace and DB() point at it.
        ModelPersistenceTest::SetUp();
        fMade.workspace = fWorkspace.GetUID();
        InterfacePtr<IVessaStyleNameTable> table(fWorkspace, UseDefaultIID());
        ASSERT_TRUE(table);
        ASSERT_EQ(TestObjects::RunCommand(
                      fWorkspace,
                      [&](const UIDList&) {
                          fMade.mine = DB()->NewUID(kVessaStyleBoss);
                          fMade.empty = DB()->NewUID(kVessaStyleBoss);
                          InterfacePtr<IVessaStyle> mine(DB(), fMade.mine, UseDefaultIID());
                          InterfacePtr<IVessaStyle> empty(DB(), fMade.empty, UseDefaultIID());
                          mine->SetName("Mine");
                          empty->SetName("Empty");
                          // n indexes fMade.rules; the loop makes exactly two rules, one of each
                          // kind, both pointing back at Mine.
                          int n = 0;
                          for (ClassID kind :
                               {kPellixRuleFixStoryOversetsBoss, kPellixRuleFitParagraphToMinLineCountBoss}) {
                              fMade.rules[n] = DB()->NewUID(kind);
                              InterfacePtr<IPellixRule> rule(DB(), fMade.rules[n++], UseDefaultIID());
                              rule->SetAllParaSelected(kTrue);
                              rule->SetPellixStyle(UIDRef(DB(), fMade.mine));
                              EXPECT_EQ(mine->AddPellixRule(rule), kSuccess);
                          }
                          // Both styles go into the workspace's style name table, Empty included
                          // even though it has no rules.
                          table->AddStyle(fMade.mine);
                          table->AddStyle(fMade.empty);
                          // Runs inside the creating command, so a name that no command would give
                          // is stored as the document's own data.
                          if (GetParam().rename) GetParam().rename(mine, empty);
                      }),
                  kSuccess);
    }

    MadeStyles fMade;
};

// Leaves the object `which` picks out of the file.
auto LeaveOut(UID (*which)(const MadeStyles&)) {
    // The returned callable erases the first saved object whose uid matches; it asserts the object
    // is there, so a wrong target fails the case instead of testing nothing.
    return [which](corvane::test::SavedFile& f, const MadeStyles& made) {
        const uint32 uid = which(made).Get();
        const auto it = std::find_if(f.objects.begin(), f.objects.end(), [&](const auto& o) { return o.uid == uid; });
        ASSERT_NE(it, f.objects.end());
        f.objects.erase(it);
    };
}

// Makes the data of implementation `impl` of object `holder` name `to` where it named `from` (once).
void Repoint(corvane::test::SavedFile& f, UID holder, ImplementationID impl, UID from, UID to) {
    std::vector<uint8>* data = f.Frame(holder, impl);
    ASSERT_TRUE(data);
    const uint32 was = from.Get(), now = to.Get();
    // The UID's four bytes are searched for in the host's byte order, which is the order the test
    // expects the frame to hold them in.
    const auto* pattern = reinterpret_cast<const uint8*>(&was);
    const auto at = std::search(data->begin(), data->end(), pattern, pattern + 4);
    ASSERT_NE(at, data->end());
    // A second match would make the edit ambiguous, so the case stops there.
    ASSERT_EQ(std::search(at + 1, data->end(), pattern, pattern + 4), data->end()) << "named more than once";
    // Overwrites the four bytes in place, so the frame's size does not change.
    std::memcpy(&*at, &now, 4);
}

auto Rename(const char* name) {
    // Only Mine is renamed; Empty keeps its name.
    return [name](IVessaStyle* mine, IVessaStyle*) { mine->SetName(name); };
}

// A fixed part of the message.
auto Says(const char* text) {
    // The message is only checked to contain this text, so a fragment is enough.
    return [text](const MadeStyles&) { return std::string(text); };
}

// The fitting styles of a saved document are refused on open when an entry of the style list or a rule of a
// style names an object the file does not hold or one of another kind, or when two styles go by one name
// (or one by none); the message names the object and escapes control characters. A style without rules, as
// the program saves one, opens.
TEST_P(DamagedStyles, AreRefusedOnOpenSayingWhat) {
    auto app = fSession.Application();
    {
        InterfacePtr<IDocument> doc(fDoc, UseDefaultIID());
        ASSERT_EQ(app->SaveDocumentAs(doc, fPath), kSuccess);
        ASSERT_EQ(app->CloseDocument(doc), kSuccess);
    }
    // Cases without an edit open the file as saved, so only their rename can make the open fail.
    if (GetParam().edit) {
        corvane::test::SavedFile file = corvane::test::SavedFile::Read(fPath);
        ASSERT_NO_FATAL_FAILURE(GetParam().edit(file, fMade));
        file.Write(fPath);
    }
    // Counted before the open, to show that a refused open adds no document.
    const int32 before = app->CountDocuments();
    std::string message;
    UIDRef opened;
    const ErrorCode e = app->OpenDocument(fPath, &opened, &message);
    // With no expected message, the document must open with both styles and their rule counts
    // intact, and is then closed again.
    if (!GetParam().says) {
        ASSERT_EQ(e, kSuccess) << message;
        InterfacePtr<IVessaStyle> mine(opened.GetDataBase(), fMade.mine, UseDefaultIID());
        InterfacePtr<IVessaStyle> empty(opened.GetDataBase(), fMade.empty, UseDefaultIID());
        ASSERT_TRUE(mine && empty);
        EXPECT_EQ(mine->GetPellixRuleCount(), 2);
        EXPECT_EQ(empty->GetPellixRuleCount(), 0);
        InterfacePtr<IDocument> doc(opened, UseDefaultIID());
        EXPECT_EQ(app->CloseDocument(doc), kSuccess);
        return;
    }
    // A refused document reports kCorruptDataError and leaves the document count unchanged.
    EXPECT_EQ(e, kCorruptDataError) << message;
    EXPECT_EQ(app->CountDocuments(), before);
    EXPECT_NE(message.find(GetParam().says(fMade)), std::string::npos) << message;
    // No byte below 0x20 may appear; the c >= 0 test keeps bytes of 0x80 and above, which are
    // negative where char is signed, from counting as control characters.
    EXPECT_TRUE(std::none_of(message.begin(), message.end(), [](char c) { return c >= 0 && c < 0x20; })) << message;
}

INSTANTIATE_TEST_SUITE_P(
    Persistence, DamagedStyles,
    ::testing::Values(
        StyleDamage{"intact", nullptr, nullptr, nullptr},
        StyleDamage{"first_rule_left_out", nullptr, LeaveOut([](const MadeStyles& m) { return m.rules[0]; }),
                    [](const MadeStyles& m) {
                        return "\"Mine\" (object " + Hex(m.mine) + ") lists object " + Hex(m.rules[0]) +
                               " as a rule, which the file does not hold";
                    }},
        StyleDamage{"rule_of_another_kind", nullptr,
                    [](corvane::test::SavedFile& f, const MadeStyles& m) {
                        // Mine's persisted rule list is made to name Empty, a style, in place of
                        // rules[1].
                        Repoint(f, m.mine, kVessaStylePersistImpl, m.rules[1], m.empty);
                    },
                    [](const MadeStyles& m) { return "lists object " + Hex(m.empty) + " as a rule, which is no rule"; }},
        StyleDamage{"style_left_out", nullptr, LeaveOut([](const MadeStyles& m) { return m.mine; }),
                    [](const MadeStyles& m) {
                        return "the style list names object " + Hex(m.mine) + ", which the file does not hold";
                    }},
        StyleDamage{"listed_style_of_another_kind", nullptr,
                    [](corvane::test::SavedFile& f, const MadeStyles& m) {
                        // The workspace's style table is made to name rules[0], a rule, in place
                        // of Mine.
                        Repoint(f, m.workspace, kVessaStyleNameTableImpl, m.mine, m.rules[0]);
                    },
                    [](const MadeStyles& m) {
                        return "the style list names object " + Hex(m.rules[0]) + ", which is no fitting style";
                    }},
        StyleDamage{"no_name", Rename(""), nullptr,
                    [](const MadeStyles& m) { return "the fitting style (object " + Hex(m.mine) + ") has no name"; }},
        StyleDamage{"name_of_the_default_style", Rename("[Default]"), nullptr,
                    Says("two fitting styles are named \"[Default]\"")},
        // Stored as itself, the name the widows starter style (stored as a key) shows.
        StyleDamage{"name_a_starter_style_shows",
                    [](IVessaStyle* mine, IVessaStyle*) {
                        Utils<IPellixPrivateUtils> utils;
                        // The shown name comes from the key through IPellixPrivateUtils, so Mine
                        // stores as its own name what the starter style shows.
                        mine->SetName(utils->GetShownStyleName(PMString("0xBA400kFixWidowsPellixStyleStringKey")));
                    },
                    nullptr, Says("two fitting styles are named")},
        StyleDamage{"one_name_with_control_characters",
                    [](IVessaStyle* mine, IVessaStyle* empty) {
                        // Both styles get the same name, holding a newline and an escape; the
                        // expected message shows them as \n and \x1B, and they must not pass
                        // through as raw control bytes.
                        mine->SetName("a\nb\x1B[31m");
                        empty->SetName("a\nb\x1B[31m");
                    },
                    nullptr, Says("two fitting styles are named \"a\\nb\\x1B[31m\"")}),
    CaseName());

}  // namespace
