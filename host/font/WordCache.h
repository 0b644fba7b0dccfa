// The measured-word cache: each word is shaped once per face and kept, so that breaking a paragraph again
// after a change of size, tracking, scaling or spacing shapes nothing new.
//
// Shaping happens in design units without hinting, so a shaped word is valid at every point size: sizes,
// tracking, horizontal scale, letter spacing, glyph scaling and word spacing are applied arithmetically by the
// line breaker. Memory is bounded: the least recently used words are dropped beyond the capacity, except the
// words in use (below).
//
// Two ways to use a word. Get hands out a shared pointer: a dropped word stays alive for as long as someone
// holds it. Use, the line breaker's way, writes nothing to the word: the word is listed in the caller's Pins,
// and no word listed in any live Pins is freed (dropping it waits until no Pins lists it). The words a
// paragraph uses are thereby read, never written, each time it is prepared again.
//
// Layout, for lookups that stay cheap as the vocabulary grows: the table is one array of 16-byte slots (open
// addressing, linear probing: a 32-bit tag of the word's hash, a 32-bit stamp of last use, the word), and each
// word, with its glyphs, counts and text, is one block. A hit reads a slot and the word's block; measuring a
// word reads a short header and its advances and counts, side by side.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "font/Face.h"

namespace host::font {

// A shaped word, at the start of its block in the cache: valid while the word is held or pinned. Its glyphs
// follow it in the block, what measuring reads first (advances, then per glyph the characters ending with it),
// then the glyph ids, offsets and clusters (two bytes each when every one of the word fits, four otherwise),
// then its text.
class ShapedWord {
public:
    std::int32_t CharCount() const { return charCount_; }
    std::size_t GlyphCount() const { return glyphCount_; }
    // Per glyph, design units.
    std::span<const std::int32_t> Advances() const {
        return {reinterpret_cast<const std::int32_t*>(data_), glyphCount_};
    }
    // Per glyph, how many characters end with it (tracking is added after each character): the character count
    // of a cluster is given to the cluster's last glyph, the others get 0.
    std::span<const std::uint16_t> CharsEnding() const {
        return {reinterpret_cast<const std::uint16_t*>(data_ + 4 * glyphCount_), glyphCount_};
    }
    // The glyph ids, horizontal offsets from the pen position (design units) and clusters (the index of the first
    // character of the glyph's cluster within the word; clusters rise along the glyphs), as kept: two bytes each
    // or four.
    template <class Id, class Offset>
    struct Fields {
        const Id* ids;
        const Offset* xOffsets;
        const Id* clusters;
    };
    using NarrowFields = Fields<std::uint16_t, std::int16_t>;
    using WideFields = Fields<std::uint32_t, std::int32_t>;
    // f(fields), for the form the word's fields are kept in: a loop over glyphs written once serves both.
    template <class F>
    decltype(auto) WithFields(F&& f) const {
        if (wide_) return f(FieldsAs<WideFields>());
        return f(FieldsAs<NarrowFields>());
    }
    std::uint32_t Id(std::size_t g) const {
        return WithFields([g](const auto& f) { return std::uint32_t(f.ids[g]); });
    }
    std::int32_t XOffset(std::size_t g) const {
        return WithFields([g](const auto& f) { return std::int32_t(f.xOffsets[g]); });
    }
    std::uint32_t Cluster(std::size_t g) const {
        return WithFields([g](const auto& f) { return std::uint32_t(f.clusters[g]); });
    }
    std::u32string_view Text() const {
        return {reinterpret_cast<const char32_t*>(FieldsStart() + Round4(3 * FieldBytes() * glyphCount_)),
                static_cast<std::size_t>(charCount_)};
    }

private:
    friend class WordCache;
    static constexpr std::size_t Round4(std::size_t bytes) { return (bytes + 3) & ~std::size_t(3); }
    std::size_t FieldBytes() const { return wide_ ? 4 : 2; }
    const std::byte* FieldsStart() const { return data_ + 4 * glyphCount_ + Round4(2 * glyphCount_); }
    template <class F>
    F FieldsAs() const {
        const std::byte* at = FieldsStart();
        const std::size_t bytes = sizeof(*F::ids) * glyphCount_;
        return F{reinterpret_cast<decltype(F::ids)>(at), reinterpret_cast<decltype(F::xOffsets)>(at + bytes),
                 reinterpret_cast<decltype(F::clusters)>(at + 2 * bytes)};
    }

    const std::byte* data_ = nullptr;  // the advances; the other arrays follow
    std::int32_t charCount_ = 0;
    std::uint32_t glyphCount_ = 0;
    bool wide_ = false;
};

class WordCache {
public:
    struct Stats {
        std::uint64_t hits = 0;    // words served without shaping
        std::uint64_t misses = 0;  // each miss shaped one word
        std::uint64_t evictions = 0;
        std::size_t entries = 0;
    };

    // The words one user (a prepared paragraph) works with: while listed here, none of them is freed. Lives no
    // longer than its cache; not copied or moved (the cache knows it by its address).
    class Pins {
    public:
        explicit Pins(WordCache& cache);
        ~Pins();
        Pins(const Pins&) = delete;
        Pins& operator=(const Pins&) = delete;
        // The words may be freed from now on (the next time the cache drops words).
        void Clear() { words_.clear(); }

    private:
        friend class WordCache;
        WordCache* cache_;
        Pins* previous_ = nullptr;
        Pins* next_ = nullptr;
        std::vector<const ShapedWord*> words_;
    };

    static constexpr std::size_t kDefaultCapacity = 50000;  // words (a few MB)

    // The process-wide cache that the line breaker uses (never destroyed, so that Pins may outlive any static).
    static WordCache& Instance();

    explicit WordCache(std::size_t capacity = kDefaultCapacity);
    ~WordCache();
    WordCache(const WordCache&) = delete;
    WordCache& operator=(const WordCache&) = delete;

    // The shaped word, from the cache or shaped now. `text` holds no line-breaking, spacing or control
    // characters (the line breaker handles those itself), but any text is accepted.
    std::shared_ptr<const ShapedWord> Get(const Face& face, std::u32string_view text);
    // The same word, listed in `pins` (of this cache): valid until pins is cleared or destroyed.
    const ShapedWord& Use(const Face& face, std::u32string_view text, Pins& pins);
    // Lists a word still in this cache (see Generation) in `pins`, as Use would, without looking it up (a hit
    // all the same: the word is served without shaping).
    void Pin(const ShapedWord& word, Pins& pins) {
        ++stats_.hits;
        pins.words_.push_back(&word);
    }
    // Rises each time words leave the cache: a word known to be in the cache stays there while this is unchanged.
    std::uint64_t Generation() const { return generation_; }

    Stats GetStats() const;
    void ResetStats();
    // Drops every word (the counters stay); those in use are freed once no longer held or pinned.
    void Clear();
    // At least one word is always kept; lowering the capacity evicts at once.
    void SetCapacity(std::size_t capacity);
    std::size_t Capacity() const { return capacity_; }

private:
    struct Stored;
    // A word of the table: a tag of its hash (of face and text: probing compares tags first and never hashes a
    // stored word again), when it was last asked for (a hit only stamps its slot) and the word; empty without.
    struct Slot {
        std::uint32_t tag = 0;
        std::uint32_t lastUse = 0;
        Stored* word = nullptr;
    };
    static_assert(sizeof(void*) > 8 || sizeof(Slot) == 16);

    static Stored* StoredOf(const ShapedWord* word);
    static void Free(Stored* word);
    static std::uint32_t Tag(int face, std::u32string_view text);
    std::size_t Home(std::uint32_t tag) const;
    // The word, shaped now if new (`added`); stamped as used. The caller holds or pins it, then evicts if added.
    Stored& Lookup(const Face& face, std::u32string_view text, bool& added);
    // The slot holding the word, or the empty slot where it would go.
    Slot& Find(std::uint32_t tag, int face, std::u32string_view text);
    // Shapes the word into one block.
    Stored* Shape(const Face& face, std::u32string_view text);
    // Places the slots again in a table of `size` slots (a power of two, at least twice the words).
    void Rehash(std::size_t size);
    // The next stamp of use; stamps are renumbered in order before they run out.
    std::uint32_t NextStamp();
    // Beyond `capacity`, drops the least recently used words that are not pinned: down to the capacity less an
    // eighth, so that a vocabulary larger than the cache sorts its stamps once per eighth rather than for every
    // new word.
    void EvictBeyond(std::size_t capacity);
    // Marks the words listed in every Pins with a new mark; the mark.
    std::uint32_t MarkPinned();
    // The word leaves the table: freed now unless held or pinned (then kept aside until it is neither).
    void Drop(Stored* word, std::uint32_t pinnedMark);
    // Frees the words kept aside that are no longer held nor pinned.
    void FreeReleased(std::uint32_t pinnedMark);

    std::size_t capacity_;
    std::uint32_t clock_ = 0;     // stamps of use, rising
    std::uint32_t pinMarks_ = 0;  // marks of pinned words, rising
    std::vector<Slot> slots_;     // empty, or a power of two at most half full
    int tableBits_ = 0;           // slots_.size() == 1 << tableBits_
    std::size_t count_ = 0;
    std::uint64_t generation_ = 0;
    std::vector<Stored*> dropped_;     // out of the table, still held or pinned
    Pins* pins_ = nullptr;             // the live Pins, linked
    std::vector<ShapedGlyph> shaped_;  // Shape's scratch
    Stats stats_;
};

}  // namespace host::font
