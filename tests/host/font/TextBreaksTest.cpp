#include <gtest/gtest.h>

#include "font/TextBreaks.h"

namespace host::font {
namespace {

// Indices after which a line may end, and after which it must.
void ExpectBreaks(std::u32string_view text, std::vector<int> allowed, std::vector<int> mandatory) {
    const std::vector<BreakAfter> breaks = FindBreakOpportunities(text);
    ASSERT_EQ(breaks.size(), text.size());
    std::vector<int> gotAllowed, gotMandatory;
    for (int i = 0; i < static_cast<int>(breaks.size()); ++i) {
        if (breaks[i] == BreakAfter::Allowed) gotAllowed.push_back(i);
        if (breaks[i] == BreakAfter::Mandatory) gotMandatory.push_back(i);
    }
    EXPECT_EQ(gotAllowed, allowed);
    EXPECT_EQ(gotMandatory, mandatory);
}

TEST(BreakOpportunitiesTest, FollowUnicodeRulesAndTableCharacters) {
    ExpectBreaks(U"two words\r", {3}, {9});
    ExpectBreaks(U"one  two", {4}, {7});                 // after the last of several spaces
    ExpectBreaks(U"10\u00A0km", {}, {4});                // no break at a no-break space
    ExpectBreaks(U"self-aware", {4}, {9});               // after a hyphen
    ExpectBreaks(U"co\u00ADop", {2}, {4});               // after a soft hyphen
    ExpectBreaks(U"up\u2028down\nend", {}, {2, 7, 10});  // forced breaks
    ExpectBreaks(U"ab\u0016cd\u0017", {1, 2, 4}, {5});   // before and after table characters
    ExpectBreaks(U"x", {}, {0});
    EXPECT_TRUE(FindBreakOpportunities(U"").empty());
}

TEST(HyphenatorTest, FindsPointsWithinTheMinimums) {
    Hyphenator& h = Hyphenator::English();
    ASSERT_TRUE(h.Available());
    const Hyphenator::Options defaults;
    struct Case {
        const char32_t* word;
        Hyphenator::Options options;
        std::vector<std::int32_t> points;
    };
    const Case cases[] = {
        {U"hyphenation", defaults, {2, 6}},
        {U"Hyphenation", defaults, {2, 6}},     // case does not matter
        {U"(hyphenation),", defaults, {3, 7}},  // punctuation around the word is skipped
        {U"extraordinary", defaults, {2, 5, 7, 9}},
        {U"extraordinary", {5, 3, 5}, {5, 7}},  // at least 3 letters before and 5 after
        {U"table", defaults, {2}},
        {U"table", {6, 2, 2}, {}},        // shorter than the minimum word length
        {U"hyphen8tion", defaults, {}},   // digits inside: not a word
        {U"co-operation", defaults, {}},  // inner punctuation: not a word
        {U"", defaults, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::u32string_view(c.word).size());
        EXPECT_EQ(h.Points(c.word, c.options), c.points);
    }
}

TEST(HyphenatorTest, MissingDictionaryFindsNothing) {
    Hyphenator missing("/nonexistent/hyph_xx.dic");
    EXPECT_FALSE(missing.Available());
    EXPECT_TRUE(missing.Points(U"hyphenation", {}).empty());
}

}  // namespace
}  // namespace host::font
