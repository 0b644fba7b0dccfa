/*
 * Tests whether a contents or index entry is cut off from its neighbours by a column break, by
 * comparing the paragraph around the entry with the paragraphs just before and after it. Their
 * parcels tell where columns break, and their styles or index levels tell how they group.
 * ParagraphAround and ParcelAt locate the neighbours. A start below 0 marks a neighbour that
 * cannot be had and makes either test answer false.
 */
#include "model/rules/kinds/EntryBreaks.h"

#include "model/rules/kinds/IndexLevels.h"
#include "model/rules/kinds/RuleKindSupport.h"

#include "text/ITextModel.h"

#include <algorithm>

namespace corvane::model {

namespace {

// A topic level of the index (section headings and other paragraphs 0).
int32 TopicLevel(const ITextModel* model, TextIndex index) { return std::max(IndexEntryLevel(model, index), 0); }

}  // namespace

bool FindWidowedContentsEntry(const Host::TextRange& entry, const UIDList& entryStyles) {
    InterfacePtr<ITextModel> model(entry.GetModel(), UseDefaultIID());
    if (!model || !entry.IsValid()) return false;
    const UID style = TextModelUtils::GetParagraphStyleAt(model, entry.Start());
    const int32 own = entryStyles.Location(style);
    const ParcelKey here = ParcelAt(model, entry.Start());
    if (own < 0 || !here.IsValid()) return false;
    const RangeData next = ParagraphAround(model, entry.End());
    const RangeData previous = ParagraphAround(model, entry.Start() - 1);
    if (next.Start() < 0 || previous.Start() < 0) return false;
    const int32 nextStyle = entryStyles.Location(TextModelUtils::GetParagraphStyleAt(model, next.Start()));
    // The next entry's style must come strictly earlier in entryStyles than the entry's own: with
    // own at 2, a next style at 0 or 1 passes, while 2 or later ends the test.
    if (nextStyle < 0 || nextStyle >= own) return false;
    const ParcelKey before = ParcelAt(model, previous.Start());
    return before.IsValid() && before != here;
}

bool FindCutOffIndexEntry(const Host::TextRange& entry, bool& widow) {
    InterfacePtr<ITextModel> model(entry.GetModel(), UseDefaultIID());
    if (!model || !entry.IsValid()) return false;
    const int32 level = TopicLevel(model, entry.Start());
    const ParcelKey here = ParcelAt(model, entry.Start());
    if (level == 0 || !here.IsValid()) return false;
    const RangeData previous = ParagraphAround(model, entry.Start() - 1);
    const RangeData next = ParagraphAround(model, entry.End());
    // The paragraph after next matters only for an orphan. When it cannot be had, its level counts
    // as 0, which is never deeper than a topic level of 1 or more, so no orphan is found.
    const RangeData afterNext = next.Start() >= 0 ? ParagraphAround(model, next.End()) : RangeData();
    if (previous.Start() < 0 || next.Start() < 0) return false;
    const int32 previousLevel = TopicLevel(model, previous.Start());
    const int32 nextLevel = TopicLevel(model, next.Start());
    const int32 afterNextLevel = afterNext.Start() >= 0 ? TopicLevel(model, afterNext.Start()) : 0;
    if (previousLevel < 1 || nextLevel < 1) return false;
    const ParcelKey previousParcel = ParcelAt(model, previous.Start());
    const ParcelKey nextParcel = ParcelAt(model, next.Start());
    const bool widowed =
        previousParcel.IsValid() && here != previousParcel && nextLevel < level && previousLevel <= level;
    const bool orphaned = nextParcel.IsValid() && here != nextParcel && nextLevel > level && afterNextLevel > level &&
                          previousLevel >= level;
    if (!widowed && !orphaned) return false;
    widow = widowed;
    return true;
}

}  // namespace corvane::model
