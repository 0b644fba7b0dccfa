// The rule runner of a document (IPellixRuleRunner on the document object, not saved): runs a style's rules
// over the document's text, keeps what it found and what it fixed, and lets a caller step from one found
// violation to the next.
//
// Three lists make up its results:
//   - the to-fix list: the violations the last step search (FindNextRuleViolation) stopped at; the next fix
//     works on exactly these;
//   - the all-violations list: every violation found in the current scope, which a caller shows and steps
//     through (GetAllRuleViolationCount, GetRuleViolationInfo, SetTextSelectionForViolations);
//   - the fix results: one entry per violation attempted since the results were last cleared, saying what
//     became of it (a later attempt on the same violation replaces the earlier one's entry).
// An entry stands for one (rule kind, range) pair: the rules of the style that reported it on that range, in
// the style's rule order, each listed once.
//
// Ranges: a paragraph for paragraph rules, the text of one column for column rules, the visible part of a
// story thread for story rules. Every query is total: an index outside a list changes nothing.
//
// Results (ErrorCode): 0 success; 1 a missing style, an invalid range, a scope outside 1 to 4 or a missing
// host object; kPellixStyleContainsNoRules when the style has no rules; and the scope's finished code
// (kPellixFinishedSearchingStory, ...Document, ...EndOfStory, ...Selection) when a search or a step passed the
// end of its scope without a further violation, which is an ordinary outcome, not an error.
//
// Changes of the text happen only while fixing, inside host command sequences: fixing the violations of one
// search is one sequence named "0xBA400kFixPellixRuleViolationsStringKey" (find-and-fix-all:
// "0xBA400kFixAllPellixRuleViolationsSequenceKey"), and each violation gets an abortable sequence of its own,
// kept when one of its rules reports it fixed, a fresh test finds it gone and the rule finds no new violation
// of its own in the columns around it up to the violation; rolled back with every change and tracker
// otherwise. A violation already gone when its turn comes is not attempted. A find-and-fix-all looks again
// at a story (or the range) while its last look kept a repair, a few times at most; its fix results then tell
// the text it leaves, as a search of it without fixing would: a result is fixed when its violation is gone
// (a failed attempt whose violation a later repair removed included) and not fixed when the search finds it,
// and what the search finds that no attempt stands for is a result not fixed, never reached. Story rules are
// asked once a story, about its primary text.
//
// Notification: after a step search that found a violation or reached the end of its scope, after fixing the
// to-fix list, after a batch search asked to notify and after a navigation step, the runner processes
// NotifyRuleRunnerChangeCmd, which broadcasts kNotifyRuleRunnerChangeCmdBoss on the document's subject with
// IID_IPELLIXRULERUNNER as protocol. Observers read the counts and entries when they hear it.
#pragma once

#include "base/PMString.h"
#include "model/interfaces/ModelIDs.h"
#include "objmodel/IPMUnknown.h"
#include "text/TextRange.h"

class IVessaStyle;

class IPellixRuleRunner : public IPMUnknown {
public:
    enum { kDefaultIID = kIPellixRuleRunnerIIDValue };

    // How far a search goes.
    using Scope = int32;
    enum : Scope {
        kNoScope = -1,         // refused by every operation that takes a scope
        kStoryScope = 1,       // the story that holds the range
        kDocumentScope = 2,    // every story of the document, in the document's story order
        kEndOfStoryScope = 3,  // from the selected range (normally an insertion point) to its story's end
        kSelectionScope = 4    // the paragraphs of the selected range
    };
    // Which way a step search and navigation go.
    using Direction = int32;
    enum : Direction { kForward = 0, kBackward = 1 };

    // The scope's finished code; 0 for a scope outside 1 to 4.
    static ErrorCode FinishedCode(Scope scope) {
        switch (scope) {
        case kStoryScope: return kPellixFinishedSearchingStory;
        case kDocumentScope: return kPellixFinishedSearchingDocument;
        case kEndOfStoryScope: return kPellixFinishedSearchingEndOfStory;
        case kSelectionScope: return kPellixFinishedSearchingSelection;
        default: return kSuccess;
        }
    }
    static bool IsFinishedCode(ErrorCode code) {
        return code == kPellixFinishedSearchingStory || code == kPellixFinishedSearchingDocument ||
               code == kPellixFinishedSearchingEndOfStory || code == kPellixFinishedSearchingSelection;
    }

    // ---- Searching --------------------------------------------------------------------------------------------
    // The step search: from `range` (the selection, or the violation found last) walks paragraph by paragraph
    // in `direction` within `scope` and stops at the first place where a rule of `style` fails. On 0, `range`
    // is what was found and the to-fix list holds its violations; at the end of the scope the result is the
    // scope's finished code and `range` is where the walk ended (normally invalid). Either way it ends by
    // refilling the all-violations list for the scope. In scopes 3 and 4 the first search after a reset
    // takes `range` as the selected range that bounds the scope.
    virtual ErrorCode FindNextRuleViolation(Host::TextRange& range, IVessaStyle* style, Direction direction,
                                            Scope scope) = 0;
    // Fixes the to-fix list, then runs the step search from `range`; the fix results of the fix survive it.
    virtual ErrorCode FixAndFindNext(Host::TextRange& range, IVessaStyle* style, Direction direction, Scope scope) = 0;
    // Fixes the to-fix list, empties it and notifies (0 and no notification when it is empty).
    virtual ErrorCode FixFoundRuleViolations() = 0;
    // Checks every paragraph, column and story of `range` (an empty or invalid range: the paragraph of its
    // start) and merges what fails into the all-violations list; empties the to-fix list; the range becomes
    // the last checked range. Inside the sequence "0xBA400kFindAllPellixRuleViolationsSequenceKey".
    virtual ErrorCode FindAllRuleViolationsInRange(Host::TextRange range, IVessaStyle* style, int16 notify) = 0;
    // The same, fixing each violation as it is found (each paragraph before the next is checked).
    virtual ErrorCode FindAndFixAllRuleViolationsInRange(Host::TextRange range, IVessaStyle* style, int16 notify) = 0;
    // Checks every story of the document (footnotes, tables and master-page stories as the document's own find
    // options include them) and refills the all-violations list; fixing as it finds.
    virtual ErrorCode FindAndFixAllRuleViolationsInDocument(IVessaStyle* style, int16 notify) = 0;
    virtual ErrorCode FindAllRuleViolationsInDocument(IVessaStyle* style, int16 notify) = 0;

    // ---- The caller's selection ----------------------------------------------------------------------------------
    // The user's selection changed: keeps the results when it is the range the runner selected last (the
    // last checked range), else resets them (all lists but the fix results, which go while the clear flag is
    // set; the tracked ranges; the violation index).
    virtual void SelectionChanged(const Host::TextRange& selection) = 0;

    // ---- Results -------------------------------------------------------------------------------------------------
    // Entries in the to-fix list.
    virtual int32 GetRuleViolationCount() const = 0;
    // Entries in the all-violations list.
    virtual int32 GetAllRuleViolationCount() const = 0;
    // Entry `index` of the all-violations list (bound: GetAllRuleViolationCount); an index outside the list
    // leaves the out-arguments unchanged.
    virtual void GetRuleViolationInfo(int32 index, ClassID& ruleClass, PMString& violation, PMString& recommendedFix,
                                      Host::TextRange& range) const = 0;
    // Fix result `index` with its fixed value (nonzero: a rule fixed it); an index outside the list leaves the
    // out-arguments unchanged.
    virtual void GetFixResultInfo(int32 index, ClassID& ruleClass, PMString& violation, PMString& recommendedFix,
                                  Host::TextRange& range, int16& fixed) const = 0;
    virtual int32 GetFixResultCount() const = 0;
    // The first rule of the style that reported entry `index` of the all-violations list; kInvalidUID for an
    // index outside the list.
    virtual UID GetRuleOfViolation(int32 index) const = 0;
    // The rule that fixed fix result `index`, or the first that tried when none did; kInvalidUID for an index
    // outside the list.
    virtual UID GetRuleOfFixResult(int32 index) const = 0;
    // Why no rule fixed fix result `index` (a string key); empty when it was fixed or the index is outside.
    virtual PMString GetFixResultReason(int32 index) const = 0;
    // Fix result `index` with all the runner tells of it (an index outside the list: the defaults).
    struct FixResultInfo {
        ClassID ruleClass;
        PMString violation;
        PMString recommendedFix;
        Host::TextRange range;
        int16 fixed = 0;
        UID rule = kInvalidUID;  // GetRuleOfFixResult
        PMString reason;         // GetFixResultReason
    };
    FixResultInfo GetFixResult(int32 index) const {
        FixResultInfo info;
        GetFixResultInfo(index, info.ruleClass, info.violation, info.recommendedFix, info.range, info.fixed);
        info.rule = GetRuleOfFixResult(index);
        info.reason = GetFixResultReason(index);
        return info;
    }
    // What a search of the document finds on the text the last FindAndFixAllRuleViolationsInDocument left, in
    // reading order, as the all-violations list of FindAllRuleViolationsInDocument would hold it then: the fix-all
    // tells it from its own last looks, so that a caller need not search the document again. Entry `index`
    // (bound: GetViolationsLeftCount) with the first rule that reported it; an index outside: the defaults.
    struct ViolationInfo {
        ClassID ruleClass;
        PMString violation;
        PMString recommendedFix;
        Host::TextRange range;
        UID rule = kInvalidUID;
    };
    virtual int32 GetViolationsLeftCount() const = 0;
    virtual ViolationInfo GetViolationLeft(int32 index) const = 0;
    // True when the all-violations list is not empty.
    virtual bool16 HasRuleViolations() const = 0;

    // ---- Ranges ----------------------------------------------------------------------------------------------------
    // The selection that bounds scopes 3 and 4 (invalid until set).
    virtual const Host::TextRange& GetSelectedRange() const = 0;
    virtual void SetSelectedRange(const Host::TextRange& range) = 0;
    // The paragraphs, in the story of `range`, that hold the selected range's start (first) and end (last);
    // both unchanged when `range` has no text model.
    virtual void GetParagraphBoundary(const Host::TextRange& range, Host::TextRange& first,
                                      Host::TextRange& last) const = 0;
    // Refills the all-violations list for the story (scope 1), the rest of the story from the range's start
    // (scope 3) or the range (scope 4) of `range`; no notification. 1 for scope 2 or -1.
    virtual ErrorCode FindRuleViolationsInRange(IVessaStyle* style, Scope scope, Host::TextRange& range) = 0;

    // ---- Navigation ------------------------------------------------------------------------------------------------
    // Steps to the next (forward) or previous (backward) entry of the all-violations list, selects its text and
    // notifies; `range` is the caller's selection on entry and may be replaced by an entry's range. The first
    // step after a search starts from the entry nearest to `range`. Past either end it wraps: `range` becomes
    // the entry at the other end and the result is the scope's finished code. An empty list gives the finished
    // code. 1 for an invalid range or scope -1.
    virtual ErrorCode SetTextSelectionForViolations(Scope scope, Host::TextRange& range, Direction direction) = 0;
    // The current position in the all-violations list (0 initially; not checked against the list).
    virtual void SetViolationIndex(int32 index) = 0;
    virtual int32 GetViolationIndex() const = 0;
    // The range the last search, step or navigation ended on.
    virtual void SetLastCheckedRange(const Host::TextRange& range) = 0;
    virtual const Host::TextRange& GetLastCheckedRange() const = 0;
    // Fixes the all-violations entry at the violation index, in a sequence of its own; no notification.
    virtual void FixCurrentViolation() = 0;
    // Entries the caller has stepped to.
    virtual int32 GetViewedRuleViolationCount() const = 0;
    // Puts the all-violations list into reading order: stories in the document's order, within a story the
    // paragraph and column entries column by column, then its story entries. After a successful fix with
    // the index past the first entry, the index moves to the last entry. 1 without a document or story list.
    virtual ErrorCode ArrangeFoundViolationsOrderly() = 0;
    // Empties the all-violations and viewed lists (the fix results while the clear flag is set), resets the
    // tracked ranges and the violation index. The to-fix list and the selected range stay.
    virtual void ResetRuleViolationStates() = 0;
};
