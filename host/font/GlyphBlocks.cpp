#include "font/GlyphBlocks.h"

#include <algorithm>

namespace host::font {

namespace {

constexpr std::size_t kChunkSize = 32 * 1024;
constexpr std::size_t kLargestCut = kChunkSize / 4;  // larger blocks are blocks of their own
constexpr std::size_t kRecentChunks = 8;             // chunks looked at for one to serve again
constexpr std::size_t kAlign = alignof(double);

std::byte* AlignedStart(const std::shared_ptr<std::byte[]>& chunk, std::size_t bytes, std::size_t size) {
    void* at = chunk.get();
    return static_cast<std::byte*>(std::align(kAlign, bytes, at, size));
}

}  // namespace

GlyphBlocks& GlyphBlocks::Local() {
    thread_local GlyphBlocks blocks;
    return blocks;
}

std::shared_ptr<std::byte[]> GlyphBlocks::Own(std::size_t bytes) {
    std::shared_ptr<std::byte[]> block = std::make_shared_for_overwrite<std::byte[]>(bytes + kAlign);
    std::byte* at = AlignedStart(block, bytes, bytes + kAlign);
    return std::shared_ptr<std::byte[]>(std::move(block), at);
}

std::shared_ptr<std::byte[]> GlyphBlocks::Take(std::size_t bytes) {
    if (bytes > kLargestCut) return Own(bytes);
    bytes = (bytes + kAlign - 1) / kAlign * kAlign;
    if (static_cast<std::size_t>(end_ - next_) < bytes) NextChunk();
    std::byte* at = next_;
    next_ += bytes;
    return std::shared_ptr<std::byte[]>(chunks_.back(), at);
}

// A chunk no line holds any more serves again; else a new one, and the oldest is left to the lines it holds.
void GlyphBlocks::NextChunk() {
    auto free = std::find_if(chunks_.begin(), chunks_.end(), [](const auto& c) { return c.use_count() == 1; });
    std::shared_ptr<std::byte[]> chunk;
    if (free != chunks_.end()) {
        chunk = std::move(*free);
        chunks_.erase(free);
    } else {
        if (chunks_.size() >= kRecentChunks) chunks_.erase(chunks_.begin());
        chunk = std::make_shared_for_overwrite<std::byte[]>(kChunkSize + kAlign);
    }
    next_ = AlignedStart(chunk, kChunkSize, kChunkSize + kAlign);
    end_ = next_ + kChunkSize;
    chunks_.push_back(std::move(chunk));
}

}  // namespace host::font
