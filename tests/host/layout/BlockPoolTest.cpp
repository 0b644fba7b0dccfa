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

}  // namespace
}  // namespace host::layout
