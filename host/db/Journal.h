// The journal of changes made inside commands: the ground of rollback, abort, undo and redo.
//
// Every change of persistent data is recorded as an entry that can swap the data back: a persistent
// object's before-image, an object created or deleted, or an inverse text operation. Swap() exchanges the
// state now in effect with the state the entry holds, so the same entry serves undo (swap back) and redo
// (swap forward). Cost is proportional to what changed, never to the size of a database or a story.
//
// Entries go to the innermost open level (a command being processed or an open command sequence). When a
// level ends, its entries join the level around it; when the outermost level ends, entries that changed
// nothing (IsNoOp) are dropped and the rest become one undo step. Rolling back a level (a failed command, an
// aborted sequence) swaps its entries in reverse order and discards them.
#pragma once

#include "base/CoreTypes.h"

#include <memory>

class IDataBase;

namespace host::db {

class JournalEntry {
public:
    virtual ~JournalEntry() = default;
    // Exchanges the recorded state with the current one.
    virtual void Swap() = 0;
    // The database the entry changes (its modified flag follows the entry). Entries of a database are
    // discarded when the database closes.
    virtual IDataBase* GetDataBase() const = 0;
    // True when the entry no longer changes anything (e.g. a before-image equal to the current data);
    // such entries are dropped when the outermost level ends, so a command that changed nothing leaves no
    // undo step.
    virtual bool IsNoOp() const { return false; }
    // Called instead of Swap when the entry is dropped as a no-op (e.g. to restore a dirty flag).
    virtual void DroppedAsNoOp() {}
    // For a persistent object's before-image: the object's UID (kInvalidUID for other entries). When a level
    // ends, its before-images of objects that the enclosing level has already recorded are redundant and
    // dropped, so every step holds at most one before-image per object.
    virtual UID GetImageUID() const { return kInvalidUID; }
};

namespace Journal {
// True while a command or command sequence is open and records changes (not inside a kNoUndo command).
bool IsRecording();
// True while the journal itself is swapping entries (rollback, undo, redo): record nothing then.
bool IsSwapping();
// Records an entry in the innermost open command or sequence and marks the entry's database modified.
// Without an open level the entry is discarded (the change is not undoable) but the database is still
// marked modified. While swapping, or inside a kNoUndo command, the entry is discarded and nothing is
// marked.
void Record(std::unique_ptr<JournalEntry> entry);

// For databases (host internal).
enum class Mode {
    kSwapping,    // the journal is swapping entries: change nothing, record nothing
    kSilent,      // inside a kNoUndo command: record nothing, mark nothing
    kUnrecorded,  // no level is open: mark the database modified, record nothing
    kRecording    // record and mark
};
Mode CurrentMode();
// True the first time `uid` of `db` is touched in the innermost open level (its before-image is then
// recorded); false afterwards, and false when the object was created in this level.
bool FirstTouch(const IDataBase* db, UID uid);
// Marks `db` modified; inside a level, the flag it had before is remembered so that a step that changed
// nothing can restore it.
void MarkModified(IDataBase* db);
// Discards every entry, open or in the undo history, that belongs to `db` (the database is closing).
void Forget(const IDataBase* db);

// The keeper of the levels that entries go to, undo steps and the swapping: command processing, in the
// layer above, registers itself when the host library loads. Without a keeper no level is ever open:
// nothing is recorded and changes only mark their database modified.
class Keeper {
public:
    virtual ~Keeper() = default;
    virtual Mode CurrentMode() const = 0;
    // Adds an entry to the innermost open level (called in kRecording mode only).
    virtual void Append(std::unique_ptr<JournalEntry> entry) = 0;
    virtual bool FirstTouch(const IDataBase* db, UID uid) = 0;
    // Remembers the modified flag `db` has now, unless the outermost open level remembered one already
    // (nothing when no level is open).
    virtual void RememberModified(IDataBase* db) = 0;
    virtual void Forget(const IDataBase* db) = 0;
};
void SetKeeper(Keeper* keeper);
}  // namespace Journal

}  // namespace host::db
