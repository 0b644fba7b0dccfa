#include "layout/BlockPool.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace host::layout {

namespace {

// A chunk is one large page where the system has them (and plain memory elsewhere).
constexpr std::size_t kChunkSize = std::size_t(2) << 20;

std::size_t Rounded(std::size_t size) {
    constexpr std::size_t a = alignof(std::max_align_t);
    return (std::max(size, sizeof(void*)) + a - 1) / a * a;
}

}  // namespace

BlockPool::BlockPool(std::size_t blockSize) : fBlockSize(Rounded(blockSize)) {}

BlockPool::~BlockPool() {
    for (void* chunk : fChunks) std::free(chunk);
}

void* BlockPool::Allocate() {
    std::lock_guard<std::mutex> lock(fMutex);
    if (fFree) {
        FreeBlock* b = fFree;
        fFree = b->next;
        return b;
    }
    if (fNext == nullptr || static_cast<std::size_t>(fEnd - fNext) < fBlockSize) {
        fChunks.reserve(fChunks.size() + 1);
        void* chunk = std::aligned_alloc(kChunkSize, kChunkSize);
        if (!chunk) throw std::bad_alloc();
#if defined(__linux__) && defined(MADV_HUGEPAGE)
        (void)madvise(chunk, kChunkSize, MADV_HUGEPAGE);  // only advice: small pages work as well, if slower
#endif
        fChunks.push_back(chunk);
        fNext = static_cast<std::byte*>(chunk);
        fEnd = fNext + kChunkSize;
    }
    void* block = fNext;
    fNext += fBlockSize;
    return block;
}

void BlockPool::Free(void* block) noexcept {
    if (!block) return;
    std::lock_guard<std::mutex> lock(fMutex);
    auto* b = static_cast<FreeBlock*>(block);
    b->next = fFree;
    fFree = b;
}

}  // namespace host::layout
