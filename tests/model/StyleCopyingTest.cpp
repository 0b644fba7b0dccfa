#include "StyleLifeSupport.h"

#include "app/IApplication.h"
#include "desc/DocumentDescription.h"
#include "text/AttributeBossList.h"
#include "text/IStyles.h"
#include "text/ITOCStyles.h"

#include <gtest/gtest.h>

#include <algorithm>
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
    // Saves the document, closes it and opens it again (`document` becomes the opened one); its workspace.
    InterfacePtr<IWorkspace> Reopened(UIDRef& document, const char* stem) {
        const std::string path = SaveAs(document, stem);
        auto app = fSession.Application();
        EXPECT_EQ(app->CloseDocument(InterfacePtr<IDocument>(document, UseDefaultIID())), kSuccess);
        std::string message;
        EXPECT_EQ(app->OpenDocument(path, &document, &message), kSuccess) << message;
        InterfacePtr<IDocument> opened(document, UseDefaultIID());
        return opened ? InterfacePtr<IWorkspace>(opened->GetDocWorkSpace(), UseDefaultIID())
                      : InterfacePtr<IWorkspace>();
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
            // The target lacks the style: the rule keeps applying to Quote paragraphs only, of which it has
            // none; it never widens to every paragraph.
            EXPECT_FALSE(rule->IsAllParaSelected());
            EXPECT_EQ(rule->GetStyles().Length(), 0);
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

    target.reset();
    InterfacePtr<IWorkspace> reopened = Reopened(targetDoc, "copy-target");
    ASSERT_TRUE(reopened);
    ExpectQuoteRule(reopened, true);
}

// An unsaved source cannot give its paragraph styles: a target that has them by name keeps the list, one that
// lacks them keeps none of them.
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

// Rules of one style that differed only in paragraph styles the target lacks become equal in the target: they
// are merged into one, and the other styles of the load arrive as well. A partial match keeps the styles
// that exist, without widening to all paragraphs.
TEST_F(StyleCopyingTest, RulesThatBecomeEqualAreMergedAndPartialMatchesKeepWhatExists) {
    InterfacePtr<IWorkspace> source = Described(R"({"paragraphStyles": {"Body": {}, "Head": {}, "Note": {}},
                                                    "stories": {"s": ["x"]}})");
    auto addStyle = [&](const char* name, std::vector<std::vector<const char*>> ruleStyles) {
        UIDRef style, rule;
        ASSERT_EQ(F()->CreatePellixStyle(name, source, &style), kSuccess);
        for (const auto& names : ruleStyles) {
            UIDList styles(::GetDataBase(source));
            for (const char* n : names) styles.Append(ParagraphStyle(source, n));
            ASSERT_EQ(F()->CreatePellixRule(style, rule, kPellixRuleFixParagraphWidowsBoss, styles, 0,
                                            {Info{IPellixRule::WordSpacing, 10, -4, 4}}),
                      kSuccess);
        }
    };
    addStyle("Two Rules", {{"Head"}, {"Note"}});
    addStyle("Partial", {{"Body", "Head"}});
    InterfacePtr<IWorkspace> target = Described(R"({"paragraphStyles": {"Body": {}}, "stories": {"s": ["x"]}})");
    ASSERT_EQ(F()->LoadVessaStylesFromWorkspaceToWorkspace(source, target, ICorvaneFacade::kOverwriteExisting),
              kSuccess);
    InterfacePtr<IVessaStyle> merged = StyleNamed(target, "Two Rules");
    ASSERT_TRUE(merged);
    ASSERT_EQ(merged->GetPellixRuleCount(), 1);
    EXPECT_FALSE(NthRule(merged, 0)->IsAllParaSelected());
    EXPECT_EQ(NthRule(merged, 0)->GetStyles().Length(), 0);

    InterfacePtr<IVessaStyle> partial = StyleNamed(target, "Partial");
    ASSERT_TRUE(partial);
    InterfacePtr<IPellixRule> rule = NthRule(partial, 0);
    EXPECT_FALSE(rule->IsAllParaSelected());
    EXPECT_EQ(rule->GetStyles(), UIDList(::GetDataBase(target), ParagraphStyle(target, "Body")));
}

// A new document gets the session's styles; the default and starter styles are there whatever becomes of the
// user's styles: a session style whose two rules become equal in the new document, and a session style that
// cannot be made there at all (its name is refused), which fails the load.
TEST_F(StyleCopyingTest, NewDocumentsAlwaysHaveTheDefaultAndStarterStyles) {
    InterfacePtr<IWorkspace> session = SessionWorkspace();
    const std::vector<std::string> builtIn = StyleNames(session);
    UIDRef style, rule;
    ASSERT_EQ(F()->CreatePellixStyle("Two Rules", session, &style), kSuccess);
    for (const char* name : {"Head", "Note"}) {
        ASSERT_EQ(StyleCmdUtils::CreateStyle(::GetDataBase(session), IStyleInfo::kParagraphStyle, PMString(name),
                                             kInvalidUID, AttributeBossList(), nullptr),
                  kSuccess);
        ASSERT_EQ(F()->CreatePellixRule(style, rule, kPellixRuleFixStoryOversetsBoss,
                                        UIDList(::GetDataBase(session), ParagraphStyle(session, name)), 0,
                                        {Info{IPellixRule::Leading, 10, -2, 2}}),
                  kSuccess);
    }
    InterfacePtr<IWorkspace> merged = NewDocumentWorkspace();
    std::vector<std::string> expected = builtIn;
    expected.push_back("Two Rules");
    std::vector<std::string> names = StyleNames(merged);
    std::sort(names.begin(), names.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
    InterfacePtr<IVessaStyle> twoRules = StyleNamed(merged, "Two Rules");
    ASSERT_TRUE(twoRules);
    EXPECT_EQ(twoRules->GetPellixRuleCount(), 1);

    // A style whose name a workspace refuses cannot be loaded: the load fails and takes back what it brought.
    InterfacePtr<IVessaStyle> odd = StyleNamed(session, "Two Rules");
    odd->SetName(PMString("[Bracketed]"));
    InterfacePtr<IWorkspace> failed = NewDocumentWorkspace();
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kSuccess);
    names = StyleNames(failed);
    std::sort(names.begin(), names.end());
    std::vector<std::string> defaults = builtIn;
    std::sort(defaults.begin(), defaults.end());
    EXPECT_EQ(names, defaults);
}

// A session rule restricted to Body reaches a described document that defines Body restricted to that Body:
// the document's responders meet the described document complete.
TEST_F(StyleCopyingTest, SessionRulesFindTheParagraphStylesOfDescribedDocuments) {
    InterfacePtr<IWorkspace> session = SessionWorkspace();
    ASSERT_EQ(StyleCmdUtils::CreateStyle(::GetDataBase(session), IStyleInfo::kParagraphStyle, PMString("Body"),
                                         kInvalidUID, AttributeBossList(), nullptr),
              kSuccess);
    UIDRef style, rule;
    ASSERT_EQ(F()->CreatePellixStyle("Body Runts", session, &style), kSuccess);
    ASSERT_EQ(F()->CreatePellixRule(style, rule, kPellixRuleFixParagraphWidowsBoss,
                                    UIDList(::GetDataBase(session), ParagraphStyle(session, "Body")), 0,
                                    {Info{IPellixRule::WordSpacing, 10, -4, 4}}),
              kSuccess);
    InterfacePtr<IWorkspace> described =
        Described(R"({"paragraphStyles": {"Head": {}, "Body": {}}, "stories": {"s": ["x"]}})");
    InterfacePtr<IPellixRule> copied = NthRule(StyleNamed(described, "Body Runts"), 0);
    ASSERT_TRUE(copied);
    EXPECT_FALSE(copied->IsAllParaSelected());
    EXPECT_EQ(copied->GetStyles(), UIDList(::GetDataBase(described), ParagraphStyle(described, "Body")));
}

// A contents rule lists contents styles: they stay through saving and opening, and a copy into another
// document finds that document's contents style of the same name.
TEST_F(StyleCopyingTest, ContentsRulesKeepTheirContentsStyles) {
    const char* const withContents = R"({
        "paragraphStyles": {"Head": {}}, "frames": [{"page": 1, "story": "toc"}, {"page": 1, "story": "s"}],
        "contents": {"name": "Main", "story": "toc", "entries": [{"style": "Head", "level": 1}]},
        "stories": {"s": [{"style": "Head", "text": "A head"}]}})";
    UIDRef sourceDoc;
    InterfacePtr<IWorkspace> source = Described(withContents, &sourceDoc);
    auto contentsStyle = [](const IWorkspace* ws) {
        InterfacePtr<ITOCStyleList> list(ws, UseDefaultIID());
        return list && list->GetNumTOCStyles() > 0 ? list->GetNthTOCStyle(0) : kInvalidUID;
    };
    ASSERT_TRUE(contentsStyle(source).IsValid());
    UIDRef style, rule;
    ASSERT_EQ(F()->CreatePellixStyle("Contents", source, &style), kSuccess);
    ASSERT_EQ(F()->CreatePellixRule(style, rule, kPellixRuleFixTocWidowsOrphansBoss,
                                    UIDList(::GetDataBase(source), contentsStyle(source)), 0,
                                    {Info{IPellixRule::WordSpacing, 10, -4, 4}}),
              kSuccess);
    auto expectContentsRule = [&](const IWorkspace* ws) {
        InterfacePtr<IPellixRule> copy = NthRule(StyleNamed(ws, "Contents"), 0);
        ASSERT_TRUE(copy);
        EXPECT_FALSE(copy->IsAllParaSelected());
        EXPECT_EQ(copy->GetStyles(), UIDList(::GetDataBase(ws), contentsStyle(ws)));
    };

    source.reset();
    InterfacePtr<IWorkspace> reopened = Reopened(sourceDoc, "contents-rule");
    ASSERT_TRUE(reopened);
    expectContentsRule(reopened);

    InterfacePtr<IWorkspace> target = Described(withContents);
    ASSERT_EQ(F()->LoadVessaStylesFromWorkspaceToWorkspace(reopened, target, ICorvaneFacade::kOverwriteExisting),
              kSuccess);
    expectContentsRule(target);
}

}  // namespace
