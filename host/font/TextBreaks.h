// Where a line may end: line-break opportunities (Unicode line breaking) and hyphenation points.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace host::font {

enum class BreakAfter : std::uint8_t {
    None,       // the line may not end after this character
    Allowed,    // the line may end after this character
    Mandatory,  // the line must end after this character (forced break, paragraph mark, end of the text)
};

// One entry per character of `text`: whether a line may end after it. The last character is always Mandatory.
// Besides the Unicode rules, U+0016 (table anchor) and U+0017 (table continuation) allow a break before and
// after themselves.
std::vector<BreakAfter> FindBreakOpportunities(std::u32string_view text);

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
    // punctuation) or fewer than minWordLength letters gets no point. Ascending order.
    std::vector<std::int32_t> Points(std::u32string_view word, const Options& options);

private:
    void Load();
    std::string path_;
    bool loaded_ = false;
    void* dict_ = nullptr;  // HyphenDict*
};

}  // namespace host::font
