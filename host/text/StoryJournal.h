// Journal entries of story changes (text-internal): each swaps a story back to its state before a change
// (text replaced, character or paragraph attributes set, a story thread added or removed, a new frame list)
// and keeps what it takes out, so the same entry serves undo and redo.
#pragma once

#include "db/Journal.h"
#include "text/StoryCore.h"

#include <memory>
#include <vector>

namespace host::text {

// Text [pos, pos + insLen) of thread `thread` replaced the content `removed`.
std::unique_ptr<host::db::JournalEntry> NewTextEditEntry(StoryCorePtr core, int32 thread, int32 pos, int32 insLen,
                                                         Piece removed);
// Character attributes from `pos` were `segs`.
std::unique_ptr<host::db::JournalEntry> NewCharAttrEntry(StoryCorePtr core, int32 pos, CharSegs segs);
// Paragraph attributes of [pos, pos + len) were `vals`.
std::unique_ptr<host::db::JournalEntry> NewParaAttrEntry(StoryCorePtr core, int32 pos, int32 len,
                                                         std::vector<ParaVal> vals);
// Story thread `ordinal` (record `rec`) was added (`present`) or removed with its content `piece`.
std::unique_ptr<host::db::JournalEntry> NewThreadEntry(StoryCorePtr core, int32 ordinal, ThreadRec rec, Piece piece,
                                                       bool present);
// The story's frame list was `old`.
std::unique_ptr<host::db::JournalEntry> NewFrameListEntry(StoryCorePtr core, UID old);

}  // namespace host::text
