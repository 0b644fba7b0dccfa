// Finding a style of a name table by name without looking at every style: an index from the names the styles
// are stored under, and the names they show, to their UIDs, kept with the table.
//
// The table tells the index of its own changes. A style's name changes where the table does not see it (a
// command renames the style; undo, redo or a rolled-back command reads its data back, or brings a deleted
// style back): the style reports each such change with NoteStyleNameChanged, and the index brings the reported
// styles' entries up to date before it answers. It is built again whole when the table's own data is read back
// (undo, redo, opening) and when translations change (the shown names of styles stored as keys). Every answer
// is checked against the style itself, so an entry that went stale without a report (a style deleted behind
// the table's back) is passed over, never given out.
#pragma once

#include "base/IDHash.h"
#include "base/PMString.h"
#include "base/UIDRef.h"

#include <string>
#include <unordered_map>
#include <vector>

class IDataBase;
class IVessaStyleNameTable;

namespace corvane::model {

// The style `style` of database `db` has a new name, or its data was read back. Kept until the name table of
// that database next looks a name up (a workspace's database holds one table).
void NoteStyleNameChanged(const IDataBase* db, UID style);
// Drops what was noted for `db` (its name table goes).
void ForgetStyleNameChanges(const IDataBase* db);

class StyleNameIndex {
public:
    // The table's entries are no longer known: the next look-up builds the index from the table.
    void Invalidate() { fBuilt = false; }
    // The table gained an entry of `style`, or lost one (`stillListed`: another entry of it is left).
    void Added(const IVessaStyleNameTable& table, UID style);
    void Removed(UID style, bool stillListed);

    // The style of `table` that `name` names: the first in table order whose stored name it is, else the first
    // whose shown name it is (MatchStyleName); styles that cannot be instantiated are passed over. The invalid
    // UID when none, or when the table lies in no database.
    UID Find(const IVessaStyleNameTable& table, const PMString& name);

private:
    struct Names {
        bool indexed = false;       // false while the style cannot be instantiated
        std::string stored, shown;  // the names it is indexed under
    };
    using Map = std::unordered_map<std::string, std::vector<UID>>;

    void Refresh(const IVessaStyleNameTable& table);
    void Build(const IVessaStyleNameTable& table);
    // Indexes `style` under its present names (reads them again when it is indexed already).
    void Index(IDataBase* db, UID style);
    void Unindex(UID style);
    // The first of `candidates` in table order that `accepts`.
    template <class Accept>
    UID First(const IVessaStyleNameTable& table, const std::vector<UID>& candidates, Accept&& accepts) const;

    bool fBuilt = false;
    unsigned long long fTranslations = 0;  // the translations' generation the shown names were made under
    std::unordered_map<UID, Names> fNames;
    Map fStored, fShown;
};

}  // namespace corvane::model
