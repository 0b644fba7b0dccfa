// Where a line may end: line-break opportunities (Unicode line breaking) and hyphenation points.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "font/TextTable.h"

namespace host::font {

enum class BreakAfter : std::uint8_t {
    None,       // the line may not end after this character
    Allowed,    // the line may end after this character
    Mandatory,  // the line must end after this character (forced break, paragraph mark, end of the text)
};

// One entry per character of `text`: whether a line may end after it. The last character is always Mandatory.
// Besides the Unicode rules, U+0016 (table anchor) and U+0017 (table continuation) allow a break before and
// after themselves. Characters that are no Unicode scalar values, noncharacters (U+FFFF, U+FDD0...) and
// regional indicators (the letters of flags, U+1F1E6 to U+1F1FF) break like U+FFFD.
std::vector<BreakAfter> FindBreakOpportunities(std::u32string_view text);
// The same, with the whole text given to the line-break library at once. FindBreakOpportunities gives the
// library only the pieces of the text it cannot answer for itself, which is several times faster; this is
// what it must equal.
std::vector<BreakAfter> FindBreakOpportunitiesInOnePass(std::u32string_view text);
struct ParagraphWords;
// The same, kept for the recent paragraph texts (a few million characters): a paragraph composed again finds
// its opportunities again only when its text changed. Valid until the next call or ClearBreakCaches. `words`
// (unless null) gets the record of words kept with them (see ParagraphWords.h; not valid when new), as long-lived.
std::span<const BreakAfter> CachedBreakOpportunities(std::u32string_view text, ParagraphWords** words = nullptr);
// Forgets the kept break opportunities and hyphenation points (to measure composition from a cold start).
void ClearBreakCaches();

// Hyphenation points of English words (US patterns), from the system's hyphenation dictionary.
class Hyphenator {
public:
    struct Options {
        int minWordLength = 5;  // letters in the word
        int minBefore = 2;      // letters before a hyphenation point
        int minAfter = 2;       // letters after a hyphenation point
    };

    // The US English hyphenator; it loads its dictionary on first use.
    static Hyphenator& English();

    explicit Hyphenator(std::string dictionaryPath);
    ~Hyphenator();
    Hyphenator(const Hyphenator&) = delete;
    Hyphenator& operator=(const Hyphenator&) = delete;

    // False when the dictionary could not be loaded; the hyphenator then finds no points.
    bool Available();

    // Positions p (0 < p < word.size()) at which `word` may be hyphenated: the line would end after word[p - 1].
    // Leading and trailing punctuation is ignored; a word whose core holds anything but letters (digits, inner
    // punctuation) or fewer than minWordLength letters gets no point. Ascending order. Words are remembered (the
    // answer stays valid until the next call).
    const std::vector<std::int32_t>& Points(std::u32string_view word, const Options& options);
    void ClearMemo() { memo_.Clear(); }

private:
    static constexpr std::size_t kMemoCapacity = 200000;  // words
    std::vector<std::int32_t> Compute(std::u32string_view word, const Options& options);
    void Load();
    std::string path_;
    bool loaded_ = false;
    void* dict_ = nullptr;  // HyphenDict*
    struct Nothing {};
    TextTable<Nothing> memo_;           // options and word -> points
    std::u32string key_;                // the key of the latest lookup
    std::vector<std::int32_t> points_;  // the answer of the latest lookup
};

}  // namespace host::font
