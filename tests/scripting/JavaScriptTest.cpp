// The JavaScript front end on the plug-ins' objects: names, collections, enumerators as strings, lists as
// arrays, and errors as exceptions a script can catch.
#include "script/JavaScript.h"
#include "support/DescribedDocumentTest.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

class JavaScriptTest : public DescribedDocumentTest<HostSession::kPlugIns> {
public:
    void SetUp() override { Load(R"({"stories": {"s": ["Text."]}})"); }
    // What the script printed, one line each; the error when it failed.
    std::string Run(const std::string& source) const {
        std::string out;
        const auto outcome = host::script::RunJavaScript(source, "test.js", kNewestScriptVersion,
                                                         [&](const std::string& line) { out += line + "\n"; });
        return outcome.succeeded ? out : out + "error: " + outcome.error + "\n";
    }
};

TEST_F(JavaScriptTest, RulesWithTheirKindsAttributesAndLineCounts) {
    EXPECT_EQ(Run(R"(var style = app.documents[0].fittingStyles.add();
var rule = style.exactLineCountRules.add();
rule.attributes = ["wordSpacing", "leading"];
rule.lineCount = 4;
print(rule.objectType, rule.kind, rule.attributes.join(","), rule.lineCount);
print(style.rules.length, style.rules[0].equals(rule), style.runtRules.length);
var other = app.documents[0].fittingStyles.add();
other.runtRules.add();
try { other.runtRules.add(); } catch (e) { print("refused", e.code === 0xBA41B); }
rule.remove();
print(style.rules.length, rule.isValid);
)"),
              "ExactLineCountRule exactLineCount wordSpacing,leading 4\n1 true 0\nrefused true\n0 false\n");
}

TEST_F(JavaScriptTest, ErrorsAreExceptionsWithTheLineThatMadeThem) {
    EXPECT_EQ(Run("var s = app.fittingStyles[0];\ntry { s.maximumWordSpacing = 1e9; } catch (e) { print(e.code, "
                  "e.message); }\ns.stepsFontSize = 0;\n"),
              "30479 The value 1000000000 is out of range for 'maximumWordSpacing'\n"
              "error: test.js:3: Error: The value 0 is out of range for 'stepsFontSize'\n");
}

// A name with a character above U+FFFF, written either way, is saved as UTF-8 (never as the engine's surrogate
// pairs) and reads back whole after the document is opened again.
TEST_F(JavaScriptTest, CharactersAboveTheBasicPlaneAreSavedAsUtf8) {
    ASSERT_EQ(Run("var s = app.documents[0].fittingStyles;\ns.add().name = 'E\xF0\x9F\x98\x80';\n"
                  "s.add().name = 'F\\ud83d\\ude00';\n"),
              "");
    const std::string path = ::testing::TempDir() + "/above-the-plane.cvd";
    InterfacePtr<IApplication> app = fSession.Application();
    ASSERT_EQ(app->SaveDocumentAs(InterfacePtr<IDocument>(fBuilt.document, UseDefaultIID()), path), kSuccess);
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(bytes.find("E\xF0\x9F\x98\x80"), std::string::npos);
    EXPECT_NE(bytes.find("F\xF0\x9F\x98\x80"), std::string::npos);
    EXPECT_EQ(bytes.find("\xED\xA0\xBD"), std::string::npos) << "no surrogate written in three bytes";
    SaveAndReopen("above-the-plane-again.cvd");
    EXPECT_EQ(Run("var d = app.documents; var s = d[d.length - 1].fittingStyles.toArray().filter(function (s) { return "
                  "/\\ude00$/.test(s.name); });\n"
                  "print(s.length, s[0].name.length, s[1].name.charCodeAt(1), s[1].name.charCodeAt(2));\n"),
              "2 3 55357 56832\n");
}

}  // namespace
