/*
 * Keeps the registered string tables in one process-wide registry, together with a merged key
 * index that Translate and Has search; each change to the tables or to marking bumps the
 * generation counter.
 */
#include "StringTable.h"

#include <map>
#include <utility>
#include <vector>

namespace {
struct Table {
    const StringTableEntry* entries;
    int count;
    const void* owner;
};
struct Registry {
    std::vector<Table> tables;
    unsigned long long generation = 0;
    // std::less<> lets find take a string_view without building a string.
    std::map<std::string, std::string, std::less<>> index;
    void Rebuild() {
        index.clear();
        for (const Table& t : tables)
            for (int i = 0; i < t.count; ++i) index.emplace(t.entries[i].key, t.entries[i].translation);
    }
};
bool& Marking() {
    static bool marking = false;
    return marking;
}
Registry& Reg() {
    static auto* r = new Registry;  // never destroyed: translations are asked for until the process ends
    return *r;
}
}  // namespace

namespace StringTables {
void Add(const StringTableEntry* entries, int count, const void* owner) {
    if (!entries || count <= 0) return;
    Reg().tables.push_back({entries, count, owner});
    ++Reg().generation;
    // emplace never replaces a key, so the first table to define it keeps it.
    for (int i = 0; i < count; ++i) Reg().index.emplace(entries[i].key, entries[i].translation);
}
void RemoveOwner(const void* owner) {
    auto& t = Reg().tables;
    std::erase_if(t, [owner](const Table& x) { return x.owner == owner; });
    // The index cannot tell which table a key came from, so it is rebuilt from the remaining
    // tables in their order.
    Reg().Rebuild();
    ++Reg().generation;
}
std::string Translate(std::string_view key) {
    if (Marking()) return "[[" + std::string(key) + "]]";
    auto it = Reg().index.find(key);
    return it == Reg().index.end() ? std::string(key) : it->second;
}
bool Has(std::string_view key) { return Reg().index.find(key) != Reg().index.end(); }
bool MarkTranslations(bool on) {
    ++Reg().generation;
    return std::exchange(Marking(), on);
}
unsigned long long Generation() { return Reg().generation; }
}  // namespace StringTables
