// Storage for many objects of one size (layout-internal): blocks carved from large chunks, reused through a free
// list. The wax lines of a book live here: lines made one after another sit next to each other, on few (large)
// pages, so that walking tens of thousands of them costs per line what walking a few hundred does, and making or
// dropping one costs no search through the general heap.
#pragma once

#include <cstddef>
#include <mutex>
#include <vector>

namespace host::layout {

class BlockPool {
public:
    explicit BlockPool(std::size_t blockSize);
    ~BlockPool();
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;

    // A block of the pool's size (never null: throws std::bad_alloc as operator new does).
    void* Allocate();
    // Gives back a block this pool made.
    void Free(void* block) noexcept;

    std::size_t BlockSize() const { return fBlockSize; }

private:
    struct FreeBlock {
        FreeBlock* next;
    };
    std::size_t fBlockSize;
    std::vector<void*> fChunks;
    std::byte* fNext = nullptr;  // the part of the newest chunk never handed out
    std::byte* fEnd = nullptr;
    FreeBlock* fFree = nullptr;  // blocks given back, the latest first
    std::mutex fMutex;
};

}  // namespace host::layout
