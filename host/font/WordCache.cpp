#include "font/WordCache.h"

#include <algorithm>
#include <functional>

namespace host::font {

WordCache::Lookup::Lookup(int f, std::u32string_view t)
    : hash(std::hash<std::u32string_view>{}(t) ^ (static_cast<std::size_t>(f) * 0x9E3779B97F4A7C15ull)),
      face(f),
      text(t) {}

WordCache& WordCache::Instance() {
    static WordCache cache;
    return cache;
}

WordCache::WordCache(std::size_t capacity) : capacity_(std::max<std::size_t>(1, capacity)) {}

WordCache::~WordCache() = default;

std::shared_ptr<const ShapedWord> WordCache::Get(const Face& face, std::u32string_view text) {
    const Lookup key(face.Id(), text);
    if (auto it = words_.find(key); it != words_.end()) {
        ++stats_.hits;
        it->second.lastUse = ++clock_;
        return it->second.word;
    }
    ++stats_.misses;
    auto word = std::make_shared<ShapedWord>();
    face.Shape(text, word->glyphs);
    word->charCount = static_cast<std::int32_t>(text.size());
    // A cluster spans from its first character to the next cluster's (clusters rise left to right).
    const std::size_t n = word->glyphs.size();
    word->charsEnding.assign(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t cluster = word->glyphs[i].cluster;
        if (i + 1 < n && word->glyphs[i + 1].cluster == cluster) continue;
        const std::uint32_t next = i + 1 < n ? word->glyphs[i + 1].cluster : static_cast<std::uint32_t>(text.size());
        const std::uint32_t chars = next > cluster ? next - cluster : 0;
        word->charsEnding[i] = static_cast<std::uint16_t>(std::min<std::uint32_t>(chars, 0xFFFF));
    }

    words_.emplace(Key{key.hash, key.face, std::u32string(text)}, Entry{word, ++clock_});
    EvictBeyond(capacity_);
    return word;
}

void WordCache::EvictBeyond(std::size_t capacity) {
    if (words_.size() <= capacity) return;
    const std::size_t keep = std::max<std::size_t>(1, capacity - capacity / 8);
    std::vector<std::uint64_t> stamps;
    stamps.reserve(words_.size());
    for (const auto& [key, entry] : words_) stamps.push_back(entry.lastUse);
    // Stamps are unique: the words used after the (size - keep)-th oldest stay.
    const auto drop = static_cast<std::ptrdiff_t>(words_.size() - keep);
    std::nth_element(stamps.begin(), stamps.begin() + (drop - 1), stamps.end());
    const std::uint64_t newestDropped = stamps[static_cast<std::size_t>(drop - 1)];
    stats_.evictions += std::erase_if(words_, [&](const auto& kv) { return kv.second.lastUse <= newestDropped; });
}

WordCache::Stats WordCache::GetStats() const {
    Stats s = stats_;
    s.entries = words_.size();
    return s;
}

void WordCache::ResetStats() { stats_ = Stats{}; }

void WordCache::Clear() { words_.clear(); }

void WordCache::SetCapacity(std::size_t capacity) {
    capacity_ = std::max<std::size_t>(1, capacity);
    EvictBeyond(capacity_);
}

}  // namespace host::font
