// Taking tracked changes back out of text: every attribute that a run's tracker records under a change
// type is set back by the recorded amount, through the same tracked application that made the change, so
// the tracker's entries cancel out.
#pragma once

#include "model/interfaces/IPellixChangesTracker.h"
#include "text/TextRange.h"

#include <initializer_list>

class IDocument;

namespace corvane::model {

// Removes the changes of each type in `types` (in that order) from the range; an insertion point stands for
// its paragraph. kSuccess, or kFailure when the text or a strand cannot be had or a run fails.
ErrorCode RemoveTrackedChanges(const Host::TextRange& range,
                               std::initializer_list<IPellixChangesTracker::PellixChangesType> types);
// The facade's removal: kRuleFixChanges together with copy-fit changes; kCopyfitChanges alone.
ErrorCode RemoveChanges(const Host::TextRange& range, IPellixChangesTracker::PellixChangesType type);
// Removes the rule-fix changes (copy-fit changes stay) from every story of a document, in one command
// sequence. A failure of any story is the result; the other stories are handled all the same.
ErrorCode RemoveRuleFixChangesFromDoc(const IDocument* document);
// The tracker that describes the changes at the range (an insertion point: its paragraph): the first
// tracker found there that holds changes, the character run's before the paragraph's. No reference.
IPellixChangesTracker* GetChangesTracker(const Host::TextRange& range);

}  // namespace corvane::model
