#include <gtest/gtest.h>

#include "layout/BlockPool.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace host::layout {
namespace {

// Enough blocks to fill several chunks: every block is aligned, none overlaps another, and each keeps what was
// written into it while the others are written.
TEST(BlockPoolTest, BlocksAcrossChunksNeitherOverlapNorLoseTheirContents) {
    for (const std::size_t size : {std::size_t(1), std::size_t(24), std::size_t(200), std::size_t(5000)}) {
        BlockPool pool(size);
        ASSERT_GE(pool.BlockSize(), size);
        const std::size_t count = (std::size_t(5) << 20) / pool.BlockSize() + 3;
        std::vector<unsigned char*> blocks;
        for (std::size_t i = 0; i < count; ++i) {
            auto* b = static_cast<unsigned char*>(pool.Allocate());
            ASSERT_EQ(reinterpret_cast<std::uintptr_t>(b) % alignof(std::max_align_t), 0u);
            std::memset(b, static_cast<int>(i % 251), size);
            blocks.push_back(b);
        }
        for (std::size_t i = 0; i < count; ++i)
            ASSERT_TRUE(std::all_of(blocks[i], blocks[i] + size, [&](unsigned char c) { return c == i % 251; }))
                << "block " << i << " of size " << size;
        std::vector<unsigned char*> sorted = blocks;
        std::sort(sorted.begin(), sorted.end());
        for (std::size_t i = 1; i < sorted.size(); ++i) ASSERT_GE(sorted[i] - sorted[i - 1], std::ptrdiff_t(size));
    }
}

TEST(BlockPoolTest, GivenBackBlocksAreMadeAgainBeforeNewOnes) {
    BlockPool pool(64);
    void* a = pool.Allocate();
    void* b = pool.Allocate();
    pool.Free(a);
    pool.Free(nullptr);  // nothing to give back
    EXPECT_EQ(pool.Allocate(), a);
    void* c = pool.Allocate();
    EXPECT_NE(c, a);
    EXPECT_NE(c, b);
}

// Blocks of any size: those a size class serves start on a cache line and come back latest first within their
// class (a line dropped and a line made of about the same size share memory); the largest come from the heap.
// Every block keeps what was written into it while the others are written and given back.
TEST(BlockPoolTest, SizedBlocksReuseTheirClassLatestFirst) {
    constexpr std::size_t kSizes[] = {1,     63, 64, 65, 1000, 1030, SizedBlocks::kLargest, SizedBlocks::kLargest + 1,
                                      100000};
    std::vector<std::pair<unsigned char*, std::size_t>> kept;
    for (std::size_t size : kSizes) {
        auto* b = static_cast<unsigned char*>(SizedBlocks::Allocate(size));
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(b) % (size <= SizedBlocks::kLargest ? SizedBlocks::kLine : 8), 0u)
            << size;
        std::memset(b, static_cast<int>(size % 251), size);
        kept.emplace_back(b, size);
    }
    for (std::size_t size : {std::size_t(1000), std::size_t(40), std::size_t(200000)}) {
        void* first = SizedBlocks::Allocate(size);
        void* second = SizedBlocks::Allocate(size);
        SizedBlocks::Free(first, size);
        SizedBlocks::Free(second, size);
        void* again = SizedBlocks::Allocate(size - 1);  // the same class
        if (size <= SizedBlocks::kLargest) {
            EXPECT_EQ(again, second) << size;
            EXPECT_EQ(SizedBlocks::Allocate(size), first) << size;
            SizedBlocks::Free(first, size);
        }
        SizedBlocks::Free(again, size - 1);
    }
    SizedBlocks::Free(nullptr, 10);  // nothing to give back
    for (const auto& [b, size] : kept) {
        EXPECT_TRUE(std::all_of(b, b + size, [size = size](unsigned char c) { return c == size % 251; })) << size;
        SizedBlocks::Free(b, size);
    }
}

}  // namespace
}  // namespace host::layout
