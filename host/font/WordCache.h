// The measured-word cache: each word is shaped once per face and kept, so that breaking a paragraph again
// after a change of size, tracking, scaling or spacing shapes nothing new.
//
// Shaping happens in design units without hinting, so a shaped word is valid at every point size: sizes,
// tracking, horizontal scale, letter spacing, glyph scaling and word spacing are applied arithmetically by the
// line breaker. Memory is bounded: the least recently used words are dropped beyond the capacity. A dropped
// word stays alive for as long as someone holds its shared pointer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "font/Face.h"

namespace host::font {

struct ShapedWord {
    std::vector<ShapedGlyph> glyphs;  // design units; clusters index the word's characters
    // Per glyph, how many characters end with it (tracking is added after each character): the character count
    // of a cluster is given to the cluster's last glyph, the others get 0.
    std::vector<std::uint16_t> charsEnding;
    std::int32_t charCount = 0;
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
    // A key carries its hash: walking a bucket compares hashes first and never hashes a stored word again. The
    // map holds its own copy of the text; a lookup views the caller's.
    struct Key {
        std::size_t hash;
        int face;
        std::u32string text;
    };
    struct Lookup {
        Lookup(int f, std::u32string_view t);
        std::size_t hash;
        int face;
        std::u32string_view text;
    };
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(const Key& k) const noexcept { return k.hash; }
        std::size_t operator()(const Lookup& k) const noexcept { return k.hash; }
    };
    struct KeyEqual {
        using is_transparent = void;
        template <class A, class B>
        bool operator()(const A& a, const B& b) const noexcept {
            return a.hash == b.hash && a.face == b.face && std::u32string_view(a.text) == std::u32string_view(b.text);
        }
    };
    // A word and when it was last asked for: a hit only stamps the entry it found (no list to reorder).
    struct Entry {
        std::shared_ptr<const ShapedWord> word;
        std::uint64_t lastUse = 0;
    };
    // Beyond `capacity`, drops the least recently used words: down to the capacity less an eighth, so that a
    // vocabulary larger than the cache sorts its stamps once per eighth rather than for every new word.
    void EvictBeyond(std::size_t capacity);

    std::size_t capacity_;
    std::uint64_t clock_ = 0;  // stamps of use, rising
    std::unordered_map<Key, Entry, KeyHash, KeyEqual> words_;
    Stats stats_;
};

}  // namespace host::font
