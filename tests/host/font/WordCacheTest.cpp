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
    EXPECT_EQ(first->charCount, 7);
    EXPECT_EQ(first->glyphs.size(), 7u);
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
    EXPECT_EQ(a->charCount, 5);  // still valid after being dropped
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
    EXPECT_EQ(alpha.text, U"alpha");
    EXPECT_EQ(alpha.charCount, 5);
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
    EXPECT_EQ(held->text, U"kept");
}

TEST(WordCacheTest, TrackingCountsCharactersOfMergedClusters) {
    WordCache cache;
    const Face& face = FaceRegistry::Instance().Default();
    // "e" + combining acute composes to one glyph that ends two characters.
    auto word = cache.Get(face, U"ce\u0301t");
    ASSERT_EQ(word->glyphs.size(), 3u);
    EXPECT_EQ(std::vector<std::uint16_t>(word->charsEnding.begin(), word->charsEnding.end()),
              (std::vector<std::uint16_t>{1, 2, 1}));
    EXPECT_EQ(word->charCount, 4);
}

}  // namespace
}  // namespace host::font
