// Tests that the paragraph widow and orphan kinds share: whether a column break leaves a paragraph's first
// line alone at a column's bottom (an orphaned line) or its last line alone at the top of the next column
// (a widowed line), and whether a story is a generated table of contents.
#pragma once

#include "base/UIDRef.h"
#include "text/TextRange.h"

namespace corvane::model {

// Whether the paragraph of `range` (its start to its last character, end - 1) is split so that one line
// stands alone: in the first parcel for `orphan`, in the last parcel otherwise. Across a page break two
// lines alone count as well, unless the story is overset. False for a paragraph that lies in one parcel,
// that anchors a table, or whose composition cannot be read.
bool16 IsContainOrphanOrWidowsLineInParagraph(const Host::TextRange& range, bool16 orphan);

// Whether the range's story is a table of contents generated from one of the workspace's contents styles
// (stories shown in no frame are passed over). `entryStyles` gets the entry styles of the contents styles
// walked, each once.
bool16 IsTOCEntry(const Host::TextRange& range, UIDList& entryStyles);

}  // namespace corvane::model
