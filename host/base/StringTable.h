// String tables of the host and the plug-ins, and translation of localisation keys.
#pragma once

#include <string>
#include <string_view>

struct StringTableEntry {
    const char* key;
    const char* translation;
};

namespace StringTables {
// Adds a table (a plug-in's own, when it is loaded). Later tables do not override earlier keys.
void Add(const StringTableEntry* entries, int count, const void* owner);
// Removes every table added with this owner (when a plug-in is unloaded).
void RemoveOwner(const void* owner);
// The translation of a key; the key itself when no table has it.
std::string Translate(std::string_view key);
// For tests: while on, every translation is the key marked as "[[key]]", so that a string translated twice
// ("[[[[key]]]]") and a translated string compared with its key show up. Returns the previous setting.
bool MarkTranslations(bool on);
bool Has(std::string_view key);
// A number that changes whenever translations may have changed (a table added or removed, marking switched):
// what keeps translated text (an index of shown names) compares it with the number it was made under.
unsigned long long Generation();
}  // namespace StringTables
