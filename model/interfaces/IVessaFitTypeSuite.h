// The selection suite: what the panel does with the user's selection. Copy-fit and its removal, what is
// selected and where its copy-fit slider stands, the selected table, the frame-level searches for overset
// text and runts, and the rule runner's searches, fixes and navigation started from the selection.
//
// The suite lives on the host's abstract selection (VessaSuiteASB), which hands every call on to the same
// suite on the concrete selections behind it (VessaSuiteCSB on the text, layout and table selections). The
// concrete suite reads the selection afresh on every call and holds nothing.
//
// Results: 0 success, 1 failure (nothing selected that the operation can use, a missing object), or a model
// code (kPellixStyleContainsNoRules, kPellixFinishedSearching, the runner's finished codes). The operations
// with a 32-bit result and a result argument hand the detailed code back through the argument and return 1
// only for the plain failure 1, so that a finished search is not taken for an error.
#pragma once

#include "base/PMReal.h"
#include "base/UIDRef.h"
#include "layout/ITableModel.h"
#include "model/interfaces/IPellixRuleRunner.h"
#include "model/interfaces/IVessaStyle.h"
#include "model/interfaces/ModelIDs.h"
#include "objmodel/IPMUnknown.h"
#include "text/TextRange.h"

class IDocument;

class IVessaFitTypeSuite : public IPMUnknown {
public:
    enum { kDefaultIID = kIVessaFitTypeSuiteIIDValue };
    using Scope = IPellixRuleRunner::Scope;
    using Direction = IPellixRuleRunner::Direction;

    // ---- Copy-fit ----
    // Copy-fits the selected text, or the text of each selected text frame, by `factor` copy-fit steps.
    virtual ErrorCode FitType(IVessaStyle* style, IVessaStyle::PellixStyleElement element, PMReal factor) const = 0;
    // Takes the copy-fit changes (not the rule fixes) off the selected text or text frames.
    virtual ErrorCode RestoreTextStyle() const = 0;
    // True for selected text (a selected frame does not count).
    virtual bool16 CanFitType() const = 0;

    // ---- Frame-level searches (result: whether something was selected) ----
    virtual int32 SelectNextOverset(bool16& result) const = 0;
    virtual int32 SelectNextOversetInDocument(IDocument* document, bool16& result) const = 0;
    // `option`: the most characters a runt line has.
    virtual int32 SelectNextOrphan(int32 option, bool16& result) const = 0;
    virtual int32 SelectNextOrphanInDocument(IDocument* document, int32 option, bool16& result) const = 0;

    // ---- Tracked changes ----
    virtual bool16 CanRemovePellixChangesFromSelectedContext() const = 0;
    // Removes the rule-fix changes (and with them the copy-fit changes) of the selection (4), of the rest of
    // the story from the selection (3) or of the whole story (1); 1 for any other scope.
    virtual ErrorCode RemovePellixChangesFromStoryOrSelectionOrEndOfStory(Scope scope) const = 0;

    // ---- Violations ----
    virtual bool16 CanFixCurrentAndSelectNextRuleViolation() const = 0;
    virtual int32 FixCurrentAndSelectNextRuleViolation(IVessaStyle* style, Direction direction, Scope scope,
                                                       int32& result) = 0;
    virtual bool16 CanSelectNextRuleViolation(Scope scope) const = 0;
    // `spread`: where a document search starts when nothing is selected.
    virtual int32 SelectNextRuleViolation(IVessaStyle* style, const UIDRef& spread, Direction direction, Scope scope,
                                          int32& result) = 0;
    // Puts the selection at the start (forward) or the end (backward) of the scope, so that a search can go
    // round again from there: 0, 1 on failure, -1 when the story has no composition to place it in.
    virtual int32 SelectBoundary(IDocument* document, Direction direction, Scope scope) const = 0;
    virtual bool16 CanFixFoundRuleViolations() const = 0;
    virtual ErrorCode FixFoundRuleViolations(IVessaStyle* style) const = 0;
    // Finds (and with `fix`, fixes) every violation of the document or of the selection's whole story; the
    // user's text selection is put back afterwards. The last argument is not used.
    virtual ErrorCode FindAllRuleViolations(IVessaStyle* style, IDocument* document, Scope scope, int16 fix,
                                            int16 unused) const = 0;
    virtual bool16 CanFindAllRuleViolations(Scope scope) const = 0;

    // ---- The selection ----
    virtual bool16 CanGetSelectedTable() const = 0;
    // 0 with the table and its selected cells (the cell of the text for text in a table), else 1 and both
    // unchanged.
    virtual ErrorCode GetSelectedTable(UIDRef& table, GridArea& cells) const = 0;
    // What is selected: text (its story and range) or a text frame (its story; the range is not written),
    // and the copy-fit slider position of that text. `hasText` must be given (a call without it does
    // nothing); the others may be nil. An output is written only by the part of the selection that holds the
    // text; the abstract suite starts `hasText` and `isTextFrame` at 0.
    virtual void GetTextSelectionInformation(bool16* hasText, bool16* isTextFrame, UIDRef* story, RangeData* range,
                                             PMReal* slider) const = 0;
    // Tells the runner that the user's selection changed.
    virtual ErrorCode SelectionChanged(IVessaStyle* style) const = 0;
    // True for a selection of at least one character.
    virtual bool16 isTextHighlighted() const = 0;
    // Has the runner find the violations of the scope from what is selected; `range` gets where it started.
    virtual ErrorCode FindAllViolatedRules(IVessaStyle* style, Scope scope, Host::TextRange& range,
                                           int16 fixCurrentFirst) = 0;
    virtual bool16 IsTextOrTextFrameSelected() const = 0;
};
