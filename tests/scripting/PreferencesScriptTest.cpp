// The preferences and find options of a workspace through scripting: every property, the values a write
// refuses, the current style, and what a direct write of an include switch leaves behind.
#include "cmd/ICommand.h"
#include "db/IWorkspace.h"
#include "model/interfaces/IPellixPreferences.h"
#include "objmodel/IDataBase.h"
#include "script/ScriptIDs.h"
#include "scripting/ScriptingIDs.h"
#include "support/DescribedDocumentTest.h"
#include "support/ScriptRequests.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>

namespace {

// The preference properties read by All; a write that changed a property left out of this list
// would go unseen by the snapshot comparisons in the tests below.
const std::vector<std::string> kPreferences = {
    "ctsl", "cwsi", "cwsx", "clsi", "clsx", "cgsi", "cgsx", "ctri", "ctrx", "fwot", "fwsl",
    "fwce", "fwcv", "fwll", "fwwo", "fwpe", "fwne", "fwte", "fwie", "fwtr", "tfch", "tewr",
    "tekv", "tftc", "tflc", "tfhc", "tfwr", "tfkv", "tfwl", "tfsc", "tfvr", "ptfc"};
// These properties sit on the find options object rather than on the preferences object, and the
// first test uses this list to pick which object receives each write.
const std::vector<std::string> kFindOptions = {"timp", "tifn", "titb"};

using Snapshot = std::map<std::string, ScriptData>;

// Each test starts from the one-story document loaded in SetUp; the accessors below look the
// document, preferences and find options up again on every call instead of caching them, so no
// reference is held across a write or SaveAndReopen.
class PreferencesScriptTest : public DescribedDocumentTest<HostSession::kPlugIns> {
public:
    void SetUp() override { Load(R"({"stories": {"s": ["Text."]}})"); }
    ScriptObject Document() const { return ScriptObject::Application().Element("docu", 0); }
    // The preferences object is reached through a document property holding a reference to it; the
    // Get result is used without checking whether it succeeded.
    ScriptObject Preferences() const { return ScriptObject(Document().Get("pftp").value); }
    ScriptObject FindOptions() const { return ScriptObject(Document().Get("oftp").value); }
    // Reads each named property once into a map keyed by its name, keeping only the value of each
    // Get result, so two snapshots compare property by property.
    static Snapshot Take(const ScriptObject& object, const std::vector<std::string>& properties) {
        Snapshot s;
        for (const std::string& p : properties) s[p] = object.Get(p).value;
        return s;
    }
    // Every preference and find option of the document.
    Snapshot All() const {
        Snapshot s = Take(Preferences(), kPreferences);
        // The two key lists share no names, so merge moves every find option into the map and
        // leaves none behind in the temporary.
        s.merge(Take(FindOptions(), kFindOptions));
        return s;
    }
    // A swatch of the document other than the one the colour `property` shows.
    ScriptData OtherSwatch(const char* property) const {
        // Walks the document's swatches in order and returns the first whose value differs from
        // what the property shows now: if it shows swatch 0, swatch 1 comes back. With no other
        // swatch an empty value is returned, which the first test rejects.
        const ScriptData current = Preferences().Get(property).value;
        for (int32 n = 0, count = Document().CountOf("swat"); n < count; ++n)
            if (Document().Element("swat", n).Value() != current) return Document().Element("swat", n).Value();
        return ScriptData();
    }
    InterfacePtr<IPellixPreferences> DocumentPreferences() const {
        // Goes around scripting to the document at the database root and the preferences interface
        // on its workspace, so a test can check what the model itself holds.
        InterfacePtr<IDocument> document(fDB, fDB->GetRootUID(), UseDefaultIID());
        return InterfacePtr<IPellixPreferences>(document->GetDocWorkSpace(), UseDefaultIID());
    }
};

TEST_F(PreferencesScriptTest, EveryPreferenceWrittenReadsBackAndNoOtherChanges) {
    ASSERT_TRUE(Preferences().IsObjectType("rpft"));
    ASSERT_TRUE(FindOptions().IsObjectType("offt"));
    // Two swatches are the fewest for which OtherSwatch always finds a colour differing from the
    // current one.
    ASSERT_GE(Document().CountOf("swat"), 2);
    // Taken before any write; flip reads each switch's starting value from it, which is still
    // current when that switch's case runs because each switch is written only once.
    const Snapshot first = All();
    auto flip = [&](const char* p) {
        bool16 b = kFalse;
        (void)first.at(p).GetBoolean(&b);  // a switch reads as one
        return ScriptData::FromBoolean(b ? kFalse : kTrue);
    };
    struct Case {
        std::string property;
        ScriptData value;
        std::vector<std::string> alsoChanged = {};  // properties that show the same preference
    };
    std::vector<Case> cases;
    // Each numeric preference gets its own value: the pre-incremented counter gives 2.25 to the
    // first, 3.25 to the second and 10.25 to the ninth.
    double real = 1.25;
    for (const char* p : {"ctsl", "cwsi", "cwsx", "clsi", "clsx", "cgsi", "cgsx", "ctri", "ctrx"})
        cases.push_back({p, ScriptData::FromReal(real += 1)});
    for (const char* p : {"fwot", "fwsl", "fwce", "fwwo", "fwpe", "fwne", "fwte", "fwie", "fwtr", "tfch", "tewr",
                          "tekv", "timp", "tifn", "titb"})
        cases.push_back({p, flip(p)});
    // Fixed values for the whole-number and enumerator preferences; the loop asserts each differs
    // from the value held when its case runs.
    cases.push_back({"fwcv", ScriptData::FromInt32(-4)});
    cases.push_back({"fwll", ScriptData::FromInt32(40)});
    cases.push_back({"tfwl", ScriptData::FromInt32(7)});
    cases.push_back({"tfsc", EnumeratorValue("tvil")});
    // Colours: another swatch than the one shown when the case runs.
    for (const char* p : {"tftc", "tfwr", "tfkv"}) cases.push_back({p, ScriptData()});
    // These two properties show one preference, so each case lists the other as changed too; tfhc
    // runs second and gets a swatch other than the one tflc just wrote.
    cases.push_back({"tflc", ScriptData(), {"tfhc"}});
    cases.push_back({"tfhc", ScriptData(), {"tflc"}});
    for (Case& c : cases) {
        SCOPED_TRACE(c.property);
        // Colours are chosen only now, from the state left by earlier cases, because the shared
        // preference changes between the two linked cases.
        if (c.value.IsEmpty()) c.value = OtherSwatch(c.property.c_str());
        ASSERT_FALSE(c.value.IsEmpty());
        // The baseline is retaken for each case, so writes from earlier cases are part of what
        // must stay.
        Snapshot expected = All();
        // A value equal to the current one would pass the final comparison even if the write did
        // nothing.
        ASSERT_NE(expected.at(c.property), c.value);
        const bool findOption = std::count(kFindOptions.begin(), kFindOptions.end(), c.property) > 0;
        const ScriptObject object = findOption ? FindOptions() : Preferences();
        const ScriptResult r = object.Put(c.property, c.value);
        ASSERT_TRUE(r.Succeeded()) << r.Message().GetString();
        expected[c.property] = c.value;
        for (const std::string& same : c.alsoChanged) expected[same] = c.value;
        // The whole snapshot must match, so a write that moved any property not named in the case
        // fails here.
        EXPECT_EQ(All(), expected);
    }
}

// Each refused write must return its own error code and leave every preference and find option as
// it was.
TEST_F(PreferencesScriptTest, RefusedWritesReportAndChangeNothing) {
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    ScriptObject session = ScriptObject::Application();
    // A swatch of the application's workspace, used to show that a swatch from another workspace
    // is refused even though it is a swatch.
    const ScriptData sessionSwatch = session.Element("swat", 0).Value();
    const ScriptData style = Document().Element("tfsy", 0).Value();
    struct Case {
        const char* property;
        ScriptData value;
        ErrorCode code;
    } cases[] = {
        {"ctsl", ScriptData::FromReal(0), kScriptValueOutOfRangeError},
        {"ctsl", ScriptData::FromReal(-2), kScriptValueOutOfRangeError},
        {"ctsl", ScriptData::FromReal(nan), kScriptValueOutOfRangeError},
        {"cwsx", ScriptData::FromReal(inf), kScriptValueOutOfRangeError},
        {"cwsi", ScriptData::FromReal(-inf), kScriptValueOutOfRangeError},
        {"cwsi", ScriptData::FromString("wide"), kScriptWrongKindError},
        {"fwcv", ScriptData::FromReal(2.5), kScriptWrongKindError},
        {"fwot", ScriptData::FromString("yes"), kScriptWrongKindError},
        {"tfsc", ScriptData::FromReal(4), kScriptWrongKindError},
        {"tftc", style, kScriptWrongKindError},          // not a swatch
        {"tflc", sessionSwatch, kScriptWrongKindError},  // a swatch of another workspace
        {"tfkv", ScriptData(), kScriptWrongKindError},
        {"tfvr", ScriptData::FromString("9"), kPellixPrefsScriptError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.property);
        const Snapshot before = All();
        EXPECT_EQ(Preferences().Put(c.property, c.value).code, c.code);
        EXPECT_EQ(All(), before);
    }
    // The find option is written through its own object, which the loop above never touches.
    const Snapshot before = All();
    EXPECT_EQ(FindOptions().Put("tifn", ScriptData::FromString("no")).code, kScriptWrongKindError);
    EXPECT_EQ(All(), before);
}

// Some accepted writes are stored as the model allows rather than as written: 0 or -5 for tfwl
// reads back 3 while 1 reads back 1, an unknown enumerator reads back tvid and a string reads back
// tvil.
TEST_F(PreferencesScriptTest, RiverLengthAndScopeAreStoredAsTheModelKnowsThem) {
    struct Case {
        const char* property;
        ScriptData value;
        ScriptData reads;
    } cases[] = {
        {"tfwl", ScriptData::FromInt32(0), ScriptData::FromInt32(3)},
        {"tfwl", ScriptData::FromInt32(-5), ScriptData::FromInt32(3)},
        {"tfwl", ScriptData::FromInt32(1), ScriptData::FromInt32(1)},
        {"tfsc", EnumeratorValue("tvis"), EnumeratorValue("tvis")},
        {"tfsc", EnumeratorValue("tvie"), EnumeratorValue("tvie")},
        {"tfsc", EnumeratorValue("zzzz"), EnumeratorValue("tvid")},
        {"tfsc", ScriptData::FromString("searchSelection"), EnumeratorValue("tvil")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.property);
        // The write must succeed even when the value read back differs from the one written.
        ASSERT_TRUE(Preferences().Put(c.property, c.value).Succeeded());
        EXPECT_EQ(Preferences().Get(c.property).value, c.reads);
    }
}

TEST_F(PreferencesScriptTest, TheCurrentStyleIsOneOfTheWorkspacesOwnStyles) {
    ScriptObject doc = Document();
    // Creating a style in the document also makes it current, as the next assertion checks.
    const ScriptData mine = doc.Create("tfsy").value;
    const ScriptData other = doc.Element("tfsy", 0).Value();
    ASSERT_EQ(Preferences().Get("ptfc").value, mine);  // a new style becomes current
    ASSERT_TRUE(Preferences().Put("ptfc", other).Succeeded());
    EXPECT_EQ(Preferences().Get("ptfc").value, other);
    // A style of the session workspace, or something else that is no style, is refused.
    for (const ScriptData& foreign : {ScriptObject::Application().Element("tfsy", 0).Value(), doc.Value()}) {
        EXPECT_EQ(Preferences().Put("ptfc", foreign).code, kScriptWrongKindError);
        // A refused write leaves the previously chosen style current.
        EXPECT_EQ(Preferences().Get("ptfc").value, other);
    }
    // The session's preferences are the application's.
    ScriptObject sessionPreferences(ScriptObject::Application().Get("pftp").value);
    EXPECT_TRUE(sessionPreferences.Get("ptfc").Succeeded());
    EXPECT_NE(sessionPreferences.Get("ptfc").value, other);
}

TEST_F(PreferencesScriptTest, AnIncludeSwitchIsKeptBySavingAndWrittenAgainWhenAlreadyOn) {
    // The switch starts on, so the next write repeats a value already held.
    ASSERT_EQ(FindOptions().Get("titb").value, ScriptData::FromBoolean(kTrue));
    ASSERT_TRUE(FindOptions().Put("titb", ScriptData::FromBoolean(kTrue)).Succeeded());
    EXPECT_EQ(FindOptions().Get("titb").value, ScriptData::FromBoolean(kTrue));
    ASSERT_TRUE(FindOptions().Put("tifn", ScriptData::FromBoolean(kFalse)).Succeeded());
    // Checked through the model interface rather than scripting, so the write is known to have
    // reached the document's preferences.
    EXPECT_FALSE(DocumentPreferences()->getStatusOfIncludeFootNotes());
    // Both the switch written off and the switch written on again must survive saving and
    // reopening.
    SaveAndReopen("include-switch.corv");
    EXPECT_EQ(FindOptions().Get("tifn").value, ScriptData::FromBoolean(kFalse));
    EXPECT_EQ(FindOptions().Get("titb").value, ScriptData::FromBoolean(kTrue));
}

}  // namespace
