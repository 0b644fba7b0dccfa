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
#include "text/IStoryList.h"
#include "text/IStrand.h"

#include <algorithm>

using namespace corvane::model;

namespace {

// The index of the range's story in the document's story list; -1 when it is none of them.
int32 StoryIndexOf(const IStoryList* stories, const Host::TextRange& range) {
    InterfacePtr<ITextModel> model = ModelOf(range);
    if (!stories || !model) return -1;
    for (int32 k = 0; k < stories->GetUserAccessibleStoryCount(); ++k)
        if (stories->GetNthUserAccessibleStoryUID(k) == ::GetUID(model)) return k;
    return -1;
}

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
    SetViolationIndex(0);
}

ErrorCode PellixRuleRunner::SetTextSelectionForViolations(Scope scope, Host::TextRange& range, Direction direction) {
    if (!IsUsable(range) || scope < kStoryScope || scope > kSelectionScope) return kFailure;
    const int32 n = Count(fAll);
    if (n == 0) {
        // The observers hear of the end; the finished code stays the result.
        (void)notifyRuleRunnerChange();
        return FinishedCode(scope);
    }
    if (fViolationIndex < 0 || fViolationIndex >= n) return kFailure;
    ErrorCode result = kFailure;
    const bool forward = direction == kForward;
    if (!fViewed.empty()) {
        if (forward ? fViolationIndex == n - 1 : fViolationIndex == 0) {
            fViewed.clear();
            range = forward ? fAll.front().range : fAll.back().range;
            result = FinishedCode(scope);
        } else {
            fViolationIndex += forward ? 1 : (direction == kBackward ? -1 : 0);
            result = kSuccess;
        }
    } else {
        InterfacePtr<IStoryList> stories(this, UseDefaultIID());
        if (!stories) return result;
        result = positionFirstStep(scope, range, direction, result);
    }
    return finishStep(scope, result);
}

ErrorCode PellixRuleRunner::positionFirstStep(Scope scope, Host::TextRange& range, Direction direction,
                                              ErrorCode result) {
    InterfacePtr<IStoryList> stories(this, UseDefaultIID());
    const int32 n = Count(fAll), count = stories->GetUserAccessibleStoryCount();
    const bool forward = direction == kForward;
    const int32 first = StoryIndexOf(stories, fAll.front().range), last = StoryIndexOf(stories, fAll.back().range);
    int32 current = StoryIndexOf(stories, range);
    if (count == 1) {
        compareInsertionPointToSetViolationIndex(scope, range, fAll.front().range, direction, result);
    } else if (count < 1) {
        // nothing to position against
    } else if (current < first) {
        if (forward) {
            SetViolationIndex(0);
            result = kSuccess;
        } else {
            range = fAll.back().range;
            result = FinishedCode(scope);
        }
    } else if (current > last) {
        if (forward) {
            range = fAll.front().range;
            result = FinishedCode(scope);
        } else {
            SetViolationIndex(n - 1);
            result = kSuccess;
        }
    } else {
        const Host::TextRange firstIn = getFirstViolatedRangeInTextModel(current);
        const Host::TextRange lastIn = getLastViolatedRangeInTextModel(current);
        const bool onAnEntry = std::any_of(fAll.begin(), fAll.end(), [&](const PellixFindResult& r) {
            return r.range == range && SameStory(r.range, range);
        });
        if (onAnEntry) {
            compareInsertionPointToSetViolationIndex(scope, range, firstIn, direction, result);
            return result;
        }
        bool moved = false;
        if (scope == kDocumentScope) {
            const bool has = textModelHasViolations(range);
            const bool beyond = forward ? StartOf(range) > EndOf(lastIn) : StartOf(range) < StartOf(firstIn);
            if (!has || beyond) {
                if (has && current == (forward ? last : first)) {
                    range = forward ? fAll.front().range : fAll.back().range;
                    return kPellixFinishedSearchingDocument;
                }
                current += forward ? 1 : -1;
                moved = true;
            }
        }
        if (!moved) {
            compareInsertionPointToSetViolationIndex(scope, range, firstIn, direction, result);
            return result;
        }
        // The nearest story in the direction that holds entries.
        for (int32 k = current; k >= 0 && k < count; k += forward ? 1 : -1) {
            const Host::TextRange entry =
                forward ? getFirstViolatedRangeInTextModel(k) : getLastViolatedRangeInTextModel(k);
            if (!entry.IsValid()) continue;
            range = entry;
            compareInsertionPointToSetViolationIndex(scope, range, getFirstViolatedRangeInTextModel(k), direction,
                                                     result);
            break;
        }
    }
    return result;
}

void PellixRuleRunner::compareInsertionPointToSetViolationIndex(Scope scope, Host::TextRange& ip,
                                                                const Host::TextRange& ref, Direction direction,
                                                                ErrorCode& result) {
    const int32 n = Count(fAll);
    if (n < 1) return;
    const bool forward = direction == kForward;
    auto equalsIp = [&](const PellixFindResult& r) { return r.range == ip && SameStory(r.range, ip); };
    auto firstEqual = std::find_if(fAll.begin(), fAll.end(), equalsIp);
    if (StartOf(ip) < StartOf(ref)) {
        // Before every entry of its story: forward, the first of them (the list's first for a story without
        // entries), not the document's first violation.
        auto firstInStory =
            std::find_if(fAll.begin(), fAll.end(), [&](const PellixFindResult& r) { return SameStory(r.range, ip); });
        if (firstEqual != fAll.end()) {
            SetViolationIndex(static_cast<int32>(firstEqual - fAll.begin()));
            result = kSuccess;
        } else if (forward) {
            SetViolationIndex(firstInStory == fAll.end() ? 0 : static_cast<int32>(firstInStory - fAll.begin()));
            result = kSuccess;
        } else {
            ip = fAll.back().range;
            result = FinishedCode(scope);
        }
        return;
    }
    if (StartOf(ip) > EndOf(fAll.back().range) && SameStory(fAll.back().range, ip)) {
        if (forward) {
            ip = fAll.front().range;
            result = FinishedCode(scope);
        } else {
            SetViolationIndex(n - 1);
            result = kSuccess;
        }
        return;
    }
    if (forward) {
        auto it = firstEqual != fAll.end() ? firstEqual : std::find_if(fAll.begin(), fAll.end(), [&](const auto& r) {
            return SameStory(r.range, ip) && EndOf(r.range) >= StartOf(ip);
        });
        if (it != fAll.end()) {
            SetViolationIndex(static_cast<int32>(it - fAll.begin()));
            result = kSuccess;
        }
        return;
    }
    auto lastEqual = std::find_if(fAll.rbegin(), fAll.rend(), equalsIp);
    if (lastEqual != fAll.rend()) {
        SetViolationIndex(static_cast<int32>(fAll.rend() - lastEqual) - 1);
        result = kSuccess;
        return;
    }
    // The nearest entry at or before the insertion point: paragraph entries first, then column, then story.
    for (RuleCategory category : {IPellixRule::kParagraphRule, IPellixRule::kColumnRule, IPellixRule::kStoryRule}) {
        auto it = std::find_if(fAll.rbegin(), fAll.rend(), [&](const PellixFindResult& r) {
            return SameStory(r.range, ip) && StartOf(r.range) <= StartOf(ip) && r.Category() == category;
        });
        if (it != fAll.rend()) {
            SetViolationIndex(static_cast<int32>(fAll.rend() - it) - 1);
            result = kSuccess;
            return;
        }
    }
}

Host::TextRange PellixRuleRunner::getFirstViolatedRangeInTextModel(int32 storyIndex) const {
    InterfacePtr<IStoryList> stories(this, UseDefaultIID());
    for (const PellixFindResult& r : fAll)
        if (StoryIndexOf(stories, r.range) == storyIndex) return r.range;
    return {};
}

Host::TextRange PellixRuleRunner::getLastViolatedRangeInTextModel(int32 storyIndex) const {
    InterfacePtr<IStoryList> stories(this, UseDefaultIID());
    for (auto it = fAll.rbegin(); it != fAll.rend(); ++it)
        if (StoryIndexOf(stories, it->range) == storyIndex) return it->range;
    return {};
}

bool16 PellixRuleRunner::textModelHasViolations(const Host::TextRange& range) const {
    return std::any_of(fAll.begin(), fAll.end(), [&](const PellixFindResult& r) { return SameStory(r.range, range); })
               ? kTrue
               : kFalse;
}

ErrorCode PellixRuleRunner::finishStep(Scope scope, ErrorCode result) {
    if (IsFinishedCode(result)) {
        (void)notifyRuleRunnerChange();  // the finished code stays the result
        return result;
    }
    if (result == kSuccess && fViolationIndex >= 0 && fViolationIndex < Count(fAll)) {
        const PellixFindResult& entry = fAll[static_cast<size_t>(fViolationIndex)];
        fViewed.push_back(entry);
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
    selection->DeselectAll();
    const int32 row = isWidowedOrOrphanedRow(table) ? table->GetRowCount() - 1 : 0;
    if (rows->Select(UIDRef(::GetDataBase(table), ::GetUID(table)), GridArea{row, 0, row + 1, table->GetColumnCount()}))
        SetSelectedRange(fLastChecked);
}
