// Values kept by their text (paragraphs, words), laid out so that a lookup reads little: an open-addressed
// table of small slots (the text's hash and its entry) and each entry one block holding its text, its value
// (bytes) and an `Extra` object. The text is kept in the fewest bytes per character that hold every one of its
// characters: one (plain prose), two (prose with typographic quotes and dashes), four: a lookup compares a
// quarter or half of the bytes it would compare with the text kept as it is given. Equality is always decided
// on the whole text, never on the hash alone.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace host::font {

template <class Extra>
class TextTable {
public:
    struct Entry {
        std::span<std::byte> value;  // aligned for std::int32_t
        Extra& extra;
    };

    static std::size_t Hash(std::u32string_view text) { return std::hash<std::u32string_view>{}(text); }

    // The entry of `text` (of hash `hash`), if any.
    std::optional<Entry> Find(std::size_t hash, std::u32string_view text) {
        if (slots_.empty()) return std::nullopt;
        const Slot& found = FindSlot(hash, text);
        if (!found.block) return std::nullopt;
        return EntryOf(found.block.get());
    }
    // A new entry for `text`, which has none, with a value of `valueBytes` (uninitialised) and a new Extra.
    Entry Add(std::size_t hash, std::u32string_view text, std::size_t valueBytes) {
        if ((count_ + 1) * 2 > slots_.size()) Grow();
        Slot& slot = FindSlot(hash, text);
        slot = Slot{hash, Make(text, valueBytes)};
        ++count_;
        characters_ += text.size();
        return EntryOf(slot.block.get());
    }

    void Clear() {
        std::vector<Slot>().swap(slots_);
        count_ = 0;
        characters_ = 0;
    }
    std::size_t Count() const { return count_; }
    std::size_t Characters() const { return characters_; }

private:
    // The start of a block: then its characters (`width` bytes each), padded to four bytes, then the value.
    struct Header {
        std::size_t length = 0, valueBytes = 0;
        std::uint8_t width = 4;
        Extra extra{};
    };
    static_assert(alignof(Header) >= alignof(std::int32_t) && alignof(Header) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);

    struct FreeBlock {
        void operator()(std::byte* block) const {
            reinterpret_cast<Header*>(block)->~Header();
            ::operator delete(static_cast<void*>(block));
        }
    };
    using Block = std::unique_ptr<std::byte, FreeBlock>;
    struct Slot {
        std::size_t hash = 0;
        Block block;  // null: empty
    };

    static Header& HeaderOf(std::byte* block) { return *reinterpret_cast<Header*>(block); }
    static std::size_t CharacterBytes(std::size_t length, std::size_t width) {
        return (length * width + alignof(std::int32_t) - 1) & ~(alignof(std::int32_t) - 1);
    }
    static std::byte* Characters(std::byte* block) { return block + sizeof(Header); }
    static Entry EntryOf(std::byte* block) {
        Header& h = HeaderOf(block);
        return Entry{{Characters(block) + CharacterBytes(h.length, h.width), h.valueBytes}, h.extra};
    }

    // Whether `stored` (characters of type Narrow) is `text`, character for character: in blocks without an
    // early exit, so that the comparison runs several characters at a time.
    template <class Narrow>
    static bool Same(const std::byte* stored, std::u32string_view text) {
        const auto* chars = reinterpret_cast<const Narrow*>(stored);
        constexpr std::size_t kBlock = 16;
        std::size_t i = 0;
        for (; i + kBlock <= text.size(); i += kBlock) {
            char32_t differ = 0;
            for (std::size_t j = 0; j < kBlock; ++j) differ |= text[i + j] ^ char32_t(chars[i + j]);
            if (differ) return false;
        }
        for (; i < text.size(); ++i)
            if (text[i] != char32_t(chars[i])) return false;
        return true;
    }

    // Whether the block's text is `text`.
    static bool Holds(std::byte* block, std::u32string_view text) {
        const Header& h = HeaderOf(block);
        if (h.length != text.size()) return false;
        switch (h.width) {
        case 1: return Same<std::uint8_t>(Characters(block), text);
        case 2: return Same<std::uint16_t>(Characters(block), text);
        default: return std::memcmp(Characters(block), text.data(), text.size() * sizeof(char32_t)) == 0;
        }
    }

    // The slot holding `text`, or the empty slot where it would go. The table is not empty.
    Slot& FindSlot(std::size_t hash, std::u32string_view text) {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {  // ends: the table is at most half full
            Slot& s = slots_[i];
            if (!s.block || (s.hash == hash && Holds(s.block.get(), text))) return s;
        }
    }

    template <class Narrow>
    static void Store(std::u32string_view text, std::byte* to) {
        std::transform(text.begin(), text.end(), reinterpret_cast<Narrow*>(to),
                       [](char32_t c) { return static_cast<Narrow>(c); });
    }

    static Block Make(std::u32string_view text, std::size_t valueBytes) {
        const char32_t widest = text.empty() ? 0 : *std::max_element(text.begin(), text.end());
        const std::uint8_t width = widest <= 0xFF ? 1 : widest <= 0xFFFF ? 2 : 4;
        const std::size_t characterBytes = CharacterBytes(text.size(), width);
        Block block(static_cast<std::byte*>(::operator new(sizeof(Header) + characterBytes + valueBytes)));
        Header& h = *new (block.get()) Header;
        h.length = text.size();
        h.valueBytes = valueBytes;
        h.width = width;
        std::byte* chars = Characters(block.get());
        if (width == 1)
            Store<std::uint8_t>(text, chars);
        else if (width == 2)
            Store<std::uint16_t>(text, chars);
        else if (!text.empty())
            std::memcpy(chars, text.data(), text.size() * sizeof(char32_t));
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

}  // namespace host::font
