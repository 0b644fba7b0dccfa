// The document-wide frame-level searches: the stories are searched in reading order, once each, from the one
// that holds the selection (from the selection on) or, with nothing selected, from the first text on the spread
// in view. At the document's end the user is asked whether to go on from its start, where the stories met
// before are searched whole, the story the search started in last.
#include "model/suites/FrameSearch.h"

#include "model/interfaces/IVessaFitTypeSuite.h"
#include "model/storytext/ReadingOrder.h"
#include "model/storytext/StoryText.h"
#include "model/suites/SuiteSelection.h"

#include "db/IDocument.h"
#include "layout/ILayoutUtils.h"
#include "layout/ISpread.h"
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
    // The story the search starts in, and where in it; no story: from the document's first story.
    UIDRef first;
    int32 start = 0;
    // The search starts behind the beginning of the first story (a selection in it, one of its frames
    // selected, the spread in view in its middle): going round, the story is searched again, whole.
    bool firstAgain = false;
    // A text frame is selected (not text in it).
    bool16 frameSelected = kFalse;
    bool16 ignoreTable = kFalse;

    // Searches a story ahead of the start: whether something was selected.
    std::function<bool16(const UIDRef& story)> search;
    // Searches a story met before the start, whole, once the user goes on from the document's start.
    std::function<bool16(const UIDRef& story)> searchFromStart;

    bool16 Run(IDocument* document);

private:
    static bool GoOnFromStart();
};

bool16 DocumentWalk::Run(IDocument* document) {
    IDataBase* db = ::GetDataBase(document);
    // Stories that no spread shows (no frame, master pages) have nothing the search could show.
    const ReadingOrder order(document);
    const std::vector<UID> stories(order.Stories().begin(),
                                   order.Stories().begin() + std::ptrdiff_t(order.ShownCount()));
    auto at = first.GetDataBase() == db ? std::find(stories.begin(), stories.end(), first.GetUID()) : stories.end();
    if (at == stories.end()) {
        // Nothing to start from on the page: the whole document, from its first story.
        at = stories.begin();
        start = 0;
        firstAgain = false;
        frameSelected = kFalse;
        ignoreTable = kTrue;
    }
    for (auto story = at; story != stories.end(); ++story)
        if (search(UIDRef(db, *story))) return kTrue;
    std::vector<UID> behind(stories.begin(), at);
    if (firstAgain && at != stories.end()) behind.push_back(*at);
    if (behind.empty()) return kFalse;
    // A user who stops at the end has been told where the search stands: found, so that nothing more is said
    // (not "none found" while what lies behind was never searched); the selection stays as it was.
    if (!GoOnFromStart()) return kTrue;
    for (UID story : behind)
        if (searchFromStart(UIDRef(db, story))) return kTrue;
    return kFalse;
}

// Asks whether to go on from the document's start.
bool DocumentWalk::GoOnFromStart() {
    // Asked as every search asks at an end of its scope: a question, answered yes or no.
    return CAlert::ModalAlert(PMString("0xBA400kVessaContinueSearchStringKey"), PMString("Yes"), PMString("No"),
                              PMString(), 1, CAlert::kQuestion) == 1;
}

// Starts a walk from what is selected, or from the first text on the spread in view when no text is; false
// when the search cannot run.
bool StartFromSelection(DocumentWalk& walk, IDocument* document, bool overset) {
    Utils<ISelectionUtils> selections;
    InterfacePtr<ISelectionManager> selection(selections ? selections->QueryActiveSelection() : nullptr);
    InterfacePtr<IVessaFitTypeSuite> suite(selection, UseDefaultIID());
    if (!selection) return false;
    bool16 hasText = kFalse, isTextFrame = kFalse;
    UIDRef story;
    RangeData range(-1, -1);
    if (suite) suite->GetTextSelectionInformation(&hasText, &isTextFrame, &story, &range, nullptr);
    if (!hasText) {
        const Host::TextRange shown = FirstTextFromSpread(SpreadInView(document));
        if (InterfacePtr<ITextModel> model = ModelOf(shown); model) {
            walk.first = UIDRef(::GetDataBase(model), ::GetUID(model));
            walk.start = std::max(StartOf(shown), 0);
            walk.firstAgain = walk.start > 0;
        }
        walk.ignoreTable = kTrue;
        return true;
    }
    walk.first = story;
    walk.start = std::max(range.End() + 1, 0);
    walk.firstAgain = true;
    if (overset) {
        walk.frameSelected = isTextFrame;
        walk.ignoreTable = suite->CanGetSelectedTable() ? kFalse : kTrue;
    }
    return true;
}

bool CanWalk(IDocument* document) {
    return document && InterfacePtr<ISpreadList>(document, UseDefaultIID()) && ::GetDataBase(document);
}

}  // namespace

ErrorCode SelectNextOrphanInDocument(IDocument* document, int32 maximum, bool16& found) {
    DocumentWalk walk;
    if (!CanWalk(document) || !StartFromSelection(walk, document, false)) return kFailure;
    walk.search = [&](const UIDRef& story) {
        if (SelectNextOrphan(story, maximum, &walk.start)) return kTrue;
        walk.start = 0;
        return kFalse;
    };
    walk.searchFromStart = [&](const UIDRef& story) { return SelectNextOrphan(story, maximum, nullptr); };
    found = walk.Run(document);
    return kSuccess;
}

ErrorCode SelectNextOversetInDocument(IDocument* document, bool16& found) {
    DocumentWalk walk;
    if (!CanWalk(document) || !StartFromSelection(walk, document, true)) return kFailure;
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
    // Going round, a story is searched whole, wherever the selection stands in it: its overset text lies
    // ahead of the user again.
    walk.searchFromStart = [](const UIDRef& story) {
        return SelectOversetOf(story, kTrue, nullptr, OversetFrom::kWholeStory);
    };
    found = walk.Run(document);
    return kSuccess;
}

}  // namespace corvane::model
