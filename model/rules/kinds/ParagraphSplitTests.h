// Tests that the paragraph widow and orphan kinds share: whether a column break leaves a paragraph's first
// line alone at a column's bottom (an orphaned line) or its last line alone at the top of the next column
// (a widowed line), and whether a story is a generated table of contents.
#pragma once

#include "base/UIDRef.h"
#include "text/TextRange.h"

namespace corvane::model {

// The lines at one end of a paragraph that a break leaves alone, as the page shows them.
struct LoneLines {
    int32 count = 0;         // 0 when none stand alone; otherwise 1, or 2 across a page break
    bool pageBreak = false;  // a page break, not only a column break, parts them from the paragraph's others
};

// The lines of the paragraph of `range` (its start to its last character, end - 1) that stand alone: in the
// first parcel for `orphan`, in the last parcel otherwise. One line alone counts; across a page break two
// lines alone count as well, unless the story is overset. None for a paragraph that lies in one parcel, that
// anchors a table, or whose composition cannot be read.
LoneLines FindLoneLines(const Host::TextRange& range, bool16 orphan);

// Whether FindLoneLines finds lines alone.
bool16 IsContainOrphanOrWidowsLineInParagraph(const Host::TextRange& range, bool16 orphan);

// Whether the range's story is a table of contents generated from one of the workspace's contents styles
// (stories shown in no frame are passed over). `entryStyles` gets the entry styles of the contents styles
// walked, each once.
bool16 IsTOCEntry(const Host::TextRange& range, UIDList& entryStyles);

// The violation text (a localisation key) of a paragraph whose first or last lines stand alone, saying which
// end, how many lines and whether a column or a page breaks them off; the first lines win when both ends
// stand alone. Nil when neither does, and for the paragraphs of a generated table of contents.
const char* ParagraphSplitViolation(const Host::TextRange& range);

}  // namespace corvane::model
