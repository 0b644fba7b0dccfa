#include <gtest/gtest.h>

#include "font/TextBreaks.h"

#include <algorithm>
#include <random>
#include <span>
#include <string>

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
    ExpectBreaks(U"a\U0001F1E6\U0001F1E8 b", {3}, {4});  // flag letters break like letters
    EXPECT_TRUE(FindBreakOpportunities(U"").empty());
}

// Break opportunities found piece by piece equal those the line-break library finds over the whole text: for
// prose, and for random mixtures of letters, spaces and the characters whose rules look across spaces
// (opening and closing punctuation, quotation marks, dashes, no-break and zero-width spaces, marks, joiners,
// ideographs, regional indicators, forced breaks, table characters, code points the library does not take).
TEST(BreakOpportunitiesTest, PiecesGiveWhatTheWholeTextGives) {
    const std::u32string tricky =
        U"!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~0123456789\u00a0\u00ad\u2010\u2013\u2014\u2018\u2019\u201c\u201d"
        U"\u00ab\u00bb\u200b\u200d\u2060\u0301\u3001\u3002\u4e00\u30fc\u3041\u0e01\U0001F1E6\U0001F600"
        U"\u2028\r\n\t\u0016\u0017\uffff\u00e9\u05d0";
    std::mt19937 random(1917);
    auto pick = [&](std::u32string_view from) {
        return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
    };
    std::vector<std::u32string> texts = {
        U"The ( quick ) brown \u201c fox \u201d jumps, over; the: lazy! dog? yes. [no] 12 34\r",
        U"\u2018 word \u2019 word \u00ab word \u00bb word \u2014 word - word / word \u3001 word\r",
        U"a  b   c d\u00a0 e \u200b f\u0301 g\u200d h \U0001F1E6 i",
        U"word, word. word; word: word! word? word) word] word.) word?! a.b c,d e)f (g) \"h\" i. \u201cj\u201d k\r",
    };
    for (int n = 0; n < 4000; ++n) {
        std::u32string text;
        for (int words = std::uniform_int_distribution<int>(1, 12)(random); words > 0; --words) {
            for (int k = std::uniform_int_distribution<int>(1, 6)(random); k > 0; --k)
                text += std::uniform_int_distribution<int>(0, 3)(random) == 0 ? pick(tricky) : pick(U"abcXYZ");
            for (int k = std::uniform_int_distribution<int>(0, 2)(random); k > 0; --k) text += U' ';
        }
        texts.push_back(text);
    }
    texts.back() += char32_t(0x110000);  // not a code point
    for (const std::u32string& text : texts) {
        const std::vector<BreakAfter> pieces = FindBreakOpportunities(text),
                                      whole = FindBreakOpportunitiesInOnePass(text);
        ASSERT_EQ(pieces.size(), whole.size());
        for (std::size_t i = 0; i < text.size(); ++i)
            ASSERT_EQ(static_cast<int>(pieces[i]), static_cast<int>(whole[i]))
                << "after character " << i << " of a text of " << text.size();
    }
}

// The kept opportunities are those of the very text asked for: texts alike but for characters whose low bytes
// are those of another (an em dash and U+0014, U+0114 and U+0014, U+12014 and an em dash), of every length
// around the sizes compared at once, the difference early, late or in the last character.
TEST(BreakOpportunitiesTest, KeptOnesAreThoseOfTheExactText) {
    const std::u32string prose = U"word-word word\u2014word words, more words; and more words to end";
    std::vector<std::u32string> texts;
    for (std::size_t length : {1u, 2u, 15u, 16u, 17u, 33u, 60u}) {
        const std::u32string base = prose.substr(0, length);
        for (std::size_t at : {std::size_t(0), length / 2, length - 1}) {
            for (char32_t c : {U'\u0014', U'\u2014', U'\u0114', U'\U00012014', U' ', U'-'}) {
                std::u32string text = base;
                text[at] = c;
                texts.push_back(text);
            }
        }
    }
    ClearBreakCaches();
    for (int round = 0; round < 2; ++round) {
        for (const std::u32string& text : texts) {
            const std::vector<BreakAfter> expected = FindBreakOpportunities(text);
            const std::span<const BreakAfter> kept = CachedBreakOpportunities(text);
            ASSERT_TRUE(std::equal(kept.begin(), kept.end(), expected.begin(), expected.end()))
                << "round " << round << ", a text of " << text.size();
        }
    }
    EXPECT_TRUE(CachedBreakOpportunities(U"").empty());
}

// Remembered answers are those of the very word and options asked: options alike in their low byte (2 and
// 0x102 letters before a point) get answers of their own, the first time and when remembered.
TEST(HyphenatorTest, RemembersEachWordAndOptionsApart) {
    Hyphenator& h = Hyphenator::English();
    ASSERT_TRUE(h.Available());
    ClearBreakCaches();
    const Hyphenator::Options defaults, far{5, 0x102, 2};
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(h.Points(U"hyphenation", defaults), (std::vector<std::int32_t>{2, 6}));
        EXPECT_TRUE(h.Points(U"hyphenation", far).empty());
    }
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
