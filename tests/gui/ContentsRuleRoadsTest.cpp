// A contents widow and orphan rule finds the same entries whatever road made it: read from a description, made
// in the edit-rule dialog for all paragraphs, made by a script, copied from a document whose contents style has
// another name, or left naming a contents style that was removed. Only a rule naming one of the document's
// contents styles keeps to the stories that style generates.
#include "DialogTestSupport.h"

#include "gui/dialogs/IEditAttributesDlgData.h"
#include "gui/dialogs/IntNodeID.h"

#include "script/JavaScript.h"
#include "text/ITOCStyles.h"

#include <functional>

namespace corvane::test {
namespace {

namespace RW = RulesPanelWidgets;
namespace EW = EditRuleWidgets;

// Headings in a body story and two contents styles: "Main" generates the contents shown on page 2, where one
// entry stands alone at the bottom of the first frame and one alone at the top of the second (two violations);
// "Spare" generates a contents story that no frame shows. `fitting` is the description's fitting styles.
std::string Book(const std::string& fitting, const char* mainName = "Main") {
    return std::string(R"({"page": {"width": 101, "height": 200, "margins": 20}, "pages": 2,
 "paragraphStyles": {"Mono": {"font": "Liberation Mono", "size": 10, "leading": 12},
                     "Head": {"basedOn": "Mono"}, "Sub": {"basedOn": "Mono"},
                     "TOC1": {"basedOn": "Mono"}, "TOC2": {"basedOn": "Mono"}},
 "defaultStyle": "Mono",
 "frames": [{"page": 1, "story": "s"},
            {"page": 2, "bounds": [20, 20, 61, 66], "story": "toc"},
            {"page": 2, "bounds": [20, 100, 61, 90], "story": "toc"}],
 "stories": {"s": [{"style": "Head", "text": "A"}, {"style": "Sub", "text": "B"}, {"style": "Sub", "text": "C"},
                   {"style": "Head", "text": "D"}, {"style": "Sub", "text": "E"}]},
 "contents": [{"name": ")") +
           mainName + R"(", "story": "toc", "title": "Contents", "entries": [
   {"style": "Head", "level": 1, "entryStyle": "TOC1"}, {"style": "Sub", "level": 2, "entryStyle": "TOC2"}]},
              {"name": "Spare", "story": "spare", "entries": [{"style": "Head", "level": 1}]}],
 "fittingStyles": )" +
           fitting + "}";
}

std::string ContentsStyle(const char* styles) {
    return std::string(R"({"Contents": {"rules": [{"kind": "contentsWidowsOrphans", )") + styles +
           R"("attributes": [{"kind": "leading", "steps": 2, "minimum": -8, "maximum": 8}]}]}})";
}

class ContentsRuleRoadsTest : public DialogTest {
public:
    // The violations the style finds in the document.
    int32 Found(const UIDRef& style) const {
        InterfacePtr<IVessaStyle> fitting(style, UseDefaultIID());
        EXPECT_TRUE(fitting);
        if (!fitting) return -1;
        EXPECT_EQ(Runner()->FindAllRuleViolationsInDocument(fitting.get(), kFalse), kSuccess);
        return Runner()->GetAllRuleViolationCount();
    }
    // Runs a script on the document loaded last (the scripts' documents are in the order they were opened).
    void RunScript(const std::string& source) const {
        const auto outcome = host::script::RunJavaScript(source, "roads.js", kNewestScriptVersion, nullptr);
        ASSERT_TRUE(outcome.succeeded) << outcome.error;
    }
    // A new rule of "[Default]" made in the edit-rule dialog: the contents kind for all paragraphs, with the
    // first attribute offered; then OK on both dialogs.
    UIDRef MadeInTheDialog() {
        OpenStyleDialog(IEditPellixStyleData::kEditStyle, StyleNamed("[Default]"), [&](IDialog*) {
            InterfacePtr<IVessaStyle> working = Working();
            while (working->GetPellixRuleCount() > 0)
                ASSERT_EQ(working->RemovePellixRule(InterfacePtr<IPellixRule>(working->QueryNthPellixRule(0))),
                          kSuccess);
            ASSERT_TRUE(fRobot.SelectRow(kSelectableDialogListWidgetID, IntListNodeID::Create(1)));
            fRobot.ExpectDialog([&](IDialog*) {
                fRobot.ChooseKey(EW::kRuleKind, "0xBA400kFixTocWidowsOrOrphansStringKey");
                InterfacePtr<IEditAttributesDlgData> lists(fRobot.TopDialog()->GetDialogPanel(), UseDefaultIID());
                const auto offered = lists->GetAttributeList(IEditAttributesDlgData::kAvailableAttributes);
                ASSERT_FALSE(offered.empty());
                ASSERT_TRUE(fRobot.SelectRow(EW::kAvailable, IntListNodeID::Create(offered[0].kind)));
                fRobot.Click(EW::kAddAttribute);
                fRobot.OK();
            });
            fRobot.Click(RW::kNewRule);
            fRobot.OK();
        });
        return StyleNamed("[Default]");
    }
};

struct Road {
    const char* name;
    std::function<UIDRef(ContentsRuleRoadsTest&)> make;  // loads the document and makes the rule
    int32 found;
};

TEST_F(ContentsRuleRoadsTest, EveryRoadMakesARuleThatSeesTheDocumentsContents) {
    const Road roads[] = {
        {"described naming no styles",
         [](ContentsRuleRoadsTest& t) {
             t.Load(Book(ContentsStyle("")));
             return t.StyleNamed("Contents");
         },
         2},
        {"described naming the contents style shown",
         [](ContentsRuleRoadsTest& t) {
             t.Load(Book(ContentsStyle(R"("styles": ["Main"], )")));
             return t.StyleNamed("Contents");
         },
         2},
        {"described naming only a contents style no frame shows",
         [](ContentsRuleRoadsTest& t) {
             t.Load(Book(ContentsStyle(R"("styles": ["Spare"], )")));
             return t.StyleNamed("Contents");
         },
         0},
        {"made in the dialog for all paragraphs",
         [](ContentsRuleRoadsTest& t) {
             t.Load(Book("{}"));
             return t.MadeInTheDialog();
         },
         2},
        {"made by a script",
         [](ContentsRuleRoadsTest& t) {
             t.Load(Book("{}"));
             t.RunScript(R"(var style = app.documents[app.documents.length - 1].fittingStyles.add();
style.name = "Contents";
style.contentsWidowOrphanRules.add().attributes = ["leading"];)");
             return t.StyleNamed("Contents");
         },
         2},
        {"given paragraph styles by a script",
         [](ContentsRuleRoadsTest& t) {
             t.Load(Book(ContentsStyle("")));
             t.RunScript(R"(function named(list, name) {
  for (var i = 0; i < list.length; ++i) if (list[i].name === name) return list[i];
}
var doc = app.documents[app.documents.length - 1];
named(doc.fittingStyles, "Contents").rules[0].paragraphStyles = [named(doc.paragraphStyles, "Head")];)");
             return t.StyleNamed("Contents");
         },
         2},
        {"copied from a document whose contents style has another name",
         [](ContentsRuleRoadsTest& t) {
             host::desc::Built source;
             std::string message;
             EXPECT_EQ(host::desc::Read(Book(ContentsStyle(R"("styles": ["Chapters"], )"), "Chapters"), &source,
                                        &message),
                       kSuccess)
                 << message;
             t.Load(Book("{}"));
             InterfacePtr<IDocument> from(source.document, UseDefaultIID());
             InterfacePtr<IWorkspace> sourceSpace(from->GetDocWorkSpace(), UseDefaultIID());
             EXPECT_EQ(t.Facade()->LoadVessaStylesFromWorkspaceToWorkspace(sourceSpace, t.DocWorkspace().get(),
                                                                           ICorvaneFacade::kOverwriteExisting),
                       kSuccess);
             return t.StyleNamed("Contents");
         },
         2},
        {"left naming a contents style that was removed",
         [](ContentsRuleRoadsTest& t) {
             t.Load(Book(ContentsStyle(R"("styles": ["Spare"], )")));
             InterfacePtr<ITOCStyleList> list(t.DocWorkspace(), UseDefaultIID());
             InterfacePtr<IPellixRule> rule(
                 InterfacePtr<IVessaStyle>(t.StyleNamed("Contents"), UseDefaultIID())->QueryNthPellixRule(0));
             EXPECT_TRUE(list->RemoveTOCStyle(rule->GetStyles().At(0)));
             return t.StyleNamed("Contents");
         },
         2},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        const UIDRef style = road.make(*this);
        ASSERT_TRUE(style.GetDataBase());
        EXPECT_EQ(Found(style), road.found);
        // The rule finds the same in the document saved and opened again.
        const std::string name = InterfacePtr<IVessaStyle>(style, UseDefaultIID())->GetName().GetString();
        SaveAndReopen("roads.cvd");
        EXPECT_EQ(Found(StyleNamed(name)), road.found) << "reopened";
    }
}

}  // namespace
}  // namespace corvane::test
