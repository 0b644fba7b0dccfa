// Fixing found violations. Each violation gets an abortable command sequence of its own: its rules are asked
// to repair it one after the other until one reports it fixed; the sequence is then ended, and otherwise
// aborted, which rolls back whatever the tried rules changed, their change trackers included. A batch of
// attempts runs inside one named sequence, so that it is one undo step. No exception leaves the runner's
// operations: one that reaches them (a failed allocation, the caller's progress observer) has rolled back the
// attempt it interrupted, a whole fix-all with it, and becomes an error code.
#include "model/runner/PellixRuleRunner.h"

#include "cmd/ICommand.h"

namespace {

// Runs `fix` (a search that fixes what it finds) as one undo step, kept whatever the search returns; an
// exception rolls every fix of it back.
template <class Fix>
ErrorCode FixAllAsOneStep(Fix&& fix) {
    return ErrorUtils::CatchingExceptions([&] {
        CmdUtils::AbortableSequence sequence(PMString("0xBA400kFixAllPellixRuleViolationsSequenceKey"));
        const ErrorCode result = fix();
        (void)sequence.End();  // ending keeps the changes whatever it returns
        return result;
    });
}

}  // namespace

void PellixRuleRunner::executeFindResult(const PellixFindResult& result) {
    CmdUtils::AbortableSequence sequence;
    bool16 fixed = kFalse;
    for (int32 i = 0; i < result.rules.Length() && !fixed; ++i) {
        const UIDRef ref = result.rules.GetRef(i);
        InterfacePtr<IPellixRule> rule(ref, UseDefaultIID());
        if (!ref.GetDataBase() || !rule) break;
        if (!rule->IsRangeValid(result.range)) continue;
        // Only the fixed flag tells the outcome; a rule that could not run leaves it clear.
        (void)rule->Execute(result.range, fixed);
    }
    if (fixed) {
        if (!fViewed.empty()) fViewed.pop_back();
        fLastFixSucceeded = static_cast<int16>(fixed);
    }
    fFixResults.push_back(PellixFixResult{result.range, result.ruleClass, result.violation, result.recommendedFix,
                                          static_cast<int16>(fixed)});
    if (fixed) (void)sequence.End();  // ending a sequence keeps its changes whatever it returns
}

void PellixRuleRunner::executeViolatedRules() {
    CmdUtils::SequenceContext sequence(PMString("0xBA400kFixPellixRuleViolationsStringKey"));
    // A copy: a rule's repair may reach the runner again (a notification observer), never this list.
    const FindResults toFix = fToFix;
    for (const PellixFindResult& result : toFix) executeFindResult(result);
}

ErrorCode PellixRuleRunner::FixFoundRuleViolations() {
    return ErrorUtils::CatchingExceptions([this] {
        clearFixResultsIfDue();
        if (fToFix.empty()) return kSuccess;
        executeViolatedRules();
        fToFix.clear();
        return notifyRuleRunnerChange();
    });
}

ErrorCode PellixRuleRunner::FixAndFindNext(Host::TextRange& range, IVessaStyle* style, Direction direction,
                                           Scope scope) {
    if (scope < kStoryScope || scope > kSelectionScope) return kFailure;
    return ErrorUtils::CatchingExceptions([&] {
        clearFixResultsIfDue();
        executeViolatedRules();
        // The search keeps the fix results of this fix.
        fClearFixResults = kFalse;
        InterfacePtr<IPellixRuleRunner> self(this, UseDefaultIID());
        const ErrorCode result = self->FindNextRuleViolation(range, style, direction, scope);
        fClearFixResults = kTrue;
        return result;
    });
}

void PellixRuleRunner::FixCurrentViolation() {
    CmdUtils::SequenceContext sequence(PMString("0xBA400kFixPellixRuleViolationsStringKey"));
    clearFixResultsIfDue();
    if (fViolationIndex >= 0 && fViolationIndex < Count(fAll)) {
        const PellixFindResult current = fAll[static_cast<size_t>(fViolationIndex)];
        executeFindResult(current);
    }
    fClearFixResults = kTrue;
}

ErrorCode PellixRuleRunner::FindAndFixAllRuleViolationsInRange(Host::TextRange range, IVessaStyle* style,
                                                               int16 notify) {
    return FixAllAsOneStep([&] { return findRuleViolationsInRange(range, style, kTrue, notify); });
}

ErrorCode PellixRuleRunner::FindAndFixAllRuleViolationsInDocument(IVessaStyle* style, int16 notify) {
    return FixAllAsOneStep([&] { return findRuleViolationsInDocument(style, kTrue, notify); });
}
