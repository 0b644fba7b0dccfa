/*
 * Carries out both pools. A BlockPool serves a request from the blocks given back, latest first;
 * failing that, it advances through the newest chunk and allocates a fresh chunk when fewer than a
 * block's bytes remain, abandoning that remnant. One mutex guards every pool's state. SizedBlocks
 * routes each size up to kLargest to the pool of its class.
 */
#include "layout/BlockPool.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace host::layout {

namespace {

// With a 16-byte max_align_t, a request for 10 bytes gives 16 and one for 17 gives 32; room for a
// pointer is the least.
std::size_t Rounded(std::size_t size) {
    constexpr std::size_t a = alignof(std::max_align_t);
    return (std::max(size, sizeof(void*)) + a - 1) / a * a;
}

}  // namespace

BlockPool::BlockPool(std::size_t blockSize, std::size_t chunkSize)
    : fBlockSize(Rounded(blockSize)), fChunkSize(std::max(chunkSize, 16 * fBlockSize)) {}

BlockPool::~BlockPool() {
    for (void* chunk : fChunks) std::free(chunk);
}

void* BlockPool::Allocate() {
    std::lock_guard<std::mutex> lock(fMutex);
    if (!fFree.empty()) {
        void* b = fFree.back();
        fFree.pop_back();
        return b;
    }
    // fNext is null until the first chunk exists.
    if (fNext == nullptr || static_cast<std::size_t>(fEnd - fNext) < fBlockSize) {
        // Both reservations come before the chunk is allocated: if either throws, no chunk is
        // lost, and the push_back below cannot throw.
        fChunks.reserve(fChunks.size() + 1);
        fFree.reserve((fChunks.size() + 1) * (fChunkSize / fBlockSize));
        const std::size_t alignment = fChunkSize >= kLargeChunk ? kLargeChunk : 4096;
        // aligned_alloc wants a size that is a multiple of the alignment, hence the rounding.
        void* chunk = std::aligned_alloc(alignment, (fChunkSize + alignment - 1) / alignment * alignment);
        if (!chunk) throw std::bad_alloc();
#if defined(__linux__) && defined(MADV_HUGEPAGE)
        // only advice: small pages work as well, if slower
        if (fChunkSize >= kLargeChunk) (void)madvise(chunk, fChunkSize, MADV_HUGEPAGE);
#endif
        fChunks.push_back(chunk);
        fNext = static_cast<std::byte*>(chunk);
        fEnd = fNext + fChunkSize;
    }
    void* block = fNext;
    fNext += fBlockSize;
    return block;
}

void BlockPool::Free(void* block) noexcept {
    if (!block) return;
    std::lock_guard<std::mutex> lock(fMutex);
    fFree.push_back(block);  // never grows: room was made with the block's chunk
}

// ---- SizedBlocks --------------------------------------------------------------------------------------------------

namespace {

constexpr std::size_t kClasses = SizedBlocks::kLargest / SizedBlocks::kLine;
constexpr std::size_t kClassChunk = std::size_t(64) << 10;

// Zero counts as one byte: 1 to 64 bytes give class 0, 65 gives 1, 4096 gives 63.
std::size_t ClassOf(std::size_t bytes) { return (std::max<std::size_t>(bytes, 1) - 1) / SizedBlocks::kLine; }

}  // namespace

BlockPool& SizedBlocks::PoolOf(std::size_t bytes) {
    // Made once (the pools take no memory until asked for a block) and never destroyed: a block may be given back
    // while the program's statics are going.
    static auto* const pools = [] {
        auto* made = new std::array<BlockPool*, kClasses>();
        for (std::size_t c = 0; c < kClasses; ++c) (*made)[c] = new BlockPool((c + 1) * kLine, kClassChunk);
        return made;
    }();
    return *(*pools)[ClassOf(bytes)];
}

void* SizedBlocks::Allocate(std::size_t bytes) {
    // Free needs the same `bytes` to take the same branch and reach the same pool.
    if (bytes > kLargest) return ::operator new(bytes);
    return PoolOf(bytes).Allocate();
}

void SizedBlocks::Free(void* block, std::size_t bytes) noexcept {
    if (!block) return;
    if (bytes > kLargest)
        ::operator delete(block);
    else
        PoolOf(bytes).Free(block);
}

}  // namespace host::layout
