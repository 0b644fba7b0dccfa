// The frame-level searches of the selection suite: they select what they find and change nothing else.
#pragma once

#include "base/UIDRef.h"

class IDocument;

namespace corvane::model {

// Selects the next paragraph of `story` from `start` (nil: 0) whose last line is a runt of fewer than
// `maximum` characters: 1 when one was found and selected.
bool16 SelectNextOrphan(const UIDRef& story, int32 maximum, int32* start);
// Selects the text of the next overset table cell of `story` (behind the selected cells, or from the first
// table that ends at or after `start`), else the last frame of the story when the story is overset and the
// selection is not at its end already: 1 when something was selected. `ignoreTable` searches as if no cells
// were selected.
CORVANE_MODEL_EXPORT bool16 SelectNextOverset(const UIDRef& story, bool16 ignoreTable, int32* start);
// Whether a story's overset text is looked for behind the selection in it (a selection that reaches the story's
// end has nothing behind it) or in the whole story, as when a search goes round to a story met before.
enum class OversetFrom { kBehindSelection, kWholeStory };
bool16 SelectOversetOf(const UIDRef& story, bool16 ignoreTable, int32* start, OversetFrom from);
// The same through the document's stories in reading order, from the selection (from the first text on the
// spread in view when nothing is selected); at the end the user is asked whether to go on from the start, where
// the stories met before are searched whole. `found`: 1 when something was selected or the user chose not to go
// on (nothing more is to be said). 1 when the document or the active selection cannot be had.
ErrorCode SelectNextOrphanInDocument(IDocument* document, int32 maximum, bool16& found);
ErrorCode SelectNextOversetInDocument(IDocument* document, bool16& found);

}  // namespace corvane::model
