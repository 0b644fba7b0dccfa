#include "font/TextBreaks.h"
#include "base/Utf8.h"

#include <hyphen.h>
#include <linebreak.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

#ifndef CORVANE_HYPHEN_DIR
#define CORVANE_HYPHEN_DIR "/usr/share/hyphen"
#endif

namespace host::font {

namespace {

constexpr char32_t kTableAnchor = 0x16;
constexpr char32_t kTableContinuation = 0x17;

// Letters as far as hyphenation is concerned: Latin, Greek, Cyrillic and the other alphabetic blocks below
// the general punctuation block, without the two arithmetic signs of Latin-1.
bool IsLetter(char32_t c) {
    if ((c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z')) return true;
    if (c < 0xC0 || c == 0xD7 || c == 0xF7) return false;
    return c < 0x2000 && !(c >= 0x02B0 && c < 0x0370);  // no spacing modifiers
}

// Noncharacters: U+FDD0 to U+FDEF and the last two code points of every plane.
bool IsNoncharacter(char32_t c) { return (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE; }

// Regional indicators (the letters of flag emoji): the line-break library has no rule for them and aborts.
bool IsRegionalIndicator(char32_t c) { return c >= 0x1F1E6 && c <= 0x1F1FF; }

bool BreakerTakes(char32_t c) { return Utf8::IsValidCodePoint(c) && !IsNoncharacter(c) && !IsRegionalIndicator(c); }

char32_t ToLower(char32_t c) {
    if ((c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 0x20;
    return c;
}

}  // namespace

namespace {

bool IsAsciiLetter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }

// ASCII characters no line may start with, whatever precedes them: closing brackets, full stops, commas,
// colons, semicolons, exclamation and question marks.
bool IsAsciiCloser(char32_t c) {
    switch (c) {
    case U',':
    case U'.':
    case U';':
    case U':':
    case U'!':
    case U'?':
    case U')':
    case U']': return true;
    default: return false;
    }
}

// Characters after which spaces followed by a letter end in a break opportunity whatever precedes them: the
// rules that forbid a break after spaces look back at an opening punctuation or quotation mark, or forward at
// a character that may not start a line, and a letter is none of those.
bool EndsBeforeSpaces(char32_t c) { return IsAsciiLetter(c) || (c >= U'0' && c <= U'9') || IsAsciiCloser(c); }

// The break opportunities of text[from, to) by the line-break library, into result[from, to). `to` must be the
// end of the text or a cut (see FindBreakOpportunities): the library ends its text with a mandatory break,
// where the text goes on a line may end after the spaces.
void FindWithLibrary(std::u32string_view text, std::size_t from, std::size_t to, std::vector<BreakAfter>& result) {
    if (from >= to) return;
    static std::once_flag initialised;
    std::call_once(initialised, init_linebreak);
    std::u32string_view part = text.substr(from, to - from);
    // The line-break library takes Unicode scalar values that are not noncharacters (it ends its text at
    // U+FFFF) nor regional indicators: anything else breaks like U+FFFD. The text itself keeps the character.
    thread_local std::u32string valid;
    if (!std::all_of(part.begin(), part.end(), BreakerTakes)) {
        valid.assign(part);
        for (char32_t& c : valid)
            if (!BreakerTakes(c)) c = Utf8::kReplacementCharacter;
        part = valid;
    }
    thread_local std::string raw;
    raw.assign(part.size(), LINEBREAK_NOBREAK);
    set_linebreaks_utf32(reinterpret_cast<const utf32_t*>(part.data()), part.size(), "en", raw.data());
    for (std::size_t i = 0; i < part.size(); ++i) {
        if (raw[i] == LINEBREAK_MUSTBREAK)
            result[from + i] = BreakAfter::Mandatory;
        else if (raw[i] == LINEBREAK_ALLOWBREAK)
            result[from + i] = BreakAfter::Allowed;
    }
    if (to < text.size()) result[to - 1] = BreakAfter::Allowed;
}

// The breaks the line-break library does not know: before and after the table characters; and the end.
void AddTableBreaks(std::u32string_view text, std::vector<BreakAfter>& result) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != kTableAnchor && text[i] != kTableContinuation) continue;
        if (i > 0 && result[i - 1] == BreakAfter::None) result[i - 1] = BreakAfter::Allowed;
        if (result[i] == BreakAfter::None) result[i] = BreakAfter::Allowed;
    }
    result.back() = BreakAfter::Mandatory;
}

}  // namespace

std::vector<BreakAfter> FindBreakOpportunities(std::u32string_view text) {
    // The text is cut where the rules cannot look across: at a letter after spaces after a letter, a digit or
    // a closing punctuation mark. The pieces between cuts are independent. A piece of ASCII letters, closing
    // marks and spaces, in that order (most words of prose), is known without asking: a line may end after its
    // spaces only. The others, consecutive ones together, go to the line-break library, which costs far more
    // per character.
    std::vector<BreakAfter> result(text.size(), BreakAfter::None);
    if (text.empty()) return result;
    enum class Part : std::uint8_t { Letters, Closers, Spaces };
    std::size_t unfound = 0;              // start of the text not yet handed to the library
    std::size_t piece = 0;                // start of the current piece
    bool plain = IsAsciiLetter(text[0]);  // the piece so far is letters, closing marks, spaces
    Part part = Part::Letters;            // where a plain piece has got to
    char32_t beforeSpaces = text[0];      // the last character that is not a space
    for (std::size_t p = 1; p < text.size(); ++p) {
        const char32_t c = text[p];
        if (text[p - 1] == U' ' && IsAsciiLetter(c) && EndsBeforeSpaces(beforeSpaces)) {
            if (plain) {
                FindWithLibrary(text, unfound, piece, result);
                result[p - 1] = BreakAfter::Allowed;
                unfound = p;
            }
            piece = p;
            plain = true;
            part = Part::Letters;
        } else if (c == U' ') {
            part = Part::Spaces;
        } else if (IsAsciiLetter(c)) {
            plain = plain && part == Part::Letters;
        } else {
            plain = plain && IsAsciiCloser(c) && part != Part::Spaces;
            part = Part::Closers;
        }
        if (c != U' ') beforeSpaces = c;
    }
    FindWithLibrary(text, unfound, text.size(), result);
    AddTableBreaks(text, result);
    return result;
}

std::vector<BreakAfter> FindBreakOpportunitiesInOnePass(std::u32string_view text) {
    std::vector<BreakAfter> result(text.size(), BreakAfter::None);
    if (text.empty()) return result;
    FindWithLibrary(text, 0, text.size(), result);
    AddTableBreaks(text, result);
    return result;
}

Hyphenator& Hyphenator::English() {
    static Hyphenator english(std::string(CORVANE_HYPHEN_DIR) + "/hyph_en_US.dic");
    return english;
}

Hyphenator::Hyphenator(std::string dictionaryPath) : path_(std::move(dictionaryPath)) {}

Hyphenator::~Hyphenator() {
    if (dict_) hnj_hyphen_free(static_cast<HyphenDict*>(dict_));
}

void Hyphenator::Load() {
    if (loaded_) return;
    loaded_ = true;
    dict_ = hnj_hyphen_load(path_.c_str());
}

bool Hyphenator::Available() {
    Load();
    return dict_ != nullptr;
}

const std::vector<std::int32_t>& Hyphenator::Points(std::u32string_view word, const Options& options) {
    // A word shorter than the minimum has too few letters: no point, and nothing to remember.
    static const std::vector<std::int32_t> kNone;
    if (word.size() < static_cast<std::size_t>(std::max(1, options.minWordLength))) return kNone;
    // The key is made in a buffer kept from call to call: a word met before costs no allocation.
    key_.clear();
    key_.push_back(static_cast<char32_t>(options.minWordLength));
    key_.push_back(static_cast<char32_t>(options.minBefore));
    key_.push_back(static_cast<char32_t>(options.minAfter));
    key_.append(word);
    const std::size_t hash = memo_.Hash(key_);
    if (const auto found = memo_.Find(hash, key_)) {
        points_.resize(found->value.size() / sizeof(std::int32_t));
        if (!points_.empty()) std::memcpy(points_.data(), found->value.data(), found->value.size());
        return points_;
    }
    if (memo_.Count() >= kMemoCapacity) memo_.Clear();
    points_ = Compute(word, options);
    const auto added = memo_.Add(hash, key_, points_.size() * sizeof(std::int32_t));
    if (!points_.empty()) std::memcpy(added.value.data(), points_.data(), added.value.size());
    return points_;
}

std::vector<std::int32_t> Hyphenator::Compute(std::u32string_view word, const Options& options) {
    std::vector<std::int32_t> points;
    if (!Available()) return points;

    // The core runs from the first letter to the last; everything in it must be a letter.
    std::size_t first = 0, last = word.size();
    while (first < last && !IsLetter(word[first])) ++first;
    while (last > first && !IsLetter(word[last - 1])) --last;
    const std::size_t letters = last - first;
    if (letters == 0 || letters < static_cast<std::size_t>(std::max(1, options.minWordLength))) return points;
    if (!std::all_of(word.begin() + first, word.begin() + last, IsLetter)) return points;

    std::string utf8;
    for (std::size_t i = first; i < last; ++i) Utf8::Append(utf8, ToLower(word[i]));
    std::vector<char> hyphens(utf8.size() + 5, '0');
    char** rep = nullptr;
    int* pos = nullptr;
    int* cut = nullptr;
    const int before = std::max(1, options.minBefore), after = std::max(1, options.minAfter);
    const int failed =
        hnj_hyphen_hyphenate3(static_cast<HyphenDict*>(dict_), utf8.c_str(), static_cast<int>(utf8.size()),
                              hyphens.data(), nullptr, &rep, &pos, &cut, before, after, before, after);
    if (rep) {
        // Non-standard hyphenation (letters change at the break) does not occur in English; ignore such points.
        for (std::size_t i = 0; i < utf8.size(); ++i) std::free(rep[i]);  // libhyphen allocates per byte
        std::free(rep);
        std::free(pos);
        std::free(cut);
        return points;
    }
    if (failed) return points;
    // hyphens[i] odd: a hyphen may follow letter i of the core (libhyphen counts characters for UTF-8
    // dictionaries). Keep the minimums ourselves as well, whatever the dictionary's own settings.
    for (std::size_t i = 0; i + 1 < letters; ++i) {
        if ((hyphens[i] & 1) == 0) continue;
        const std::size_t beforeCount = i + 1, afterCount = letters - beforeCount;
        if (beforeCount < static_cast<std::size_t>(before) || afterCount < static_cast<std::size_t>(after)) continue;
        points.push_back(static_cast<std::int32_t>(first + beforeCount));
    }
    return points;
}

}  // namespace host::font
