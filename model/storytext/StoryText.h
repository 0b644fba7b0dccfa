// What the rule runner asks of a story's text and composition: ranges and paragraphs, story threads and
// their dictionaries, parcels and overset text, the kind of text at an index, master-page stories and the
// find options a search follows. Every answer is total: a range without a text model, an index of -1
// or in overset text answers "none" (an invalid range, -1, false, nil).
#pragma once

#include "model/interfaces/IPellixRule.h"

#include "base/UIDRef.h"
#include "layout/ParcelKey.h"
#include "text/ITextModel.h"
#include "text/TextRange.h"

#include <algorithm>

class IPellixPreferences;
class ITextParcelList;

namespace corvane::model {

// The range's start and end; -1 for a range that is not valid.
inline TextIndex StartOf(const Host::TextRange& range) { return range.IsValid() ? range.Start() : -1; }
inline TextIndex EndOf(const Host::TextRange& range) { return range.IsValid() ? range.End() : -1; }
// The text model of a range (nil for none).
inline InterfacePtr<ITextModel> ModelOf(const Host::TextRange& range) {
    return InterfacePtr<ITextModel>(range.GetModel(), UseDefaultIID());
}
// A valid range of a text model.
bool IsUsable(const Host::TextRange& range);
// The two ranges lie in the same story.
inline bool SameStory(const Host::TextRange& a, const Host::TextRange& b) {
    return a.GetModel() && a.GetModel() == b.GetModel();
}
// The paragraph holding `index` (its mark included); an invalid range when there is none.
Host::TextRange ParagraphAt(const ITextModel* model, TextIndex index);
// The range without the paragraph mark that ends its story thread, when it ends there and holds more than that
// mark. Every range the runner reports or selects takes this form, since a selection never holds that mark: a
// violation found by a step search and the same one found by a batch search are then one range.
Host::TextRange WithoutThreadEnd(const Host::TextRange& range);
// From `start` (its thread's start with `wholeThread`) to the end of the thread holding it, without the mark that
// ends the thread: the text of the story and to-the-end-of-story scopes. Invalid when `start` lies in no thread.
Host::TextRange ThreadRangeFrom(ITextModel* model, TextIndex start, bool wholeThread);
// A caret at `index` in the model's story.
inline Host::TextRange CaretAt(const ITextModel* model, TextIndex index) {
    return Host::TextRange(model, RangeData(index, index));
}

// Where to look up what holds a caret: a caret behind the story's last character lies in the last thread.
inline TextIndex LookupIndex(const ITextModel* model, TextIndex index) {
    return model ? std::min(index, model->TotalLength() - 1) : -1;
}

// The story thread holding `index`; false when none does.
bool ThreadAt(const ITextModel* model, TextIndex index, StoryThreadInfo* thread);
// The text a thread dictionary covers: from its first thread's start to its last thread's end.
bool DictionaryRange(const ITextModel* model, UID dictionary, TextIndex* start, TextIndex* end);
// The dictionary after `dictionary` in the story's thread order (forward), or the one before it (backward);
// kInvalidUID at either end.
UID NeighbourDictionary(const ITextModel* model, UID dictionary, bool forward);

// The overset start of the thread holding `index` (the first index its parcels do not hold); -1 when the
// thread fits or has no parcel list.
TextIndex OversetStartAt(const ITextModel* model, TextIndex index);
// True when a parcel holds the character at `index`.
bool IsComposed(const ITextModel* model, TextIndex index);
// The last index that a parcel of the thread holding `index` shows: the overset start - 1, else the thread's
// last index; -1 without a parcel list or thread. `threadStart` gets the thread's start.
TextIndex LastVisibleIndex(const ITextModel* model, TextIndex index, TextIndex& threadStart);

// What kind of text a story index lies in.
enum class TextKind { kNone, kPrimary, kFootnote, kTableCell, kOther };
TextKind KindOfText(const ITextModel* model, TextIndex index);
// Where a reader meets the text at `index` in the story's main text: the index itself there, the position of its
// reference for a footnote's text and of its table's anchor for a cell's; -1 for text of no such thread.
TextIndex ReadingIndexOf(const ITextModel* model, TextIndex index);

// A story shown in a frame that lies on a master spread.
bool IsMasterPageStory(const ITextModel* model);

// The category of a rule kind (the catalogue's); kNoRuleCategory for no kind.
IPellixRule::RuleCategory CategoryOf(ClassID ruleKind);

// The find options a search of the database's text follows (footnotes, tables and master pages in or out), with
// a reference: those of the document's own workspace, whichever document is in front, so that a document is
// searched alike on every road; the host's active workspace's when the database has none. Nil when neither has.
IPellixPreferences* QuerySearchPreferences(IDataBase* db);

}  // namespace corvane::model
