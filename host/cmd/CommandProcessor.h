// Host-internal control of command processing (the session and the notification layer use it).
#pragma once

#include "base/CoreTypes.h"

class IDataBase;

namespace host::cmd::CommandProcessor {
// True while a command is being processed or a command sequence is open.
bool IsOpen();
// Forgets the undo and redo history (a new session, a new or opened document's set-up steps).
void ClearHistory();
// The database was just saved: undo and redo that bring it back to the state saved leave it unmodified (as a new
// or opened document is at the start of the history). A change made outside any command (no undo step) keeps it
// modified until the next save.
void NoteSaved(const IDataBase* db);
// Drops open levels (without rolling them back), the history and the global error code: the session ends.
void Reset();

// Called each time the outermost command or sequence has ended, after its undo step is made. The
// notification layer, above this one, registers its delivery of lazy notifications here.
using EndHandler = void (*)();
void AddOutermostEndHandler(EndHandler handler);

// Called after each undo (`undone` true) or redo, once the step's broadcasts were made again.
using HistoryHandler = void (*)(bool undone);
void AddHistoryHandler(HistoryHandler handler);

// Broadcasts and undo. The notification layer records here each broadcast on the subject of a persistent object
// (`db`, `uid`); one made while a recorded command or sequence is open becomes part of its undo step. Undo and
// redo of the step make its broadcasts again, in the order they were made, on the objects that exist after the
// step is undone or redone, through the rebroadcaster the notification layer sets. The changer passed again is
// the command that made the broadcast when it passed itself, else nil.
using Rebroadcaster = void (*)(IDataBase* db, UID uid, ClassID change, PMIID protocol, void* changedBy);
void SetRebroadcaster(Rebroadcaster rebroadcaster);
void RecordBroadcast(IDataBase* db, UID uid, ClassID change, PMIID protocol, void* changedBy);
}  // namespace host::cmd::CommandProcessor
