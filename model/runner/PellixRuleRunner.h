// The rule runner of a document: IPellixRuleRunner on the document object, not saved. Its work is split by
// concern over several sources:
//   RunnerResults.cpp     the records, the result lists and their accessors, reading order
//   RunnerChecks.cpp      asking the rules of a category about a range; the batch searches
//   RunnerStepSearch.cpp  the step search and its column and story steps
//   RunnerWalkers.cpp     moving from paragraph to paragraph in a story, the document or the selection
//   RunnerFixing.cpp      fixing found violations in abortable command sequences
//   RunnerNavigation.cpp  stepping through the found violations and following the user's selection
//   RunnerNotification.cpp the change notification command
#pragma once

#include "model/interfaces/IPellixRule.h"
#include "model/interfaces/IPellixRuleRunner.h"
#include "model/storytext/ReadingOrder.h"

#include "base/UIDRef.h"
#include "layout/ParcelKey.h"
#include "objmodel/CPMUnknown.h"

#include <functional>
#include <optional>
#include <vector>

class IPellixPreferences;
class ITextModel;
class IVessaStyle;

class PellixRuleRunner final : public CPMUnknown<IPellixRuleRunner> {
public:
    using RuleCategory = IPellixRule::RuleCategory;

    // One found violation: the range the rule was asked about, the kind that found it, the texts of the
    // first rule that reported it, and every rule of that kind that reported it there (each once, in the
    // style's order).
    struct PellixFindResult {
        Host::TextRange range;
        ClassID ruleClass;
        PMString violation;
        PMString recommendedFix;
        UIDList rules;
        // The category of the rules that reported it (their own answer; the catalogue's for a rule that
        // cannot be had any more).
        RuleCategory Category() const;
        // The same violation: the same kind on the same range.
        bool Same(const PellixFindResult& other) const {
            return ruleClass == other.ruleClass && range == other.range;
        }
    };
    // What became of a found violation that was attempted, as the text stands when the fixing run ends:
    // `fixed` is the value the fixing rule set (0: the violation is there). `rule` is the rule whose repair
    // removed it (its own, or a later repair that removed it on the way), or the first that tried; `reason`
    // says why none fixed it.
    struct PellixFixResult {
        Host::TextRange range;
        ClassID ruleClass;
        PMString violation;
        PMString recommendedFix;
        int16 fixed = 0;
        UIDRef rule;
        PMString reason;
        // What the run needs to ask about it again: the rules that reported it, their category, and for a
        // column violation its column, whose text `range` follows as repairs move text between columns.
        UIDList rules;
        RuleCategory category = IPellixRule::kNoRuleCategory;
        ParcelKey column;
        // The look of the fix-all in which a repair removed it, and the last look that tried it (fixUntilSettled).
        int32 keptInLook = -1;
        int32 triedInLook = -1;
    };
    using FindResults = std::vector<PellixFindResult>;

    explicit PellixRuleRunner(IPMUnknown* boss) : CPMUnknown<IPellixRuleRunner>(boss) {}

    ErrorCode FindNextRuleViolation(Host::TextRange& range, IVessaStyle* style, Direction direction,
                                    Scope scope) override;
    ErrorCode FixAndFindNext(Host::TextRange& range, IVessaStyle* style, Direction direction, Scope scope) override;
    ErrorCode FixFoundRuleViolations() override;
    ErrorCode FindAllRuleViolationsInRange(Host::TextRange range, IVessaStyle* style, int16 notify) override;
    ErrorCode FindAndFixAllRuleViolationsInRange(Host::TextRange range, IVessaStyle* style, int16 notify) override;
    ErrorCode FindAndFixAllRuleViolationsInDocument(IVessaStyle* style, int16 notify) override;
    ErrorCode FindAllRuleViolationsInDocument(IVessaStyle* style, int16 notify) override;
    void SelectionChanged(const Host::TextRange& selection) override;
    int32 GetRuleViolationCount() const override { return Count(fToFix); }
    int32 GetAllRuleViolationCount() const override { return Count(fAll); }
    void GetRuleViolationInfo(int32 index, ClassID& ruleClass, PMString& violation, PMString& recommendedFix,
                              Host::TextRange& range) const override;
    void GetFixResultInfo(int32 index, ClassID& ruleClass, PMString& violation, PMString& recommendedFix,
                          Host::TextRange& range, int16& fixed) const override;
    int32 GetFixResultCount() const override { return Count(fFixResults); }
    UID GetRuleOfViolation(int32 index) const override;
    UID GetRuleOfFixResult(int32 index) const override;
    int32 GetViolationsLeftCount() const override { return Count(fLeft); }
    ViolationInfo GetViolationLeft(int32 index) const override;
    PMString GetFixResultReason(int32 index) const override;
    bool16 HasRuleViolations() const override { return fAll.empty() ? kFalse : kTrue; }
    const Host::TextRange& GetSelectedRange() const override { return fSelected; }
    void SetSelectedRange(const Host::TextRange& range) override { fSelected = range; }
    void GetParagraphBoundary(const Host::TextRange& range, Host::TextRange& first,
                              Host::TextRange& last) const override;
    ErrorCode FindRuleViolationsInRange(IVessaStyle* style, Scope scope, Host::TextRange& range) override;
    ErrorCode SetTextSelectionForViolations(Scope scope, Host::TextRange& range, Direction direction) override;
    void SetViolationIndex(int32 index) override { fViolationIndex = index; }
    int32 GetViolationIndex() const override { return fViolationIndex; }
    void SetLastCheckedRange(const Host::TextRange& range) override { fLastChecked = range; }
    const Host::TextRange& GetLastCheckedRange() const override { return fLastChecked; }
    void FixCurrentViolation() override;
    int32 GetViewedRuleViolationCount() const override { return Count(fViewed); }
    ErrorCode ArrangeFoundViolationsOrderly() override;
    void ResetRuleViolationStates() override;

    // What a story's rules found on its text, before a repair attempt: the story rules of the repaired rule's style
    // that held, and the characters of the story's primary text that no frame held when one of them asks the
    // story to fit and it did not (-1 otherwise).
    struct StoryRulesSeen {
        UID story;
        const IPMUnknown* style = nullptr;
        std::vector<InterfacePtr<const IPellixRule>> held;
        TextIndex oversetCharacters = -1;
    };

private:
    template <class List>
    static int32 Count(const List& list) {
        return static_cast<int32>(list.size());
    }

    // ---- State (RunnerResults.cpp) ----
    // Records a violation: merged into the entry of the same kind and range, else appended.
    static void addFindResults(FindResults& list, ClassID ruleClass, const Host::TextRange& range,
                               const IPellixRule* rule, const PMString& violation, const PMString& recommendedFix);
    // Merges the entries of `from` into `into` as recording each of their rules' finds there would.
    static void mergeFindResults(FindResults& into, const FindResults& from);
    // Resets the three last violation ranges and the last checked range.
    void resetLastViolationState();
    void clearFixResultsIfDue();
    // The document the runner lives on, its database.
    IDataBase* DataBase() const { return ::GetDataBase(this); }

    // ---- Checks and batch searches (RunnerChecks.cpp) ----
    // Asks the style's rules of `category` about `range`, records what fails in the all-violations list or
    // the to-fix list and, with `fixAtOnce`, fixes it before returning.
    void checkRuleViolations(IVessaStyle* style, RuleCategory category, int16& found, const Host::TextRange& range,
                             int16 fixAtOnce, int16 intoAllViolations);
    ErrorCode checkAllRuleViolations(IVessaStyle* style, const Host::TextRange& range, int16 fixAtOnce);
    ErrorCode checkParagraphRuleViolations(IVessaStyle* style, const Host::TextRange& range, int16 fixAtOnce);
    // The paragraphs of a range, checked (and, with `fixAtOnce`, fixed) in order, all at once or a stretch at a
    // time by a walk of its columns.
    struct ParagraphWalk {
        PellixRuleRunner& runner;
        IVessaStyle* style;
        Host::TextRange range;
        int16 fixAtOnce;
        bool first = false;  // in a walk of the columns: a column's paragraphs before the column (else after it)
        TextIndex next = range.Start();
        // Every paragraph not walked yet that starts before `limit`; a failure when the paragraphs cannot be read.
        ErrorCode Through(TextIndex limit);
    };
    // With `paragraphs`, each column's paragraphs are walked where the column is.
    ErrorCode checkColumnRuleViolations(IVessaStyle* style, const Host::TextRange& range, int16 fixAtOnce,
                                        ParagraphWalk* paragraphs = nullptr);
    ErrorCode checkStoryRuleViolations(IVessaStyle* style, const Host::TextRange& range, int16 fixAtOnce);
    ErrorCode findRuleViolationsInDocument(IVessaStyle* style, int16 fix, int16 notify);
    ErrorCode checkAllRuleViolationsInFootnotesAndTables(IVessaStyle* style, ITextModel* model, int16 fix);
    // A story of a document search: its footnotes and tables, then its primary text.
    ErrorCode checkStoryOfDocument(IVessaStyle* style, ITextModel* model, int16 fix);
    ErrorCode findRuleViolationsInRange(Host::TextRange range, IVessaStyle* style, int16 fix, int16 notify);
    // Batch-checks [start, primary span) of the range's story (the whole story for start 0).
    void refreshStoryFrom(IVessaStyle* style, const Host::TextRange& range, TextIndex start);

    // ---- The step search (RunnerStepSearch.cpp) ----
    ErrorCode findColumnRuleViolations(Host::TextRange& range, int16& found, IVessaStyle* style, Direction direction,
                                       const Host::TextRange* limit);
    void findColumnRuleViolationsInParcel(IVessaStyle* style, TextIndex lower, TextIndex upper,
                                          const RangeData& parcelText, ITextModel* model, int16& found,
                                          Direction direction, Host::TextRange& range);
    ErrorCode findStoryRuleViolations(Host::TextRange& range, int16& found, IVessaStyle* style, Direction direction);
    ErrorCode findNextRuleViolationInRange(Host::TextRange& range, IVessaStyle* style, Direction direction,
                                           Scope scope);
    // Where a search that continues from `range` or starts at a caret begins (the first steps of the search).
    ErrorCode startStepSearch(Host::TextRange& range, IVessaStyle* style, Direction direction, Scope scope, bool& done);
    ErrorCode checkRangeBeforeWalking(Host::TextRange& range, IVessaStyle* style, Direction direction, bool& done);
    ErrorCode placeCaret(Host::TextRange& range, TextIndex s0, TextIndex e0, Direction direction, Scope scope);
    void refreshAllViolations(IVessaStyle* style, const Host::TextRange& range, Scope scope);

    // ---- Walkers (RunnerWalkers.cpp) ----
    ErrorCode findNextParagraphInStory(Host::TextRange& range, Direction direction, Scope scope);
    ErrorCode findNextParagraphInDocument(Host::TextRange& range, Direction direction);
    ErrorCode findNextParagraphInSelection(Host::TextRange& range, Direction direction, Scope scope);
    // Moves the range to the last paragraph (forward) or the first (backward) of its story, so that the next
    // document step leaves the story.
    static void skipStory(Host::TextRange& range, Direction direction);

    // ---- Fixing (RunnerFixing.cpp) ----
    // Attempts the violation when it is still there and records what became of it; true when it was fixed.
    bool executeFindResult(const PellixFindResult& result);
    // Attempts a violation that a fix-all found, now or, for a story violation, after the look's walk (see
    // attemptStoryRepairs).
    void executeOrDefer(const PellixFindResult& result);
    // A story repair changes every paragraph of its story and composes all of it after every step, so a look
    // attempts the story violations it found only after its walk, and only when the walk kept no paragraph or
    // column repair (those settle first; a story repair made on text they are still changing would be undone by
    // them or made again in the next look) or no look may follow. So a story repair is never tried twice on the
    // same text.
    void attemptStoryRepairs();
    // Records an attempt: a later attempt on the same violation replaces what an earlier one recorded.
    void recordFixResult(PellixFixResult result);
    void executeViolatedRules();
    // Runs `pass` (a search that fixes as it goes) again while its last run kept a repair: a repair moves the
    // text after it and can leave violations where the pass had looked already, or change the text a refusal
    // was made on. It stops when a run keeps nothing (a fresh fix-all of the text would then find nothing to
    // do), or keeps the very repairs an earlier run kept (repairs undoing each other), or after a bound.
    // The fix results from `first` on then tell what the text holds at the end. `pass` searches without fixing
    // when its argument is 0. With `left`, what a search of the text it leaves finds is appended there, as the
    // settled fix results hold it: the entries of the list they were settled on (the last look's finds when it
    // kept no repair, as it walked the text as it stays, else the search the settling makes) whose results are
    // not fixed.
    ErrorCode fixUntilSettled(const std::function<ErrorCode(int16 fix)>& pass, FindResults* left = nullptr);
    // What `pass` finds without fixing, searched apart: the lists, the violation shown, the viewed list, the end
    // flag and the index stay as they were.
    FindResults searchApart(const std::function<ErrorCode(int16 fix)>& pass);
    // Brings the fix results from `first` on to the text as it now stands: a violation is there when `found` (a
    // search of the text) holds it, or, without a search, when the last look (which kept no repair) tried it.
    // Each is fixed when it is gone and not fixed when it is there; what the search found that no result stands
    // for is recorded as not reached.
    void settleFixResultsSince(size_t first, const FindResults* found);

    // ---- Navigation (RunnerNavigation.cpp) ----
    // The first step after a search: the nearest violation in the direction from the user's selection.
    ErrorCode positionFirstStep(Scope scope, Host::TextRange& range, Direction direction);
    // A step from the violation shown last: the next one in the direction, also when that one is gone.
    ErrorCode stepFromCurrent(Scope scope, Host::TextRange& range, Direction direction);
    ErrorCode finishStep(Scope scope, ErrorCode result);
    bool widenLastCheckedRange(const PellixFindResult& entry);
    void selectLastCheckedRange();
    // Keeps the all-violations list in reading order and the violation index on the violation shown; a shown
    // violation that the list no longer holds is shown no more (the next step goes on from where it stood).
    void keepInReadingOrder();
    // Puts `list` into reading order (entries at one place keep their order).
    void arrangeInReadingOrder(const corvane::model::ReadingOrder& order, FindResults& list) const;
    // Makes the entry of the all-violations list at `index` the violation shown, the one a fix acts on.
    void showViolation(int32 index);
    // Notes the kinds of the entries that stand at the place of the entry at `index` before it in the list.
    void rememberKindsBeforeShown(const corvane::model::ReadingOrder& order, int32 index);
    // Makes what a step search found the violation shown, as the refilled list holds it; the to-fix list stays
    // what the search found.
    void showFound(const FindResults& found);
    // Takes a violation that was fixed out of the all-violations list.
    void forgetFixed(const PellixFindResult& fixed);
    // Where an entry stands in reading order.
    corvane::model::ReadingPlace placeOf(const corvane::model::ReadingOrder& order,
                                         const PellixFindResult& entry) const;

    // ---- Notification (RunnerNotification.cpp) ----
    ErrorCode notifyRuleRunnerChange();

    FindResults fToFix;
    FindResults fAll;
    // What a search of the document finds on the text the last document fix-all left, in reading order.
    FindResults fLeft;
    FindResults fViewed;
    std::vector<PellixFixResult> fFixResults;
    Host::TextRange fLastStoryViolation;
    Host::TextRange fLastColumnViolation;
    Host::TextRange fLastParagraphViolation;
    Host::TextRange fLastChecked;
    Host::TextRange fSelected;
    int16 fClearFixResults = kTrue;
    // The violation shown last (the one the caller stepped to), kept after it is fixed: the next step goes on
    // from where it stood. Empty before the first step and after the ends of the list were passed.
    std::optional<PellixFindResult> fCurrent;
    // The kinds of the entries that stood before the violation shown at its place, so that a step from it
    // after it was fixed goes on from its rank among them.
    std::vector<ClassID> fKindsBeforeShown;
    // A step passed an end of the list: the next step goes to the other end it gave.
    bool fPassedEnd = false;
    // Repairs kept since the count was last reset (by a pass of fixUntilSettled).
    int32 fKeptRepairs = 0;
    // While a look of a fix-all that another look may follow walks the text: the story violations it found,
    // attempted after the walk.
    bool fDeferStoryRepairs = false;
    FindResults fStoryRepairs;
    // While a fix-all runs: what the story rules found on the text as the last attempt left it, when that attempt
    // kept nothing and so left the text as it found it. Telling a story that does not fit its frames composes the
    // story to its end; after a refused repair, whose roll-back changed the story's rest back, that is known.
    std::optional<StoryRulesSeen> fStoryRulesSeen;
    bool fKeepStoryRulesSeen = false;
    // Counts the looks of fix-alls (fixUntilSettled), so that a fix result tells in which look it was fixed.
    int32 fLook = 0;
    int32 fViolationIndex = 0;
    // The places of the document's stories in its story list, for the reading orders the runner makes: one search
    // of a story among thousands then places its violations without reading the whole list.
    corvane::model::StoryListIndex fStoryListIndex;
};
