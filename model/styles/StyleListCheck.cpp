// The model's check of an opened database: its fitting styles are whole. Every entry of the style list names
// a fitting style the file holds, every rule a style lists is a rule the file holds, and no two styles share a
// name (an empty name included). Each reader keeps what it was given: a style keeps a rule UID it cannot
// instantiate, and the list keeps a style's. Left so, a style whose rules went missing would run fewer rules,
// or none, and report a clean document; and a name held by two styles would run the one the look-up finds
// first. Such a file is refused on open, with a message naming the object that is wrong.
#include "model/catalogue/ShownNames.h"
#include "model/interfaces/IPellixRule.h"
#include "model/interfaces/IVessaStyle.h"
#include "model/interfaces/IVessaStyleNameTable.h"
#include "model/interfaces/ModelIDs.h"
#include "model/styles/CVessaStyle.h"

#include "base/Utf8.h"
#include "base/IdentifierText.h"
#include "db/IDocument.h"
#include "db/IOpenCheck.h"
#include "db/IWorkspace.h"
#include "objmodel/IDataBase.h"

#include <cstdio>
#include <string>
#include <unordered_map>

namespace corvane::model {
namespace {

std::string Quoted(const PMString& name) { return "\"" + Utf8::EscapeControls(name.GetString()) + "\""; }

// The workspace whose styles the database keeps: a document's workspace, or the root when it is a workspace.
UID StyleWorkspace(IDataBase* db) {
    const UID root = db->GetRootUID();
    if (InterfacePtr<IDocument> document(db, root, UseDefaultIID()); document) {
        const UIDRef workspace = document->GetDocWorkSpace();
        return workspace.GetDataBase() == db ? workspace.GetUID() : kInvalidUID;
    }
    return InterfacePtr<IWorkspace>(db, root, UseDefaultIID()) ? root : kInvalidUID;
}

// What is wrong with the object `uid` that should be of interface `iid`: empty when nothing is.
std::string Wrong(IDataBase* db, UID uid, PMIID iid, const char* kind) {
    if (!uid.IsValid() || !db->IsValidUID(uid)) return "which the file does not hold";
    if (!InterfacePtr<IPMUnknown>(db, uid, iid)) return std::string("which is no ") + kind;
    return std::string();
}

class StyleListCheck final : public CPMUnknown<IOpenCheck> {
public:
    explicit StyleListCheck(IPMUnknown* boss) : CPMUnknown<IOpenCheck>(boss) {}

    bool16 CheckOpened(IDataBase* db, PMString* message) override {
        const auto refuse = [message](const std::string& what) {
            if (message) *message = PMString("the fitting styles are corrupt: " + what);
            return kFalse;
        };
        if (!db) return kTrue;
        InterfacePtr<IVessaStyleNameTable> table(db, StyleWorkspace(db), UseDefaultIID());
        if (!table) return kTrue;
        std::unordered_map<std::string, UID> named;  // shown name -> the style showing it
        for (int32 i = 0; i < table->GetNumStyles(); ++i) {
            const UID uid = table->GetNthStyle(i);
            if (std::string wrong = Wrong(db, uid, IID_IVESSASTYLE, "fitting style"); !wrong.empty())
                return refuse("the style list names object " + IdentifierText(uid) + ", " + wrong);
            InterfacePtr<IVessaStyle> style(db, uid, UseDefaultIID());
            const std::string which = " (object " + IdentifierText(uid) + ")";
            if (style->GetName().empty()) return refuse("the fitting style" + which + " has no name");
            // The name a user, a script or the host program finds a style by (model/styles/StyleNames.h).
            const PMString shown = ShownName(style->GetName());
            if (auto [at, added] = named.emplace(shown.GetString(), uid); !added && at->second != uid)
                return refuse("two fitting styles are named " + Quoted(shown) + " (objects " + IdentifierText(at->second) +
                              " and " + IdentifierText(uid) + ")");
            const UIDList rules = ListedRuleUIDs(style);
            for (UID rule : rules.GetUIDs())
                if (std::string wrong = Wrong(db, rule, IID_IPELLIXRULE, "rule"); !wrong.empty())
                    return refuse("the fitting style " + Quoted(shown) + which + " lists object " + IdentifierText(rule) +
                                  " as a rule, " + wrong);
        }
        return kTrue;
    }
};

}  // namespace
}  // namespace corvane::model

CREATE_PMINTERFACE(corvane::model::StyleListCheck, kVessaStyleListCheckImpl);
