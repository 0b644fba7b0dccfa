// Where the tracked changes of a range of text are kept: the change trackers of its character runs and of its
// paragraphs (attributes of the text), found together.
#pragma once

#include "model/interfaces/IPellixChangesTracker.h"

#include "text/TextRange.h"

class AttributeBossList;
class ITextModel;

namespace corvane::model {

// The range whose changes are meant: an insertion point widens to its paragraph.
RangeData TrackedWorkRange(const ITextModel* model, const Host::TextRange& range);
// The trackers at the range (see TrackedWorkRange), the character runs' before the paragraphs'; false when the
// text cannot be read or holds none.
bool FindChangeTrackers(const Host::TextRange& range, AttributeBossList* found);
// The first tracker at the range that holds copy-fit changes: where the text's copy-fit level is read, whatever
// rule fixes a run of it holds besides. No reference (the text holds the tracker); nil when none does.
IPellixChangesTracker* GetCopyfitTracker(const Host::TextRange& range);

}  // namespace corvane::model
