// The layout's check of an opened document's spreads, pages, master spreads and layers. The document's lists
// (spreads, master spreads, layers) name objects of their kind, each once; every spread is in its list, holds
// one spread layer per document layer in the list's order and at least one page; a page's master is a master
// spread; and a frame that a story's frame list names lies on a spread (or in an anchored object, which lies in
// text). A document that breaks one of these would open with other pages than it was saved with (a spread
// twice, a master taken for a page, a page without its master, a frame no page shows) and be saved so.
#include "base/IDHash.h"
#include "base/IdentifierText.h"
#include "db/OpenCheck.h"
#include "layout/IAnchoredObject.h"
#include "layout/IHierarchy.h"
#include "layout/ISpread.h"
#include "layout/ITextFrame.h"
#include "objmodel/IDataBase.h"

#include <string>
#include <unordered_set>
#include <vector>

namespace host::layout {

namespace {

bool Refuse(std::string* message, const std::string& what) {
    if (message) *message = "the layout is corrupt: " + what;
    return false;
}

// Why `uid` cannot stand in a list or a reference: nil when it can.
using KindCheck = const char* (*)(IDataBase* db, UID uid);

const char* NotASpread(IDataBase* db, UID uid) {
    if (InterfacePtr<IMasterSpread>(db, uid, UseDefaultIID())) return "which is a master spread";
    return InterfacePtr<ISpread>(db, uid, UseDefaultIID()) ? nullptr : "which is no spread";
}
const char* NotAMasterSpread(IDataBase* db, UID uid) {
    return InterfacePtr<IMasterSpread>(db, uid, UseDefaultIID()) ? nullptr : "which is no master spread";
}
const char* NotADocumentLayer(IDataBase* db, UID uid) {
    return InterfacePtr<IDocumentLayer>(db, uid, UseDefaultIID()) ? nullptr : "which is no document layer";
}

// Why `uid`, which `holder` names, is refused: nil when it is an object of the kind `check` asks for.
const char* WhyNot(IDataBase* db, UID uid, KindCheck check) {
    if (!uid.IsValid() || !db->IsValidUID(uid)) return "which the file does not hold";
    return check(db, uid);
}

// A list of the document: each entry an object the file holds, of the list's kind, listed once; `listed`
// gets the entries.
bool CheckList(IDataBase* db, const std::vector<UID>& entries, const char* list, const char* item, KindCheck check,
               std::unordered_set<UID>* listed, std::string* message) {
    for (UID uid : entries) {
        if (const char* why = WhyNot(db, uid, check))
            return Refuse(message, std::string("the ") + list + " names object " + IdentifierText(uid) + ", " + why);
        if (!listed->insert(uid).second)
            return Refuse(message, std::string(item) + " " + IdentifierText(uid) + " is listed twice");
    }
    return true;
}

// A spread's layers are one per document layer, in the layer list's order, and its first holds its pages,
// at least one.
bool CheckSpread(IDataBase* db, UID spread, const std::vector<UID>& docLayers, std::string* message) {
    InterfacePtr<IHierarchy> h(db, spread, UseDefaultIID());
    if (!h) return true;  // a spread without a hierarchy has no layers to check
    for (int32 n = 0; n < h->GetChildCount(); ++n) {
        const UID child = h->GetChildUID(n);
        InterfacePtr<ISpreadLayer> layer(db, child, UseDefaultIID());
        if (!layer)
            return Refuse(message, "spread " + IdentifierText(spread) + " holds object " + IdentifierText(child) +
                                       ", which is no spread layer");
        const UID docLayer = layer->GetDocLayerUID();
        if (const char* why = WhyNot(db, docLayer, &NotADocumentLayer))
            return Refuse(message, "spread layer " + IdentifierText(child) + " belongs to object " +
                                       IdentifierText(docLayer) + ", " + why);
    }
    bool inOrder = h->GetChildCount() == static_cast<int32>(docLayers.size());
    for (int32 n = 0; inOrder && n < h->GetChildCount(); ++n) {
        InterfacePtr<ISpreadLayer> layer(db, h->GetChildUID(n), UseDefaultIID());
        inOrder = layer->GetDocLayerUID() == docLayers[static_cast<size_t>(n)];
    }
    if (!inOrder)
        return Refuse(message, "spread " + IdentifierText(spread) +
                                   " does not hold one layer for each of the document's layers, in their order");
    InterfacePtr<IHierarchy> pages(h->QueryChild(0));
    if (!pages || pages->GetChildCount() == 0)
        return Refuse(message, "spread " + IdentifierText(spread) + " has no pages");
    for (int32 n = 0; n < pages->GetChildCount(); ++n)
        if (!InterfacePtr<IPage>(db, pages->GetChildUID(n), UseDefaultIID()))
            return Refuse(message, "spread " + IdentifierText(spread) + " holds object " +
                                       IdentifierText(pages->GetChildUID(n)) + " among its pages, which is no page");
    return true;
}

// The top of the hierarchy above `uid`: the walk is bounded, so that a loop of parents (which the hierarchy's
// own check refuses) cannot hold it up.
UID TopOf(IDataBase* db, UID uid, size_t objects) {
    for (size_t steps = 0; steps <= objects; ++steps) {
        InterfacePtr<IHierarchy> h(db, uid, UseDefaultIID());
        if (!h || !h->GetParentUID().IsValid()) return uid;
        uid = h->GetParentUID();
    }
    return kInvalidUID;
}

std::vector<UID> Entries(int32 count, auto nth) {
    std::vector<UID> out;
    for (int32 n = 0; n < count; ++n) out.push_back(nth(n));
    return out;
}

bool CheckSpreadsPagesAndMasters(IDataBase* db, std::string* message) {
    const UID root = db->GetRootUID();
    InterfacePtr<ISpreadList> spreadList(db, root, UseDefaultIID());
    InterfacePtr<IMasterSpreadList> masterList(db, root, UseDefaultIID());
    InterfacePtr<ILayerList> layerList(db, root, UseDefaultIID());
    if (!spreadList || !masterList || !layerList) return true;  // not a document

    const std::vector<UID> docLayers =
        Entries(layerList->GetCount(), [&](int32 n) { return layerList->GetNthLayerUID(n); });
    std::unordered_set<UID> spreads, masters, layers;
    if (!CheckList(db, Entries(spreadList->GetSpreadCount(), [&](int32 n) { return spreadList->GetNthSpreadUID(n); }),
                   "spread list", "spread", &NotASpread, &spreads, message) ||
        !CheckList(
            db,
            Entries(masterList->GetMasterSpreadCount(), [&](int32 n) { return masterList->GetNthMasterSpreadUID(n); }),
            "master list", "master spread", &NotAMasterSpread, &masters, message) ||
        !CheckList(db, docLayers, "layer list", "document layer", &NotADocumentLayer, &layers, message))
        return false;

    const std::vector<UID> all = db->GetAllUIDs();
    for (UID uid : all) {
        if (InterfacePtr<ISpread> spread(db, uid, UseDefaultIID()); spread) {
            const bool master = InterfacePtr<IMasterSpread>(db, uid, UseDefaultIID()) != nullptr;
            if (master && !masters.count(uid))
                return Refuse(message, "master spread " + IdentifierText(uid) + " is not in the master list");
            if (!master && !spreads.count(uid))
                return Refuse(message, "spread " + IdentifierText(uid) + " is not in the spread list");
            if (!CheckSpread(db, uid, docLayers, message)) return false;
        }
        if (InterfacePtr<IPage> page(db, uid, UseDefaultIID()); page && page->GetMasterSpreadUID().IsValid()) {
            if (const char* why = WhyNot(db, page->GetMasterSpreadUID(), &NotAMasterSpread))
                return Refuse(message, "page " + IdentifierText(uid) + " uses master " +
                                           IdentifierText(page->GetMasterSpreadUID()) + ", " + why);
        }
        // A frame the story's text runs through lies on a spread, or in an anchored object in text; one that
        // lies nowhere would take the story's text where no page shows it.
        if (InterfacePtr<IFrameList> frames(db, uid, UseDefaultIID()); frames) {
            for (int32 n = 0; n < frames->GetFrameCount(); ++n) {
                const UID frame = frames->GetNthFrameUID(n);
                const UID top = TopOf(db, frame, all.size());
                if (!InterfacePtr<ISpread>(db, top, UseDefaultIID()) &&
                    !InterfacePtr<IAnchoredObjectData>(db, top, UseDefaultIID()))
                    return Refuse(message, "frame " + IdentifierText(frame) + " of story " +
                                               IdentifierText(frames->GetTextModelUID()) + " lies on no spread");
            }
        }
    }
    return true;
}

[[maybe_unused]] const bool gRegistered = (host::db::AddOpenCheck(&CheckSpreadsPagesAndMasters), true);

}  // namespace

}  // namespace host::layout
