#include "HighlightSwitches.h"

#include "db/IDocument.h"
#include "model/interfaces/IPellixPreferences.h"
#include "objmodel/IDataBase.h"

#include <algorithm>

namespace corvane::tools {

std::optional<HighlightSwitches> ParseHighlightSwitches(const std::string& list, std::string* error) {
    if (list.empty()) {
        if (error) *error = "--highlight needs changes, rivers, keeps, all or none";
        return std::nullopt;
    }
    HighlightSwitches switches;
    bool none = false;
    std::string other;  // the first item that switches a highlight on
    // Every item between the commas counts, an empty one at either end too: "changes," is refused as ",changes"
    // and "changes,,rivers" are.
    for (size_t start = 0; start <= list.size();) {
        const size_t comma = std::min(list.find(',', start), list.size());
        const std::string name = list.substr(start, comma - start);
        start = comma + 1;
        if (name == "none") {
            none = true;
            continue;
        }
        if (other.empty()) other = name;
        if (name == "changes") {
            switches.changes = true;
        } else if (name == "rivers") {
            switches.rivers = true;
        } else if (name == "keeps") {
            switches.keeps = true;
        } else if (name == "all") {
            switches = {true, true, true};
        } else {
            if (error) *error = "--highlight takes changes, rivers, keeps, all or none, not '" + name + "'";
            return std::nullopt;
        }
    }
    // "none" beside a highlight contradicts it: which of the two was meant cannot be told.
    if (none && !other.empty()) {
        if (error) *error = "--highlight none switches every highlight off: give it alone, not with '" + other + "'";
        return std::nullopt;
    }
    return switches;
}

bool ApplyHighlightSwitches(IDataBase* db, const HighlightSwitches& switches) {
    InterfacePtr<IDocument> document(db, db ? db->GetRootUID() : kInvalidUID, UseDefaultIID());
    if (!document) return false;
    InterfacePtr<IPellixPreferences> preferences(document->GetDocWorkSpace(), UseDefaultIID());
    if (!preferences) return false;
    preferences->SetShouldShowPellixChanges(switches.changes);
    preferences->SetShouldHilightWhitespaceRivers(switches.rivers);
    preferences->SetShouldHilightKeepViolations(switches.keeps);
    return true;
}

}  // namespace corvane::tools
