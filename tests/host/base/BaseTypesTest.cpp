/*
 * Checks the host's base value types one behaviour at a time: PMReal's tolerant comparison and
 * decimal formatting, PMString keys, translation through registered string tables and parameter
 * replacement, ScriptData's lossless reads across kinds, UIDList's binding to one database, and
 * UTF-8 conversion and escaping. Each string-table test registers its table under a local owner's
 * address and removes it through that owner at its end, so no entry outlives the test.
 */
#include "base/PMReal.h"
#include "base/PMString.h"
#include "base/ScriptData.h"
#include "base/StringTable.h"
#include "base/UIDRef.h"
#include "base/Utf8.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(PMRealTest, EqualityAndOrderingHaveATolerance) {
    // Together with the next check this puts the equality tolerance somewhere between 5e-9 and
    // 5e-8.
    EXPECT_EQ(PMReal(1.0), PMReal(1.0 + 5e-9));
    EXPECT_NE(PMReal(1.0), PMReal(1.0 + 5e-8));
    EXPECT_FALSE(PMReal(1.0) < PMReal(1.0 + 5e-9));  // within tolerance: neither is smaller
    EXPECT_TRUE(PMReal(1.0) < 1.1);
    // In plain doubles 0.1 + 0.2 is not exactly 0.3, so this holds only through the tolerance.
    EXPECT_TRUE(0.3 == PMReal(0.1) + 0.2);
    // Dividing by an integer still yields 1.5, not a whole-number quotient.
    EXPECT_DOUBLE_EQ((PMReal(3) / 2).Get(), 1.5);
}

// The name becomes the suffix of each instantiated test's name through the lambda given to
// INSTANTIATE_TEST_SUITE_P.
struct NumberCase {
    const char* name;
    double value;
    int16 precision;
    const char* text;
};

class AppendNumber : public ::testing::TestWithParam<NumberCase> {};

TEST_P(AppendNumber, WritesTheGivenDecimals) {
    PMString s("x=");
    s.AppendNumber(PMReal(GetParam().value), GetParam().precision);
    EXPECT_EQ(s.GetString(), std::string("x=") + GetParam().text);
}

// Trailing zeros are dropped (12.00 gives "12", 1.500 gives "1.5"), -0.0001 rounded to two places
// is written "0" rather than "-0", and precision 0 rounds 2.6 up to "3".
INSTANTIATE_TEST_SUITE_P(Cases, AppendNumber,
                         ::testing::Values(NumberCase{"whole", 12.0, 2, "12"}, NumberCase{"rounds", 0.126, 2, "0.13"},
                                           NumberCase{"trims_zeros", 1.5, 3, "1.5"},
                                           NumberCase{"no_negative_zero", -0.0001, 2, "0"},
                                           NumberCase{"zero_precision", 2.6, 0, "3"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PMStringTest, ParametersKeysAndTranslation) {
    static const StringTableEntry kTable[] = {{"0x7F0000kGreetingKey", "Hello ^1, you have ^2 ^1"}};
    int owner = 0;
    // The owner's address is what RemoveOwner later matches to drop every entry added here.
    StringTables::Add(kTable, 1, &owner);

    PMString s;
    s.SetKey("0x7F0000kGreetingKey");
    EXPECT_TRUE(s.IsTranslatable());
    EXPECT_FALSE(s.IsTranslated());
    // Translate replaces the text by the table entry for the key, which is still reported by
    // GetKey afterwards.
    s.Translate();
    EXPECT_TRUE(s.IsTranslated());
    EXPECT_EQ(s.GetKey(), "0x7F0000kGreetingKey");
    // Every occurrence of ^1 is replaced, not only the first.
    StringUtils::ReplaceStringParameters(&s, "Ann", "3");
    EXPECT_EQ(s.GetString(), "Hello Ann, you have 3 Ann");
    EXPECT_TRUE(s.IsTranslated());
    PMString twice("[^1]");
    // The parameter values are taken before the string changes, and inserted text is not scanned
    // again, so "[^1]" becomes "[[^1]]" and not something nested deeper.
    StringUtils::ReplaceStringParameters(&twice, twice, twice);  // a parameter may be the string itself
    EXPECT_EQ(twice.GetString(), "[[^1]]");

    PMString unknown;
    unknown.SetKey("0x7F0000kMissingKey");
    unknown.Translate();
    // A key with no table entry translates to the key text itself.
    EXPECT_EQ(unknown.GetString(), "0x7F0000kMissingKey");  // shows as itself

    StringTables::RemoveOwner(&owner);
    // Removing the owner unregisters its key, so later tests cannot see it.
    EXPECT_FALSE(StringTables::Has("0x7F0000kGreetingKey"));

    EXPECT_TRUE(PMString("a") < PMString("b"));
    EXPECT_NE(PMString("Abc"), PMString("abc"));  // case-sensitive
}

// Whatever changes the text of a string made from a key, the key it was made from stays, and translating
// it afterwards looks up the key, not the changed text.
TEST(PMStringTest, TheKeyOutlivesEditsOfItsText) {
    static const StringTableEntry kTable[] = {{"0x7F0000kEditedKey", "Edited"}};
    int owner = 0;
    StringTables::Add(kTable, 1, &owner);
    struct Case {
        const char* name;
        void (*edit)(PMString&);
        const char* text;
    };
    const Case cases[] = {
        {"append", [](PMString& s) { s.Append("!"); }, "0x7F0000kEditedKey!"},
        {"append_number", [](PMString& s) { s.AppendNumber(7); }, "0x7F0000kEditedKey7"},
        {"append_real", [](PMString& s) { s.AppendNumber(PMReal(1.5), 1); }, "0x7F0000kEditedKey1.5"},
        {"append_char", [](PMString& s) { s.AppendW(U'x'); }, "0x7F0000kEditedKeyx"},
        {"append_itself", [](PMString& s) { s += s; }, "0x7F0000kEditedKey0x7F0000kEditedKey"},
        {"insert", [](PMString& s) { s.Insert(">"); }, ">0x7F0000kEditedKey"},
        {"remove", [](PMString& s) { s.Remove(0, 8); }, "kEditedKey"},
        {"clear", [](PMString& s) { s.clear(); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PMString s;
        s.SetKey("0x7F0000kEditedKey");
        EXPECT_TRUE(s.HasKey());
        c.edit(s);
        EXPECT_EQ(s.GetString(), c.text);
        EXPECT_EQ(s.GetKey(), "0x7F0000kEditedKey");
        // The copy carries the key too, so translating it shows that the key and not the edited
        // text is what gets looked up.
        PMString copy = s;
        copy.Translate();
        EXPECT_EQ(copy.GetString(), "Edited");
        EXPECT_EQ(copy.GetKey(), "0x7F0000kEditedKey");
    }
    PMString replaced;
    replaced.SetKey("0x7F0000kEditedKey");
    // Unlike the edits above, SetString drops the key, and GetKey then answers the plain text.
    replaced.SetString("plain");
    EXPECT_FALSE(replaced.HasKey());
    EXPECT_EQ(replaced.GetKey(), "plain");
    StringTables::RemoveOwner(&owner);
}

TEST(ScriptDataTest, NumbersReadAcrossKindsOnlyWhenNothingIsLost) {
    int32 i = 7;
    PMReal r = 7.5;
    bool16 b = kTrue;

    ScriptData whole = ScriptData::FromInt32(4);
    // An int32 widens to a PMReal without loss, so this read succeeds.
    EXPECT_EQ(whole.GetPMReal(&r), kSuccess);
    EXPECT_EQ(r, 4.0);

    ScriptData wholeReal = ScriptData::FromReal(5.0);
    // A real with no fractional part reads as an int32.
    EXPECT_EQ(wholeReal.GetInt32(&i), kSuccess);
    EXPECT_EQ(i, 5);

    i = 7;
    // A fraction, a value beyond the int32 range and NaN would each lose information, so each read
    // fails.
    EXPECT_EQ(ScriptData::FromReal(5.5).GetInt32(&i), kFailure);
    EXPECT_EQ(ScriptData::FromReal(1e12).GetInt32(&i), kFailure);
    EXPECT_EQ(ScriptData::FromReal(std::numeric_limits<double>::quiet_NaN()).GetInt32(&i), kFailure);
    EXPECT_EQ(i, 7);  // untouched on a mismatch

    // An int32 is not read as a boolean or a string, even though 1 could pass for true, and the
    // outputs keep their old values.
    EXPECT_EQ(ScriptData::FromInt32(1).GetBoolean(&b), kFailure);
    EXPECT_EQ(b, kTrue);
    PMString out("kept");
    EXPECT_EQ(ScriptData::FromInt32(1).GetPMString(out), kFailure);
    EXPECT_EQ(out.GetString(), "kept");
    // A default-constructed ScriptData holds no number, so a read of any kind fails.
    EXPECT_EQ(ScriptData().GetPMReal(&r), kFailure);
}

TEST(UIDListTest, IsBoundToOneDatabase) {
    // Two distinct addresses act as two databases; the test needs nothing from them but that they
    // differ.
    auto* db1 = reinterpret_cast<IDataBase*>(0x1000);
    auto* db2 = reinterpret_cast<IDataBase*>(0x2000);
    UIDList list(db1);
    EXPECT_TRUE(list.Append(UIDRef(db1, UID(5))));
    // A UIDRef from another database is refused.
    EXPECT_FALSE(list.Append(UIDRef(db2, UID(6))));
    EXPECT_TRUE(list.Insert(UID(4), 0));
    // Position 5 is past the two-entry list, so the insert is refused; an insert at 0 puts UID 4
    // before UID 5.
    EXPECT_FALSE(list.Insert(UID(9), 5));
    EXPECT_EQ(list.Length(), 2);
    EXPECT_EQ(list.Location(UID(5)), 1);
    // An index past the end answers kInvalidUID instead of failing.
    EXPECT_EQ(list.At(7), kInvalidUID);
    EXPECT_FALSE(list.Remove(-1));
    UIDList same(db1);
    same.Append(UID(4));
    same.Append(UID(5));
    EXPECT_EQ(list, same);
    UIDList other(db2);
    other.Append(UID(4));
    other.Append(UID(5));
    // Equal UIDs in the same order still make unequal lists when their databases differ.
    EXPECT_FALSE(list == other);
}

TEST(Utf8Test, RoundTripsAllPlanesAndDropsATruncatedTail) {
    // The characters take one, two, three and four UTF-8 bytes, so every sequence length is
    // round-tripped.
    const std::u32string text = U"a\u00E9\u20AC\U0001F600";
    EXPECT_EQ(Utf8::ToUtf32(Utf8::FromUtf32(text)), text);
    std::string cut = Utf8::FromUtf32(U"ab\u20AC");
    // Dropping the last byte leaves the euro sign's three-byte sequence incomplete, and decoding
    // drops that partial character.
    cut.pop_back();
    EXPECT_EQ(Utf8::ToUtf32(cut), U"ab");
}

// A stored name quoted in a message reaches the terminal with its control characters as escapes, and the
// rest (other scripts, combining marks) as it stands; bytes that are no UTF-8 are escapes too.
TEST(Utf8Test, EscapesControlCharactersAndKeepsTheRest) {
    const std::pair<std::string, std::string> cases[] = {
        {"Mine", "Mine"},
        {"a\nb\x1B[31m", "a\\nb\\x1B[31m"},
        {std::string("x\0y\t\r\x7F", 6), "x\\x00y\\t\\r\\x7F"},
        {"\xC2\x9B" "2J", "\\u009B2J"},  // the one-character control sequence introducer, U+009B
        // No-break space, e acute, alef and a combining acute.
        {"\xC2\xA0\xC3\xA9\xD7\x90" "e\xCC\x81", "\xC2\xA0\xC3\xA9\xD7\x90" "e\xCC\x81"},
        {"Mi\xFFne\xC2", "Mi\\xFFne\\xC2"},
        {"\xED\xA0\x80" "a\xC0\xAF", "\\xED\\xA0\\x80a\\xC0\\xAF"},  // an encoded surrogate, an overlong "/"
        {"\xF0\x9F\x98\x80\xE2\x82\xAC", "\xF0\x9F\x98\x80\xE2\x82\xAC"},    // a face and the euro sign
    };
    // On a mismatch the raw input is printed next to the failure.
    for (const auto& [text, shown] : cases) EXPECT_EQ(Utf8::EscapeControls(text), shown) << text;
}

}  // namespace
