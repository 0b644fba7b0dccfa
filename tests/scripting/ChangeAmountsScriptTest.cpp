// The tracked change amounts of text through scripting, at scripting versions 5.0 and 6.0: reading, writing
// one set without touching the others, and the values a write refuses.
#include "cmd/ICommand.h"
#include "script/ScriptIDs.h"
#include "support/DescribedDocumentTest.h"
#include "support/ScriptRequests.h"
#include "text/TextIDs.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Two attributes of character runs and one of paragraphs: each set takes the attributes of its own runs.
const int32 kTracking = int32(kTextAttrTrackingBoss.Get());
const int32 kPointSize = int32(kTextAttrPointSizeBoss.Get());
const int32 kWordSpacing = int32(kTextAttrWordSpaceDesiredBoss.Get());

// Builds one item of a set as a two-element list, the attribute class as an int32 and then the
// amount as a real; for example Item(kTracking, 1.5) is the list {kTracking, 1.5}.
ScriptData Item(int32 cls, double amount) { return ListValue({ScriptData::FromInt32(cls), ScriptData::FromReal(amount)}); }

class ChangeAmountsScriptTest : public DescribedDocumentTest<HostSession::kPlugIns> {
public:
    // Two paragraphs in one story, so that writes to paragraph 0 can be checked against paragraph
    // 1 and the refusal cases can run on paragraph 1 alone.
    void SetUp() override { Load(R"({"stories": {"s": ["First paragraph.", "Second paragraph."]}})"); }
    // Walks from the application through element docu 0, then cflo 0, then cpar n, and asks at the
    // given scripting version, which is the newest when none is given.
    ScriptObject Paragraph(int32 n, ScriptVersion version = kNewestScriptVersion) const {
        return ScriptObject::Application().Element("docu", 0).Element("cflo", 0).Element("cpar", n).At(version);
    }
};

// Fresh text reads an empty list from all six properties at the newest version, and from the two
// older properties at 5.0.
TEST_F(ChangeAmountsScriptTest, UntouchedTextReadsNoAmountsInEveryVersion) {
    for (const char* p : {"tfCh", "tfPa", "trcc", "trpc", "tscc", "tspc"}) {
        SCOPED_TRACE(p);
        const ScriptResult r = Paragraph(0).Get(p);
        ASSERT_TRUE(r.Succeeded()) << r.Message().GetString();
        EXPECT_EQ(r.value, ListValue({}));
    }
    for (const char* p : {"tfCh", "tfPa"}) {
        SCOPED_TRACE(p);
        EXPECT_EQ(Paragraph(0, kScriptVersion50).Get(p).value, ListValue({}));
    }
    // The newer sets are not served at 5.0.
    EXPECT_EQ(Paragraph(0, kScriptVersion50).Get("tscc").code, kScriptPropertyNotSupportedError);
}

// The sums are traced here: 1.5 + 2 reads back as one item of 3.5, and 2 + -2 adds up to zero, so
// tracking is dropped and only point size 0.25 is left.
TEST_F(ChangeAmountsScriptTest, ItemsOfOneAttributeAddUpAndEachSetIsWrittenAlone) {
    struct Case {
        const char* what;
        ScriptVersion version;
        const char* property;
        ScriptData value;
        ScriptData reads;
    } cases[] = {
        {"two items of one class", kScriptVersion60, "trcc", ListValue({Item(kTracking, 1.5), Item(kTracking, 2)}),
         ListValue({Item(kTracking, 3.5)})},
        {"a sum of zero leaves nothing", kScriptVersion60, "tscc",
         ListValue({Item(kTracking, 2), Item(kTracking, -2), Item(kPointSize, 0.25)}),
         ListValue({Item(kPointSize, 0.25)})},
        {"paragraph amounts at 5.0", kScriptVersion50, "tfPa", ListValue({Item(kWordSpacing, -1)}),
         ListValue({Item(kWordSpacing, -1)})},
        {"paragraph copy-fit amounts", kScriptVersion60, "tspc", ListValue({Item(kWordSpacing, 4)}),
         ListValue({Item(kWordSpacing, 4)})},
    };
    // The cases write one after another to the same paragraph with no reset, so the checks after
    // the loop see all four writes together.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ScriptResult r = Paragraph(0, c.version).Put(c.property, c.value);
        ASSERT_TRUE(r.Succeeded()) << r.Message().GetString();
        EXPECT_EQ(Paragraph(0, c.version).Get(c.property).value, c.reads);
    }
    // Every set kept what was written to it; the rule-fix sets read alike in both versions.
    EXPECT_EQ(Paragraph(0).Get("trcc").value, ListValue({Item(kTracking, 3.5)}));
    // tfCh returns what was written through trcc, and trpc returns what 5.0 wrote through tfPa, so
    // each pair reads one shared set.
    EXPECT_EQ(Paragraph(0).Get("tfCh").value, ListValue({Item(kTracking, 3.5)}));
    EXPECT_EQ(Paragraph(0, kScriptVersion50).Get("tfCh").value, ListValue({Item(kTracking, 3.5)}));
    EXPECT_EQ(Paragraph(0).Get("tscc").value, ListValue({Item(kPointSize, 0.25)}));
    EXPECT_EQ(Paragraph(0).Get("trpc").value, ListValue({Item(kWordSpacing, -1)}));
    EXPECT_EQ(Paragraph(0).Get("tfPa").value, ListValue({Item(kWordSpacing, -1)}));
    EXPECT_EQ(Paragraph(0).Get("tspc").value, ListValue({Item(kWordSpacing, 4)}));
    // The other paragraph was not touched; an empty list empties a set.
    EXPECT_EQ(Paragraph(1).Get("trcc").value, ListValue({}));
    ASSERT_TRUE(Paragraph(0).Put("trcc", ListValue({})).Succeeded());
    EXPECT_EQ(Paragraph(0).Get("trcc").value, ListValue({}));
    // tscc still holds its item after trcc was emptied, so emptying one set leaves the copy-fit
    // set alone.
    EXPECT_EQ(Paragraph(0).Get("tscc").value, ListValue({Item(kPointSize, 0.25)}));
}

// A list value first empties the set and then adds items in order until one is refused, so most
// cases read an empty list. A value that is not a list is refused before anything changes and
// leaves `before` in place. For example, {PointSize 1, 7, Tracking 2} keeps only PointSize 1.
TEST_F(ChangeAmountsScriptTest, RefusedValuesReportAndChangeNothingBeforeThem) {
    // A NaN amount is refused with the value-range error, not the wrong-kind error.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const ScriptData before = ListValue({Item(kTracking, 1)});
    struct Case {
        const char* what;
        ScriptData value;
        ErrorCode code;
        ScriptData reads;
    } cases[] = {
        {"not a list", ScriptData::FromReal(3), kScriptWrongKindError, before},
        {"an item of one value", ListValue({ListValue({ScriptData::FromInt32(kTracking)})}),
         kScriptIndexOutOfRangeError, ListValue({})},
        {"an empty item", ListValue({ListValue({})}), kScriptIndexOutOfRangeError, ListValue({})},
        {"a class that is no number", ListValue({ListValue({ScriptData::FromString("x"), ScriptData::FromReal(1)})}),
         kScriptWrongKindError, ListValue({})},
        {"an amount that is no number", ListValue({Item(kTracking, nan)}), kScriptValueOutOfRangeError,
         ListValue({})},
        {"an item of three values", ListValue({ListValue({ScriptData::FromInt32(kTracking), ScriptData::FromReal(1),
                                                          ScriptData::FromReal(2)})}),
         kScriptIndexOutOfRangeError, ListValue({})},
        // An amount of an attribute the runs do not hold could never be taken away again.
        {"a class of paragraphs", ListValue({Item(kWordSpacing, 1)}), kScriptValueOutOfRangeError, ListValue({})},
        {"a class that is no attribute", ListValue({Item(99999, 1)}), kScriptValueOutOfRangeError, ListValue({})},
        {"no class", ListValue({Item(-1, 1)}), kScriptValueOutOfRangeError, ListValue({})},
        // The items before the one refused are kept.
        {"an item that is no list", ListValue({Item(kPointSize, 1), ScriptData::FromReal(7), Item(kTracking, 2)}),
         kScriptWrongKindError, ListValue({Item(kPointSize, 1)})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // tfCh is served at both versions, so each refusal is checked at 5.0 and at 6.0.
        for (ScriptVersion version : {kScriptVersion50, kScriptVersion60}) {
            // Restoring `before` puts every case and version at the same starting state; the
            // ASSERT ends the test if that write fails.
            ASSERT_TRUE(Paragraph(1, version).Put("tfCh", before).Succeeded());
            EXPECT_EQ(Paragraph(1, version).Put("tfCh", c.value).code, c.code);
            EXPECT_EQ(Paragraph(1, version).Get("tfCh").value, c.reads);
        }
    }
}

// Undo reverts only the last Put. trpc goes back to empty while trcc keeps its item, so each write
// forms its own undo step.
TEST_F(ChangeAmountsScriptTest, AWriteIsOneUndoStep) {
    ASSERT_TRUE(Paragraph(0).Put("trcc", ListValue({Item(kTracking, 1)})).Succeeded());
    ASSERT_TRUE(Paragraph(0).Put("trpc", ListValue({Item(kWordSpacing, 2)})).Succeeded());
    ASSERT_EQ(CmdUtils::Undo(), kSuccess);
    EXPECT_EQ(Paragraph(0).Get("trpc").value, ListValue({}));
    EXPECT_EQ(Paragraph(0).Get("trcc").value, ListValue({Item(kTracking, 1)}));
}

}  // namespace
