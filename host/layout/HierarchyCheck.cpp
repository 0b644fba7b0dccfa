// The layout's check of an opened document: its hierarchy is a tree. Every object that lists children is
// their parent, each child is listed once in the whole document, and every chain of parents ends. Each
// object's reader refuses what it can see alone (a child listed twice, an object its own child); this check
// refuses the damage that only shows across objects (a column listed by two frames, a loop of parents), on
// which walks over columns, parcels and lines would never end. It also refuses a document whose objects name
// one the file does not hold (a page of a spread, a child, a parent, a story of the story list, a story's
// frame list or a frame of it, a frame's story): such a document would open smaller than it was saved, and be
// saved so. The story list must also name stories, and each once; a story and its frame list name each other, and
// a frame list's frames name it.
#include "db/OpenCheck.h"
#include "base/IdentifierText.h"
#include "base/IDHash.h"
#include "layout/IHierarchy.h"
#include "layout/ITextFrame.h"
#include "objmodel/IDataBase.h"
#include "text/IStoryList.h"
#include "text/ITextModel.h"

#include <cstdio>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace host::layout {

namespace {

bool Refuse(std::string* message, const std::string& what) {
    if (message) *message = "the layout is corrupt: " + what;
    return false;
}

// The objects the stories, their frame lists and the frames name are in the file; the story list names
// stories, each once (a story listed twice would be laid out twice, over the frames of one).
bool CheckStoriesAndFramesAreThere(IDataBase* db, std::string* message) {
    const auto missing = [db](UID uid) { return uid.IsValid() && !db->IsValidUID(uid); };
    const auto refuse = [message](UID holder, UID uid) {
        return Refuse(message, "object " + IdentifierText(holder) + " names object " + IdentifierText(uid) + ", which the file does not hold");
    };
    if (InterfacePtr<IStoryList> stories(db, db->GetRootUID(), UseDefaultIID()); stories) {
        std::unordered_set<UID> listed;
        for (int32 n = 0; n < stories->GetUserAccessibleStoryCount(); ++n) {
            const UID story = stories->GetNthUserAccessibleStoryUID(n);
            if (!story.IsValid() || missing(story)) return refuse(db->GetRootUID(), story);
            if (!InterfacePtr<ITextModel>(db, story, UseDefaultIID()))
                return Refuse(message, "the story list names object " + IdentifierText(story) + ", which is no story");
            if (!listed.insert(story).second)
                return Refuse(message, "the story list names story " + IdentifierText(story) + " twice");
        }
    }
    // A story and its frame list name each other, and a frame list's frames name it: a story laid out in the frames
    // of another, or in frames another list holds, would compose over them (and tell a negative overset).
    const auto disagree = [message](UID holder, UID named, const char* what) {
        return Refuse(message, "object " + IdentifierText(holder) + " names object " + IdentifierText(named) + ", " + what);
    };
    for (UID uid : db->GetAllUIDs()) {
        if (InterfacePtr<ITextModel> model(db, uid, UseDefaultIID()); model) {
            const UID list = model->GetFrameListUID();
            if (missing(list)) return refuse(uid, list);
            if (list.IsValid()) {
                InterfacePtr<IFrameList> frames(db, list, UseDefaultIID());
                if (!frames) return disagree(uid, list, "which is no frame list");
                if (frames->GetTextModelUID() != uid) return disagree(uid, list, "the frame list of another story");
            }
        }
        if (InterfacePtr<IFrameList> frames(db, uid, UseDefaultIID()); frames) {
            if (missing(frames->GetTextModelUID())) return refuse(uid, frames->GetTextModelUID());
            for (int32 n = 0; n < frames->GetFrameCount(); ++n) {
                const UID frame = frames->GetNthFrameUID(n);
                if (!frame.IsValid() || missing(frame)) return refuse(uid, frame);
                InterfacePtr<IMultiColumnTextFrame> column(db, frame, UseDefaultIID());
                if (!column) return disagree(uid, frame, "which is no text frame");
                if (column->GetFrameListUID() != uid) return disagree(uid, frame, "a frame of another frame list");
            }
        }
        if (InterfacePtr<IMultiColumnTextFrame> frame(db, uid, UseDefaultIID());
            frame && missing(frame->GetTextModelUID()))
            return refuse(uid, frame->GetTextModelUID());
    }
    return true;
}

bool CheckHierarchyIsATree(IDataBase* db, std::string* message) {
    std::unordered_map<UID, UID> parentOf;  // every object with a hierarchy -> its parent
    for (UID uid : db->GetAllUIDs()) {
        InterfacePtr<IHierarchy> h(db, uid, UseDefaultIID());
        if (!h) continue;
        parentOf.emplace(uid, h->GetParentUID());
        if (const UID parent = h->GetParentUID(); parent.IsValid() && !db->IsValidUID(parent))
            return Refuse(message, "object " + IdentifierText(uid) + " names object " + IdentifierText(parent) +
                                       " as its parent, which the file does not hold");
        for (int32 i = 0; i < h->GetChildCount(); ++i) {
            const UID child = h->GetChildUID(i);
            if (!db->IsValidUID(child))
                return Refuse(message, "object " + IdentifierText(uid) + " lists object " + IdentifierText(child) +
                                           ", which the file does not hold");
            InterfacePtr<IHierarchy> c(db, child, UseDefaultIID());
            if (c && c->GetParentUID() != uid)
                return Refuse(message,
                              "object " + IdentifierText(uid) + " lists " + IdentifierText(child) + ", a child of " + IdentifierText(c->GetParentUID()));
        }
    }
    // With every child's parent agreeing, a child listed twice has one parent listing it twice, which that
    // object's reader refuses; what is left is a loop of parents. Each object is walked once.
    enum class Seen : uint8 { kWalking, kEnds };
    std::unordered_map<UID, Seen> seen;
    std::vector<UID> path;
    for (const auto& [start, ignored] : parentOf) {
        path.clear();
        for (UID up = start; up.IsValid();) {
            auto known = seen.find(up);
            if (known != seen.end()) {
                if (known->second == Seen::kWalking)
                    return Refuse(message, "the parents of object " + IdentifierText(start) + " form a loop");
                break;
            }
            seen.emplace(up, Seen::kWalking);
            path.push_back(up);
            auto it = parentOf.find(up);
            up = it == parentOf.end() ? kInvalidUID : it->second;
        }
        for (UID u : path) seen[u] = Seen::kEnds;
    }
    return true;
}

[[maybe_unused]] const bool gRegistered = (host::db::AddOpenCheck(&CheckHierarchyIsATree), true);
[[maybe_unused]] const bool gStoriesRegistered = (host::db::AddOpenCheck(&CheckStoriesAndFramesAreThere), true);

}  // namespace

}  // namespace host::layout
