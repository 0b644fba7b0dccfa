// The text's check of an opened document's owned items (footnotes, tables, anchored objects): each is owned by
// one character of one story, as the class it is. An object owned at two places would be laid out at both (a
// footnote set twice), and one owned as another class is not found where it stands (a footnote that vanishes).
// Each story's reader sees only its own text; only all the stories together show an object owned twice.
#include "base/IDHash.h"
#include "base/IdentifierText.h"
#include "db/OpenCheck.h"
#include "objmodel/IDataBase.h"
#include "text/IStrand.h"
#include "text/ITextModel.h"
#include "text/TextIDs.h"

#include <string>
#include <unordered_map>

namespace host::text {

namespace {

struct Owner {
    UID story;
    TextIndex at = -1;
};

std::string At(UID story, TextIndex at) {
    return "story " + IdentifierText(story) + " at character " + std::to_string(at);
}

bool CheckOwnedItemsOwnedOnce(IDataBase* db, std::string* message) {
    const auto refuse = [message](const std::string& what) {
        if (message) *message = "the text is corrupt: " + what;
        return false;
    };
    std::unordered_map<UID, Owner> owners;
    for (UID uid : db->GetAllUIDs()) {
        InterfacePtr<ITextModel> model(db, uid, UseDefaultIID());
        if (!model) continue;
        InterfacePtr<IOwnedItemStrand> owned(
            static_cast<IOwnedItemStrand*>(model->QueryStrand(kOwnedItemStrandBoss, IID_IOWNEDITEMSTRAND)));
        if (!owned) continue;
        K2Vector<OwnedItemData> items;
        owned->CollectOwnedItems(0, model->TotalLength(), &items);
        for (const OwnedItemData& item : items) {
            // An object the file does not hold has no class to compare; what names a missing object is left to
            // the readers of what the item is.
            if (!db->IsValidUID(item.uid)) continue;
            if (const ClassID cls = db->GetClass(item.uid); cls != item.cls)
                return refuse("object " + IdentifierText(item.uid) + " is anchored in " + At(uid, item.at) +
                              " as class " + IdentifierText(item.cls) + ", but it is of class " + IdentifierText(cls));
            const auto [first, added] = owners.emplace(item.uid, Owner{uid, item.at});
            if (!added)
                return refuse("object " + IdentifierText(item.uid) + " is anchored twice, in " +
                              At(first->second.story, first->second.at) + " and in " + At(uid, item.at));
        }
    }
    return true;
}

[[maybe_unused]] const bool gRegistered = (host::db::AddOpenCheck(&CheckOwnedItemsOwnedOnce), true);

}  // namespace

}  // namespace host::text
