// Fitting styles through scripting: the style collections, every property, new, delete and duplicate.
#include "model/interfaces/IVessaStyle.h"
#include "model/interfaces/IVessaStyleNameTable.h"
#include "model/interfaces/ModelIDs.h"
#include "objmodel/IDataBase.h"
#include "script/ScriptIDs.h"
#include "support/DescribedDocumentTest.h"
#include "support/ScriptRequests.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

namespace {

// Translating the key through the host's string tables means the expected default names follow the
// loaded language instead of being written out here.
PMString Text(const char* key) {
    PMString s(key);
    s.Translate();
    return s;
}

// A read failure is ignored, so a style whose name cannot be read compares as the empty string.
std::string NameOf(const ScriptObject& style) {
    PMString name;
    (void)style.Get("pnam").value.GetPMString(name);  // empty when it cannot be read
    return name.GetString();
}

// NaN never equals itself, so a property that cannot be read makes any comparison of values, or of
// snapshots holding it, fail.
double RealOf(const ScriptResult& r) {
    PMReal v(std::numeric_limits<double>::quiet_NaN());
    (void)r.value.GetPMReal(&v);  // NaN when it cannot be read
    return v.Get();
}

// The writable numeric properties of a style.
const std::vector<std::string> kRealProperties = {
    "ctsl", "cwsi", "cwsx", "clsi", "clsx", "cgsi", "cgsx", "ctri", "ctrx", "mafo", "mifs", "safs",
    "male", "mile", "sale", "matr", "mint", "sats", "mahs", "mihs", "sahs", "masb", "misb", "sasb",
    "masa", "misa", "sasa", "mast", "mist", "sasu", "maws", "miws", "saws", "mals", "mils", "sals",
    "mxgs", "migs", "sags", "maal", "mial", "saal", "matf", "mitf", "mmsf", "mimf", "mabf", "mibf"};

class StyleScriptTest : public DescribedDocumentTest<HostSession::kPlugIns> {
public:
    void SetUp() override { Load(R"({"stories": {"s": ["Text."]}})"); }
    ScriptObject App() const { return ScriptObject::Application(); }
    ScriptObject Document() const { return App().Element("docu", 0); }
    // The document's style of that name (an empty object when there is none).
    ScriptObject StyleNamed(const std::string& name) const {
        ScriptObject doc = Document();
        for (int32 n = 0, count = doc.CountOf("tfsy"); n < count; ++n)
            if (NameOf(doc.Element("tfsy", n)) == name) return doc.Element("tfsy", n);
        return ScriptObject();
    }
    // Comparing snapshots taken before and after one write checks that the write changed exactly
    // the one property and no other.
    std::map<std::string, double> Snapshot(const ScriptObject& style) const {
        std::map<std::string, double> values;
        for (const std::string& p : kRealProperties) values[p] = RealOf(style.Get(p));
        return values;
    }
    // The create's result code is not checked; callers assert Query or rely on later reads
    // failing.
    ScriptObject NewStyle() const { return ScriptObject(Document().Create("tfsy").value); }
};

TEST_F(StyleScriptTest, TheApplicationAndEachDocumentListTheirWorkspacesStyles) {
    const int32 sessionCount = App().CountOf("tfsy");
    ASSERT_GT(sessionCount, 0);
    // The session must already hold at least one style, or the equal counts would prove nothing.
    EXPECT_EQ(Document().CountOf("tfsy"), sessionCount);  // a new document copies the session's styles
    EXPECT_FALSE(StyleNamed("[Default]").Query() == nullptr);
    ScriptObject style = Document().Element("tfsy", 0);
    EXPECT_TRUE(style.IsObjectType("tfsy"));
    // A document's style has the document as its parent, a session style the session workspace.
    InterfacePtr<IScript> object = style.Query();
    InterfacePtr<IPMUnknown> parent(object->QueryParent(IID_IDOCUMENT, style.Context()));
    // The document's own UID is the database's root UID, so this checks that the style's parent is
    // the document itself.
    EXPECT_EQ(GetUID(parent), fDB->GetRootUID());
    InterfacePtr<IScript> sessionStyle = App().Element("tfsy", 0).Query();
    InterfacePtr<IPMUnknown> workspace(sessionStyle->QueryParent(IID_IWORKSPACE, style.Context()));
    EXPECT_EQ(workspace.get(), fSession.Workspace().get());
}

TEST_F(StyleScriptTest, IndexesOutsideTheCollectionAreTheHostsIndexError) {
    const int32 count = Document().CountOf("tfsy");
    // For count styles the valid indexes are 0 to count - 1. That puts -1, count and count + 5 all
    // out of range.
    for (int32 n : {-1, count, count + 5}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(Document().Nth("tfsy", n).code, kScriptIndexOutOfRangeError);
    }
}

TEST_F(StyleScriptTest, EveryPropertyWrittenReadsBackAndNoOtherChanges) {
    ScriptObject style = NewStyle();
    ASSERT_TRUE(style.Query());
    for (size_t i = 0; i < kRealProperties.size(); ++i) {
        const std::string& p = kRealProperties[i];
        SCOPED_TRACE(p);
        // The snapshot is taken before each write, so the expected map carries all earlier writes
        // forward. For example, by the time "cwsi" gets 4.25, "ctsl" must still read 3.25.
        auto expected = Snapshot(style);
        // The 48 properties receive 3.25 through 50.25, one apart, so no two properties share a
        // value and a write landing on the wrong property shows.
        const double value = 3.25 + double(i);  // distinct, and inside every property's range
        ASSERT_TRUE(style.Put(p, ScriptData::FromReal(value)).Succeeded());
        expected[p] = value;
        EXPECT_EQ(Snapshot(style), expected);
    }
}

// The cases mark the edges of each range. "maws" accepts -1000 to 1000 with a margin that admits
// 1e-9 but not 1e-7, and it refuses 1000.5. "mafo" accepts 1295.9 but not 1296. "safs" must be
// above 0 and at most 1000. "sasu" accepts 0 and refuses anything below it. "matf" and "cwsx"
// refuse NaN and infinities. "ctsl" must be above 0.
TEST_F(StyleScriptTest, WritesOutsideTheAcceptedRangeAreRefusedAndChangeNothing) {
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* property;
        double value;
        bool accepted;
    } cases[] = {
        {"maws", 1000, true},         {"maws", 1000 + 1e-9, true},
        {"maws", 1000 + 1e-7, false}, {"maws", -1000, true},
        {"maws", -1000 - 1e-9, true}, {"maws", -1000 - 1e-7, false},
        {"maws", nan, false},         {"maws", 1000.5, false},
        {"mafo", 1295.9, true},       {"mafo", 1296, false},
        {"safs", 0, false},           {"safs", 1000, true},
        {"safs", 1001, false},        {"sasu", 0, true},
        {"sasu", -1e-7, false},       {"matf", 100000, true},
        {"matf", nan, false},         {"matf", inf, false},
        {"ctsl", 0, false},           {"ctsl", -1, false},
        {"ctsl", 0.5, true},          {"cwsx", -inf, false},
        {"cwsx", 40, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.property) + " = " + std::to_string(c.value));
        // A fresh style for each case means a refused write is compared with that style's own
        // earlier value, not with a value an earlier case changed.
        ScriptObject style = NewStyle();
        const double before = RealOf(style.Get(c.property));
        const ScriptResult r = style.Put(c.property, ScriptData::FromReal(c.value));
        EXPECT_EQ(r.Succeeded(), c.accepted);
        if (c.accepted) {
            // Accepted values read back exactly, so 1000 + 1e-9 is stored as given rather than
            // moved onto the bound.
            EXPECT_EQ(RealOf(style.Get(c.property)), c.value);
        } else {
            EXPECT_EQ(r.code, kScriptValueOutOfRangeError);
            EXPECT_EQ(RealOf(style.Get(c.property)), before);
        }
    }
}

TEST_F(StyleScriptTest, WritesThatCannotBeReadOrAreReadOnlyChangeNothing) {
    ScriptObject style = NewStyle();
    const auto before = Snapshot(style);
    EXPECT_EQ(style.Put("maws", ScriptData::FromString("wide")).code, kScriptWrongKindError);
    // Writing "sifs" is refused as read-only, and the wrong-kind write to "maws" before it also
    // leaves every property as it was.
    EXPECT_EQ(style.Put("sifs", ScriptData::FromReal(3)).code, kScriptReadOnlyPropertyError);
    EXPECT_EQ(Snapshot(style), before);
    // The increment is computed from the limits.
    ASSERT_TRUE(style.Put("mafo", ScriptData::FromReal(4)).Succeeded());
    ASSERT_TRUE(style.Put("mifs", ScriptData::FromReal(-2)).Succeeded());
    ASSERT_TRUE(style.Put("safs", ScriptData::FromReal(3)).Succeeded());
    // The limits 4 and -2 span 6, and that span over 3 steps gives the increment of 2 read here.
    EXPECT_DOUBLE_EQ(RealOf(style.Get("sifs")), 2);
    // No steps, no increment.
    ASSERT_TRUE(style.Put("sasu", ScriptData::FromReal(0)).Succeeded());
    EXPECT_EQ(RealOf(style.Get("sist")), 0);
}

TEST_F(StyleScriptTest, NamesTheModelOrAnotherStyleHoldsAreRefused) {
    ScriptObject style = NewStyle();
    const std::string name = NameOf(style);
    ScriptObject other = NewStyle();
    // An empty name, a bracketed one and the default style's name are each refused, and the name
    // stays as it was after every attempt.
    for (const char* bad : {"", "[Bracketed]", "[Default]"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(style.Put("pnam", ScriptData::FromString(bad)).Succeeded());
        EXPECT_EQ(NameOf(style), name);
    }
    EXPECT_EQ(style.Put("pnam", ScriptData::FromString(NameOf(other))).code, kPellixStyleNameExistsError);
    EXPECT_EQ(NameOf(style), name);
    // The "[Default]" style itself cannot be renamed, even to a free name.
    EXPECT_FALSE(StyleNamed("[Default]").Put("pnam", ScriptData::FromString("Renamed")).Succeeded());
    ASSERT_TRUE(style.Put("pnam", ScriptData::FromString("Loose")).Succeeded());
    EXPECT_EQ(NameOf(style), "Loose");
}

// A name the style cannot have says why: an empty one that a style needs a name, not the host's bare code.
TEST_F(StyleScriptTest, AnEmptyNameIsRefusedSayingThatAStyleNeedsAName) {
    ScriptObject style = NewStyle();
    const int32 count = Document().CountOf("tfsy");
    const ScriptResult renamed = style.Put("pnam", ScriptData::FromString(""));
    const ScriptResult copied = style.Call("dupe", Parameters({{"pnam", ScriptData::FromString("")}}));
    // The rename and the duplicate both report the same message, and the unchanged count shows the
    // refused duplicate added no style.
    for (const ScriptResult& r : {renamed, copied}) {
        EXPECT_FALSE(r.Succeeded());
        EXPECT_EQ(r.Message().GetString(), "A fitting style needs a name.");
    }
    EXPECT_EQ(Document().CountOf("tfsy"), count);
}

TEST_F(StyleScriptTest, NewStylesTakeTheNextFreeNameAndBecomeCurrent) {
    const std::string t = Text("0xBA400kVessaNewStyleNameKey").GetString();
    // With the translated key as t, the first new style takes t, the second "t t", and the third
    // "t t 1".
    EXPECT_EQ(NameOf(NewStyle()), t);
    EXPECT_EQ(NameOf(NewStyle()), t + " " + t);
    ScriptObject third = NewStyle();
    EXPECT_EQ(NameOf(third), t + " " + t + " 1");
    InterfacePtr<IDocument> document(fDB, fDB->GetRootUID(), UseDefaultIID());
    InterfacePtr<IVessaStyleNameTable> table(document->GetDocWorkSpace(), UseDefaultIID());
    // The current style is read through the name table on the document's workspace, so a style
    // created by a script also becomes the document's current style.
    EXPECT_EQ(table->GetCurrentStyle(), GetUID(third.Query()));
}

TEST_F(StyleScriptTest, DuplicatesAreMadeUnderTheirNameOrNotAtAll) {
    const std::string t = Text("0xBA400kVessaNewStyleNameKey").GetString();
    const std::string c = Text("0xBA400kVessaCopyStyleNameKey").GetString();
    ScriptObject source = NewStyle();
    ASSERT_TRUE(source.Put("maws", ScriptData::FromReal(7)).Succeeded());
    const int32 count = Document().CountOf("tfsy");

    const ScriptResult copy = source.Call("dupe");
    ASSERT_TRUE(copy.Succeeded()) << copy.Message().GetString();
    // A copy made without a name takes t and c joined by a space, and the next copy gets the
    // suffix " 1". The copy also carries the source's "maws" of 7.
    EXPECT_EQ(NameOf(ScriptObject(copy.value)), t + " " + c);
    EXPECT_EQ(RealOf(ScriptObject(copy.value).Get("maws")), 7);
    EXPECT_EQ(NameOf(ScriptObject(source.Call("dupe").value)), t + " " + c + " 1");

    const ScriptResult named = source.Call("dupe", Parameters({{"pnam", ScriptData::FromString("Copied")}}));
    ASSERT_TRUE(named.Succeeded());
    EXPECT_EQ(NameOf(ScriptObject(named.value)), "Copied");
    // Exactly three duplicates have succeeded so far: two unnamed copies and "Copied".
    EXPECT_EQ(Document().CountOf("tfsy"), count + 3);

    // A taken name, or one the model refuses, leaves no copy behind.
    EXPECT_EQ(source.Call("dupe", Parameters({{"pnam", ScriptData::FromString("Copied")}})).code,
              kPellixStyleNameExistsError);
    EXPECT_FALSE(source.Call("dupe", Parameters({{"pnam", ScriptData::FromString("[Bad]")}})).Succeeded());
    EXPECT_FALSE(source.Call("dupe", Parameters({{"pnam", ScriptData::FromString("")}})).Succeeded());
    // None of the three refused duplicates added a style.
    EXPECT_EQ(Document().CountOf("tfsy"), count + 3);
}

TEST_F(StyleScriptTest, DeletingRemovesAnyStyleButTheDefault) {
    const int32 count = Document().CountOf("tfsy");
    // Deleting the default style fails with the style's own delete error, not a generic one.
    EXPECT_EQ(StyleNamed("[Default]").Call("delo").code, kPellixDeleteStyleFailedError);
    ScriptObject style = NewStyle();
    ASSERT_EQ(Document().CountOf("tfsy"), count + 1);
    ASSERT_TRUE(style.Call("delo").Succeeded());
    EXPECT_EQ(Document().CountOf("tfsy"), count);
    // Once deleted, the held object no longer queries and answers with the gone error.
    EXPECT_FALSE(style.Query());
    EXPECT_EQ(style.Get("maws").code, kScriptObjectGoneError);
}

}  // namespace
