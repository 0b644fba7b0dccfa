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

// A word's block starts with this, then come the word's arrays (see ShapedWord).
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

// Writes glyph field `field` of every glyph as T, from `at`; the end.
template <class T, class Field>
std::byte* WriteField(std::byte* at, std::span<const ShapedGlyph> glyphs, Field field) {
    auto* out = reinterpret_cast<T*>(at);
    for (const ShapedGlyph& g : glyphs) *out++ = static_cast<T>(g.*field);
    return reinterpret_cast<std::byte*>(out);
}

// Whether every id, offset and cluster of the glyphs fits two bytes.
bool FitsNarrow(std::span<const ShapedGlyph> glyphs) {
    return std::all_of(glyphs.begin(), glyphs.end(), [](const ShapedGlyph& g) {
        return g.id <= 0xFFFF && g.cluster <= 0xFFFF && g.xOffset >= std::numeric_limits<std::int16_t>::min() &&
               g.xOffset <= std::numeric_limits<std::int16_t>::max();
    });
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
        if (!s.word || (s.tag == tag && s.word->face == face && s.word->word.Text() == text)) return s;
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
    const bool wide = !FitsNarrow(shaped_);
    const std::size_t field = wide ? 4 : 2;
    // One block: the word, its advances, counts, ids, offsets, clusters and text; each part starts 4-aligned.
    static_assert(sizeof(Stored) % alignof(std::int32_t) == 0 && alignof(Stored) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    const std::size_t bytes = sizeof(Stored) + 4 * n + ShapedWord::Round4(2 * n) + ShapedWord::Round4(3 * field * n) +
                              length * sizeof(char32_t);
    auto* stored = new (::operator new(bytes)) Stored;
    stored->face = face.Id();
    ShapedWord& word = stored->word;
    word.data_ = reinterpret_cast<const std::byte*>(stored + 1);
    word.glyphCount_ = static_cast<std::uint32_t>(n);
    word.wide_ = wide;
    word.charCount_ = static_cast<std::int32_t>(length);
    auto* at = reinterpret_cast<std::byte*>(stored + 1);
    at = WriteField<std::int32_t>(at, shaped_, &ShapedGlyph::advance);
    CountCharsEnding(shaped_, length, reinterpret_cast<std::uint16_t*>(at));
    at += ShapedWord::Round4(2 * n);
    if (wide) {
        at = WriteField<std::uint32_t>(at, shaped_, &ShapedGlyph::id);
        at = WriteField<std::int32_t>(at, shaped_, &ShapedGlyph::xOffset);
        at = WriteField<std::uint32_t>(at, shaped_, &ShapedGlyph::cluster);
    } else {
        at = WriteField<std::uint16_t>(at, shaped_, &ShapedGlyph::id);
        at = WriteField<std::int16_t>(at, shaped_, &ShapedGlyph::xOffset);
        at = WriteField<std::uint16_t>(at, shaped_, &ShapedGlyph::cluster);
        at += ShapedWord::Round4(6 * n) - 6 * n;
    }
    std::copy(text.begin(), text.end(), reinterpret_cast<char32_t*>(at));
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
