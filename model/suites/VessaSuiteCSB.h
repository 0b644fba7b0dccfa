// The selection suite on the concrete selections (text, layout, table): it reads what its own selection
// holds (the text target, the layout target's page items, the table target) and does the work.
#pragma once

#include "model/interfaces/IVessaFitTypeSuite.h"

#include "objmodel/CPMUnknown.h"

#include <optional>
#include <vector>

class ITextModel;

namespace corvane::model {

struct FrameText;

class VessaSuiteCSB final : public CPMUnknown<IVessaFitTypeSuite> {
public:
    explicit VessaSuiteCSB(IPMUnknown* boss) : CPMUnknown<IVessaFitTypeSuite>(boss) {}

    // Copy-fit, selection information, tables, frame-level searches.
    ErrorCode FitType(IVessaStyle* style, IVessaStyle::PellixStyleElement element, PMReal factor) const override;
    ErrorCode RestoreTextStyle() const override;
    bool16 CanFitType() const override;
    int32 SelectNextOverset(bool16& result) const override;
    int32 SelectNextOversetInDocument(IDocument* document, bool16& result) const override;
    int32 SelectNextOrphan(int32 option, bool16& result) const override;
    int32 SelectNextOrphanInDocument(IDocument* document, int32 option, bool16& result) const override;
    bool16 CanGetSelectedTable() const override;
    ErrorCode GetSelectedTable(UIDRef& table, GridArea& cells) const override;
    void GetTextSelectionInformation(bool16* hasText, bool16* isTextFrame, UIDRef* story, RangeData* range,
                                     PMReal* slider) const override;
    bool16 IsTextOrTextFrameSelected() const override;

    // Violations and tracked changes.
    bool16 CanRemovePellixChangesFromSelectedContext() const override;
    ErrorCode RemovePellixChangesFromStoryOrSelectionOrEndOfStory(Scope scope) const override;
    bool16 CanFixCurrentAndSelectNextRuleViolation() const override;
    int32 FixCurrentAndSelectNextRuleViolation(IVessaStyle* style, Direction direction, Scope scope,
                                               int32& result) override;
    bool16 CanSelectNextRuleViolation(Scope scope) const override;
    int32 SelectNextRuleViolation(IVessaStyle* style, const UIDRef& spread, Direction direction, Scope scope,
                                  int32& result) override;
    int32 SelectBoundary(IDocument* document, Direction direction, Scope scope) const override;
    bool16 CanFixFoundRuleViolations() const override;
    ErrorCode FixFoundRuleViolations(IVessaStyle* style) const override;
    ErrorCode FindAllRuleViolations(IVessaStyle* style, IDocument* document, Scope scope, int16 fix,
                                    int16 unused) const override;
    bool16 CanFindAllRuleViolations(Scope scope) const override;
    ErrorCode SelectionChanged(IVessaStyle* style) const override;
    bool16 isTextHighlighted() const override;
    ErrorCode FindAllViolatedRules(IVessaStyle* style, Scope scope, Host::TextRange& range,
                                   int16 fixCurrentFirst) override;

private:
    // The story of the selection: the text target's, the story holding a selected table, or that of the
    // first selected page item when it shows text; the null reference otherwise.
    UIDRef getSelectedTextModel() const;
    // The first text on `spread` or on a spread after it (round to the first), in reading order; invalid when
    // none.
    Host::TextRange findNextTextFrameRange(const UIDRef& spread) const;

    // The selected text as a range: invalid without a text target or its model.
    Host::TextRange SelectedText() const;
    // The selected text of the story of the selection: the text target's range, else the text a selected frame
    // shows, else the texts of the selected cells; none when nothing of these is selected.
    std::vector<RangeData> SelectedRanges() const;
    // The first selected page item (the null reference without one or without a layout target).
    UIDRef FirstSelectedItem() const;
    bool HasTextTarget() const;
    bool HasLayoutTarget() const;
    // Where a search starts when no text is selected: the start of the story of a selected text frame, or in
    // document scope the first text on `spread` (or the spreads after it) as a reader meets it; nothing (with
    // `result` set for no text at all).
    std::optional<Host::TextRange> PlaceToStartFrom(const UIDRef& spread, Scope scope, int32& result) const;
    // The copy-fit slider position of `text` in the workspace's current style; nothing when it has none.
    std::optional<PMReal> SliderPosition(const Host::TextRange& text, const UIDRef& story) const;
};

}  // namespace corvane::model
