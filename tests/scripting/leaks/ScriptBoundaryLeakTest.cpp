// The boundary between the script engine and the host under the leak checker: this program is built with the
// leak sanitizer, which fails it at exit when anything was lost. Arguments whose getters, valueOf or proxy traps
// throw while the host reads them must lose nothing: the engine's error may not jump over the host's objects.
#include "script/JavaScript.h"
#include "support/DescribedDocumentTest.h"

#include <gtest/gtest.h>

namespace {

class ScriptBoundaryLeakTest : public DescribedDocumentTest<HostSession::kPlugIns> {
public:
    void SetUp() override { Load(R"({"stories": {"s": ["Text."]}})"); }
};

TEST_F(ScriptBoundaryLeakTest, ThrowingArgumentsLoseNothing) {
    const auto outcome = host::script::RunJavaScript(R"(
var styles = app.documents[0].fittingStyles;
var style = styles[0];
var rule = style.runtRules.length ? style.runtRules[0] : style.runtRules.add();
var caught = 0;
for (var i = 0; i < 100; i++) {
    try { style.duplicate({get name() { throw new Error("boom"); }}); } catch (e) { caught++; }
    var list = ["tracking", "wordSpacing"];
    Object.defineProperty(list, 1, {get: function () { throw new Error("boom"); }});
    try { rule.attributes = list; } catch (e) { caught++; }
    try { styles.item({valueOf: function () { throw new Error("boom"); }}); } catch (e) { caught++; }
}
if (caught !== 300) throw new Error("caught " + caught);
)",
                                                     "leak.js", kNewestScriptVersion, [](const std::string&) {});
    EXPECT_TRUE(outcome.succeeded) << outcome.error;
}

}  // namespace
