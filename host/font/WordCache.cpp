#include "font/WordCache.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <new>
#include <type_traits>

namespace host::font {

namespace {

// A word's block starts with this: the word, then the face it was shaped with.
struct Stored {
    ShapedWord word;
    int face = 0;
};
static_assert(std::is_standard_layout_v<Stored> && std::is_trivially_destructible_v<Stored>);

// The face of a word the cache made (the word is the first member of its Stored).
int FaceOf(const ShapedWord& word) { return reinterpret_cast<const Stored&>(word).face; }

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

WordCache& WordCache::Instance() {
    static WordCache cache;
    return cache;
}

WordCache::WordCache(std::size_t capacity) : capacity_(std::max<std::size_t>(1, capacity)) {}

WordCache::~WordCache() = default;

std::size_t WordCache::Hash(int face, std::u32string_view text) {
    return std::hash<std::u32string_view>{}(text) ^ (static_cast<std::size_t>(face) * 0x9E3779B97F4A7C15ull);
}

WordCache::Slot& WordCache::Find(std::size_t hash, int face, std::u32string_view text) {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {  // ends: the table is at most half full
        Slot& s = slots_[i];
        if (!s.word || (s.hash == hash && FaceOf(*s.word) == face && s.word->text == text)) return s;
    }
}

std::shared_ptr<const ShapedWord> WordCache::Get(const Face& face, std::u32string_view text) {
    const int id = face.Id();
    const std::size_t hash = Hash(id, text);
    if (!slots_.empty()) {
        Slot& found = Find(hash, id, text);
        if (found.word) {
            ++stats_.hits;
            found.lastUse = ++clock_;
            return found.word;
        }
    }
    ++stats_.misses;
    std::shared_ptr<const ShapedWord> word = Shape(face, text);
    if ((count_ + 1) * 2 > slots_.size()) Rehash(std::max(kSmallestTable, slots_.size() * 2));
    Find(hash, id, text) = Slot{hash, ++clock_, word};
    ++count_;
    EvictBeyond(capacity_);
    return word;
}

std::shared_ptr<const ShapedWord> WordCache::Shape(const Face& face, std::u32string_view text) {
    face.Shape(text, shaped_);
    const std::size_t n = shaped_.size(), length = text.size();
    // One block: the word, its text, its glyphs, its counts. A lookup reads the start (the word, the face and the
    // text) and the line breaker the glyphs after it. Alignments fall, so each part is aligned.
    static_assert(alignof(Stored) >= alignof(char32_t) && alignof(char32_t) >= alignof(ShapedGlyph) &&
                  alignof(ShapedGlyph) >= alignof(std::uint16_t) && sizeof(Stored) % alignof(char32_t) == 0 &&
                  sizeof(char32_t) % alignof(ShapedGlyph) == 0);
    const std::size_t bytes =
        sizeof(Stored) + length * sizeof(char32_t) + n * sizeof(ShapedGlyph) + n * sizeof(std::uint16_t);
    std::size_t space = bytes + alignof(Stored) - 1;
    std::shared_ptr<std::byte[]> block = std::make_shared_for_overwrite<std::byte[]>(space);
    void* at = block.get();
    at = std::align(alignof(Stored), bytes, at, space);
    auto* stored = new (at) Stored;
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
    return std::shared_ptr<const ShapedWord>(std::move(block), &stored->word);
}

void WordCache::Rehash(std::size_t size) {
    std::vector<Slot> old(size);
    old.swap(slots_);
    const std::size_t mask = size - 1;
    for (Slot& s : old) {
        if (!s.word) continue;
        std::size_t i = s.hash & mask;
        while (slots_[i].word) i = (i + 1) & mask;
        slots_[i] = std::move(s);
    }
}

void WordCache::EvictBeyond(std::size_t capacity) {
    if (count_ <= capacity) return;
    const std::size_t keep = std::max<std::size_t>(1, capacity - capacity / 8);
    std::vector<std::uint64_t> stamps;
    stamps.reserve(count_);
    for (const Slot& s : slots_)
        if (s.word) stamps.push_back(s.lastUse);
    // Stamps are unique: the words used after the (count - keep)-th oldest stay.
    const auto drop = static_cast<std::ptrdiff_t>(count_ - keep);
    std::nth_element(stamps.begin(), stamps.begin() + (drop - 1), stamps.end());
    const std::uint64_t newestDropped = stamps[static_cast<std::size_t>(drop - 1)];
    for (Slot& s : slots_) {
        if (!s.word || s.lastUse > newestDropped) continue;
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
    std::vector<Slot>().swap(slots_);
    count_ = 0;
}

void WordCache::SetCapacity(std::size_t capacity) {
    capacity_ = std::max<std::size_t>(1, capacity);
    EvictBeyond(capacity_);
}

}  // namespace host::font
