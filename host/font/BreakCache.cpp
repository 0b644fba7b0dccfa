// Break opportunities of recent paragraphs by their text: composing a paragraph again (another width, other
// spacing, a recomposition from scratch) finds them again only when its text changed. The words the line
// breaker used for the text are kept with them (ParagraphWords).
//
// Layout, so that a lookup reads little: an open-addressed table of small slots (the text's hash and its entry)
// and each paragraph one block holding its text and its opportunities. The text is kept one byte per character
// when every character fits in one (prose, mostly), four otherwise: a lookup compares a quarter of the bytes
// it would compare with the text kept as it is given. Equality is always decided on the whole text, never on
// the hash alone.
#include "font/ParagraphWords.h"
#include "font/TextBreaks.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>
#include <memory>
#include <new>

namespace host::font {

namespace {

class BreakCache {
public:
    static constexpr std::size_t kCapacity = std::size_t(1) << 22;  // characters kept

    // The opportunities of `text`, found now unless kept; valid until the next call or Clear.
    std::span<const BreakAfter> Get(std::u32string_view text, ParagraphWords** words) {
        const std::size_t hash = std::hash<std::u32string_view>{}(text);
        Slot* slot = slots_.empty() ? nullptr : &Find(hash, text);
        if (!slot || !slot->block) {
            if (characters_ + text.size() > kCapacity) Clear();
            if ((count_ + 1) * 2 > slots_.size()) Grow();
            slot = &Find(hash, text);
            *slot = Slot{hash, Make(text, FindBreakOpportunities(text))};
            ++count_;
            characters_ += text.size();
        }
        if (words) *words = &WordsOf(slot->block.get());
        return Breaks(slot->block.get());
    }

    void Clear() {
        std::vector<Slot>().swap(slots_);
        count_ = 0;
        characters_ = 0;
    }

private:
    // The start of a paragraph's block: then its characters (one byte each when `narrow`, else four), then one
    // opportunity per character.
    struct Entry {
        std::size_t length = 0;
        bool narrow = false;
        std::unique_ptr<ParagraphWords> words;  // made on first use
    };
    static_assert(alignof(Entry) >= alignof(char32_t) && sizeof(Entry) % alignof(char32_t) == 0);

    struct FreeBlock {
        void operator()(std::byte* block) const {
            reinterpret_cast<Entry*>(block)->~Entry();
            delete[] block;
        }
    };
    using Block = std::unique_ptr<std::byte[], FreeBlock>;

    struct Slot {
        std::size_t hash = 0;
        Block block;  // null: empty
    };

    static const Entry& EntryOf(const std::byte* block) { return *reinterpret_cast<const Entry*>(block); }
    static ParagraphWords& WordsOf(std::byte* block) {
        auto& words = reinterpret_cast<Entry*>(block)->words;
        if (!words) words = std::make_unique<ParagraphWords>();
        return *words;
    }
    static const std::byte* Characters(const std::byte* block) { return block + sizeof(Entry); }
    static std::size_t CharacterBytes(const Entry& e) { return e.length * (e.narrow ? 1 : sizeof(char32_t)); }

    static std::span<const BreakAfter> Breaks(const std::byte* block) {
        const Entry& e = EntryOf(block);
        return {reinterpret_cast<const BreakAfter*>(Characters(block) + CharacterBytes(e)), e.length};
    }

    // Whether the block's text is `text`, character for character.
    static bool Holds(const std::byte* block, std::u32string_view text) {
        const Entry& e = EntryOf(block);
        if (e.length != text.size()) return false;
        if (!e.narrow) return std::memcmp(Characters(block), text.data(), text.size() * sizeof(char32_t)) == 0;
        const auto* bytes = reinterpret_cast<const unsigned char*>(Characters(block));
        // In blocks without an early exit, so that the comparison runs several characters at a time.
        constexpr std::size_t kBlock = 16;
        std::size_t i = 0;
        for (; i + kBlock <= text.size(); i += kBlock) {
            char32_t differ = 0;
            for (std::size_t j = 0; j < kBlock; ++j) differ |= text[i + j] ^ char32_t(bytes[i + j]);
            if (differ) return false;
        }
        for (; i < text.size(); ++i)
            if (text[i] != char32_t(bytes[i])) return false;
        return true;
    }

    // The slot holding `text`, or the empty slot where it would go. The table is not empty.
    Slot& Find(std::size_t hash, std::u32string_view text) {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {  // ends: the table is at most half full
            Slot& s = slots_[i];
            if (!s.block || (s.hash == hash && Holds(s.block.get(), text))) return s;
        }
    }

    static Block Make(std::u32string_view text, const std::vector<BreakAfter>& breaks) {
        const bool narrow = std::all_of(text.begin(), text.end(), [](char32_t c) { return c <= 0xFF; });
        const std::size_t characterBytes = text.size() * (narrow ? 1 : sizeof(char32_t));
        Block block(new std::byte[sizeof(Entry) + characterBytes + text.size()]);
        Entry& e = *new (block.get()) Entry;
        e.length = text.size();
        e.narrow = narrow;
        std::byte* chars = block.get() + sizeof(Entry);
        if (e.narrow)
            std::transform(text.begin(), text.end(), reinterpret_cast<unsigned char*>(chars),
                           [](char32_t c) { return static_cast<unsigned char>(c); });
        else
            std::memcpy(chars, text.data(), text.size() * sizeof(char32_t));
        std::memcpy(chars + CharacterBytes(e), breaks.data(), e.length);
        return block;
    }

    // Twice the slots (at least 64), the entries placed again.
    void Grow() {
        std::vector<Slot> old(std::max<std::size_t>(64, slots_.size() * 2));
        old.swap(slots_);
        const std::size_t mask = slots_.size() - 1;
        for (Slot& s : old) {
            if (!s.block) continue;
            std::size_t i = s.hash & mask;
            while (slots_[i].block) i = (i + 1) & mask;
            slots_[i] = std::move(s);
        }
    }

    std::vector<Slot> slots_;  // empty, or a power of two at most half full
    std::size_t count_ = 0;
    std::size_t characters_ = 0;
};
static_assert(sizeof(BreakAfter) == 1);

BreakCache& TheBreakCache() {
    static BreakCache cache;
    return cache;
}

}  // namespace

std::span<const BreakAfter> CachedBreakOpportunities(std::u32string_view text, ParagraphWords** words) {
    return TheBreakCache().Get(text, words);
}

void ClearBreakCaches() {
    TheBreakCache().Clear();
    Hyphenator::English().ClearMemo();
}

}  // namespace host::font
