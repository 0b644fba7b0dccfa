// The words a paragraph's last preparation took from the word cache, kept with its break opportunities:
// preparing the same text with the same runs again takes them from here in order, instead of looking each one
// up (hashing it, reading its slot and comparing its text). Valid while no word has left the cache since
// (WordCache::Generation is the one recorded): every word listed is then still in the cache.
#pragma once

#include <cstdint>
#include <vector>

namespace host::font {

class ShapedWord;

struct ParagraphWords {
    // A style run as far as the words depend on it: where it lies (paragraph-relative) and its face.
    struct Run {
        std::int32_t start = 0, length = 0;
        int face = 0;
        bool operator==(const Run&) const = default;
    };
    bool valid = false;
    std::uint64_t generation = 0;          // the word cache's when recorded
    std::vector<Run> runs;                 // the non-empty runs
    std::vector<const ShapedWord*> words;  // one per run of shaped text, in text order
};

}  // namespace host::font
