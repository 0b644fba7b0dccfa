#include "font/WordCache.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <functional>
#include <limits>
#include <new>
#include <type_traits>
#include <utility>

namespace host::font {

// A word's block starts with this, then come its text, glyphs and counts.
struct WordCache::Stored {
    ShapedWord word;  // first: the Stored of a word is found from the word
    int face = 0;
    std::uint32_t holders = 0;     // shared pointers from Get not yet released (copies count once)
    std::uint32_t pinnedMark = 0;  // the latest MarkPinned that found it listed in a Pins
    bool orphaned = false;         // out of the cache for good: its last holder frees it
};

namespace {

// Per glyph, the characters that end with it: a cluster spans from its first character to the next cluster's
// (clusters rise left to right), and its count goes to its last glyph.
void CountCharsEnding(std::span<const ShapedGlyph> glyphs, std::size_t charCount, std::uint16_t* out) {
    const std::size_t n = glyphs.size();
    std::fill_n(out, n, std::uint16_t(0));
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t cluster = glyphs[i].cluster;
        if (i + 1 < n && glyphs[i + 1].cluster == cluster) continue;
        const std::uint32_t next = i + 1 < n ? glyphs[i + 1].cluster : static_cast<std::uint32_t>(charCount);
        const std::uint32_t chars = next > cluster ? next - cluster : 0;
        out[i] = static_cast<std::uint16_t>(std::min<std::uint32_t>(chars, 0xFFFF));
    }
}

constexpr std::size_t kSmallestTable = 64;

}  // namespace

WordCache::Stored* WordCache::StoredOf(const ShapedWord* word) {
    static_assert(std::is_standard_layout_v<Stored> && std::is_trivially_destructible_v<Stored>);
    return reinterpret_cast<Stored*>(const_cast<ShapedWord*>(word));
}

void WordCache::Free(Stored* word) { ::operator delete(static_cast<void*>(word)); }

WordCache::Pins::Pins(WordCache& cache) : cache_(&cache), next_(cache.pins_) {
    if (next_) next_->previous_ = this;
    cache.pins_ = this;
}

WordCache::Pins::~Pins() {
    if (!cache_) return;  // the cache went first
    if (previous_)
        previous_->next_ = next_;
    else
        cache_->pins_ = next_;
    if (next_) next_->previous_ = previous_;
}

WordCache& WordCache::Instance() {
    static WordCache& cache = *new WordCache;
    return cache;
}

WordCache::WordCache(std::size_t capacity) : capacity_(std::max<std::size_t>(1, capacity)) {}

WordCache::~WordCache() {
    auto release = [](Stored* word) {
        if (word->holders > 0)
            word->orphaned = true;
        else
            Free(word);
    };
    for (const Slot& s : slots_)
        if (s.word) release(s.word);
    for (Stored* word : dropped_) release(word);
    for (Pins* p = pins_; p; p = p->next_) p->cache_ = nullptr;
}

std::uint32_t WordCache::Tag(int face, std::u32string_view text) {
    const std::size_t hash =
        std::hash<std::u32string_view>{}(text) ^ (static_cast<std::size_t>(face) * 0x9E3779B97F4A7C15ull);
    return static_cast<std::uint32_t>(hash ^ (static_cast<std::uint64_t>(hash) >> 32));
}

std::size_t WordCache::Home(std::uint32_t tag) const {
    // Multiplicative: every bit of the tag moves the home, so that the tags compared along a probe differ.
    return static_cast<std::uint32_t>(tag * 0x9E3779B9u) >> (32 - tableBits_);
}

WordCache::Slot& WordCache::Find(std::uint32_t tag, int face, std::u32string_view text) {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = Home(tag);; i = (i + 1) & mask) {  // ends: the table is at most half full
        Slot& s = slots_[i];
        if (!s.word || (s.tag == tag && s.word->face == face && s.word->word.text == text)) return s;
    }
}

std::uint32_t WordCache::NextStamp() {
    if (clock_ == std::numeric_limits<std::uint32_t>::max()) {
        // Renumbered 1, 2, ... in the order of use: the order is all that eviction reads.
        std::vector<Slot*> used;
        used.reserve(count_);
        for (Slot& s : slots_)
            if (s.word) used.push_back(&s);
        std::sort(used.begin(), used.end(), [](const Slot* a, const Slot* b) { return a->lastUse < b->lastUse; });
        clock_ = 0;
        for (Slot* s : used) s->lastUse = ++clock_;
    }
    return ++clock_;
}

WordCache::Stored& WordCache::Lookup(const Face& face, std::u32string_view text, bool& added) {
    const int id = face.Id();
    const std::uint32_t tag = Tag(id, text);
    added = false;
    if (!slots_.empty()) {
        Slot& found = Find(tag, id, text);
        if (found.word) {
            ++stats_.hits;
            found.lastUse = NextStamp();
            return *found.word;
        }
    }
    ++stats_.misses;
    Stored* word = Shape(face, text);
    if ((count_ + 1) * 2 > slots_.size()) Rehash(std::max(kSmallestTable, slots_.size() * 2));
    Find(tag, id, text) = Slot{tag, NextStamp(), word};
    ++count_;
    added = true;
    return *word;
}

std::shared_ptr<const ShapedWord> WordCache::Get(const Face& face, std::u32string_view text) {
    bool added = false;
    Stored& word = Lookup(face, text, added);
    ++word.holders;  // before any eviction: a held word is never freed
    std::shared_ptr<const ShapedWord> held(&word.word, [](const ShapedWord* w) {
        Stored* s = StoredOf(w);
        if (--s->holders == 0 && s->orphaned) Free(s);
    });
    if (added) EvictBeyond(capacity_);
    return held;
}

const ShapedWord& WordCache::Use(const Face& face, std::u32string_view text, Pins& pins) {
    assert(pins.cache_ == this);
    bool added = false;
    Stored& word = Lookup(face, text, added);
    pins.words_.push_back(&word.word);  // before any eviction: a pinned word is never freed
    if (added) EvictBeyond(capacity_);
    return word.word;
}

WordCache::Stored* WordCache::Shape(const Face& face, std::u32string_view text) {
    face.Shape(text, shaped_);
    const std::size_t n = shaped_.size(), length = text.size();
    // One block: the word, its text, its glyphs, its counts. A lookup reads the start (the word, the face and the
    // text) and the line breaker the glyphs after it. Alignments fall, so each part is aligned.
    static_assert(alignof(Stored) >= alignof(char32_t) && alignof(char32_t) >= alignof(ShapedGlyph) &&
                  alignof(ShapedGlyph) >= alignof(std::uint16_t) && sizeof(Stored) % alignof(char32_t) == 0 &&
                  sizeof(char32_t) % alignof(ShapedGlyph) == 0 && alignof(Stored) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    const std::size_t bytes =
        sizeof(Stored) + length * sizeof(char32_t) + n * sizeof(ShapedGlyph) + n * sizeof(std::uint16_t);
    auto* stored = new (::operator new(bytes)) Stored;
    auto* chars = reinterpret_cast<char32_t*>(stored + 1);
    std::uninitialized_copy(text.begin(), text.end(), chars);
    auto* glyphs = reinterpret_cast<ShapedGlyph*>(chars + length);
    std::uninitialized_copy(shaped_.begin(), shaped_.end(), glyphs);
    auto* ending = reinterpret_cast<std::uint16_t*>(glyphs + n);
    CountCharsEnding(shaped_, length, ending);
    stored->face = face.Id();
    stored->word.glyphs = {glyphs, n};
    stored->word.charsEnding = {ending, n};
    stored->word.charCount = static_cast<std::int32_t>(length);
    stored->word.text = {chars, length};
    return stored;
}

void WordCache::Rehash(std::size_t size) {
    std::vector<Slot> old(size);
    old.swap(slots_);
    tableBits_ = std::countr_zero(size);
    const std::size_t mask = size - 1;
    for (const Slot& s : old) {
        if (!s.word) continue;
        std::size_t i = Home(s.tag);
        while (slots_[i].word) i = (i + 1) & mask;
        slots_[i] = s;
    }
}

std::uint32_t WordCache::MarkPinned() {
    if (++pinMarks_ == 0) {  // marks ran out: the old ones are forgotten, none may equal a new one
        for (const Slot& s : slots_)
            if (s.word) s.word->pinnedMark = 0;
        for (Stored* word : dropped_) word->pinnedMark = 0;
        pinMarks_ = 1;
    }
    for (const Pins* p = pins_; p; p = p->next_)
        for (const ShapedWord* word : p->words_) StoredOf(word)->pinnedMark = pinMarks_;
    return pinMarks_;
}

void WordCache::Drop(Stored* word, std::uint32_t pinnedMark) {
    if (word->pinnedMark == pinnedMark)
        dropped_.push_back(word);  // freed once no Pins lists it
    else if (word->holders > 0)
        word->orphaned = true;  // its holders free it
    else
        Free(word);
}

void WordCache::FreeReleased(std::uint32_t pinnedMark) {
    std::erase_if(dropped_, [&](Stored* word) {
        if (word->pinnedMark == pinnedMark) return false;
        Drop(word, pinnedMark);
        return true;
    });
}

void WordCache::EvictBeyond(std::size_t capacity) {
    if (count_ <= capacity) return;
    const std::uint32_t mark = MarkPinned();
    FreeReleased(mark);
    const std::size_t keep = std::max<std::size_t>(1, capacity - capacity / 8);
    std::vector<std::uint32_t> stamps;
    stamps.reserve(count_);
    for (const Slot& s : slots_)
        if (s.word && s.word->pinnedMark != mark) stamps.push_back(s.lastUse);
    // Stamps are unique: the words used after the (count - keep)-th oldest stay; pinned words stay whatever
    // their age.
    const std::size_t drop = std::min(count_ - keep, stamps.size());
    if (drop == 0) return;
    std::nth_element(stamps.begin(), stamps.begin() + static_cast<std::ptrdiff_t>(drop - 1), stamps.end());
    const std::uint32_t newestDropped = stamps[drop - 1];
    ++generation_;
    for (Slot& s : slots_) {
        if (!s.word || s.word->pinnedMark == mark || s.lastUse > newestDropped) continue;
        Drop(s.word, mark);
        s = Slot{};
        --count_;
        ++stats_.evictions;
    }
    // The gaps left would cut probe sequences short: place the words again, in a table fitting what stays.
    Rehash(std::max(kSmallestTable, std::bit_ceil(2 * count_ + 2)));
}

WordCache::Stats WordCache::GetStats() const {
    Stats s = stats_;
    s.entries = count_;
    return s;
}

void WordCache::ResetStats() { stats_ = Stats{}; }

void WordCache::Clear() {
    const std::uint32_t mark = MarkPinned();
    FreeReleased(mark);
    for (const Slot& s : slots_)
        if (s.word) Drop(s.word, mark);
    std::vector<Slot>().swap(slots_);
    tableBits_ = 0;
    count_ = 0;
    ++generation_;
}

void WordCache::SetCapacity(std::size_t capacity) {
    capacity_ = std::max<std::size_t>(1, capacity);
    EvictBeyond(capacity_);
}

}  // namespace host::font
