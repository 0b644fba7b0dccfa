// Moving the step search from paragraph to paragraph: within a story (its primary text, then its footnotes
// and tables in the story's thread order), across the document's stories, or within the selection. Each
// walker moves strictly forward or backward (across stories in reading order) and skips overset text in both directions; at the end of its
// scope it leaves an invalid range.
#include "model/runner/PellixRuleRunner.h"

#include "model/storytext/StoryText.h"

#include "db/IDocument.h"
#include "layout/ILayoutUtils.h"
#include "layout/IParcel.h"

#include <algorithm>

using namespace corvane::model;

namespace {

// Where a walk stands: the position it moves to, the thread and dictionary it comes from, the overset start
// of that thread and the paragraphs that hold the selection's start and end.
struct WalkPlace {
    TextIndex position = -1;
    StoryThreadInfo thread;
    TextIndex dictionaryStart = -1;
    TextIndex dictionaryEnd = -1;
    TextIndex overset = -1;
    Host::TextRange first, last;
};

// Moves out of overset text: forward to the next thread, backward to the last composed character.
void LeaveOverset(WalkPlace& place, bool forward) {
    if (place.overset < 0 || place.position < place.overset) return;
    if (forward)
        place.position = std::max(place.position, place.thread.end);
    else if (place.position < place.thread.end)
        place.position = place.overset - 1;
}

// Reads the walk's place from `range`; 1 when the story, its thread or its dictionary is missing.
ErrorCode ReadPlace(const PellixRuleRunner& runner, const Host::TextRange& range, bool forward, WalkPlace& place) {
    InterfacePtr<ITextModel> model = ModelOf(range);
    if (!model) return kFailure;
    place.position = forward ? EndOf(range) : StartOf(range) - 1;
    const TextIndex at = LookupIndex(model, StartOf(range));
    InterfacePtr<ITextParcelList> parcels(LayoutUtils::QueryTextParcelList(model, at));
    if (!ThreadAt(model, at, &place.thread)) return kFailure;
    // A thread that no frame shows (a story without frames, the note of an overset reference) is overset
    // from its start: the walk passes over it.
    place.overset = parcels ? parcels->GetOversetTextStart() : place.thread.start;
    runner.GetParagraphBoundary(range, place.first, place.last);
    if (!DictionaryRange(model, place.thread.dictUID, &place.dictionaryStart, &place.dictionaryEnd)) return kFailure;
    return kSuccess;
}

}  // namespace

ErrorCode PellixRuleRunner::findNextParagraphInStory(Host::TextRange& range, Direction direction, Scope scope) {
    const bool forward = direction == kForward;
    WalkPlace place;
    if (ReadPlace(*this, range, forward, place) != kSuccess) return kFailure;
    InterfacePtr<ITextModel> model = ModelOf(range);
    TextIndex& pos = place.position;
    const TextIndex lowest = scope == kEndOfStoryScope ? StartOf(place.last) : place.dictionaryStart;
    if (forward && pos >= place.thread.end - 1) pos = place.thread.end;
    if (!forward && pos < (scope == kEndOfStoryScope ? StartOf(place.last) : place.thread.start)) --pos;
    LeaveOverset(place, forward);
    if (pos >= 0 && pos < place.dictionaryEnd && pos >= lowest) {
        range = ParagraphAt(model, pos);
        return kSuccess;
    }
    // The next (or previous) dictionary of the story: a footnote, a table, or back to the primary text.
    if (const UID next = NeighbourDictionary(model, place.thread.dictUID, forward); next.IsValid()) {
        TextIndex start = -1, end = -1;
        if (!DictionaryRange(model, next, &start, &end)) return kFailure;
        range = ParagraphAt(model, forward ? start : end - 1);
        return kSuccess;
    }
    // The story is exhausted.
    range = {};
    resetLastViolationState();
    if (scope == kEndOfStoryScope)
        SetLastCheckedRange(Host::TextRange(model, RangeData(0, forward ? place.thread.end : place.thread.end - 1)));
    return kSuccess;
}

ErrorCode PellixRuleRunner::findNextParagraphInDocument(Host::TextRange& range, Direction direction) {
    InterfacePtr<ITextModel> story = ModelOf(range);
    if (!story) return kFailure;
    if (ErrorCode result = findNextParagraphInStory(range, direction, kStoryScope); result != kSuccess) return result;
    if (IsUsable(range)) return kSuccess;
    // The neighbouring story in reading order; one that cannot be read is passed over. Past the last, the
    // document's end.
    InterfacePtr<IDocument> document(this, UseDefaultIID());
    if (!document) return kFailure;
    const ReadingOrder order(document, &fStoryListIndex);
    const std::vector<UID>& stories = order.Stories();
    const auto at = std::find(stories.begin(), stories.end(), ::GetUID(story));
    if (at == stories.end()) return kFailure;
    const int32 count = static_cast<int32>(stories.size());
    const int32 step = direction == kForward ? 1 : -1;
    for (int32 index = static_cast<int32>(at - stories.begin()) + step; index >= 0 && index < count; index += step) {
        InterfacePtr<ITextModel> next(::GetDataBase(document), stories[static_cast<size_t>(index)], UseDefaultIID());
        if (!next) continue;
        range = ParagraphAt(next, direction == kForward ? 0 : next->TotalLength() - 1);
        if (range.IsValid()) return kSuccess;
    }
    range = {};
    return kSuccess;
}

ErrorCode PellixRuleRunner::findNextParagraphInSelection(Host::TextRange& range, Direction direction, Scope) {
    const bool forward = direction == kForward;
    WalkPlace place;
    if (ReadPlace(*this, range, forward, place) != kSuccess) return kFailure;
    InterfacePtr<ITextModel> model = ModelOf(range);
    TextIndex& pos = place.position;
    const Host::TextRange &first = place.first, &last = place.last;
    if (forward && last.IsValid() && pos >= last.End() - 1) pos = last.End();
    if (forward && !last.IsValid() && pos >= -2) pos = -1;
    if (!forward && pos < StartOf(first)) --pos;
    LeaveOverset(place, forward);
    if (pos >= 0 && StartOf(first) <= pos && pos < EndOf(last)) {
        range = ParagraphAt(model, pos);
        return kSuccess;
    }
    // The end of the selection; the walk never leaves it for the story's footnotes or tables.
    const bool lastReachesEnd =
        EndOf(last) == place.dictionaryEnd || (place.overset >= 0 && EndOf(last) >= place.overset);
    Host::TextRange checked = fSelected;
    if (forward) {
        const bool reported = fLastStoryViolation.IsValid() || fLastColumnViolation.IsValid();
        checked = lastReachesEnd && reported ? Host::TextRange(model, RangeData(0, place.thread.end)) : last;
    } else if (!(first.IsValid() && first.Start() == 0) && lastReachesEnd) {
        checked = fSelected.IsValid() ? Host::TextRange(model, RangeData(fSelected.Start(), place.thread.end - 1))
                                      : Host::TextRange(model, -1, place.thread.end);
    }
    range = {};
    resetLastViolationState();
    SetLastCheckedRange(checked);
    return kSuccess;
}

void PellixRuleRunner::skipStory(Host::TextRange& range, Direction direction) {
    InterfacePtr<ITextModel> model = ModelOf(range);
    if (!model) return;
    const Host::TextRange edge = ParagraphAt(model, direction == kForward ? model->TotalLength() - 1 : 0);
    if (edge.IsValid()) range = edge;
}
