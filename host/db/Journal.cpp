/*
 * Forwards journal calls to the single registered Keeper. Without one, the mode is kUnrecorded,
 * FirstTouch answers false, Forget does nothing, and Record only marks databases modified.
 */
#include "db/Journal.h"

#include "objmodel/IDataBase.h"

namespace host::db::Journal {

namespace {
Keeper* gKeeper = nullptr;
}  // namespace

void SetKeeper(Keeper* keeper) { gKeeper = keeper; }

Mode CurrentMode() { return gKeeper ? gKeeper->CurrentMode() : Mode::kUnrecorded; }
bool IsRecording() { return CurrentMode() == Mode::kRecording; }
bool IsSwapping() { return CurrentMode() == Mode::kSwapping; }

void MarkModified(IDataBase* db) {
    if (!db) return;
    // The keeper remembers the flag before it is overwritten, so that a step that changed nothing
    // can restore it.
    if (gKeeper) gKeeper->RememberModified(db);
    db->SetModified(kTrue);
}

void Record(std::unique_ptr<JournalEntry> entry) {
    if (!entry) return;
    // A database being set up, loaded or closed records nothing and stays unmodified.
    if (entry->GetDataBase() && !entry->GetDataBase()->IsJournalled()) return;
    // kSwapping and kSilent drop the entry. kUnrecorded marks the database but drops the entry.
    // kRecording marks it and hands ownership to the keeper, which exists here because only a
    // keeper reports kRecording.
    switch (CurrentMode()) {
    case Mode::kSwapping:
    case Mode::kSilent: return;
    case Mode::kUnrecorded: MarkModified(entry->GetDataBase()); return;
    case Mode::kRecording:
        MarkModified(entry->GetDataBase());
        gKeeper->Append(std::move(entry));
        return;
    }
}

bool FirstTouch(const IDataBase* db, UID uid) { return gKeeper && gKeeper->FirstTouch(db, uid); }

void Forget(const IDataBase* db) {
    if (gKeeper) gKeeper->Forget(db);
}

}  // namespace host::db::Journal
