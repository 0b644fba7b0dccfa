// The items of a rule through scripting: its option entries, its selected attributes and its selected
// paragraph styles, with their index bounds and the values a write refuses.
#include "cmd/ICommand.h"
#include "model/interfaces/ModelIDs.h"
#include "objmodel/IDataBase.h"
#include "script/ScriptIDs.h"
#include "scripting/ScriptingIDs.h"
#include "support/DescribedDocumentTest.h"
#include "support/ScriptRequests.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// The getter's result is ignored, so a result that holds no string yields an empty string and a
// name comparison simply fails.
std::string StringOf(const ScriptResult& r) {
    PMString s;
    (void)r.value.GetPMString(s);  // empty when it is none
    return s.GetString();
}

// Starts from NaN, which compares unequal to every number and to itself, so reading a value that
// is not a real makes any equality check against it fail instead of passing by chance.
double RealOf(const ScriptData& value) {
    PMReal v(std::numeric_limits<double>::quiet_NaN());
    (void)value.GetPMReal(&v);  // NaN when it is none
    return v.Get();
}
// Looks only at the value of the result, not at its error code.
double RealOf(const ScriptResult& r) { return RealOf(r.value); }

// Each test starts from the document loaded in SetUp and the four references SetUpStyle resolves
// in it.
class RuleItemsScriptTest : public DescribedDocumentTest<HostSession::kPlugIns> {
public:
    void SetUp() override {
        // Three paragraph styles and one fitting style named Fit with three rules in this order: a
        // runts rule with three options and one attribute, a rule naming Body and Caption with
        // word spacing and a tracking attribute of steps 10 between -10 and 10, and a rule with
        // only keep options.
        Load(R"({"paragraphStyles": {"Body": {"size": 10}, "Caption": {"size": 8}, "Head": {"size": 14}},
                 "stories": {"s": ["Text."]},
                 "fittingStyles": {"Fit": {"rules": [
                   {"kind": "runts", "attributes": ["wordSpacing"], "options": {"runts_based_on_characters": true, "runts_characters": 6,
                                                 "runts_line_length": 15}},
                   {"kind": "paragraphWidowsOrphans", "styles": ["Body", "Caption"],
                    "attributes": ["wordSpacing", {"kind": "tracking", "steps": 10, "minimum": -10, "maximum": 10}]},
                   {"kind": "paragraphWidowsOrphans", "attributes": ["keepOptions"]}]}}})");
        // Kept separate so a test can resolve the references again after SaveAndReopen replaces
        // the document they point into.
        SetUpStyle();
    }
    // The style "Fit" of the document and its three rules.
    void SetUpStyle() {
        ScriptObject doc = ScriptObject::Application().Element("docu", 0);
        // Scans the document's fitting styles by name; if none is named Fit, fStyle stays empty
        // and the assertion below stops the test.
        for (int32 n = 0, count = doc.CountOf("tfsy"); n < count; ++n)
            if (StringOf(doc.Element("tfsy", n).Get("pnam")) == "Fit") fStyle = doc.Element("tfsy", n);
        ASSERT_TRUE(fStyle.Query());
        // Rules are addressed by index, in the order they were loaded.
        fRunts = fStyle.Element("tfRl", 0);
        fWidows = fStyle.Element("tfRl", 1);
        fKeep = fStyle.Element("tfRl", 2);
        // A rule at index 2 existing means indices 0 and 1 exist as well.
        ASSERT_TRUE(fKeep.Query());
    }
    // A rule holds one list object of each type, at index 0.
    static ScriptObject List(const ScriptObject& rule, const char* type) { return rule.Element(type, 0); }
    // The option keys of a rule, in the order its entries are indexed.
    static std::vector<std::string> Keys(const ScriptObject& rule) {
        std::vector<std::string> keys;
        for (int32 n = 0, count = rule.CountOf("ctdo"); n < count; ++n)
            keys.push_back(StringOf(rule.Element("ctdo", n).Get("pnam")));
        return keys;
    }
    ScriptObject fStyle, fRunts, fWidows, fKeep;
};

// ---- option entries ----------------------------------------------------------------------------------------

TEST_F(RuleItemsScriptTest, OptionEntriesShowEachKeyInKeyOrderWithItsKindAndValue) {
    // The three loaded keys come back sorted by key.
    EXPECT_EQ(Keys(fRunts),
              (std::vector<std::string>{"runts_based_on_characters", "runts_characters", "runts_line_length"}));
    ScriptObject characters = fRunts.Element("ctdo", 1);
    EXPECT_TRUE(characters.IsObjectType("ctdo"));
    // The entry at index 1 holds the 6 loaded for runts_characters.
    EXPECT_EQ(RealOf(characters.Get("ptrd")), 6);
    EXPECT_EQ(fRunts.Element("ctdo", 0).Get("ptdp").value, EnumeratorValue("tebo"));
    // The key and the kind cannot be changed; writing them changes nothing.
    EXPECT_TRUE(characters.Put("pnam", ScriptData::FromString("other")).Succeeded());
    // The write reported success yet neither added an entry nor renamed this one.
    EXPECT_EQ(Keys(fRunts).size(), 3u);
    EXPECT_EQ(StringOf(characters.Get("pnam")), "runts_characters");
    // With three entries, 3 is the first index past the end; -1 and 8 are refused the same way.
    for (int32 n : {-1, 3, 8}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(fRunts.Nth("ctdo", n).code, kScriptIndexOutOfRangeError);
    }
    // The widows rule loaded no options, so even index 0 is out of range.
    EXPECT_EQ(fWidows.CountOf("ctdo"), 0);
    EXPECT_EQ(fWidows.Nth("ctdo", 0).code, kScriptIndexOutOfRangeError);
}

TEST_F(RuleItemsScriptTest, AnOptionKeepsTheKindOfValueItHolds) {
    ScriptObject characters = fRunts.Element("ctdo", 1);
    // Recorded once to show that no write, accepted or refused, changes the kind.
    const ScriptData kind = characters.Get("ptdp").value;
    struct Case {
        const char* what;
        ScriptData value;
        bool accepted;
        // reads is the value expected after each case; cases run in order on one entry, so every
        // refused case expects the 9 left by the last accepted write.
        double reads;
    } cases[] = {
        {"a whole real", ScriptData::FromReal(8), true, 8},
        {"a whole number", ScriptData::FromInt32(9), true, 9},
        {"a string", ScriptData::FromString("10"), false, 9},
        {"a list", ListValue({ScriptData::FromInt32(1)}), false, 9},
        {"nothing", ScriptData(), false, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(characters.Put("ptrd", c.value).Succeeded(), c.accepted);
        // The entry read again, and the entry made again, show the option as the rule holds it.
        EXPECT_EQ(RealOf(characters.Get("ptrd")), c.reads);
        // A fresh entry is fetched from the rule, so the check cannot be met by a value held only
        // in the entry object.
        EXPECT_EQ(RealOf(fRunts.Element("ctdo", 1).Get("ptrd")), c.reads);
        EXPECT_EQ(characters.Get("ptdp").value, kind);
    }
    // The entry at index 0 holds a boolean, so a real is refused and it still reads true.
    EXPECT_EQ(fRunts.Element("ctdo", 0).Put("ptrd", ScriptData::FromReal(3)).code, kScriptWrongKindError);
    EXPECT_EQ(fRunts.Element("ctdo", 0).Get("ptrd").value, ScriptData::FromBoolean(kTrue));
    // The option at index 2 kept its loaded 15 through all the writes above.
    EXPECT_EQ(RealOf(fRunts.Element("ctdo", 2).Get("ptrd")), 15);
}

TEST_F(RuleItemsScriptTest, AddingAnOptionReturnsItsOwnEntry) {
    // "a_first" sorts before every other key: the entry returned is still its own.
    const ScriptResult added =
        fRunts.Create("ctdo", Parameters({{"pnam", ScriptData::FromString("a_first")}, {"ptrd", ScriptData::FromReal(2)}}));
    ASSERT_TRUE(added.Succeeded()) << added.Message().GetString();
    // Although a_first sorts to index 0 and pushes the loaded entries down one, the returned
    // reference still names the new entry.
    EXPECT_EQ(StringOf(ScriptObject(added.value).Get("pnam")), "a_first");
    EXPECT_EQ(RealOf(ScriptObject(added.value).Get("ptrd")), 2);
    EXPECT_EQ(Keys(fRunts).front(), "a_first");
    // An existing key keeps its kind.
    EXPECT_EQ(fRunts.Create("ctdo", Parameters({{"pnam", ScriptData::FromString("runts_based_on_characters")},
                                                {"ptrd", ScriptData::FromString("no")}}))
                  .code,
              kScriptWrongKindError);
    // Tried on the widows rule, which holds no options, so a count still at zero after each case
    // proves nothing was added; a missing key or value gives a missing-value error, an empty key
    // or a list value a wrong-kind error.
    struct Case {
        const char* what;
        ScriptParameters parameters;
        ErrorCode code;
    } refused[] = {
        {"no value", Parameters({{"pnam", ScriptData::FromString("line_count")}}), kScriptMissingValueError},
        {"no key", Parameters({{"ptrd", ScriptData::FromReal(3)}}), kScriptMissingValueError},
        {"an empty key", Parameters({{"pnam", ScriptData::FromString("")}, {"ptrd", ScriptData::FromReal(3)}}),
         kScriptWrongKindError},
        {"a list value", Parameters({{"pnam", ScriptData::FromString("x")}, {"ptrd", ListValue({})}}),
         kScriptWrongKindError},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(fWidows.Create("ctdo", c.parameters).code, c.code);
        EXPECT_EQ(fWidows.CountOf("ctdo"), 0);
    }
}

// ---- selected attributes -----------------------------------------------------------------------------------

TEST_F(RuleItemsScriptTest, SelectedAttributesShowEachAttributeOfTheRule) {
    // The widows rule has one attribute list, so index 1 is already out of range.
    EXPECT_EQ(fWidows.CountOf("sabl"), 1);
    EXPECT_EQ(fWidows.Nth("sabl", 1).code, kScriptIndexOutOfRangeError);
    ScriptObject list = List(fWidows, "sabl");
    // The two attributes load in order: word spacing at 0, tracking at 1.
    ASSERT_EQ(list.CountOf("rsar"), 2);
    ScriptObject tracking = list.Element("rsar", 1);
    // The kinds of an attribute read as a list, here of one enumerator.
    EXPECT_EQ(tracking.Get("rsap").value, ListValue({EnumeratorValue("trtr")}));
    EXPECT_EQ(RealOf(tracking.Get("rapn")), -10);
    EXPECT_EQ(RealOf(tracking.Get("rapx")), 10);
    EXPECT_EQ(RealOf(tracking.Get("raps")), 10);
    // This property reads 2 but refuses writes as read-only.
    EXPECT_EQ(RealOf(tracking.Get("rapi")), 2);
    EXPECT_EQ(tracking.Put("rapi", ScriptData::FromReal(4)).code, kScriptReadOnlyPropertyError);
    // Two attributes make 2 the first index past the end.
    for (int32 n : {-1, 2, 7}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(list.Nth("rsar", n).code, kScriptIndexOutOfRangeError);
    }
}

TEST_F(RuleItemsScriptTest, LimitsAreWrittenWithinTheirBoundsOnTheirOwnAttributeOnly) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    ScriptObject list = List(fWidows, "sabl");
    // The cases fix the bounds by example: steps must be above 0 and at most 1000, so 0 and 1000.5
    // are refused while 0.5 and 1000 pass; the minimum passes at -1000 - 1e-9 but not at -1000 -
    // 1e-7.
    struct Case {
        const char* property;
        ScriptData value;
        ErrorCode code;
    } cases[] = {
        {"raps", ScriptData::FromReal(0), kScriptValueOutOfRangeError},
        {"raps", ScriptData::FromReal(1000.5), kScriptValueOutOfRangeError},
        {"raps", ScriptData::FromReal(1000), kSuccess},
        {"raps", ScriptData::FromReal(0.5), kSuccess},
        {"rapn", ScriptData::FromReal(-1000), kSuccess},
        {"rapn", ScriptData::FromReal(-1000 - 1e-9), kSuccess},
        {"rapn", ScriptData::FromReal(-1000 - 1e-7), kScriptValueOutOfRangeError},
        {"rapn", ScriptData::FromReal(-1001), kScriptValueOutOfRangeError},
        {"rapn", ScriptData::FromReal(5), kSuccess},  // above the maximum is allowed
        {"rapx", ScriptData::FromReal(nan), kScriptValueOutOfRangeError},
        {"rapx", ScriptData::FromReal(1000 + 1e-7), kScriptValueOutOfRangeError},
        {"rapx", ScriptData::FromString("wide"), kScriptWrongKindError},
    };
    for (const Case& c : cases) {
        // The trace names the property and the value; a string value shows as nan through RealOf.
        SCOPED_TRACE(std::string(c.property) + " " + std::to_string(RealOf(c.value)));
        // Both attributes are fetched anew for each case, and writes go to word spacing only.
        ScriptObject wordSpacing = list.Element("rsar", 0), tracking = list.Element("rsar", 1);
        const double before = RealOf(wordSpacing.Get(c.property));
        // The rule's whole attribute list is kept to show a limit write never adds, drops or
        // reorders kinds.
        const ScriptData trackingBefore = fWidows.Get("tral").value;
        const double trackingValue = RealOf(tracking.Get(c.property));
        EXPECT_EQ(wordSpacing.Put(c.property, c.value).code, c.code);
        // An accepted value reads back exactly as written, so -1000 - 1e-9 is stored as is rather
        // than clamped to -1000; a refused one leaves the previous value.
        EXPECT_EQ(RealOf(wordSpacing.Get(c.property)), c.code == kSuccess ? RealOf(c.value) : before);
        EXPECT_EQ(RealOf(tracking.Get(c.property)), trackingValue);
        EXPECT_EQ(fWidows.Get("tral").value, trackingBefore);
    }
    // The keep kinds keep no steps and limits: writing them is refused.
    ScriptObject keep = List(fKeep, "sabl").Element("rsar", 0);
    // Even a step value inside the bounds is refused on a keep attribute, as a wrong kind rather
    // than out of range.
    EXPECT_EQ(keep.Put("raps", ScriptData::FromReal(3)).code, kScriptWrongKindError);
}

TEST_F(RuleItemsScriptTest, AnElementPastTheEndAppendsKindsAndChangesNoOtherAttribute) {
    ScriptObject list = List(fWidows, "sabl");
    // Create gives an element one past the last attribute, which is only a reference until it is
    // written.
    ScriptObject added(list.Create("rsar").value);
    ASSERT_TRUE(added.IsObjectType("rsar"));
    EXPECT_EQ(list.CountOf("rsar"), 2);  // nothing changes until it is written
    const double trackingSteps = RealOf(list.Element("rsar", 1).Get("raps"));
    // With no attribute behind it yet, its limits can be neither written nor read, and the write
    // must not land on tracking, the last attribute.
    EXPECT_EQ(added.Put("raps", ScriptData::FromReal(4)).code, kScriptIndexOutOfRangeError);
    EXPECT_EQ(added.Get("raps").code, kScriptIndexOutOfRangeError);
    EXPECT_EQ(RealOf(list.Element("rsar", 1).Get("raps")), trackingSteps);
    // Writing kinds is what appends: the new kind lands after the two loaded ones.
    ASSERT_TRUE(added.Put("rsap", ListValue({EnumeratorValue("trld")})).Succeeded());
    EXPECT_EQ(fWidows.Get("tral").value,
              ListValue({EnumeratorValue("trws"), EnumeratorValue("trtr"), EnumeratorValue("trld")}));
    // Kinds up to the first item that is no enumerator are appended; unknown enumerators are passed over.
    ASSERT_TRUE(list.Element("rsar", 0)
                    .Put("rsap", ListValue({EnumeratorValue("trws"), EnumeratorValue("zzzz"), ScriptData::FromReal(1),
                                            EnumeratorValue("trfs")}))
                    .Succeeded());
    // Of the list written here only trws, before the real, is taken, zzzz is passed over and trfs
    // after the real is dropped; the count ends at four, one more than before.
    EXPECT_EQ(list.CountOf("rsar"), 4);
    // A value that is not a list is refused and appends nothing.
    EXPECT_EQ(added.Put("rsap", ScriptData::FromReal(1)).code, kScriptWrongKindError);
    EXPECT_EQ(list.CountOf("rsar"), 4);
}

// ---- selected paragraph styles -----------------------------------------------------------------------------

TEST_F(RuleItemsScriptTest, SelectedParagraphStylesNameTheRulesStylesInOrder) {
    // The widows rule names Body and Caption, which read back by name in that order.
    ScriptObject list = List(fWidows, "sllp");
    ASSERT_EQ(list.CountOf("rsps"), 2);
    EXPECT_EQ(StringOf(list.Element("rsps", 0).Get("rpsp")), "Body");
    EXPECT_EQ(StringOf(list.Element("rsps", 1).Get("rpsp")), "Caption");
    // The all-styles switch is off for this rule, which was loaded with named styles.
    EXPECT_EQ(list.Get("iaps").value, ScriptData::FromBoolean(kFalse));
    for (int32 n : {-1, 2, 7}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(list.Nth("rsps", n).code, kScriptIndexOutOfRangeError);
    }
    // The runts rule names no styles, so index 0 is already out of range.
    ScriptObject empty = List(fRunts, "sllp");
    EXPECT_EQ(empty.CountOf("rsps"), 0);
    EXPECT_EQ(empty.Nth("rsps", 0).code, kScriptIndexOutOfRangeError);
}

TEST_F(RuleItemsScriptTest, NamingAParagraphStyleReplacesOrAppendsIt) {
    ScriptObject list = List(fWidows, "sllp");
    // Naming a style on an existing entry replaces it in place: Body at index 0 becomes Head.
    ASSERT_TRUE(list.Element("rsps", 0).Put("rpsp", ScriptData::FromString("Head")).Succeeded());
    // The element past the end adds nothing until written, as the count of two shows.
    ScriptObject added(list.Create("rsps").value);
    EXPECT_EQ(list.CountOf("rsps"), 2);
    // Writing a name on it appends, giving Head, Caption, Body.
    ASSERT_TRUE(added.Put("rpsp", ScriptData::FromString("Body")).Succeeded());
    std::vector<std::string> names;
    for (int32 n = 0; n < list.CountOf("rsps"); ++n) names.push_back(StringOf(list.Element("rsps", n).Get("rpsp")));
    EXPECT_EQ(names, (std::vector<std::string>{"Head", "Caption", "Body"}));

    // A name no paragraph style of the document carries is refused, the message names it, and the
    // entry keeps Caption.
    const ScriptResult missing = list.Element("rsps", 1).Put("rpsp", ScriptData::FromString("Footnote"));
    EXPECT_EQ(missing.code, kPellixSetParaStyleFailedError);
    EXPECT_NE(missing.Message().GetString().find("Footnote"), std::string::npos);
    EXPECT_EQ(StringOf(list.Element("rsps", 1).Get("rpsp")), "Caption");

    // The all-styles switch leaves the list as it is.
    ASSERT_TRUE(list.Put("iaps", ScriptData::FromBoolean(kTrue)).Succeeded());
    EXPECT_EQ(list.Get("iaps").value, ScriptData::FromBoolean(kTrue));
    // Turning the switch on keeps all three named styles in the rule's own style list.
    ScriptData styles = fWidows.Get("trsl").value;
    std::vector<ScriptData> items;
    ASSERT_EQ(styles.GetList(items), kSuccess);
    EXPECT_EQ(items.size(), 3u);
}

TEST_F(RuleItemsScriptTest, ARuleOfTheSessionsStylesNamesNoParagraphStyle) {
    // A style and a rule made in the application's session rather than in the document.
    ScriptObject style(ScriptObject::Application().Create("tfsy").value);
    ScriptObject rule(style.Create("tpwo").value);
    ScriptObject added(List(rule, "sllp").Create("rsps").value);
    ASSERT_TRUE(added.IsObjectType("rsps"));
    // Naming a style here is refused with the same error as an unknown name, and the list gains no
    // entry.
    const ScriptResult r = added.Put("rpsp", ScriptData::FromString("[No paragraph style]"));
    EXPECT_EQ(r.code, kPellixSetParaStyleFailedError);
    EXPECT_FALSE(r.Message().empty());
    EXPECT_EQ(List(rule, "sllp").CountOf("rsps"), 0);
}

TEST_F(RuleItemsScriptTest, ParagraphStylesOfTheRuleAreReplacedByStylesOfItsOwnDocument) {
    ScriptObject doc = ScriptObject::Application().Element("docu", 0);
    ScriptData head;
    // Finds the document's Head paragraph style by name, so the list written below holds a style
    // of the rule's own document.
    for (int32 n = 0, count = doc.CountOf("pstl"); n < count; ++n)
        if (StringOf(doc.Element("pstl", n).Get("pnam")) == "Head") head = doc.Element("pstl", n).Value();
    ASSERT_FALSE(head.IsEmpty());
    // A list of the document's styles replaces Body and Caption and reads back as written.
    ASSERT_TRUE(fWidows.Put("trsl", ListValue({head})).Succeeded());
    EXPECT_EQ(fWidows.Get("trsl").value, ListValue({head}));
    const ScriptData before = fWidows.Get("trsl").value;
    // Each refused value leaves the rule's styles as before, even the list whose first item is
    // valid, so a write takes all of its items or none.
    struct Case {
        const char* what;
        ScriptData value;
    } refused[] = {
        {"not a list", head},
        {"a fitting style", ListValue({head, fStyle.Value()})},
        {"a paragraph style of the session", ListValue({ScriptObject::Application().Element("pstl", 0).Value()})},
        {"a number", ListValue({ScriptData::FromReal(1)})},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(fWidows.Put("trsl", c.value).code, kScriptWrongKindError);
        EXPECT_EQ(fWidows.Get("trsl").value, before);
    }
    // An empty list is accepted and clears the rule's styles.
    ASSERT_TRUE(fWidows.Put("trsl", ListValue({})).Succeeded());
    EXPECT_EQ(fWidows.Get("trsl").value, ListValue({}));
}

TEST_F(RuleItemsScriptTest, WritesMadeOnTheRuleItselfAreKeptBySaving) {
    // Writes on list items and on the list itself, each going straight to the rule.
    ASSERT_TRUE(List(fWidows, "sabl").Element("rsar", 1).Put("raps", ScriptData::FromReal(7)).Succeeded());
    ASSERT_TRUE(List(fWidows, "sllp").Put("iaps", ScriptData::FromBoolean(kTrue)).Succeeded());
    ASSERT_TRUE(List(fWidows, "sllp").Element("rsps", 1).Put("rpsp", ScriptData::FromString("Head")).Succeeded());
    // The flag is cleared so the next check shows that a limit write alone marks the database
    // modified.
    fDB->SetModified(kFalse);
    ASSERT_TRUE(List(fWidows, "sabl").Element("rsar", 0).Put("rapx", ScriptData::FromReal(3)).Succeeded());
    EXPECT_TRUE(fDB->IsModified());
    SaveAndReopen("direct-writes.corv");
    // After reopening, the old references point into the closed document, so they are resolved
    // again.
    SetUpStyle();
    // All four writes survive saving.
    EXPECT_EQ(RealOf(List(fWidows, "sabl").Element("rsar", 1).Get("raps")), 7);
    EXPECT_EQ(RealOf(List(fWidows, "sabl").Element("rsar", 0).Get("rapx")), 3);
    EXPECT_EQ(List(fWidows, "sllp").Get("iaps").value, ScriptData::FromBoolean(kTrue));
    EXPECT_EQ(StringOf(List(fWidows, "sllp").Element("rsps", 1).Get("rpsp")), "Head");
}

}  // namespace
