// The journal of changes made inside commands: the ground of rollback, abort, undo and redo.
//
// Every change of persistent data is recorded as an entry that can swap the data back: a persistent
// object's before-image, an object created or deleted, or an inverse text operation. Swap() exchanges the
// state now in effect with the state the entry holds, so the same entry serves undo (swap back) and redo
// (swap forward). Cost is proportional to what changed, never to the size of a database or a story.
#pragma once

#include "base/CoreTypes.h"

#include <memory>

class IDataBase;

class JournalEntry {
public:
    virtual ~JournalEntry() = default;
    // Exchanges the recorded state with the current one.
    virtual void Swap() = 0;
    // The database the entry changes (its modified flag follows the entry).
    virtual IDataBase* GetDataBase() const = 0;
    // True when the entry no longer changes anything (e.g. a before-image equal to the current data);
    // such entries are dropped when a command ends, so a command that changed nothing leaves no undo step.
    virtual bool IsNoOp() const { return false; }
};

namespace Journal {
// True while a command or command sequence is open: changes should be recorded.
bool IsRecording();
// True while the journal itself is swapping entries (rollback, undo, redo): record nothing then.
bool IsSwapping();
// Records an entry in the innermost open command or sequence. Without one the entry is discarded (the
// change is not undoable). Marks the entry's database modified.
void Record(std::unique_ptr<JournalEntry> entry);
}  // namespace Journal
