// The document-wide frame-level searches: the layout is walked from the first document layer after the pages
// layer, spread by spread, page item by page item; the story of each text frame met is searched once, from
// the selection on in the selected story. At the end the user is asked whether to go on from the document's
// start, where the stories met before the selection are searched from their beginning.
#include "model/suites/FrameSearch.h"

#include "model/interfaces/IVessaFitTypeSuite.h"

#include "db/IDocument.h"
#include "layout/IHierarchy.h"
#include "layout/ILayoutUtils.h"
#include "layout/ISpread.h"
#include "layout/ITextFrame.h"
#include "objmodel/IDataBase.h"
#include "objmodel/Utils.h"
#include "select/ISelection.h"
#include "ui/CAlert.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace corvane::model {
namespace {

// What a document search knows while it walks.
struct DocumentWalk {
    // Set once the walk has reached the selected story (from the start when nothing is selected).
    bool16 found = kTrue;
    // Where the next story is searched from.
    int32 start = 0;
    UID selectedStory;
    // A text frame is selected (not text in it).
    bool16 frameSelected = kFalse;
    bool16 ignoreTable = kFalse;
    // Stories met before the selected one, to search when the user goes on from the start.
    std::vector<UIDRef> remembered;
    // Stories searched already: a story that flows through several frames is searched once.
    std::vector<UIDRef> searched;

    // Searches the story of one text frame: whether something was selected.
    std::function<bool16(const UIDRef& story)> search;
    // Searches a remembered story from its beginning.
    std::function<bool16(const UIDRef& story)> searchFromStart;

    bool16 CheckStory(const UIDRef& story);
    bool16 CheckItem(IHierarchy* item, IPageItemTypeUtils* types, int32 depth);
    bool16 Walk(IDocument* document, IPageItemTypeUtils* types);
    bool16 GoOnFromStart();

private:
    static bool Contains(const std::vector<UIDRef>& list, const UIDRef& story) {
        return std::find(list.begin(), list.end(), story) != list.end();
    }
    void Remember(const UIDRef& story) {
        if (!Contains(remembered, story)) remembered.push_back(story);
    }
};

// The story that a layout object shows: that of a text column, else of its last child (a frame's last
// column), looked up through at most two levels (a group member is a spline over a frame over columns).
UIDRef StoryOf(IHierarchy* item) {
    InterfacePtr<IHierarchy> current(item, UseDefaultIID());
    for (int32 level = 0; current && level < 3; ++level) {
        if (InterfacePtr<ITextFrameColumn> column(current, UseDefaultIID()); column) {
            const UID story = column->GetTextModelUID();
            return story.IsValid() ? UIDRef(::GetDataBase(column), story) : UIDRef();
        }
        const int32 count = current->GetChildCount();
        current = InterfacePtr<IHierarchy>(count > 0 ? current->QueryChild(count - 1) : nullptr);
    }
    return UIDRef();
}

bool16 DocumentWalk::CheckStory(const UIDRef& story) {
    if (!story.GetUID().IsValid() || Contains(searched, story)) return kFalse;
    if (!found) {
        Remember(story);
        if (story.GetUID() != selectedStory) return kFalse;
        found = kTrue;
    }
    searched.push_back(story);
    return search(story);
}

bool16 DocumentWalk::CheckItem(IHierarchy* item, IPageItemTypeUtils* types, int32 depth) {
    if (!item || item->GetChildCount() == 0) return kFalse;
    const UIDRef ref(::GetDataBase(item), ::GetUID(item));
    if (depth < 16 && types->IsGroup(ref)) {
        for (int32 n = 0; n < item->GetChildCount(); ++n) {
            InterfacePtr<IHierarchy> member(item->QueryChild(n));
            if (!member) return kFalse;
            if (CheckItem(member, types, depth + 1)) return kTrue;
        }
        return kFalse;
    }
    return CheckStory(StoryOf(item));
}

bool16 DocumentWalk::Walk(IDocument* document, IPageItemTypeUtils* types) {
    InterfacePtr<ILayerList> layers(document, UseDefaultIID());
    InterfacePtr<ISpreadList> spreads(document, UseDefaultIID());
    IDataBase* db = ::GetDataBase(document);
    for (int32 l = 1; l < layers->GetCount(); ++l) {
        for (int32 s = 0; s < spreads->GetSpreadCount(); ++s) {
            InterfacePtr<ISpread> spread(db, spreads->GetNthSpreadUID(s), UseDefaultIID());
            InterfacePtr<IHierarchy> layer(
                spread ? InterfacePtr<IHierarchy>(db, spread->QueryLayerUID(layers->GetNthLayerUID(l)), UseDefaultIID())
                       : InterfacePtr<IHierarchy>());
            if (!layer) break;
            for (int32 i = 0; i < layer->GetChildCount(); ++i) {
                InterfacePtr<IHierarchy> pageItem(layer->QueryChild(i));
                if (!pageItem) break;
                for (int32 c = 0; c < pageItem->GetChildCount(); ++c) {
                    InterfacePtr<IHierarchy> child(pageItem->QueryChild(c));
                    if (CheckItem(child, types, 0)) return kTrue;
                }
            }
        }
    }
    return kFalse;
}

// Asks whether to go on from the document's start and does so: whether something was selected. A cancelled
// search selected nothing.
bool16 DocumentWalk::GoOnFromStart() {
    if (remembered.empty()) return kFalse;
    // Asked as every search asks at an end of its scope: a question, answered yes or no.
    const int16 answer = CAlert::ModalAlert(PMString("0xBA400kVessaContinueSearchStringKey"), PMString("Yes"),
                                            PMString("No"), PMString(), 1, CAlert::kQuestion);
    if (answer != 1) return kFalse;
    for (const UIDRef& story : remembered) {
        // A story searched whole already has nothing more to give; the selected one is searched again from
        // its beginning, up to where the search started.
        if (Contains(searched, story) && story.GetUID() != selectedStory) continue;
        if (searchFromStart(story)) return kTrue;
    }
    return kFalse;
}

// Starts a walk from what is selected; nothing when the search cannot run.
bool StartFromSelection(DocumentWalk& walk, bool overset) {
    Utils<ISelectionUtils> selections;
    InterfacePtr<ISelectionManager> selection(selections ? selections->QueryActiveSelection() : nullptr);
    InterfacePtr<IVessaFitTypeSuite> suite(selection, UseDefaultIID());
    if (!selection) return false;
    bool16 hasText = kFalse, isTextFrame = kFalse;
    UIDRef story;
    RangeData range(-1, -1);
    if (suite) suite->GetTextSelectionInformation(&hasText, &isTextFrame, &story, &range, nullptr);
    if (!hasText) return true;
    walk.found = kFalse;
    walk.start = std::max(range.End() + 1, 0);
    walk.selectedStory = story.GetUID();
    if (overset) {
        walk.frameSelected = isTextFrame;
        walk.ignoreTable = suite->CanGetSelectedTable() ? kFalse : kTrue;
    }
    return true;
}

bool CanWalk(IDocument* document) {
    return document && InterfacePtr<ILayerList>(document, UseDefaultIID()) &&
           InterfacePtr<ISpreadList>(document, UseDefaultIID()) && ::GetDataBase(document);
}

}  // namespace

ErrorCode SelectNextOrphanInDocument(IDocument* document, int32 maximum, bool16& found) {
    Utils<IPageItemTypeUtils> types;
    DocumentWalk walk;
    if (!CanWalk(document) || !types || !StartFromSelection(walk, false)) return kFailure;
    walk.search = [&](const UIDRef& story) {
        if (SelectNextOrphan(story, maximum, &walk.start)) return kTrue;
        walk.start = 0;
        return kFalse;
    };
    walk.searchFromStart = [&](const UIDRef& story) { return SelectNextOrphan(story, maximum, nullptr); };
    found = walk.Walk(document, types.get()) || walk.GoOnFromStart() ? kTrue : kFalse;
    return kSuccess;
}

ErrorCode SelectNextOversetInDocument(IDocument* document, bool16& found) {
    Utils<IPageItemTypeUtils> types;
    DocumentWalk walk;
    if (!CanWalk(document) || !types || !StartFromSelection(walk, true)) return kFailure;
    walk.search = [&](const UIDRef& story) {
        // The story of a selected frame is where the user is: the search goes on behind it.
        if (walk.frameSelected) {
            walk.frameSelected = kFalse;
            walk.ignoreTable = kTrue;
            walk.start = 0;
            return kFalse;
        }
        if (SelectNextOverset(story, walk.ignoreTable, &walk.start)) return kTrue;
        walk.ignoreTable = kTrue;
        walk.start = 0;
        return kFalse;
    };
    walk.searchFromStart = [&](const UIDRef& story) { return SelectNextOverset(story, kFalse, nullptr); };
    found = walk.Walk(document, types.get()) || walk.GoOnFromStart() ? kTrue : kFalse;
    return kSuccess;
}

}  // namespace corvane::model
