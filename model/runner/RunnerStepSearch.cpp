// The step search: from a range, walk paragraph by paragraph in a direction within a scope and stop at the
// first place where a rule fails; then refill the all-violations list of the scope.
//
// Paragraph rules are asked about each paragraph the walk reaches; column rules about a column when the walk
// leaves it (forward at its last paragraph, backward at its first); story rules about the story when the
// walk reaches an end of its visible text. The three last violation ranges keep the next search from
// reporting the same violation again.
#include "model/runner/PellixRuleRunner.h"

#include "model/interfaces/IPellixPreferences.h"
#include "model/interfaces/IVessaStyle.h"
#include "model/storytext/StoryText.h"

#include "layout/ILayoutUtils.h"
#include "layout/IParcel.h"

#include <algorithm>
#include <vector>

using namespace corvane::model;

namespace {

bool IsSearchScope(IPellixRuleRunner::Scope scope) {
    return scope >= IPellixRuleRunner::kStoryScope && scope <= IPellixRuleRunner::kSelectionScope;
}

// 0, 1 without a style, kPellixStyleContainsNoRules for a style without rules.
ErrorCode VerifyStyleContainsRules(const IVessaStyle* style) {
    if (!style) return kFailure;
    return style->GetPellixRuleCount() > 0 ? kSuccess : kPellixStyleContainsNoRules;
}

}  // namespace

ErrorCode PellixRuleRunner::FindNextRuleViolation(Host::TextRange& range, IVessaStyle* style, Direction direction,
                                                  Scope scope) {
    if (!IsSearchScope(scope)) return kFailure;
    ErrorCode result = VerifyStyleContainsRules(style);
    bool notify = false;
    if (result == kSuccess) {
        fToFix.clear();
        clearFixResultsIfDue();
        if ((scope == kEndOfStoryScope || scope == kSelectionScope) && EndOf(fLastChecked) == -1)
            SetSelectedRange(range);
        bool done = false;
        result = startStepSearch(range, style, direction, scope, done);
        if (!done) result = findNextRuleViolationInRange(range, style, direction, scope);
        if (result == kSuccess) SetLastCheckedRange(range);
        // The observers hear of what was found and of the end alike.
        notify = result == kSuccess || IsFinishedCode(result);
    }
    // The observers read the all-violations list when they hear of the search: it is refilled first, with
    // what was found as the violation shown.
    const FindResults found = fToFix;
    refreshAllViolations(style, range, scope);
    if (result == kSuccess) showFound(found);
    if (notify) {
        const ErrorCode notified = notifyRuleRunnerChange();
        if (result == kSuccess) result = notified;  // a finished code stays the result
    }
    return result;
}

ErrorCode PellixRuleRunner::startStepSearch(Host::TextRange& range, IVessaStyle* style, Direction direction,
                                            Scope scope, bool& done) {
    TextIndex s0 = StartOf(range), e0 = EndOf(range);
    const bool continuing = scope != kSelectionScope || EndOf(range) == EndOf(fLastChecked);
    if (continuing) {
        // Backward from a story violation (the whole thread) the walk goes on before the thread, not
        // through it again from its end.
        if (direction == kBackward && range == fLastStoryViolation) e0 = s0;
        const ErrorCode result = checkRangeBeforeWalking(range, style, direction, done);
        if (done) return result;
    } else {
        // A new selection: the walk starts with the paragraph that holds its start (forward) or its end
        // (backward: from behind that paragraph, so that the whole selection is walked).
        InterfacePtr<ITextModel> model = ModelOf(range);
        if (!model) {
            done = true;
            return kFailure;
        }
        if (direction == kBackward) {
            const TextIndex last = range.Length() > 0 ? EndOf(range) - 1 : StartOf(range);
            range = ParagraphAt(model, LookupIndex(model, last));
            s0 = e0 = range.IsValid() ? range.End() : 0;
        } else {
            range = ParagraphAt(model, StartOf(range));
            s0 = range.IsValid() ? range.Start() + 1 : 0;
            e0 = range.IsValid() ? range.End() - 2 : -3;
        }
    }
    const ErrorCode result = placeCaret(range, s0, e0, direction, scope);
    done = result != kSuccess;
    return result;
}

ErrorCode PellixRuleRunner::checkRangeBeforeWalking(Host::TextRange& range, IVessaStyle* style, Direction direction,
                                                    bool& done) {
    if (!ModelOf(range)) {
        done = true;
        return kFailure;
    }
    if (range == fLastStoryViolation) return kSuccess;
    int16 found = kFalse;
    if (!(range == fLastColumnViolation)) {
        const ErrorCode result = findColumnRuleViolations(range, found, style, direction, nullptr);
        if (result != kSuccess || found) {
            done = true;
            return result;
        }
    }
    const ErrorCode result = findStoryRuleViolations(range, found, style, direction);
    if (result != kSuccess || found) {
        done = true;
        return result != kSuccess ? kFailure : kSuccess;
    }
    return kSuccess;
}

ErrorCode PellixRuleRunner::placeCaret(Host::TextRange& range, TextIndex s0, TextIndex e0, Direction direction,
                                       Scope scope) {
    InterfacePtr<ITextModel> model = ModelOf(range);
    Host::TextRange first, last;
    GetParagraphBoundary(range, first, last);
    StoryThreadInfo thread;
    const TextIndex at = LookupIndex(model, StartOf(range));
    InterfacePtr<ITextParcelList> parcels(LayoutUtils::QueryTextParcelList(model, at));
    if (!model || !ThreadAt(model, at, &thread)) return kFailure;
    TextIndex caret = s0;
    if (e0 > s0) {
        if (direction == kForward || scope == kEndOfStoryScope) {
            caret = e0;
        } else if (scope == kSelectionScope) {
            // Text that no frame shows is overset from its start.
            const TextIndex overset = parcels ? parcels->GetOversetTextStart() : thread.start;
            const bool firstNotAtStart = !first.IsValid() || first.Start() != 0;
            const bool lastAtEnd = EndOf(last) == thread.end || (overset >= 0 && EndOf(last) >= overset);
            if (firstNotAtStart && lastAtEnd) caret = e0;
        }
    }
    range = CaretAt(model, caret);
    return kSuccess;
}

ErrorCode PellixRuleRunner::findNextRuleViolationInRange(Host::TextRange& range, IVessaStyle* style,
                                                         Direction direction, Scope scope) {
    if (!style) return kFailure;
    for (;;) {
        const Host::TextRange previous = range;
        ErrorCode result = kFailure;
        if (scope == kStoryScope || scope == kEndOfStoryScope)
            result = findNextParagraphInStory(range, direction, scope);
        else if (scope == kDocumentScope)
            result = findNextParagraphInDocument(range, direction);
        else if (scope == kSelectionScope)
            result = findNextParagraphInSelection(range, direction, scope);
        if (result != kSuccess) return result;
        range = WithoutThreadEnd(range);
        InterfacePtr<IPellixPreferences> preferences(QuerySearchPreferences(::GetDataBase(range.GetModel())));
        if (!preferences) return kFailure;
        // The end of the scope; a walker that did not move ends it too.
        if (!IsUsable(range) || range == previous) return FinishedCode(scope);
        InterfacePtr<ITextModel> model = ModelOf(range);
        if (!preferences->getStatusOfIncludeMasterPages() && IsMasterPageStory(model)) {
            // A master-page story is passed over: the document search goes on with the next story.
            if (scope != kDocumentScope) return FinishedCode(scope);
            skipStory(range, direction);
            continue;
        }
        const TextKind kind = KindOfText(model, range.Start());
        if (kind == TextKind::kTableCell && !preferences->getStatusOfIsIncludeTables()) continue;
        if (kind == TextKind::kFootnote && !preferences->getStatusOfIncludeFootNotes()) continue;
        // Overset text has nothing composed to judge.
        if (!IsComposed(model, range.Start())) continue;
        int16 found = kFalse;
        if (!(range == fLastParagraphViolation)) {
            checkRuleViolations(style, IPellixRule::kParagraphRule, found, range, kFalse, kFalse);
            if (found) {
                fLastParagraphViolation = range;
                return kSuccess;
            }
        }
        // The column and story steps find nothing when they cannot measure; the walk goes on then.
        (void)findColumnRuleViolations(range, found, style, direction, &previous);
        if (!found) (void)findStoryRuleViolations(range, found, style, direction);
        if (found) return kSuccess;
    }
}

ErrorCode PellixRuleRunner::findColumnRuleViolations(Host::TextRange& range, int16& found, IVessaStyle* style,
                                                     Direction direction, const Host::TextRange* limit) {
    found = kFalse;
    if (!style) return kFailure;
    TextIndex lower = StartOf(range), upper = EndOf(range);
    if (limit && IsUsable(*limit) && SameStory(*limit, range) &&
        (limit->Start() > range.Start() || range.End() > limit->End())) {
        if (direction == kBackward)
            upper = std::min(upper, limit->Start());
        else
            lower = std::max(lower, limit->End());
    }
    InterfacePtr<ITextModel> model = ModelOf(range);
    if (!model) return kFailure;
    // Text that no frame shows has no column to judge.
    InterfacePtr<ITextParcelList> textParcels(LayoutUtils::QueryTextParcelList(model, LookupIndex(model, lower)));
    if (!textParcels) return kSuccess;
    // The columns the range touches, first to last.
    std::vector<RangeData> columns;
    for (TextIndex at = lower;;) {
        const ParcelKey key = textParcels->GetParcelContaining(at);
        if (!key.IsValid()) break;
        const RangeData text = textParcels->GetParcelTextRange(key);
        columns.push_back(text);
        if (text.End() >= upper || text.End() <= at) break;
        at = text.End();
    }
    if (direction == kBackward) std::reverse(columns.begin(), columns.end());
    for (const RangeData& column : columns) {
        findColumnRuleViolationsInParcel(style, lower, upper, column, model, found, direction, range);
        if (found) break;
    }
    return kSuccess;
}

void PellixRuleRunner::findColumnRuleViolationsInParcel(IVessaStyle* style, TextIndex lower, TextIndex upper,
                                                        const RangeData& parcelText, ITextModel* model, int16& found,
                                                        Direction direction, Host::TextRange& range) {
    TextIndex start = parcelText.Start(), end = parcelText.End();
    StoryThreadInfo thread;
    // The column's text without the paragraph mark that ends its thread.
    if (end > start && ThreadAt(model, start, &thread) && thread.end == end && --end == start) return;
    if (range == fLastColumnViolation) return;
    // Only the column that the walk is leaving.
    if (direction == kForward ? upper < end : lower > start) return;
    const Host::TextRange column(model, RangeData(start, end));
    checkRuleViolations(style, IPellixRule::kColumnRule, found, column, kFalse, kFalse);
    if (found) {
        range = column;
        fLastColumnViolation = column;
    }
}

ErrorCode PellixRuleRunner::findStoryRuleViolations(Host::TextRange& range, int16& found, IVessaStyle* style,
                                                    Direction direction) {
    found = kFalse;
    if (!style) return kFailure;
    InterfacePtr<ITextModel> model = ModelOf(range);
    TextIndex threadStart = -1;
    StoryThreadInfo thread;
    const TextIndex at = LookupIndex(model, StartOf(range));
    const TextIndex last = LastVisibleIndex(model, at, threadStart);
    if (last < 0 || !ThreadAt(model, at, &thread)) return kSuccess;
    const bool atEnd = direction == kForward ? EndOf(range) >= last : StartOf(range) <= threadStart;
    // Story rules judge a story by its primary text, never by its footnotes or table cells.
    if (!atEnd || thread.start != 0) return kSuccess;
    // The story's violations stand for the whole thread, as the batch search lists them, overset text
    // included.
    const Host::TextRange story = WithoutThreadEnd(Host::TextRange(model, RangeData(thread.start, thread.end)));
    // The violation reported last is not reported again: a walk that comes back to the same end of the
    // thread goes on instead of finding it over and over.
    if (story == fLastStoryViolation) return kSuccess;
    checkRuleViolations(style, IPellixRule::kStoryRule, found, story, kFalse, kFalse);
    if (found) {
        range = story;
        fLastStoryViolation = range;
    }
    return kSuccess;
}

void PellixRuleRunner::refreshAllViolations(IVessaStyle* style, const Host::TextRange& range, Scope scope) {
    fAll.clear();
    if (!style) return;
    if (scope == kStoryScope) {
        refreshStoryFrom(style, range, 0);
    } else if (scope == kEndOfStoryScope) {
        // From the paragraph that holds the selection's start, as the walk takes it.
        InterfacePtr<ITextModel> model = ModelOf(range);
        const Host::TextRange first = ParagraphAt(model, StartOf(fSelected));
        refreshStoryFrom(style, range, first.IsValid() ? first.Start() : StartOf(fSelected));
    } else if (scope == kSelectionScope) {
        // The paragraphs of the selection, whole, as the walk takes them.
        Host::TextRange first, last;
        GetParagraphBoundary(fSelected, first, last);
        if (first.IsValid() && last.IsValid())
            (void)checkAllRuleViolations(  // fills the list; its outcome is not the search's
                style, Host::TextRange(first.GetModel(), RangeData(first.Start(), WithoutThreadEnd(last).End())),
                kFalse);
    } else {
        (void)FindAllRuleViolationsInDocument(style, kFalse);
    }
    keepInReadingOrder();
}
