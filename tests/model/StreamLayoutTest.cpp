// The byte layouts of the model's streams, written out field by field from their documented order. A round
// trip cannot see a field written in the wrong place or with the wrong width when reading makes the same
// mistake; these tests compare what an object writes with the layout itself.
#include "ModelTestSupport.h"

#include "model/interfaces/IPellixChangesTracker.h"
#include "model/interfaces/IPellixPreferences.h"
#include "model/interfaces/IPellixRule.h"
#include "model/interfaces/IPellixRuleData.h"
#include "model/interfaces/IVessaStyle.h"

#include "app/AppIDs.h"
#include "text/TextIDs.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {
using corvane::test::StreamBuilder;
using corvane::test::WriteImpl;

// Bytes as two hex digits each, so that a failure shows where the streams part.
std::string Hex(const std::vector<uint8>& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i && i % 4 == 0) out += ' ';
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

StreamBuilder& Reals(StreamBuilder& b, std::initializer_list<double> values) {
    for (double v : values) b.Real(v);
    return b;
}

class StreamLayoutTest : public corvane::test::ModelDataBaseTest {};

// A rule: paragraph styles, flag, format 5110, owning style, then each record with the fields of its kind.
TEST_F(StreamLayoutTest, RuleStream) {
    auto style = NewObject<IVessaStyle>(kVessaStyleBoss);
    auto rule = NewObject<IPellixRule>(kPellixRuleFixParagraphWidowsBoss);
    ASSERT_TRUE(style && rule);
    const UID styleUID = ::GetUID(style);
    UIDList paraStyles(fDB.get());
    paraStyles.Append(UID(70));
    paraStyles.Append(UID(71));
    rule->SetStyles(paraStyles);
    rule->SetAllParaSelected(kFalse);
    rule->SetPellixStyle(UIDRef(fDB.get(), styleUID));
    IPellixRule::PellixAttributeInfo word{IPellixRule::WordSpacing, 4, -1.5, 2.5};
    IPellixRule::PellixAttributeInfo lines{IPellixRule::KeepLinesTogether};
    lines.keepLinesStart = 3;
    lines.keepLinesEnd = 4;
    IPellixRule::PellixAttributeInfo options{IPellixRule::KeepOptions};
    options.keepOptionsValue = 5;
    options.keepOptionsFirst = kTrue;
    options.keepOptionsSecond = kFalse;
    IPellixRule::PellixAttributeInfo rows{IPellixRule::KeepRowsTogether};
    rows.keepRowsFirst = kTrue;
    rows.keepRowsFirstValue = 6;
    rows.keepRowsSecond = kFalse;
    rows.keepRowsSecondValue = 7;
    rule->SetAttributesToAdjust({word, lines, options, rows});

    StreamBuilder expected;
    expected.Int32(2).Int32(70).Int32(71);  // paragraph styles, as references
    expected.Bool(kFalse);                  // all paragraph styles
    expected.Int32(5110);                   // format
    expected.Int32(int32(styleUID.Get()));  // owning style
    expected.Int32(4);
    Reals(expected.Int32(IPellixRule::WordSpacing), {4, -1.5, 2.5});
    expected.Int32(IPellixRule::KeepLinesTogether).Int32(3).Int32(4);
    expected.Int32(IPellixRule::KeepOptions).Int32(5).Bool(kTrue).Bool(kFalse);
    expected.Int32(IPellixRule::KeepRowsTogether).Bool(kTrue).Int32(6).Bool(kFalse).Int32(7);
    EXPECT_EQ(Hex(WriteImpl(rule, kPellixRuleFixParagraphWidowsImpl)), Hex(expected.Bytes()));
}

// Options: the count, then each key with its value (version 1, type, value), in key order.
TEST_F(StreamLayoutTest, RuleOptionsStream) {
    auto rule = NewObject<IPellixRule>(kPellixRuleFixParagraphWidowsBoss);
    InterfacePtr<IPellixRuleData> data(rule, UseDefaultIID());
    ASSERT_TRUE(data);
    data->SetData("runts_characters", ScriptData::FromReal(6.5));
    data->SetData("line_count", ScriptData::FromInt32(3));
    data->SetData("runts_based_on_characters", ScriptData::FromBoolean(kTrue));

    StreamBuilder expected;
    expected.Int32(3);
    expected.String("line_count").Int16(1).Int16(ScriptData::s_int32).Int32(3);
    expected.String("runts_based_on_characters").Int16(1).Int16(ScriptData::s_boolean).Bool(kTrue);
    expected.String("runts_characters").Int16(1).Int16(ScriptData::s_real).Real(6.5);
    EXPECT_EQ(Hex(WriteImpl(rule, kPellixRuleDataPersistImpl)), Hex(expected.Bytes()));
}

// A new style: its name, the copy-fit slider and ranges, the adjustment triples without space between, the
// owned rules, then the block with the space-between triple and the keep-lines values. The numbers are the
// values a style is made with.
TEST_F(StreamLayoutTest, StyleStreamWithTheDefaults) {
    auto style = NewObject<IVessaStyle>(kVessaStyleBoss);
    auto rule = NewObject<IPellixRule>(kPellixRuleFixStoryOversetsBoss);
    ASSERT_TRUE(style && rule);
    style->SetName("Loose");
    rule->SetPellixStyle(UIDRef(fDB.get(), ::GetUID(style)));
    ASSERT_EQ(style->AddPellixRule(rule), kSuccess);

    StreamBuilder expected;
    expected.String("Loose");
    Reals(expected, {5, -5, 5, -1.5, 1.5, -2.5, 2.5, 0, 0});
    Reals(expected, {10, -2, 2});       // font size
    Reals(expected, {10, -2, 2});       // leading
    Reals(expected, {10, -50, 50});     // tracking
    Reals(expected, {10, -2, 2});       // horizontal scale
    Reals(expected, {10, -2, 4});       // space before
    Reals(expected, {10, -3, 6});       // space after
    Reals(expected, {10, -10, 10});     // word spacing
    Reals(expected, {10, -2, 2});       // letter spacing
    Reals(expected, {10, -2, 3});       // glyph scaling
    Reals(expected, {10, 0, 20});       // auto leading
    Reals(expected, {3, -14.4, 14.4});  // text frame height
    Reals(expected, {10, 0, 24});       // minimum space before footnote
    Reals(expected, {10, -3, 12});      // space between footnotes
    expected.Int32(1).Int32(int32(::GetUID(rule).Get()));
    expected.Int32(1);             // the kept block's version
    Reals(expected, {10, -3, 6});  // space between
    expected.Int32(2).Int32(2);    // keep lines
    EXPECT_EQ(Hex(WriteImpl(style, kVessaStylePersistImpl)), Hex(expected.Bytes()));
}

// A tracker: the copy-fit set, then the rule-fix set, each a count and (class, sum) pairs in class order.
TEST_F(StreamLayoutTest, ChangesTrackerStream) {
    auto tracker = corvane::test::CreateInMemory<IPellixChangesTracker>(kPellixCharChangesAttrBoss);
    ASSERT_TRUE(tracker);
    tracker->IncrementAttributeChange(kTextAttrTrackingBoss, 0.02, IPellixChangesTracker::kCopyfitChanges);
    tracker->IncrementAttributeChange(kTextAttrWordSpaceMaxBoss, 0.05, IPellixChangesTracker::kCopyfitChanges);
    tracker->IncrementAttributeChange(kTextAttrPointSizeBoss, -0.5, IPellixChangesTracker::kRuleFixChanges);

    const ClassID first = std::min(kTextAttrTrackingBoss, kTextAttrWordSpaceMaxBoss);
    const ClassID second = std::max(kTextAttrTrackingBoss, kTextAttrWordSpaceMaxBoss);
    StreamBuilder expected;
    expected.Int32(2);
    expected.Class(first.Get()).Real(first == kTextAttrTrackingBoss ? 0.02 : 0.05);
    expected.Class(second.Get()).Real(second == kTextAttrTrackingBoss ? 0.02 : 0.05);
    expected.Int32(1).Class(kTextAttrPointSizeBoss.Get()).Real(-0.5);
    EXPECT_EQ(Hex(WriteImpl(tracker, kPellixChangesTrackerImpl)), Hex(expected.Bytes()));
}

// A tracker with layout entries and originals: the two attribute sets as above, then version 2 of the block
// behind them: for the copy-fit set and then the rule-fix set a count and (kind, object, index, original,
// delta, whether the original bottom is known, the bottom) entries, then a count and (class, overridden,
// value) originals in class order.
TEST_F(StreamLayoutTest, ChangesTrackerStreamWithLayoutEntriesAndOriginals) {
    auto tracker = corvane::test::CreateInMemory<IPellixChangesTracker>(kPellixParaChangesAttrBoss);
    ASSERT_TRUE(tracker);
    tracker->IncrementAttributeChange(kTextAttrKeepRowsTogetherBoss, 1, IPellixChangesTracker::kRuleFixChanges);
    tracker->IncrementAttributeChange(kTextAttrWordSpaceDesiredBoss, -0.02, IPellixChangesTracker::kRuleFixChanges);
    tracker->IncrementLayoutChange({IPellixChangesTracker::kTableRowKeep, UID(52), 1}, 0, 1,
                                   IPellixChangesTracker::kRuleFixChanges);
    tracker->IncrementLayoutChange({IPellixChangesTracker::kFrameHeight, UID(60), 0}, 140, 9.6,
                                   IPellixChangesTracker::kRuleFixChanges, 180);
    tracker->SetOriginal(kTextAttrKeepRowsTogetherBoss, {kFalse, 0});
    tracker->SetOriginal(kTextAttrWordSpaceDesiredBoss, {kTrue, 1.05});

    const ClassID first = std::min(kTextAttrKeepRowsTogetherBoss, kTextAttrWordSpaceDesiredBoss);
    const ClassID second = std::max(kTextAttrKeepRowsTogetherBoss, kTextAttrWordSpaceDesiredBoss);
    const auto sum = [](ClassID c) { return c == kTextAttrKeepRowsTogetherBoss ? 1.0 : -0.02; };
    StreamBuilder expected;
    expected.Int32(0);
    expected.Int32(2).Class(first.Get()).Real(sum(first)).Class(second.Get()).Real(sum(second));
    expected.Int32(2);  // the block's version
    expected.Int32(0);  // no copy-fit layout entries
    expected.Int32(2);
    expected.Int32(IPellixChangesTracker::kFrameHeight).Int32(60).Int32(0).Real(140).Real(9.6).Int32(1).Real(180);
    expected.Int32(IPellixChangesTracker::kTableRowKeep).Int32(52).Int32(1).Real(0).Real(1).Int32(0).Real(0);
    expected.Int32(2);
    const auto original = [&](ClassID c) {
        if (c == kTextAttrKeepRowsTogetherBoss)
            expected.Class(c.Get()).Int32(0).Real(0);
        else
            expected.Class(c.Get()).Int32(1).Real(1.05);
    };
    original(first);
    original(second);
    EXPECT_EQ(Hex(WriteImpl(tracker, kPellixChangesTrackerImpl)), Hex(expected.Bytes()));
}

// Preferences: fifteen groups in their stream order; the version text is not streamed.
TEST_F(StreamLayoutTest, PreferencesStream) {
    auto prefs = NewObject<IPellixPreferences>(kWorkspaceBoss);
    ASSERT_TRUE(prefs);
    prefs->SetShouldShowPellixChanges(kTrue);
    prefs->SetSearchScope(3);
    prefs->SetTightenedBackgroundColor(UID(41));
    prefs->SetLoosenedBackgroundColor(UID(42));
    prefs->SetShouldHilightWhitespaceRivers(kFalse);
    prefs->SetHighlightWSRColor(UID(43));
    prefs->SetCopyfitSliderLimit(8);
    prefs->SetCopyfitMinimumWordSpacing(-11);
    prefs->SetCopyfitMaximumTracking(7);
    prefs->SetShortLineLessThanEnabled(kFalse);
    prefs->SetCharactesForRunt(9);
    prefs->SetLineLengthPrecentageForRunt(21);
    prefs->SetWidowsAndOrphansNumberedListEnabled(kFalse);
    prefs->SetShouldHilightKeepViolations(kTrue);
    prefs->SetHighlightKeepViolationColor(UID(44));
    prefs->SetMinimumRiverLength(5);
    prefs->SetWidowsAndOrphansTablesEnabled(kFalse);
    prefs->setIncludeFootNotes(1);  // stores 0

    StreamBuilder expected;
    expected.Bool(kTrue).Int32(3).Int32(41).Int32(42).Bool(kFalse).Int32(43);
    Reals(expected, {8, -11, 20, -3, 3, -5, 5, 0, 7});
    expected.Bool(kTrue).Bool(kFalse).Bool(kTrue);                          // overset, short line, in characters
    expected.Int32(9).Int32(21);                                            // runt characters, percentage
    expected.Bool(kTrue).Bool(kTrue).Bool(kFalse).Bool(kTrue).Bool(kTrue);  // widows and orphans
    expected.Bool(kTrue).Int32(44).Int32(5).Bool(kFalse);                   // keep violations, river, tables
    expected.Bool(kTrue).Bool(kFalse).Bool(kTrue);                          // include switches
    EXPECT_EQ(Hex(WriteImpl(prefs, kPellixPreferencesPersistImpl)), Hex(expected.Bytes()));
}

}  // namespace
