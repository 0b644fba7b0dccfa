// The measured-word cache: each word is shaped once per face and kept, so that breaking a paragraph again
// after a change of size, tracking, scaling or spacing shapes nothing new.
//
// Shaping happens in design units without hinting, so a shaped word is valid at every point size: sizes,
// tracking, horizontal scale, letter spacing, glyph scaling and word spacing are applied arithmetically by the
// line breaker. Memory is bounded: the least recently used words are dropped beyond the capacity. A dropped
// word stays alive for as long as someone holds its shared pointer.
//
// Layout, for lookups that stay cheap as the vocabulary grows: the table is one array of small slots (open
// addressing, linear probing), and each word, with its text, glyphs and counts, is one block. A hit reads a slot
// and the word's block, nothing else.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "font/Face.h"

namespace host::font {

// A shaped word. Its arrays live in the word's own block: valid while the word is held.
struct ShapedWord {
    std::span<const ShapedGlyph> glyphs;  // design units; clusters index the word's characters
    // Per glyph, how many characters end with it (tracking is added after each character): the character count
    // of a cluster is given to the cluster's last glyph, the others get 0.
    std::span<const std::uint16_t> charsEnding;
    std::int32_t charCount = 0;
    std::u32string_view text;  // the characters shaped
};

class WordCache {
public:
    struct Stats {
        std::uint64_t hits = 0;
        std::uint64_t misses = 0;  // each miss shaped one word
        std::uint64_t evictions = 0;
        std::size_t entries = 0;
    };

    static constexpr std::size_t kDefaultCapacity = 50000;  // words (a few MB)

    // The process-wide cache that the line breaker uses.
    static WordCache& Instance();

    explicit WordCache(std::size_t capacity = kDefaultCapacity);
    ~WordCache();
    WordCache(const WordCache&) = delete;
    WordCache& operator=(const WordCache&) = delete;

    // The shaped word, from the cache or shaped now. `text` holds no line-breaking, spacing or control
    // characters (the line breaker handles those itself), but any text is accepted.
    std::shared_ptr<const ShapedWord> Get(const Face& face, std::u32string_view text);

    Stats GetStats() const;
    void ResetStats();
    // Drops every word (the counters stay).
    void Clear();
    // At least one word is always kept; lowering the capacity evicts at once.
    void SetCapacity(std::size_t capacity);
    std::size_t Capacity() const { return capacity_; }

private:
    // A word of the table: its hash (of face and text: probing compares hashes first and never hashes a stored
    // word again), when it was last asked for (a hit only stamps its slot) and the word; empty without one.
    struct Slot {
        std::size_t hash = 0;
        std::uint64_t lastUse = 0;
        std::shared_ptr<const ShapedWord> word;
    };

    static std::size_t Hash(int face, std::u32string_view text);
    // The slot holding the word, or the empty slot where it would go.
    Slot& Find(std::size_t hash, int face, std::u32string_view text);
    // Shapes the word into one block.
    std::shared_ptr<const ShapedWord> Shape(const Face& face, std::u32string_view text);
    // Places the slots again in a table of `size` slots (a power of two, at least twice the words).
    void Rehash(std::size_t size);
    // Beyond `capacity`, drops the least recently used words: down to the capacity less an eighth, so that a
    // vocabulary larger than the cache sorts its stamps once per eighth rather than for every new word.
    void EvictBeyond(std::size_t capacity);

    std::size_t capacity_;
    std::uint64_t clock_ = 0;  // stamps of use, rising
    std::vector<Slot> slots_;  // empty, or a power of two at most half full
    std::size_t count_ = 0;
    std::vector<ShapedGlyph> shaped_;  // Shape's scratch
    Stats stats_;
};

}  // namespace host::font
