// Stepping through the found violations: the violation index moves through the all-violations list, the
// current violation's text is selected, and observers are told. The first step after a search starts from
// the violation nearest to the user's insertion point. A selection the runner did not make resets it.
#include "model/runner/PellixRuleRunner.h"

#include "model/storytext/StoryText.h"

#include "db/IDocument.h"
#include "layout/ILayoutUtils.h"
#include "layout/IParcel.h"
#include "layout/ITableModel.h"
#include "objmodel/Utils.h"
#include "select/ISelection.h"
#include "text/IStrand.h"

#include <algorithm>
#include <utility>

using namespace corvane::model;

namespace {

// Whether a table split over several parts leaves one row alone in a part after the first, in the order in
// which composition places the parts.
bool16 isWidowedOrOrphanedRow(const ITableModel* table) {
    InterfacePtr<ITableFrameLayout> layout(table, UseDefaultIID());
    if (!layout || layout->GetFrameCount() < 2) return kFalse;
    for (int32 n = 0; n < layout->GetFrameCount(); ++n)
        if (layout->GetNthFrameRows(n).count == 1) return n > 0 ? kTrue : kFalse;
    return kFalse;
}

// The table owned by the character at `index` of the range's story; nil when none.
ITableModel* QueryTableAt(const Host::TextRange& range) {
    InterfacePtr<ITextModel> model = ModelOf(range);
    InterfacePtr<IOwnedItemStrand> owned(
        model ? static_cast<IOwnedItemStrand*>(model->QueryStrand(kOwnedItemStrandBoss, IID_IOWNEDITEMSTRAND))
              : nullptr);
    if (!owned) return nullptr;
    InterfacePtr<ITableFrame> frame(::GetDataBase(model), owned->GetOwnedUID(StartOf(range), kTableFrameBoss),
                                    UseDefaultIID());
    return frame ? frame->QueryModel() : nullptr;
}

}  // namespace

void PellixRuleRunner::SelectionChanged(const Host::TextRange& selection) {
    if (selection.GetModel() && SameStory(selection, fLastChecked)) {
        InterfacePtr<ITextModel> model = ModelOf(fLastChecked);
        if (!model) return;
        // The range itself, or the range without the paragraph mark that ends its thread, which a selection
        // never holds.
        const auto selects = [&](const Host::TextRange& checked) {
            const TextIndex s = StartOf(checked), e = EndOf(checked);
            return selection.IsValid() ? selection.Start() == s && selection.End() == e : s == -1 && e == -1;
        };
        if (selects(fLastChecked) || selects(WithoutThreadEnd(fLastChecked))) return;
    }
    fToFix.clear();
    clearFixResultsIfDue();
    resetLastViolationState();
    fAll.clear();
    fViewed.clear();
    fCurrent.reset();
    fPassedEnd = false;
    SetViolationIndex(0);
}

ErrorCode PellixRuleRunner::SetTextSelectionForViolations(Scope scope, Host::TextRange& range, Direction direction) {
    if (!IsUsable(range) || scope < kStoryScope || scope > kSelectionScope) return kFailure;
    if (fAll.empty()) {
        // The observers hear of the end; the finished code stays the result.
        (void)notifyRuleRunnerChange();
        return FinishedCode(scope);
    }
    // After an end was passed, the step goes to the other end that it gave in `range`.
    const bool fromShown = fCurrent && !std::exchange(fPassedEnd, false);
    const ErrorCode result =
        fromShown ? stepFromCurrent(scope, range, direction) : positionFirstStep(scope, range, direction);
    return finishStep(scope, result);
}

namespace {

// The index of the first (last) entry of `list` for which `pred` holds; -1 when there is none.
template <class Entries, class Pred>
int32 FirstWhere(const Entries& list, Pred&& pred) {
    const auto found = std::find_if(list.begin(), list.end(), pred);
    return found == list.end() ? -1 : static_cast<int32>(found - list.begin());
}
template <class Entries, class Pred>
int32 LastWhere(const Entries& list, Pred&& pred) {
    const auto found = std::find_if(list.rbegin(), list.rend(), pred);
    return found == list.rend() ? -1 : static_cast<int32>(list.rend() - found) - 1;
}

}  // namespace

ReadingPlace PellixRuleRunner::placeOf(const ReadingOrder& order, const PellixFindResult& entry) const {
    return order.PlaceOf(entry.range, entry.Category());
}

ErrorCode PellixRuleRunner::positionFirstStep(Scope scope, Host::TextRange& range, Direction direction) {
    InterfacePtr<IDocument> document(this, UseDefaultIID());
    const ReadingOrder order(document, &fStoryListIndex);
    const ReadingPlace from = order.PlaceOfSelection(range);
    const bool forward = direction == kForward;
    // The selection on a violation makes it the one shown; otherwise, forward, the first violation that does
    // not end before the selection (one that holds the insertion point included), backward the last one that
    // starts before an insertion point (one that starts at it stands after it, where a step forward goes) or at
    // or before the start of selected text.
    int32 index = FirstWhere(fAll, [&](const PellixFindResult& e) { return e.range == range && SameStory(e.range, range); });
    if (index < 0 && forward)
        index = FirstWhere(fAll, [&](const PellixFindResult& e) {
            const ReadingPlace at = placeOf(order, e);
            return at.story > from.story || (at.story == from.story && (at.wholeStory || EndOf(e.range) > from.at));
        });
    const bool caret = StartOf(range) == EndOf(range);
    if (index < 0 && !forward)
        index = LastWhere(fAll, [&](const PellixFindResult& e) {
            const ReadingPlace at = placeOf(order, e);
            return at.story < from.story ||
                   (at.story == from.story && !at.wholeStory && (at.at < from.at || (!caret && at.at == from.at)));
        });
    if (index < 0) {
        // Nothing in the direction: the other end of the list, from which the caller may go on.
        range = forward ? fAll.front().range : fAll.back().range;
        return FinishedCode(scope);
    }
    SetViolationIndex(index);
    return kSuccess;
}

ErrorCode PellixRuleRunner::stepFromCurrent(Scope scope, Host::TextRange& range, Direction direction) {
    const bool forward = direction == kForward;
    int32 next = -1;
    const int32 at = FirstWhere(fAll, [&](const PellixFindResult& e) { return e.Same(*fCurrent); });
    if (at >= 0) {
        next = at + (forward ? 1 : -1);
    } else {
        // The violation shown is gone (fixed): the nearest one from where it stood. Several entries can stand at
        // one place (two rules' violations of one paragraph): those that came before it in the list still do.
        InterfacePtr<IDocument> document(this, UseDefaultIID());
        const ReadingOrder order(document, &fStoryListIndex);
        const ReadingPlace stood = placeOf(order, *fCurrent);
        const auto before = [&](const PellixFindResult& e) {
            const ReadingPlace place = placeOf(order, e);
            return place < stood || (place == stood && std::ranges::find(fKindsBeforeShown, e.ruleClass) !=
                                                           fKindsBeforeShown.end());
        };
        next = forward ? FirstWhere(fAll, [&](const PellixFindResult& e) { return !before(e); })
                       : LastWhere(fAll, before);
    }
    if (next < 0 || next >= Count(fAll)) {
        // Past the end of the list in the direction: the violation shown stays shown, and the other end is
        // where the next step goes, when the caller goes on at once.
        fPassedEnd = true;
        range = forward ? fAll.front().range : fAll.back().range;
        return FinishedCode(scope);
    }
    SetViolationIndex(next);
    return kSuccess;
}

void PellixRuleRunner::showViolation(int32 index) {
    if (index < 0 || index >= Count(fAll)) return;
    SetViolationIndex(index);
    const PellixFindResult& entry = fAll[static_cast<size_t>(index)];
    fViewed.push_back(entry);
    fCurrent = entry;
    InterfacePtr<IDocument> document(this, UseDefaultIID());
    rememberKindsBeforeShown(ReadingOrder(document, &fStoryListIndex), index);
    // The violation shown is the one the next fix acts on.
    fToFix = {entry};
}

void PellixRuleRunner::rememberKindsBeforeShown(const ReadingOrder& order, int32 index) {
    fKindsBeforeShown.clear();
    const ReadingPlace shown = placeOf(order, fAll[static_cast<size_t>(index)]);
    for (int32 i = index - 1; i >= 0 && placeOf(order, fAll[static_cast<size_t>(i)]) == shown; --i)
        fKindsBeforeShown.push_back(fAll[static_cast<size_t>(i)].ruleClass);
}

void PellixRuleRunner::showFound(const FindResults& found) {
    for (const PellixFindResult& f : found) {
        const int32 at = FirstWhere(fAll, [&](const PellixFindResult& e) { return e.Same(f); });
        if (at < 0) continue;
        showViolation(at);
        fToFix = found;
        return;
    }
}

void PellixRuleRunner::keepInReadingOrder() {
    // A list found again is stepped through from the violation shown, whatever end was passed before.
    fPassedEnd = false;
    InterfacePtr<IDocument> document(this, UseDefaultIID());
    const ReadingOrder order(document, &fStoryListIndex);
    arrangeInReadingOrder(order, fAll);
    const int32 shown = fCurrent && !fViewed.empty()
                            ? FirstWhere(fAll, [&](const PellixFindResult& e) { return e.Same(*fCurrent); })
                            : -1;
    if (shown >= 0) {
        SetViolationIndex(shown);
        rememberKindsBeforeShown(order, shown);
    } else {
        fViewed.clear();
    }
}

void PellixRuleRunner::arrangeInReadingOrder(const ReadingOrder& order, FindResults& list) const {
    std::vector<std::pair<ReadingPlace, size_t>> places;
    places.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i) places.emplace_back(placeOf(order, list[i]), i);
    std::stable_sort(places.begin(), places.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    FindResults arranged;
    arranged.reserve(list.size());
    for (const auto& [place, i] : places) arranged.push_back(std::move(list[i]));
    list = std::move(arranged);
}

void PellixRuleRunner::forgetFixed(const PellixFindResult& fixed) {
    const int32 at = FirstWhere(fAll, [&](const PellixFindResult& e) { return e.Same(fixed); });
    if (at < 0) return;
    fAll.erase(fAll.begin() + at);
    if (fCurrent && fCurrent->Same(fixed)) fViewed.clear();
    if (at < fViolationIndex) SetViolationIndex(fViolationIndex - 1);
    std::erase_if(fToFix, [&](const PellixFindResult& e) { return e.Same(fixed); });
}

ErrorCode PellixRuleRunner::finishStep(Scope scope, ErrorCode result) {
    if (IsFinishedCode(result)) {
        (void)notifyRuleRunnerChange();  // the finished code stays the result
        return result;
    }
    if (result == kSuccess && fViolationIndex >= 0 && fViolationIndex < Count(fAll)) {
        showViolation(fViolationIndex);
        const PellixFindResult& entry = fAll[static_cast<size_t>(fViolationIndex)];
        SetLastCheckedRange(entry.range);
        if ((scope == kEndOfStoryScope || scope == kSelectionScope) && !widenLastCheckedRange(entry)) return kSuccess;
        result = notifyRuleRunnerChange();
    }
    selectLastCheckedRange();
    return result;
}

bool PellixRuleRunner::widenLastCheckedRange(const PellixFindResult& entry) {
    InterfacePtr<ITextModel> model = ModelOf(entry.range);
    const TextIndex start = StartOf(entry.range);
    // Each widened range is given as every violation range is, without the mark that ends its thread.
    switch (entry.Category()) {
    case IPellixRule::kParagraphRule:
        if (const Host::TextRange paragraph = ParagraphAt(model, start); paragraph.IsValid())
            SetLastCheckedRange(WithoutThreadEnd(paragraph));
        return true;
    case IPellixRule::kColumnRule: {
        InterfacePtr<ITextParcelList> parcels(LayoutUtils::QueryTextParcelList(model, start));
        const ParcelKey key = parcels ? parcels->GetParcelContaining(start) : kInvalidParcelKey;
        if (!key.IsValid()) return false;
        SetLastCheckedRange(WithoutThreadEnd(Host::TextRange(model, parcels->GetParcelTextRange(key))));
        return true;
    }
    case IPellixRule::kStoryRule: {
        StoryThreadInfo thread;
        if (ThreadAt(model, start, &thread))
            SetLastCheckedRange(WithoutThreadEnd(Host::TextRange(model, RangeData(thread.start, thread.end))));
        return true;
    }
    default: return true;
    }
}

void PellixRuleRunner::selectLastCheckedRange() {
    InterfacePtr<ITextModel> model = ModelOf(fLastChecked);
    if (!model) return;
    Utils<ISelectionUtils> selectionUtils;
    InterfacePtr<ISelectionManager> selection(selectionUtils ? selectionUtils->QueryActiveSelection() : nullptr);
    InterfacePtr<ITextSelectionSuite> text(selection, UseDefaultIID());
    if (!text) return;
    const UIDRef story(::GetDataBase(model), ::GetUID(model));
    if (!text->SetTextSelection(story, fLastChecked.GetRange(), ITextSelectionSuite::kScrollIntoView, nullptr)) return;
    const bool tableEntry =
        fViolationIndex >= 0 && fViolationIndex < Count(fAll) &&
        fAll[static_cast<size_t>(fViolationIndex)].ruleClass == kPellixRuleFixTableWidowsOrphansBoss;
    if (!tableEntry) return;
    InterfacePtr<ITableModel> table(QueryTableAt(fLastChecked));
    InterfacePtr<ITableSelectionSuite> rows(selection, UseDefaultIID());
    if (!table || !rows || table->GetRowCount() < 1) return;
    // Selecting the rows replaces the text selection; deselecting first would tell the panel that the user
    // selected nothing, and it would drop the results.
    const int32 row = isWidowedOrOrphanedRow(table) ? table->GetRowCount() - 1 : 0;
    if (rows->Select(UIDRef(::GetDataBase(table), ::GetUID(table)), GridArea{row, 0, row + 1, table->GetColumnCount()}))
        SetSelectedRange(fLastChecked);
}
