#include "StyleLifeSupport.h"

#include "app/IApplication.h"
#include "desc/DocumentDescription.h"
#include "text/IStyles.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {
using namespace corvane::test;
using Info = IPellixRule::PellixAttributeInfo;

// A document with paragraph styles Quote (based on Body) and Plain.
const char* const kSourceDocument = R"({
    "paragraphStyles": {"Body": {"size": 11}, "Quote": {"basedOn": "Body", "leftIndent": 12},
                        "Plain": {"size": 10}},
    "stories": {"s": [{"style": "Quote", "text": "Quoted."}]}
})";

class StyleCopyingTest : public StyleLifeTest {
protected:
    void TearDown() override {
        for (const std::string& p : fFiles) std::filesystem::remove(p);
    }
    // A document built from a description; its workspace.
    InterfacePtr<IWorkspace> Described(const char* json, UIDRef* document = nullptr) {
        host::desc::Built built;
        std::string message;
        EXPECT_EQ(host::desc::Read(json, &built, &message), kSuccess) << message;
        if (document) *document = built.document;
        InterfacePtr<IDocument> doc(built.document, UseDefaultIID());
        return doc ? InterfacePtr<IWorkspace>(doc->GetDocWorkSpace(), UseDefaultIID()) : InterfacePtr<IWorkspace>();
    }
    static UID ParagraphStyle(const IPMUnknown* workspace, const char* name) {
        InterfacePtr<IStyleGroupManager> manager(
            StyleUtils::QueryStyleManager(::GetDataBase(workspace), IStyleInfo::kParagraphStyle));
        return manager ? manager->FindByName(name) : kInvalidUID;
    }
    // Adds to `ws` the style "Quotes" with a runt rule for the paragraph style Quote only, with options.
    void AddQuoteStyle(IWorkspace* ws) {
        UIDRef style, rule;
        ASSERT_EQ(F()->CreatePellixStyle("Quotes", ws, &style), kSuccess);
        UIDList styles(::GetDataBase(ws));
        styles.Append(ParagraphStyle(ws, "Quote"));
        ASSERT_EQ(F()->CreatePellixRule(style, rule, kPellixRuleFixParagraphWidowsBoss, styles, 0,
                                        {Info{IPellixRule::WordSpacing, 10, -4, 4}}),
                  kSuccess);
        ASSERT_EQ(F()->SetPellixRuleData(rule, "runts_characters", ScriptData::FromReal(3)), kSuccess);
    }
    std::string SaveAs(const UIDRef& document, const char* stem) {
        fFiles.push_back(corvane::test::TempPath(stem));
        InterfacePtr<IDocument> doc(document, UseDefaultIID());
        EXPECT_EQ(fSession.Application()->SaveDocumentAs(doc, fFiles.back()), kSuccess);
        return fFiles.back();
    }
    // Checks the copied rule of "Quotes" in `ws`: its options, and the paragraph styles it applies to.
    static void ExpectQuoteRule(const IWorkspace* ws, bool styleFound) {
        InterfacePtr<IVessaStyle> quotes = StyleNamed(ws, "Quotes");
        ASSERT_TRUE(quotes);
        InterfacePtr<IPellixRule> rule = NthRule(quotes, 0);
        ASSERT_TRUE(rule);
        EXPECT_EQ(Option(rule, "runts_characters"), ScriptData::FromReal(3));
        EXPECT_EQ(rule->GetPellixStyle(), RefOf(quotes));
        EXPECT_EQ(rule->GetStyles().GetDataBase(), ::GetDataBase(ws));
        if (styleFound) {
            EXPECT_FALSE(rule->IsAllParaSelected());
            ASSERT_EQ(rule->GetStyles().Length(), 1);
            EXPECT_EQ(rule->GetStyles().At(0), ParagraphStyle(ws, "Quote"));
            EXPECT_TRUE(rule->IsContainInStyles(ParagraphStyle(ws, "Quote")));
            EXPECT_FALSE(rule->IsContainInStyles(ParagraphStyle(ws, "Plain")));
        } else {
            // The target lacks the style: the rule applies to all paragraphs rather than to none.
            EXPECT_TRUE(rule->IsAllParaSelected());
        }
    }

    std::vector<std::string> fFiles;
};

// From a saved document the rule's paragraph styles are imported with the styles they are based on, and the
// rule keeps its list and flag; all of it survives save, close and open.
TEST_F(StyleCopyingTest, StylesTravelBetweenDocumentsWithTheirParagraphStyles) {
    UIDRef sourceDoc;
    InterfacePtr<IWorkspace> source = Described(kSourceDocument, &sourceDoc);
    AddQuoteStyle(source);
    SaveAs(sourceDoc, "copy-source");
    UIDRef targetDoc = fSession.NewDocument();
    InterfacePtr<IWorkspace> target(InterfacePtr<IDocument>(targetDoc, UseDefaultIID())->GetDocWorkSpace(),
                                    UseDefaultIID());
    ASSERT_FALSE(ParagraphStyle(target, "Quote").IsValid());
    ASSERT_EQ(F()->LoadVessaStylesFromWorkspaceToWorkspace(source, target, ICorvaneFacade::kOverwriteExisting),
              kSuccess);
    EXPECT_TRUE(ParagraphStyle(target, "Body").IsValid());
    ExpectQuoteRule(target, true);

    const std::string path = SaveAs(targetDoc, "copy-target");
    target.reset();
    auto app = fSession.Application();
    ASSERT_EQ(app->CloseDocument(InterfacePtr<IDocument>(targetDoc, UseDefaultIID())), kSuccess);
    std::string message;
    ASSERT_EQ(app->OpenDocument(path, &targetDoc, &message), kSuccess) << message;
    InterfacePtr<IWorkspace> reopened(InterfacePtr<IDocument>(targetDoc, UseDefaultIID())->GetDocWorkSpace(),
                                      UseDefaultIID());
    ExpectQuoteRule(reopened, true);
}

// An unsaved source cannot give its paragraph styles: a target that has them by name keeps the list, one that
// lacks them falls back to all paragraphs.
TEST_F(StyleCopyingTest, ParagraphStylesOfAnUnsavedSourceAreFoundByName) {
    InterfacePtr<IWorkspace> source = Described(kSourceDocument);
    AddQuoteStyle(source);
    InterfacePtr<IWorkspace> withQuote = Described(R"({"paragraphStyles": {"Quote": {}, "Plain": {}},
                                                       "stories": {"s": ["x"]}})");
    InterfacePtr<IWorkspace> without = NewDocumentWorkspace();
    for (IWorkspace* target : {withQuote.get(), without.get()})
        ASSERT_EQ(F()->LoadVessaStylesFromWorkspaceToWorkspace(source, target, ICorvaneFacade::kAddWithNewName),
                  kSuccess);
    ExpectQuoteRule(withQuote, true);
    ExpectQuoteRule(without, false);
}

// A style duplicated through command data into another document keeps its rules' paragraph styles by name.
TEST_F(StyleCopyingTest, DuplicateMapsParagraphStylesByName) {
    InterfacePtr<IWorkspace> source = Described(kSourceDocument);
    AddQuoteStyle(source);
    InterfacePtr<IWorkspace> target = Described(R"({"paragraphStyles": {"Plain": {}, "Quote": {}},
                                                    "stories": {"s": ["x"]}})");
    ASSERT_EQ(F()->CreatePellixDuplicate(StyleNamed(source, "Quotes"), target, nullptr), kSuccess);
    ExpectQuoteRule(target, true);
}

}  // namespace
