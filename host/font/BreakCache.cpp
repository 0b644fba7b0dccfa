// Break opportunities of recent paragraphs by their text: composing a paragraph again (another width, other
// spacing, a recomposition from scratch) finds them again only when its text changed. The words the line
// breaker used for the text are kept with them (ParagraphWords).
#include "font/ParagraphWords.h"
#include "font/TextBreaks.h"
#include "font/TextTable.h"

#include <cstring>

namespace host::font {

namespace {

static_assert(sizeof(BreakAfter) == 1);

struct BreakCache {
    static constexpr std::size_t kCapacity = std::size_t(1) << 22;  // characters kept
    TextTable<ParagraphWords> table;                                // text -> one opportunity per character
};

BreakCache& TheBreakCache() {
    static BreakCache cache;
    return cache;
}

}  // namespace

std::span<const BreakAfter> CachedBreakOpportunities(std::u32string_view text, ParagraphWords** words) {
    auto& table = TheBreakCache().table;
    const std::size_t hash = table.Hash(text);
    auto entry = table.Find(hash, text);
    if (!entry) {
        if (table.Characters() + text.size() > BreakCache::kCapacity) table.Clear();
        const std::vector<BreakAfter> breaks = FindBreakOpportunities(text);
        entry.emplace(table.Add(hash, text, breaks.size()));
        if (!breaks.empty()) std::memcpy(entry->value.data(), breaks.data(), breaks.size());
    }
    if (words) *words = &entry->extra;
    return {reinterpret_cast<const BreakAfter*>(entry->value.data()), text.size()};
}

void ClearBreakCaches() {
    TheBreakCache().table.Clear();
    Hyphenator::English().ClearMemo();
}

}  // namespace host::font
