#include <gtest/gtest.h>

#include "font/WordCache.h"

#include <memory>
#include <string>
#include <vector>

namespace host::font {
namespace {

TEST(WordCacheTest, ShapesEachWordOncePerFace) {
    WordCache cache(100);
    const Face& regular = FaceRegistry::Instance().Default();
    const Face& bold = *FaceRegistry::Instance().Find("Liberation Serif", "Bold").face;
    auto first = cache.Get(regular, U"measure");
    auto again = cache.Get(regular, U"measure");
    auto other = cache.Get(bold, U"measure");
    EXPECT_EQ(first.get(), again.get());
    EXPECT_NE(first.get(), other.get());
    const WordCache::Stats s = cache.GetStats();
    EXPECT_EQ(s.misses, 2u);
    EXPECT_EQ(s.hits, 1u);
    EXPECT_EQ(s.entries, 2u);
    EXPECT_EQ(first->CharCount(), 7);
    EXPECT_EQ(first->GlyphCount(), 7u);
}

TEST(WordCacheTest, EvictsLeastRecentlyUsedButKeepsHeldWordsAlive) {
    WordCache cache(2);
    const Face& face = FaceRegistry::Instance().Default();
    auto a = cache.Get(face, U"alpha");
    cache.Get(face, U"beta");
    cache.Get(face, U"alpha");  // alpha is now the most recent
    cache.Get(face, U"gamma");  // evicts beta
    EXPECT_EQ(cache.GetStats().evictions, 1u);
    EXPECT_EQ(cache.GetStats().entries, 2u);
    cache.Get(face, U"alpha");
    EXPECT_EQ(cache.GetStats().misses, 3u);
    cache.Get(face, U"beta");
    EXPECT_EQ(cache.GetStats().misses, 4u);

    cache.SetCapacity(0);  // keeps one word at least
    EXPECT_EQ(cache.GetStats().entries, 1u);
    cache.Clear();
    EXPECT_EQ(cache.GetStats().entries, 0u);
    EXPECT_EQ(a->CharCount(), 5);  // still valid after being dropped
}

// A larger cache drops several words at once when it overflows: the least recently used ones, never one asked
// for since, and it never holds more than its capacity.
TEST(WordCacheTest, OverflowDropsTheLeastRecentlyUsedWords) {
    WordCache cache(16);
    const Face& face = FaceRegistry::Instance().Default();
    std::vector<std::u32string> words;
    for (char32_t c = U'a'; c < U'a' + 17; ++c) words.push_back(std::u32string(U"word") + c);
    for (size_t i = 0; i < 16; ++i) cache.Get(face, words[i]);
    cache.Get(face, words[0]);   // the oldest becomes the most recent
    cache.Get(face, words[16]);  // overflows
    const WordCache::Stats s = cache.GetStats();
    EXPECT_LE(s.entries, 16u);
    EXPECT_EQ(s.entries + s.evictions, 17u);
    EXPECT_GE(s.evictions, 1u);
    const std::uint64_t misses = s.misses;
    cache.Get(face, words[0]);
    cache.Get(face, words[16]);
    EXPECT_EQ(cache.GetStats().misses, misses);  // both stayed
    for (size_t i = 1; i <= s.evictions; ++i) cache.Get(face, words[i]);
    EXPECT_EQ(cache.GetStats().misses, misses + s.evictions);  // the oldest others went
}

// Words listed in a Pins are never freed: eviction passes over them whatever their age, and a cleared cache
// lets them go only once the Pins no longer lists them. Unpinned, they are evicted like any other.
TEST(WordCacheTest, PinnedWordsStayUntilReleased) {
    WordCache cache(2);
    const Face& face = FaceRegistry::Instance().Default();
    WordCache::Pins pins(cache);
    const ShapedWord& alpha = cache.Use(face, U"alpha", pins);  // the oldest, but pinned
    cache.Get(face, U"beta");
    cache.Get(face, U"gamma");  // evicts beta, not alpha
    EXPECT_EQ(cache.GetStats().evictions, 1u);
    EXPECT_EQ(&cache.Use(face, U"alpha", pins), &alpha);
    EXPECT_EQ(cache.GetStats().misses, 3u);
    cache.SetCapacity(1);  // only pinned words left: nothing more to drop than gamma
    EXPECT_EQ(cache.GetStats().entries, 1u);

    cache.Clear();  // alpha leaves the table, kept alive for the pins
    EXPECT_EQ(alpha.Text(), U"alpha");
    EXPECT_EQ(alpha.CharCount(), 5);
    EXPECT_NE(&cache.Use(face, U"alpha", pins), &alpha);  // shaped again
    EXPECT_EQ(cache.GetStats().misses, 4u);

    pins.Clear();
    cache.Get(face, U"delta");  // over capacity: the alpha in the table goes now that nothing pins it
    EXPECT_EQ(cache.GetStats().entries, 1u);
    cache.Get(face, U"alpha");
    EXPECT_EQ(cache.GetStats().misses, 6u);
}

// Pins and held words may outlive their cache.
TEST(WordCacheTest, PinsAndHeldWordsOutliveTheCache) {
    std::shared_ptr<const ShapedWord> held;
    auto cache = std::make_unique<WordCache>(4);
    WordCache::Pins pins(*cache);
    held = cache->Get(FaceRegistry::Instance().Default(), U"kept");
    cache->Use(FaceRegistry::Instance().Default(), U"pinned", pins);
    cache.reset();
    EXPECT_EQ(held->Text(), U"kept");
}

TEST(WordCacheTest, TrackingCountsCharactersOfMergedClusters) {
    WordCache cache;
    const Face& face = FaceRegistry::Instance().Default();
    // "e" + combining acute composes to one glyph that ends two characters.
    auto word = cache.Get(face, U"ce\u0301t");
    ASSERT_EQ(word->GlyphCount(), 3u);
    EXPECT_EQ(std::vector<std::uint16_t>(word->CharsEnding().begin(), word->CharsEnding().end()),
              (std::vector<std::uint16_t>{1, 2, 1}));
    EXPECT_EQ(word->CharCount(), 4);
}

// A word keeps what the shaper gave, whether its ids, offsets and clusters are kept in two bytes or, for a word
// whose clusters pass 65535, in four.
TEST(WordCacheTest, KeepsTheShapersGlyphsNarrowAndWide) {
    const Face& face = FaceRegistry::Instance().Default();
    std::u32string longWord;
    for (int i = 0; i < 70000; ++i) longWord += i % 7 == 3 ? U'\u0301' : U"typeset"[i % 7];
    const std::u32string words[] = {U"measure", U"ce\u0301t", U"AVoW\u00e6\u0308", longWord};
    WordCache cache;
    for (const std::u32string& text : words) {
        std::vector<ShapedGlyph> shaped;
        face.Shape(text, shaped);
        auto word = cache.Get(face, text);
        ASSERT_EQ(word->GlyphCount(), shaped.size()) << text.size();
        EXPECT_EQ(word->Text(), text);
        EXPECT_EQ(word->CharCount(), static_cast<std::int32_t>(text.size()));
        for (std::size_t g = 0; g < shaped.size(); ++g) {
            SCOPED_TRACE(g);
            ASSERT_EQ(word->Id(g), shaped[g].id);
            ASSERT_EQ(word->Advances()[g], shaped[g].advance);
            ASSERT_EQ(word->XOffset(g), shaped[g].xOffset);
            ASSERT_EQ(word->Cluster(g), shaped[g].cluster);
        }
    }
}

}  // namespace
}  // namespace host::font
