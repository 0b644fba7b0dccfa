#include "font/WordCache.h"

#include <algorithm>
#include <functional>

namespace host::font {

WordCache::Key::Key(int f, std::u32string_view t)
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
    Key key(face.Id(), text);
    if (auto it = index_.find(key); it != index_.end()) {
        ++stats_.hits;
        lru_.splice(lru_.begin(), lru_, it->second);
        return it->second->word;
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

    lru_.push_front(Entry{face.Id(), std::u32string(text), word});
    key.text = lru_.front().text;  // the stored key views the entry's own copy
    index_.emplace(key, lru_.begin());
    EvictBeyond(capacity_);
    return word;
}

void WordCache::EvictBeyond(std::size_t capacity) {
    while (lru_.size() > capacity) {
        index_.erase(Key{lru_.back().face, lru_.back().text});
        lru_.pop_back();
        ++stats_.evictions;
    }
}

WordCache::Stats WordCache::GetStats() const {
    Stats s = stats_;
    s.entries = lru_.size();
    return s;
}

void WordCache::ResetStats() { stats_ = Stats{}; }

void WordCache::Clear() {
    index_.clear();
    lru_.clear();
}

void WordCache::SetCapacity(std::size_t capacity) {
    capacity_ = std::max<std::size_t>(1, capacity);
    EvictBeyond(capacity_);
}

}  // namespace host::font
