// Dispatch to providers: the put value converted to its declared kind, Pre and Post around every property
// access, providers chosen by scripting version, methods a plug-in adds to host types, preference objects.
#include "objmodel/HostClasses.h"
#include "objmodel/Utils.h"
#include "script/IScriptProvider.h"
#include "script/IScriptUtils.h"
#include "script/JavaScript.h"
#include "script/ScriptCatalogue.h"
#include "support/DescribedDocumentTest.h"
#include "support/ScriptRequests.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Class IDs for the three provider bosses registered with HOST_CLASS below. Each pairs with the
// implementation ID of the same suffix, and Declare names the bosses as providers of the test
// property, preference property and methods.
constexpr ClassID kTestProviderBoss{0x7FE10001};
constexpr ClassID kTestProvider60Boss{0x7FE10002};
constexpr ClassID kTestPrefsProviderBoss{0x7FE10003};
constexpr ImplementationID kTestProviderImpl{0x7FE10001};
constexpr ImplementationID kTestProvider60Impl{0x7FE10002};
constexpr ImplementationID kTestPrefsProviderImpl{0x7FE10003};

// What the test provider saw.
struct Seen {
    // Names of the provider callbacks in the order they ran. The dispatch-order test compares the
    // whole list with {"pre", "access", "post"}, so logging anything else from a property access
    // would break it.
    std::vector<std::string> calls;
    // Value state of 'zval' as the last put request reported it; it stays kAbsent until a put
    // reaches AccessProperty.
    IScriptRequestData::ValueState state = IScriptRequestData::kAbsent;
    ScriptData value;
    // The value a successful put of 'zval' keeps and a get hands back first. It stays 0 while
    // every put is refused, and the out-of-range test reads that 0 back.
    double stored = 0;
};
// A function-local static gives the provider objects, which the object model creates, and the test
// bodies one shared record. SetUp replaces it with a fresh Seen before each test.
Seen& Log() {
    static Seen seen;
    return seen;
}

// 'zval' on stories: a real that refuses values above 10 with an error report; 'zver' says its version.
class TestProvider : public RepresentScriptProvider {
public:
    using RepresentScriptProvider::RepresentScriptProvider;
    // Pre and Post only log, so a test can show that Post still runs after an access that failed
    // or raised an error report.
    ErrorCode PreAccessProperty(ScriptID, IScriptRequestData*, IScript*) override {
        Log().calls.push_back("pre");
        return kSuccess;
    }
    ErrorCode PostAccessProperty(ScriptID, IScriptRequestData*, IScript*) override {
        Log().calls.push_back("post");
        return kSuccess;
    }
    // Handles only 'zval' and hands every other property to the base class. A get appends two
    // values. A put extracts the value and then acts on its size: above 1000 it throws, above 10
    // it files an out-of-range report, otherwise it stores the value. For example, 4 is stored, 11
    // leaves the stored value as it was, and 5000 throws.
    ErrorCode AccessProperty(ScriptID property, IScriptRequestData* data, IScript* target) override {
        Log().calls.push_back("access");
        if (property != MakeScriptID("zval")) return RepresentScriptProvider::AccessProperty(property, data, target);
        if (data->IsPropertyGet()) {
            data->AppendReturnData(property, ScriptData::FromReal(Log().stored));
            data->AppendReturnData(property, ScriptData::FromReal(-1));  // the script sees the first
            return kSuccess;
        }
        // Recorded before extracting, so the state the dispatcher set survives a failed
        // extraction. A string put such as "four" leaves kNotExtractable here, and
        // ExtractRequestData then fails.
        Log().state = data->GetValueState(property);
        ScriptData v;
        if (data->ExtractRequestData(property, v) != kSuccess) return kFailure;
        Log().value = v;
        PMReal r;
        (void)v.GetPMReal(&r);  // converted to a real by the dispatcher
        // The JavaScript test expects this exception to reach the script as a catchable error with
        // code 1, with the story still usable afterwards.
        if (r > 1000) throw std::runtime_error("the test value broke");
        if (r > 10) {
            // Values above 10 and up to 1000 get an out-of-range report built from the property
            // and the put value. The test then expects kScriptValueOutOfRangeError and a message
            // that contains "11".
            Utils<IScriptErrorUtils> errors;
            (void)errors->SetOutOfRangeErrorData(data, property, v);
            return kSuccess;  // a report fails the request whatever is returned
        }
        // Only values up to 10 get this far, and they become what the next get of 'zval' returns.
        Log().stored = r.Get();
        return kSuccess;
    }
    // 'zver' answers with Version(), which TestProvider60 overrides. Declare gives the two bosses
    // separate version ranges, so the answer shows which provider the dispatcher chose for a
    // request: "5" or "6".
    ErrorCode HandleMethod(ScriptID method, IScriptRequestData* data, IScript* target) override {
        if (method != MakeScriptID("zver")) return RepresentScriptProvider::HandleMethod(method, data, target);
        data->AppendReturnData(method, ScriptData::FromString(Version()));
        return kSuccess;
    }
    virtual const char* Version() const { return "5"; }
};

// Differs only in Version. It is registered as its own boss, so Declare can bind it to
// kScriptVersion60 and later while kTestProviderBoss keeps 5.0.
class TestProvider60 final : public TestProvider {
public:
    using TestProvider::TestProvider;
    const char* Version() const override { return "6"; }
};

class TestPrefsProvider final : public PrefsScriptProvider {
public:
    // Ties the property 'zprf' to the object type 'zpfo'. The test expects each get to yield a new
    // kPreferenceScriptObjectBoss object whose parent is the story, and a put to fail as
    // read-only.
    explicit TestPrefsProvider(IPMUnknown* boss) : PrefsScriptProvider(boss) {
        DefinePreference(MakeScriptID("zpfo"), MakeScriptID("zprf"));
    }
};

// Builds the test vocabulary: the type 'zpfo', two story properties and two entries for one method
// 'zver'. 'zval' declares the kind kReal, so the dispatcher turns a put integer 4 into the real 4
// before the provider sees it.
void Declare(ScriptResources& r) {
    const ScriptID story = MakeScriptID("cflo");
    r.types.push_back({MakeScriptID("zpfo"), ScriptID(0), "TestPreferences"});
    r.properties.push_back(
        {story, MakeScriptID("zval"), "testValue", {ScriptValueKind::kReal}, true, kTestProviderBoss});
    r.properties.push_back({story, MakeScriptID("zprf"), "testPreferences", {}, false, kTestPrefsProviderBoss});
    // The 5.0-only entry for 'zver', served by kTestProviderBoss, which answers "5".
    r.methods.push_back(
        {story, MakeScriptID("zver"), "testVersion", {}, kTestProviderBoss, {kScriptVersion50, kScriptVersion50}});
    // The same method from kScriptVersion60 onward, served by kTestProvider60Boss, which answers
    // "6". A request at 5.0 matches only the entry above.
    r.methods.push_back(
        {story, MakeScriptID("zver"), "testVersion", {}, kTestProvider60Boss, {kScriptVersion60, {32767, 0}}});
}

}  // namespace

CREATE_PMINTERFACE(TestProvider, kTestProviderImpl);
CREATE_PMINTERFACE(TestProvider60, kTestProvider60Impl);
CREATE_PMINTERFACE(TestPrefsProvider, kTestPrefsProviderImpl);
HOST_CLASS({kTestProviderBoss, kInvalidClass, {{IID_ISCRIPTPROVIDER, kTestProviderImpl}}, "kTestProviderBoss"});
HOST_CLASS({kTestProvider60Boss, kInvalidClass, {{IID_ISCRIPTPROVIDER, kTestProvider60Impl}}, "kTestProvider60Boss"});
HOST_CLASS(
    {kTestPrefsProviderBoss, kInvalidClass, {{IID_ISCRIPTPROVIDER, kTestPrefsProviderImpl}}, "kTestPrefsProviderBoss"});
// A static object constructed with Declare; nothing refers to it by name.
[[maybe_unused]] static host::script::HostScriptRegistrar gTestScripting(&Declare);

namespace {

class ScriptProviderTest : public DescribedDocumentTest<HostSession::kNoPlugIns> {
public:
    void SetUp() override {
        // Resets the shared record so calls, state and stored value from one test cannot leak into
        // the next, then loads a document with one story "s".
        Log() = Seen();
        Load(R"({"stories": {"s": ["Text."]}})");
    }
    // The first story of the first document, reached from the application through the same element
    // path a script would use.
    ScriptObject Story() const { return ScriptObject::Application().Element("docu", 0).Element("cflo", 0); }
};

TEST_F(ScriptProviderTest, PutValuesAreConvertedToTheDeclaredKindOrMarkedNotExtractable) {
    ScriptObject story = Story();
    ASSERT_TRUE(story.Put("zval", ScriptData::FromInt32(4)).Succeeded());
    EXPECT_EQ(Log().state, IScriptRequestData::kPresent);
    EXPECT_EQ(Log().value.GetType(), ScriptData::s_real);
    EXPECT_EQ(story.Get("zval").value, ScriptData::FromReal(4));

    // A string that cannot become a real still reaches the provider, marked kNotExtractable.
    // Extraction fails, so the put fails and the stored 4 remains.
    const ScriptResult wrong = story.Put("zval", ScriptData::FromString("four"));
    EXPECT_EQ(Log().state, IScriptRequestData::kNotExtractable);
    EXPECT_EQ(wrong.code, kFailure);
    EXPECT_EQ(story.Get("zval").value, ScriptData::FromReal(4));
}

TEST_F(ScriptProviderTest, PostRunsAfterAFailureAndAReportFailsTheRequest) {
    ScriptObject story = Story();
    // 11 lies in the reported band (above 10, up to 1000). The provider returns kSuccess, yet the
    // request ends with the report's code and message.
    const ScriptResult r = story.Put("zval", ScriptData::FromReal(11));
    EXPECT_EQ(Log().calls, (std::vector<std::string>{"pre", "access", "post"}));
    EXPECT_EQ(r.code, kScriptValueOutOfRangeError);
    EXPECT_NE(r.Message().GetString().find("11"), std::string::npos);
    // Still the initial 0, because the refused put stored nothing. The get gives the first
    // appended value, while returned keeps both appended values.
    EXPECT_EQ(story.Get("zval").value, ScriptData::FromReal(0));
    EXPECT_EQ(story.Get("zval").returned.size(), 2u);
}

TEST_F(ScriptProviderTest, ProvidersAreChosenByTheScriptingVersion) {
    PMString v;
    // At kScriptVersion50 only the 5.0 entry for 'zver' matches, so kTestProviderBoss answers. At
    // kScriptVersion60 the second entry matches.
    ASSERT_EQ(Story().At(kScriptVersion50).Call("zver").value.GetPMString(v), kSuccess);
    EXPECT_EQ(v, PMString("5"));
    ASSERT_EQ(Story().At(kScriptVersion60).Call("zver").value.GetPMString(v), kSuccess);
    EXPECT_EQ(v, PMString("6"));
    // A method added to stories is not one of documents.
    EXPECT_EQ(ScriptObject::Application().Element("docu", 0).Call("zver").code, kScriptMethodNotSupportedError);
}

TEST_F(ScriptProviderTest, PreferenceObjectsAreMadeForEachRequest) {
    ScriptObject story = Story();
    const ScriptResult r = story.Get("zprf");
    ASSERT_TRUE(r.Succeeded());
    ScriptObject prefs(r.value);
    EXPECT_TRUE(prefs.IsObjectType("zpfo"));
    InterfacePtr<IScript> object = prefs.Query();
    ASSERT_TRUE(object);
    EXPECT_EQ(GetClass(object), kPreferenceScriptObjectBoss);
    // The preference object's parent, looked up in the request's context, is the very story the
    // get was made on.
    EXPECT_EQ(InterfacePtr<IScript>(static_cast<IScript*>(object->QueryParent(IID_ISCRIPT, prefs.Context()))).get(),
              story.Query().get());
    // A second get makes a different object, so the pointers differ.
    EXPECT_NE(ScriptObject(story.Get("zprf").value).Query().get(), object.get());
    EXPECT_EQ(story.Put("zprf", ScriptData::FromInt32(1)).code, kScriptReadOnlyPropertyError);
}

// An exception reaches a script as an error it can catch, never through the engine: out of a provider, and out
// of the host's own part of the front end (here the function that takes what the script prints).
TEST_F(ScriptProviderTest, ExceptionsBecomeScriptErrors) {
    std::string printed;
    const auto out = [&](const std::string& line) { printed += line + "\n"; };
    // The put of 5000 throws in the provider, and the script catches it with e.code 1. The later
    // put of 4 and the get that follows show the story still works, printing "then 4".
    const auto run = host::script::RunJavaScript(R"(var story = app.documents[0].stories[0];
try { story.testValue = 5000; } catch (e) { print("caught", e.code); }
story.testValue = 4;
print("then", story.testValue);
)",
                                                 "provider.js", kNewestScriptVersion, out);
    EXPECT_TRUE(run.succeeded) << run.error;
    EXPECT_EQ(printed, "caught 1\nthen 4\n");

    const auto throwing = [](const std::string& line) {
        if (line == "boom") throw std::runtime_error("the output is closed");
    };
    const auto caught =
        host::script::RunJavaScript("try { print('boom'); } catch (e) { print(e.message); }\nprint('boom');\n",
                                    "print.js", kNewestScriptVersion, [&](const std::string& line) {
                                        printed += line + "\n";
                                        throwing(line);
                                    });
    EXPECT_FALSE(caught.succeeded);
    EXPECT_EQ(caught.error, "print.js:2: Error: the host failed: the output is closed");
    // The same string is still collecting output, so the first run's lines come first. "boom"
    // appears twice because each line is appended before the callback throws.
    EXPECT_EQ(printed, "caught 1\nthen 4\nboom\nthe host failed: the output is closed\nboom\n");
}

}  // namespace
