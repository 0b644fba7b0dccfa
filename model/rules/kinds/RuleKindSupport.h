// Small steps that many rule kinds share: the owning style, the workspace of a range, the paragraph around
// an index, and writing the range a kind reports.
#pragma once

#include "layout/ParcelKey.h"
#include "model/interfaces/IPellixPreferences.h"
#include "model/interfaces/IPellixRule.h"
#include "model/interfaces/IVessaStyle.h"
#include "text/TextRange.h"

class ITextModel;
class IWorkspace;

namespace corvane::model {

// The rule's owning style; nil when it cannot be opened.
InterfacePtr<IVessaStyle> QueryOwningStyle(const IPellixRule* rule);

// The workspace of the database that holds the range's story; nil without one.
InterfacePtr<IWorkspace> QueryRangeWorkspace(const Host::TextRange& range);

// The fitting preferences of the workspace of the range's database; nil without them.
InterfacePtr<IPellixPreferences> QueryRangePreferences(const Host::TextRange& range);

// The preferences of a widow and orphan test that may run on `range`: the rule has options, the range's start
// is composed, and the workspace's preferences switch widow and orphan checking on. Nil otherwise: the test
// then answers fixed and writes nothing.
InterfacePtr<IPellixPreferences> QueryWidowOrphanChecking(const IPellixRule* rule, const Host::TextRange& range);

// The paragraph holding `index` ([start, end)); an invalid range (-1, -1) for an index outside the story.
RangeData ParagraphAround(const ITextModel* model, TextIndex index);

// The story's primary text (its main thread, without footnote and table text).
RangeData PrimaryText(const ITextModel* model);

// The parcel holding the character at `index`, composing through it; an invalid key for an index outside the
// story or in overset text.
ParcelKey ParcelAt(const ITextModel* model, TextIndex index);

// The text a repair of a violation on `range` works on: from the start of the text column (parcel) that
// holds the range's start, or of the column `columnsBefore` columns before that one (as far back as the
// thread's first), to the range's end, so that the repair changes only the text of the columns the violation
// touches. The range itself when its start is not composed.
RangeData RepairWorkingRange(const ITextModel* model, const Host::TextRange& range, int32 columnsBefore = 0);

// Writes `range` to `out` (when given) with its start and end held at 0 or above.
void PutRange(RangeData* out, const RangeData& range);

}  // namespace corvane::model
