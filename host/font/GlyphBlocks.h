// Where the line breaker puts the glyph arrays of the lines it sets (font-internal).
//
// A line lives from breaking to committing, a column's worth at a time, then its glyphs are copied to where they
// stay. So its block is cut from a chunk that serves again once every line cut from it has gone: a few chunks
// serve a whole story, stay in the cache, and a line costs no trip to the heap. A line kept longer (copies
// included) keeps its chunk for as long; Detach gives it a block of its own.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace host::font {

class GlyphBlocks {
public:
    // The blocks of the calling thread (the line breaker is not thread-safe; its blocks need not be either).
    static GlyphBlocks& Local();

    // A block of `bytes`, aligned for double, owning its chunk's share.
    std::shared_ptr<std::byte[]> Take(std::size_t bytes);
    // A block of `bytes` of its own, aligned for double.
    static std::shared_ptr<std::byte[]> Own(std::size_t bytes);

private:
    void NextChunk();

    std::vector<std::shared_ptr<std::byte[]>> chunks_;  // the recent chunks, the current one last
    std::byte* next_ = nullptr;                         // the part of the current chunk not handed out
    std::byte* end_ = nullptr;
};

}  // namespace host::font
