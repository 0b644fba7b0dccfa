// Storage for many objects of one size (layout-internal): blocks carved from large chunks, reused latest first.
// The wax lines of a book live here: lines made one after another sit next to each other, on few (large) pages,
// so that walking tens of thousands of them costs per line what walking a few hundred does, and making or
// dropping one costs no search through the general heap. Blocks given back are listed beside the blocks, not in
// them: giving one back touches none of its memory.
#pragma once

#include <array>
#include <cstddef>
#include <mutex>
#include <vector>

namespace host::layout {

class BlockPool {
public:
    // Blocks of at least `blockSize` bytes (rounded up to a multiple of the largest alignment), carved from chunks
    // of `chunkSize` bytes (or more, for blocks larger than a sixteenth of it).
    explicit BlockPool(std::size_t blockSize, std::size_t chunkSize = kLargeChunk);
    ~BlockPool();
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;

    // A block of the pool's size (never null: throws std::bad_alloc as operator new does).
    void* Allocate();
    // Gives back a block this pool made.
    void Free(void* block) noexcept;

    std::size_t BlockSize() const { return fBlockSize; }

    // One large page where the system has them.
    static constexpr std::size_t kLargeChunk = std::size_t(2) << 20;

private:
    std::size_t fBlockSize, fChunkSize;
    std::vector<void*> fChunks;
    std::byte* fNext = nullptr;  // the part of the newest chunk never handed out
    std::byte* fEnd = nullptr;
    // Blocks given back, the latest last. Room for every block of every chunk is made with the chunk, so that
    // giving back never allocates.
    std::vector<void*> fFree;
    std::mutex fMutex;
};

// Blocks of many sizes (layout-internal): one pool per size class (multiples of a cache line, so that a block
// shares no line with another), the largest sizes from the general heap.
class SizedBlocks {
public:
    // A block of at least `bytes` (never null: throws std::bad_alloc), aligned to a cache line when it comes from
    // a pool and for double in any case.
    static void* Allocate(std::size_t bytes);
    // Gives back a block made by Allocate with the same `bytes`.
    static void Free(void* block, std::size_t bytes) noexcept;

    static constexpr std::size_t kLine = 64;
    static constexpr std::size_t kLargest = 4096;  // past this, the general heap

private:
    static BlockPool& PoolOf(std::size_t bytes);
};

}  // namespace host::layout
