// Documents saved by older versions of the model: a new document is edited into what an older version left,
// saved, its model data version stamped as that version in the file, and opened again; the second
// conversion phase brings it up to date.
#include "StyleLifeSupport.h"

#include "model/interfaces/IPellixPreferences.h"
#include "model/interfaces/ModelIDs.h"

#include "app/IApplication.h"
#include "app/ISession.h"
#include "text/IStyles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

namespace {

using namespace corvane::test;

constexpr const char* kDefault = "[Default]";
constexpr const char* kHoles = "0xBA400kFillColumnHoleProfileStringKey";
constexpr const char* kWidows = "0xBA400kFixWidowsPellixStyleStringKey";
constexpr const char* kOversets = "0xBA400kFixOversetsPellixStyleStringKey";
constexpr const char* kObsoleteColumns = "0xBA400kFixColumnsPellixStyleStringKey";

// Rewrites a saved database with `edit` and puts the checksum right again. The file begins with its magic
// (8 bytes) and format (4), the count of version entries (4) and the entries (plug-in, major, minor; 4 bytes
// each), the root UID (4), the next UID (4), the object count (4) and the objects (UID, class, count of their
// implementations' data, 4 bytes each, then per implementation its ID, the data's length and the data); it ends
// with a checksum (FNV-1a, 8 bytes) of everything before it.
void RewriteSavedFile(const std::string& path, const std::function<void(std::vector<uint8>&)>& edit) {
    std::vector<uint8> bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ASSERT_GT(bytes.size(), 24u);
    edit(bytes);
    uint64 h = 1469598103934665603ull;
    for (size_t i = 0; i + 8 < bytes.size(); ++i) {
        h ^= bytes[i];
        h *= 1099511628211ull;
    }
    std::memcpy(&bytes[bytes.size() - 8], &h, 8);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

int32 Int32At(const std::vector<uint8>& bytes, size_t at) {
    int32 v = 0;
    std::memcpy(&v, &bytes[at], 4);
    return v;
}

// Rewrites the data version stored for `plugin`.
void StampVersion(const std::string& path, PluginID plugin, PluginDataVersion version) {
    RewriteSavedFile(path, [&](std::vector<uint8>& bytes) {
        bool stamped = false;
        for (int32 i = 0; i < Int32At(bytes, 12); ++i) {
            const size_t at = 16 + size_t(i) * 12;
            if (uint32(Int32At(bytes, at)) != plugin.Get()) continue;
            std::memcpy(&bytes[at + 4], &version.major, 4);
            std::memcpy(&bytes[at + 8], &version.minor, 4);
            stamped = true;
        }
        ASSERT_TRUE(stamped) << "the file holds no data of the plug-in";
    });
}

// Rewrites the format number of every rule of `kind` (its rule stream: the count of paragraph styles, their
// UIDs, the all-paragraph-styles flag in 2 bytes, then the format) as an older version stored it: versions
// before line counts became options kept a line-count rule's count there.
void StampRuleFormat(const std::string& path, ClassID kind, ImplementationID stream, int32 format) {
    RewriteSavedFile(path, [&](std::vector<uint8>& bytes) {
        size_t at = 16 + size_t(Int32At(bytes, 12)) * 12 + 8;
        const int32 objects = Int32At(bytes, at);
        at += 4;
        int32 stamped = 0;
        for (int32 i = 0; i < objects; ++i) {
            const uint32 cls = uint32(Int32At(bytes, at + 4));
            const int32 frames = Int32At(bytes, at + 8);
            at += 12;
            for (int32 k = 0; k < frames; ++k) {
                const uint32 impl = uint32(Int32At(bytes, at));
                const size_t length = size_t(Int32At(bytes, at + 4));
                if (cls == kind.Get() && impl == stream.Get()) {
                    const size_t formatAt = at + 8 + 4 + size_t(Int32At(bytes, at + 8)) * 4 + 2;
                    std::memcpy(&bytes[formatAt], &format, 4);
                    ++stamped;
                }
                at += 8 + length;
            }
        }
        ASSERT_GT(stamped, 0) << "the file holds no rule of the kind";
    });
}

class DocumentConversionTest : public StyleLifeTest {
protected:
    void TearDown() override { std::filesystem::remove(fPath); }

    // A new document edited by `edit`, saved as data of `version` (and changed by `onFile`) and opened again;
    // its workspace.
    InterfacePtr<IWorkspace> Convert(PluginDataVersion version, const std::function<void(IWorkspace*)>& edit,
                                     const std::function<void()>& onFile = {}) {
        const UIDRef docRef = SaveAndReopenNewDocument(fPath, edit, [&] {
            StampVersion(fPath, kCorvaneModelPluginID, version);
            if (onFile) onFile();
        });
        InterfacePtr<IDocument> doc(docRef, UseDefaultIID());
        return doc ? InterfacePtr<IWorkspace>(doc->GetDocWorkSpace(), UseDefaultIID()) : InterfacePtr<IWorkspace>();
    }
    UIDRef AddStyle(IWorkspace* workspace, const char* name) {
        UIDRef style;
        EXPECT_EQ(F()->CreatePellixStyle(name, workspace, &style), kSuccess);
        return style;
    }
    UIDRef AddRule(const UIDRef& style, ClassID kind) {
        UIDRef rule;
        EXPECT_EQ(F()->CreatePellixRule(style, rule, kind, UIDList(style.GetDataBase()), 1, {}), kSuccess);
        return rule;
    }
    static std::vector<ClassID> RuleKinds(const IVessaStyle* style) {
        std::vector<ClassID> kinds;
        for (int32 i = 0; style && i < style->GetPellixRuleCount(); ++i) kinds.push_back(::GetClass(NthRule(style, i)));
        return kinds;
    }
    static void RemoveFromTable(IWorkspace* workspace, const char* name) {
        InterfacePtr<IVessaStyle> style = StyleNamed(workspace, name);
        InterfacePtr<IVessaStyleNameTable> table(workspace, UseDefaultIID());
        table->RemoveStyle(::GetUID(style));
    }

    std::string fPath = TempPath("converted");
};

// Versions from 2.19 to 3.2 had no starter styles: they are added, and the styles the document has stay in
// its table with their rules.
TEST_F(DocumentConversionTest, StylesOfVersionsWithoutStarterStylesStayAndTheStarterStylesAreAdded) {
    for (PluginDataVersion version : {PluginDataVersion{2, 20}, PluginDataVersion{3, 2}}) {
        SCOPED_TRACE(std::to_string(version.major) + "." + std::to_string(version.minor));
        InterfacePtr<IWorkspace> workspace = Convert(version, [&](IWorkspace* ws) {
            for (const char* name : {kHoles, kWidows, kOversets}) RemoveFromTable(ws, name);
            AddRule(AddStyle(ws, "Tight"), kPellixRuleFixStoryOversetsBoss);
        });
        ASSERT_TRUE(workspace);
        EXPECT_EQ(StyleNames(workspace), (std::vector<std::string>{kDefault, "Tight", kHoles, kWidows, kOversets}));
        EXPECT_EQ(RuleKinds(StyleNamed(workspace, "Tight")), std::vector<ClassID>{kPellixRuleFixStoryOversetsBoss});
        InterfacePtr<IVessaStyleNameTable> table(workspace, UseDefaultIID());
        EXPECT_EQ(table->GetCurrentStyle(), ::GetUID(StyleNamed(workspace, "Tight"))) << "the current style stays";
    }
}

// Versions 3.3 and 3.4 gave the default style rule kinds it must not have, and an obsolete column profile;
// later versions keep what their default style holds.
TEST_F(DocumentConversionTest, TheMistakesOfThreeThreeAndThreeFourAreUndoneAndOnlyThose) {
    const std::vector<ClassID> added{kPellixRuleFillColumnHolesBoss, kPellixRuleBalanceColumnsBoss,
                                     kPellixRuleFixWidowsOrOrphansBoss};
    for (PluginDataVersion version : {PluginDataVersion{3, 3}, PluginDataVersion{3, 4}, PluginDataVersion{3, 5}}) {
        const bool mended = version.minor != 5;
        SCOPED_TRACE(std::to_string(version.major) + "." + std::to_string(version.minor));
        std::vector<ClassID> before;
        UID obsolete;
        InterfacePtr<IWorkspace> workspace = Convert(version, [&](IWorkspace* ws) {
            InterfacePtr<IVessaStyle> def = StyleNamed(ws, kDefault);
            before = RuleKinds(def);
            for (ClassID kind : added) AddRule(RefOf(def), kind);
            const UIDRef columns = AddStyle(ws, kObsoleteColumns);
            AddRule(columns, kPellixRuleBalanceColumnsBoss);
            obsolete = columns.GetUID();
        });
        ASSERT_TRUE(workspace);
        std::vector<ClassID> expected = before;
        if (!mended) expected.insert(expected.end(), added.begin(), added.end());
        EXPECT_EQ(RuleKinds(StyleNamed(workspace, kDefault)), expected);
        const auto names = StyleNames(workspace);
        EXPECT_EQ(std::count(names.begin(), names.end(), std::string(kObsoleteColumns)), mended ? 0 : 1);
        InterfacePtr<IVessaStyle> gone(::GetDataBase(workspace), obsolete, UseDefaultIID());
        EXPECT_EQ(gone != nullptr, !mended) << "a style taken out of the table is deleted, not left behind";
    }
}

// Version 2.4: the preferences get the values of their time, a bracketed name a trailing space (unless an
// untranslated "[Default]" comes before it), the default style its rules, line counts move into the rules'
// options.
TEST_F(DocumentConversionTest, AVersionTwoFourDocumentPassesThroughEveryStepOfItsAge) {
    InterfacePtr<IWorkspace> workspace = Convert({2, 4}, [&](IWorkspace* ws) {
        InterfacePtr<IPellixPreferences> prefs(ws, UseDefaultIID());
        prefs->SetShouldHilightWhitespaceRivers(1);
        prefs->SetShouldHilightKeepViolations(0);
        prefs->setIncludeFootNotes(1);
        InterfacePtr<IVessaStyle> def = StyleNamed(ws, kDefault);
        UIDList rules(::GetDataBase(def));
        for (int32 i = 0; i < def->GetPellixRuleCount(); ++i) rules.Append(::GetUID(NthRule(def, i)));
        EXPECT_EQ(F()->DeletePellixRules(RefOf(def), rules), kSuccess);
        const UIDRef mine = AddStyle(ws, "Mine");
        InterfacePtr<IVessaStyle>(mine, UseDefaultIID())->SetName(PMString("[Mine]"));
        AddRule(mine, kPellixRuleFitParagraphToExactLineCountBoss);
        // "[Mine]" comes first, so the walk meets it before "[Default]".
        InterfacePtr<IVessaStyleNameTable> table(ws, UseDefaultIID());
        table->RemoveStyle(::GetUID(def));
        table->AddStyle(::GetUID(def));
    }, [&] { StampRuleFormat(fPath, kPellixRuleFitParagraphToExactLineCountBoss, kPellixRuleFitParagraphToExactLineCountImpl, 4); });
    ASSERT_TRUE(workspace);
    InterfacePtr<IPellixPreferences> prefs(workspace, UseDefaultIID());
    EXPECT_EQ(prefs->GetShouldHilightWhitespaceRivers(), 0);
    EXPECT_EQ(prefs->GetShouldHilightKeepViolations(), 1);
    EXPECT_NE(prefs->getStatusOfIncludeFootNotes(), 0);
    EXPECT_EQ(prefs->GetCopyfitSliderLimit(), 10);

    const auto names = StyleNames(workspace);
    EXPECT_NE(std::find(names.begin(), names.end(), "[Mine] "), names.end());
    EXPECT_FALSE(RuleKinds(StyleNamed(workspace, kDefault)).empty()) << "the default rules were added";

    InterfacePtr<IPellixRule> rule = NthRule(StyleNamed(workspace, "[Mine] "), 0);
    ASSERT_TRUE(rule);
    EXPECT_EQ(::GetClass(rule), kPellixRuleFitParagraphToExactLineCountBoss);
    EXPECT_EQ(Option(rule, "line_count").GetType(), ScriptData::s_int32);
    int32 lines = -1;
    ASSERT_EQ(Option(rule, "line_count").GetInt32(&lines), kSuccess);
    EXPECT_EQ(lines, 4) << "the count the old version kept in the rule";
}

// Before 2.5 the default style was called by a translated name: it takes the name "[Default]", so that the
// document has one default style, and gets the default rules.
TEST_F(DocumentConversionTest, TheOldDefaultStyleBecomesTheDefaultStyle) {
    UID old;
    InterfacePtr<IWorkspace> workspace = Convert({2, 4}, [&](IWorkspace* ws) {
        InterfacePtr<IVessaStyle> def = StyleNamed(ws, kDefault);
        old = ::GetUID(def);
        def->SetName(PMString("Default"));
        UIDList rules(::GetDataBase(def));
        for (int32 i = 0; i < def->GetPellixRuleCount(); ++i) rules.Append(::GetUID(NthRule(def, i)));
        EXPECT_EQ(F()->DeletePellixRules(RefOf(def), rules), kSuccess);
    });
    ASSERT_TRUE(workspace);
    const auto names = StyleNames(workspace);
    EXPECT_EQ(std::count(names.begin(), names.end(), std::string(kDefault)), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), std::string("Default")), 0);
    InterfacePtr<IVessaStyle> def = StyleNamed(workspace, kDefault);
    EXPECT_EQ(::GetUID(def), old);
    EXPECT_FALSE(RuleKinds(def).empty()) << "the default rules were added";
}

// A document whose model data a newer version wrote is refused, with both versions named: this version
// could drop what the newer one stored when it saves.
TEST_F(DocumentConversionTest, ADocumentOfANewerVersionIsRefused) {
    auto app = fSession.Application();
    UIDRef docRef = fSession.NewDocument();
    {
        InterfacePtr<IDocument> doc(docRef, UseDefaultIID());
        ASSERT_EQ(app->SaveDocumentAs(doc, fPath), kSuccess);
        ASSERT_EQ(app->CloseDocument(doc), kSuccess);
    }
    const PluginDataVersion current = fSession.Get()->GetPluginDataVersion(kCorvaneModelPluginID);
    const PluginDataVersion newer{current.major, current.minor + 1};
    StampVersion(fPath, kCorvaneModelPluginID, newer);
    std::string message;
    const int32 open = app->CountDocuments();
    EXPECT_NE(app->OpenDocument(fPath, &docRef, &message), kSuccess);
    const auto text = [](const PluginDataVersion& v) { return std::to_string(v.major) + "." + std::to_string(v.minor); };
    EXPECT_NE(message.find(text(newer)), std::string::npos) << message;
    EXPECT_NE(message.find(text(current)), std::string::npos) << message;
    EXPECT_EQ(app->CountDocuments(), open);
}

}  // namespace
