// What the selection suite needs of the host's selection besides its own targets: the text that a selected
// text frame shows, selecting text, and the rule runner that a style, story or document has.
#pragma once

#include "base/UIDRef.h"
#include "objmodel/IPMUnknown.h"
#include "text/ITextModel.h"
#include "text/TextRange.h"

#include <optional>

class IDocument;
class IPellixRuleRunner;
class IVessaStyle;

namespace corvane::model {

// The text of a text frame: its story and the range the frame holds.
struct FrameText {
    InterfacePtr<ITextModel> model;
    UIDRef story;
    RangeData range;
};

// The page-item utility's type of a page item (1: a text frame).
int32 PageItemType(const UIDRef& item);
// The text of the page item's first text frame: nothing when the item has no hierarchy, no text frame or
// the frame no story. The range is [max(start, 0), max(start + span, start)].
std::optional<FrameText> TextOfFrameItem(const UIDRef& item);

// The spread of `document` that the front window shows: where a search starts when nothing is selected. The
// document's first spread when no window shows one of its spreads (a script, the command line); the null
// reference without a spread.
UIDRef SpreadInView(IDocument* document);
// The first text a reader meets on `spread` or, when it shows none, on the spreads after it, going round to the
// document's first spread; invalid when no spread shows text.
Host::TextRange FirstTextFromSpread(const UIDRef& spread);

// Selects `range` of `story` through the active selection's text selection: true on success.
bool SelectText(const UIDRef& story, const RangeData& range);
// Deselects everything, then puts an insertion point at `index` of the story: false without an active
// selection.
bool PutInsertionPointAt(const UIDRef& story, TextIndex index);
// Deselects everything in the active selection (nothing without one).
void DeselectAll();

// The runner of the document that holds the style (with a reference); nil when there is none.
IPellixRuleRunner* QueryRunnerOfStyle(IVessaStyle* style);
// The runner of the document whose database holds `object`; nil when there is none.
IPellixRuleRunner* QueryRunnerOfDataBase(IDataBase* db);

// A self-made change of the selection: while one is alive, the suite does not pass selection changes on to
// the runner, since they are the suite's own (putting back the user's selection after a search, selecting
// what the search found) and must not reset what the runner just found.
class SelfMadeSelection {
public:
    SelfMadeSelection();
    ~SelfMadeSelection();
    SelfMadeSelection(const SelfMadeSelection&) = delete;
    SelfMadeSelection& operator=(const SelfMadeSelection&) = delete;
    static bool InProgress();
};

}  // namespace corvane::model
