// Finding, fixing and removing tracked changes through scripting: on text, a story and a document, with the
// style a call may run.
#include "cmd/ICommand.h"
#include "model/interfaces/ModelIDs.h"
#include "objmodel/IDataBase.h"
#include "script/ScriptIDs.h"
#include "scripting/ScriptingIDs.h"
#include "support/DescribedDocumentTest.h"
#include "support/ScriptRequests.h"

#include <gtest/gtest.h>

namespace {

// A paragraph whose first line stands alone at the bottom of the first column; a little less leading or
// tracking moves it.
constexpr const char* kWidowDocument = R"({"page": {"width": 280, "height": 100, "margins": 20},
 "paragraphStyles": {"Body": {"font": "Liberation Mono", "size": 10, "leading": 12}},
 "defaultStyle": "Body",
 "frames": [{"page": 1, "bounds": [20, 20, 240, 50], "columns": 2, "gutter": 10, "story": "s"}],
 "stories": {"s": ["dark dusk fell over cold moor land when owls woke from dark",
                   "nest deep amid tall oaks upon high hill"]},
 "fittingStyles": {"Widows": {"rules": [
   {"kind": "paragraphWidowsOrphans", "styles": ["Body"], "attributes": ["leading"]}]}}})";

std::string StringOf(const ScriptData& value) {
    PMString s;
    (void)value.GetPMString(s);  // empty when it is none
    return s.GetString();
}

std::vector<ScriptData> Items(const ScriptData& list) {
    std::vector<ScriptData> items;
    (void)list.GetList(items);  // none when it is no list
    return items;
}

class RuleRunScriptTest : public DescribedDocumentTest<HostSession::kPlugIns> {
public:
    void SetUp() override {
        Load(kWidowDocument);
        fDocument = ScriptObject::Application().Element("docu", 0);
        fStory = fDocument.Element("cflo", 0);
        ASSERT_TRUE(fStory.Query());
    }
    ScriptObject Style(const std::string& name) const {
        for (int32 n = 0, count = fDocument.CountOf("tfsy"); n < count; ++n)
            if (StringOf(fDocument.Element("tfsy", n).Get("pnam").value) == name) return fDocument.Element("tfsy", n);
        return ScriptObject();
    }
    ScriptParameters With(const ScriptObject& style) const { return {{ScriptObject::ID("tfsy"), style.Value()}}; }
    std::vector<ScriptData> Run(const ScriptObject& target, const char* method, const ScriptObject& style) const {
        const ScriptResult r = target.Call(method, With(style));
        EXPECT_TRUE(r.Succeeded()) << r.Message().GetString();
        return Items(r.value);
    }
    ScriptObject fDocument, fStory;
};

TEST_F(RuleRunScriptTest, FindingAnswersWithTheViolationsOfThisCallOnly) {
    ScriptObject widows = Style("Widows");
    for (int call = 0; call < 2; ++call) {
        SCOPED_TRACE(call);
        for (const ScriptObject& target : {fDocument, fStory}) {
            const std::vector<ScriptData> found = Run(target, "rtfv", widows);
            ASSERT_EQ(found.size(), 1u);
            const std::vector<ScriptData> entry = Items(found[0]);
            ASSERT_EQ(entry.size(), 3u);
            EXPECT_EQ(entry[0], EnumeratorValue("trwo"));
            EXPECT_EQ(entry[1], ScriptData::FromReal(0));
            ScriptObject text(entry[2]);
            EXPECT_TRUE(text.IsObjectType("ctxt"));
            EXPECT_EQ(StringOf(text.Get("pcnt").value).rfind("nest deep", 0), 0u);
        }
    }
    // A paragraph is searched alone.
    EXPECT_TRUE(Run(fStory.Element("cpar", 0), "rtfv", widows).empty());
    EXPECT_EQ(Run(fStory.Element("cpar", 1), "rtfv", widows).size(), 1u);
}

TEST_F(RuleRunScriptTest, FixingAndRemovingTheChangesBringTheViolationBack) {
    ScriptObject widows = Style("Widows");
    const std::vector<ScriptData> fixed = Run(fStory, "rtfx", widows);
    ASSERT_EQ(fixed.size(), 1u);
    EXPECT_EQ(Items(fixed[0])[1], ScriptData::FromReal(1));
    EXPECT_TRUE(Run(fDocument, "rtfv", widows).empty());

    const ScriptResult removed = fStory.Call("rtfc");
    ASSERT_TRUE(removed.Succeeded()) << removed.Message().GetString();
    EXPECT_EQ(removed.value, ScriptData::FromBoolean(kTrue));
    EXPECT_EQ(Run(fDocument, "rtfv", widows).size(), 1u);

    // Removing the changes of a story is one undo step.
    ASSERT_EQ(CmdUtils::Undo(), kSuccess);
    EXPECT_TRUE(Run(fDocument, "rtfv", widows).empty());
    ASSERT_EQ(fStory.Call("rtfc").value, ScriptData::FromBoolean(kTrue));

    // The document's changes, fixed again and removed again.
    ASSERT_EQ(Run(fDocument, "rtfx", widows).size(), 1u);
    EXPECT_EQ(fDocument.Call("rtfc").value, ScriptData::FromBoolean(kTrue));
    EXPECT_EQ(Run(fStory, "rtfv", widows).size(), 1u);
}

TEST_F(RuleRunScriptTest, OnlyAStyleTheDocumentMayUseRuns) {
    ScriptObject app = ScriptObject::Application();
    // A style of the session whose rules apply to every paragraph may run on the document.
    ScriptObject session(app.Create("tfsy").value);
    ScriptObject rule(session.Create("tpwo").value);
    ASSERT_TRUE(rule.Put("tral", ListValue({EnumeratorValue("trld")})).Succeeded());
    EXPECT_EQ(Run(fStory, "rtfv", session).size(), 1u);
    // Once a rule names a paragraph style of the session, it may not.
    ASSERT_TRUE(rule.Put("trsl", ListValue({app.Element("pstl", 0).Value()})).Succeeded());

    struct Case {
        const char* what;
        ScriptParameters parameters;
        ErrorCode code;
    } cases[] = {
        {"no style", {}, kScriptMissingValueError},
        {"a paragraph style", {{ScriptObject::ID("tfsy"), fDocument.Element("pstl", 1).Value()}},
         kScriptWrongKindError},
        {"a session style naming session paragraph styles", With(session), kScriptWrongKindError},
        {"a style without rules", With(ScriptObject(fDocument.Create("tfsy").value)), kPellixStyleContainsNoRules},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* method : {"rtfv", "rtfx"}) {
            const ScriptResult r = fStory.Call(method, c.parameters);
            EXPECT_EQ(r.code, c.code);
            EXPECT_TRUE(r.value.IsEmpty());
        }
    }
}

}  // namespace
