// The combined widow or orphan rule's own tests of generated lists, simpler than those of the contents and
// index kinds and without options.
#pragma once

#include "base/UIDRef.h"
#include "text/TextRange.h"

namespace corvane::model {

// A contents entry standing alone at the top of a column: the last entry of a group, followed by an entry of
// a style that `entryStyles` (the entry styles of the contents styles, in order) lists before the entry's own
// style, and preceded by an entry in another column. Only widowed entries are found.
bool FindWidowedContentsEntry(const Host::TextRange& entry, const UIDList& entryStyles);

// An index topic entry (levels 1 to 4; section headings and other paragraphs are none) cut off by a column
// break: widowed when it starts a column after an entry of its level or deeper and before a shallower one,
// orphaned when it ends a column before two deeper entries and after one of its level or shallower.
// `widow` tells which; a widowed entry wins when both hold.
bool FindCutOffIndexEntry(const Host::TextRange& entry, bool& widow);

}  // namespace corvane::model
