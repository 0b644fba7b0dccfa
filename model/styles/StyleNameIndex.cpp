/*
 * Maps each style of a name table from its stored name, and from its shown name, to the styles
 * that have that name. The map is built lazily, on the first Find, from the table's styles. Added
 * and Removed keep a built index in step with the table. Name changes made elsewhere are noted per
 * database by NoteStyleNameChanged and applied by the next Find. Find rebuilds everything when
 * StringTables' generation differs from the one it was built under.
 */
#include "model/styles/StyleNameIndex.h"

#include "model/catalogue/ShownNames.h"
#include "model/interfaces/IVessaStyle.h"
#include "model/interfaces/IVessaStyleNameTable.h"
#include "model/styles/StyleNames.h"

#include "base/StringTable.h"
#include "objmodel/IDataBase.h"

#include <algorithm>

namespace corvane::model {
namespace {

// The name changes noted per database and not yet taken by its table. Past kMostNoted the styles are no longer
// listed one by one: the table's index is built again whole (opening a document reads every style).
struct Noted {
    std::vector<UID> styles;
    // Set once a note arrives with kMostNoted styles already listed; styles is then emptied and
    // the next Refresh rebuilds the index whole.
    bool all = false;
};
constexpr size_t kMostNoted = 4096;

// Keyed by database address. An entry lasts until TakeNoted removes it, through Refresh, Build or
// ForgetStyleNameChanges.
std::unordered_map<const IDataBase*, Noted>& NotedChanges() {
    static std::unordered_map<const IDataBase*, Noted> noted;  // goes with the plug-in
    return noted;
}

// Removing the entry means the same notes are never applied twice; a database with no notes yields
// an empty Noted.
Noted TakeNoted(const IDataBase* db) {
    auto& noted = NotedChanges();
    auto it = noted.find(db);
    if (it == noted.end()) return {};
    Noted taken = std::move(it->second);
    noted.erase(it);
    return taken;
}

}  // namespace

// A null database or an invalid UID is ignored. Duplicates are kept, so one style renamed twice
// fills two slots. With 4096 styles noted, the next note sets all and frees the list. Further
// notes are then dropped until the entry is taken.
void NoteStyleNameChanged(const IDataBase* db, UID style) {
    if (!db || !style.IsValid()) return;
    Noted& noted = NotedChanges()[db];
    if (noted.all) return;
    if (noted.styles.size() < kMostNoted) {
        noted.styles.push_back(style);
        return;
    }
    noted.all = true;
    noted.styles = {};
}

// Because the notes are keyed by address, dropping them keeps a later database at the same address
// from inheriting them.
void ForgetStyleNameChanges(const IDataBase* db) { (void)TakeNoted(db); }

void StyleNameIndex::Added(const IVessaStyleNameTable& table, UID style) {
    // Only a built index needs the style, and a style that already has an entry (listed twice) is
    // not read again.
    if (fBuilt && !fNames.count(style)) Index(::GetDataBase(&table), style);
}

void StyleNameIndex::Removed(UID style, bool stillListed) {
    // A style still listed elsewhere in the table keeps its buckets.
    if (fBuilt && !stillListed) {
        Unindex(style);
        fNames.erase(style);
    }
}

UID StyleNameIndex::Find(const IVessaStyleNameTable& table, const PMString& name) {
    if (!::GetDataBase(&table)) return kInvalidUID;
    Refresh(table);
    // An exact stored-name match wins. The candidates are checked against their live names, so a
    // stale bucket entry left by a rename that was not noted is not returned.
    if (auto stored = fStored.find(name.GetString()); stored != fStored.end()) {
        const UID found = First(table, stored->second, [&](const PMString& styleName) { return name == styleName; });
        if (found.IsValid()) return found;
    }
    // Otherwise the styles sharing the shown name are tried, each accepted when MatchStyleName
    // reports any match.
    if (auto shown = fShown.find(ShownName(name).GetString()); shown != fShown.end())
        return First(table, shown->second,
                     [&](const PMString& styleName) { return MatchStyleName(name, styleName) != NameMatch::kNone; });
    return kInvalidUID;
}

void StyleNameIndex::Refresh(const IVessaStyleNameTable& table) {
    // An index never built, or built under another StringTables generation, is rebuilt whole.
    if (!fBuilt || fTranslations != StringTables::Generation()) {
        Build(table);
        return;
    }
    IDataBase* db = ::GetDataBase(&table);
    const Noted noted = TakeNoted(db);
    if (noted.all) {
        Build(table);
        return;
    }
    // Only noted styles the index already has entries for are read again; others are left to
    // Added.
    for (UID style : noted.styles)
        if (fNames.count(style)) Index(db, style);
}

void StyleNameIndex::Build(const IVessaStyleNameTable& table) {
    IDataBase* db = ::GetDataBase(&table);
    (void)TakeNoted(db);  // the styles are read as they are now
    fNames.clear();
    fStored.clear();
    fShown.clear();
    fTranslations = StringTables::Generation();
    for (int32 i = 0; i < table.GetNumStyles(); ++i)
        if (const UID style = table.GetNthStyle(i); !fNames.count(style)) Index(db, style);
    fBuilt = true;
}

void StyleNameIndex::Index(IDataBase* db, UID style) {
    // Unindexing first takes a renamed style out of its old buckets. The entry is created even
    // when the read below fails, with indexed false, so Unindex skips it.
    Unindex(style);
    Names& names = fNames[style];
    InterfacePtr<const IVessaStyle> read(db, style, UseDefaultIID());
    if (!read) return;  // indexed again when it is noted (brought back by undo)
    names.indexed = true;
    names.stored = read->GetName().GetString();
    names.shown = ShownName(read->GetName()).GetString();
    fStored[names.stored].push_back(style);
    fShown[names.shown].push_back(style);
}

void StyleNameIndex::Unindex(UID style) {
    auto it = fNames.find(style);
    // A style with no entry, or whose read failed, has nothing in the maps.
    if (it == fNames.end() || !it->second.indexed) return;
    auto drop = [style](Map& map, const std::string& key) {
        auto bucket = map.find(key);
        if (bucket == map.end()) return;
        std::erase(bucket->second, style);
        if (bucket->second.empty()) map.erase(bucket);
    };
    drop(fStored, it->second.stored);
    drop(fShown, it->second.shown);
    // The entry is reset, not erased: Index fills it next, and Removed erases it afterwards.
    it->second = Names();
}

template <class Accept>
UID StyleNameIndex::First(const IVessaStyleNameTable& table, const std::vector<UID>& candidates,
                          Accept&& accepts) const {
    IDataBase* db = ::GetDataBase(&table);
    std::vector<UID> accepted;
    for (UID style : candidates) {
        InterfacePtr<const IVessaStyle> read(db, style, UseDefaultIID());
        if (read && accepts(read->GetName())) accepted.push_back(style);
    }
    // No accepted style gives kInvalidUID, and one gives itself; with accepted {7, 3} and a table
    // listing 3 before 7, the loop below returns 3.
    if (accepted.size() <= 1) return accepted.empty() ? kInvalidUID : accepted.front();
    // Several styles of one name: the first in table order.
    for (int32 i = 0; i < table.GetNumStyles(); ++i)
        if (const UID style = table.GetNthStyle(i);
            std::find(accepted.begin(), accepted.end(), style) != accepted.end())
            return style;
    // Reached only when none of the accepted styles is still in the table.
    return kInvalidUID;
}

}  // namespace corvane::model
