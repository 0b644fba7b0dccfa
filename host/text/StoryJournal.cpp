/*
 * Makes the journal entries that undo and redo story changes. Each entry holds a story core and
 * the value a StoryData primitive returned when the change was made. Swap first looks the story up
 * again by database and UID, when both are set, so it works on the live core. SwapStory then
 * applies the same primitive with the stored value, notifies the core and keeps what the primitive
 * returned. A second Swap therefore reverses the first, and one entry serves both undo and redo.
 */
#include "text/StoryJournal.h"

#include <utility>

namespace host::text {

namespace {

// Entries find their story by database and UID when they swap: a story deleted and brought back by undo is a
// new object with a new core. Stories outside a database keep the core they were recorded with.
class StoryEntry : public host::db::JournalEntry {
public:
    // The database and UID are read through fCore after it has been moved in; this works only
    // because fCore is declared before fDataBase and fUID.
    explicit StoryEntry(StoryCorePtr core) : fCore(std::move(core)), fDataBase(fCore->db), fUID(fCore->uid) {}
    IDataBase* GetDataBase() const override { return fDataBase; }
    void Swap() final {
        // If the model can't be found or has no core, the entry keeps the core it already holds.
        if (fDataBase && fUID.IsValid()) {
            InterfacePtr<ITextModel> model(fDataBase, fUID, UseDefaultIID());
            if (StoryCorePtr current = GetStoryCore(model)) fCore = current;
        }
        SwapStory();
    }

protected:
    virtual void SwapStory() = 0;
    StoryCorePtr fCore;
    IDataBase* fDataBase;
    UID fUID;
};

// A replacement of text: swapping puts the removed content back and keeps what it takes out.
class TextEditEntry final : public StoryEntry {
public:
    TextEditEntry(StoryCorePtr core, int32 thread, int32 pos, int32 insLen, Piece removed)
        : StoryEntry(std::move(core)), fThread(thread), fPos(pos), fInsLen(insLen), fRemoved(std::move(removed)) {}
    void SwapStory() override {
        // Worked example: 3 characters replaced by 5 at position 10 gives back = 3 and fInsLen =
        // 5. The thread shrinks by 2, [10, 15) becomes the 3 old characters and the notify carries
        // a delta of -2. Afterwards fInsLen = 3 and fRemoved holds the 5 characters, so the next
        // swap grows the thread by 2 again.
        const int32 back = static_cast<int32>(fRemoved.text.size());
        // The thread length is adjusted before ReplaceRange because ReplaceRange needs the thread
        // records to describe the result already.
        fCore->data.AddThreadLength(fThread, back - fInsLen);
        Piece taken = fCore->data.ReplaceRange(fPos, fInsLen, fRemoved);
        fCore->Notify(fPos, back, back - fInsLen);
        fInsLen = back;
        fRemoved = std::move(taken);
    }

private:
    int32 fThread, fPos, fInsLen;
    Piece fRemoved;
};

class CharAttrEntry final : public StoryEntry {
public:
    CharAttrEntry(StoryCorePtr core, int32 pos, CharSegs segs)
        : StoryEntry(std::move(core)), fPos(pos), fSegs(std::move(segs)) {}
    void SwapStory() override {
        // The runs handed back cover the span just set, so their summed length is the span to
        // notify; the delta is 0 because the text length does not change.
        fSegs = fCore->data.SetCharSegs(fPos, fSegs);
        int32 len = 0;
        for (const auto& s : fSegs) len += s.len;
        fCore->Notify(fPos, len, 0);
    }

private:
    int32 fPos;
    CharSegs fSegs;
};

class ParaAttrEntry final : public StoryEntry {
public:
    ParaAttrEntry(StoryCorePtr core, int32 pos, int32 len, std::vector<ParaVal> vals)
        : StoryEntry(std::move(core)), fPos(pos), fLen(len), fVals(std::move(vals)) {}
    void SwapStory() override {
        // Paragraph values carry no lengths, so the span given at construction is reused for the
        // notify.
        fVals = fCore->data.SetParaVals(fPos, fVals);
        fCore->Notify(fPos, fLen, 0);
    }

private:
    int32 fPos, fLen;
    std::vector<ParaVal> fVals;
};

// A story thread added (present) or removed: swapping removes or puts back the thread with its content.
class ThreadEntry final : public StoryEntry {
public:
    ThreadEntry(StoryCorePtr core, int32 ordinal, ThreadRec rec, Piece piece, bool present)
        : StoryEntry(std::move(core)), fOrdinal(ordinal), fRec(rec), fPiece(std::move(piece)), fPresent(present) {}
    void SwapStory() override {
        StoryData& d = fCore->data;
        // Read before any record changes. For a removal it is where the thread begins; for a
        // put-back it is where the thread now at that ordinal begins, and the restored thread goes
        // in front of it.
        const int32 pos = d.ThreadStart(fOrdinal);
        if (fPresent) {
            const int32 len = d.Thread(fOrdinal).length;
            // The thread length is zeroed, the text removed and only then the record erased, which
            // keeps the records in step with the text that ReplaceRange expects.
            d.AddThreadLength(fOrdinal, -len);
            fPiece = d.ReplaceRange(pos, len, Piece{});
            d.EraseThreadRecord(fOrdinal);
            fCore->Notify(pos, 0, -len);
        } else {
            const int32 len = static_cast<int32>(fPiece.text.size());
            // The record's length comes from the content being restored, so the record and the
            // text agree before ReplaceRange inserts it.
            fRec.length = len;
            d.InsertThreadRecord(fOrdinal, fRec);
            // Nothing is removed (length 0), so the returned piece is discarded.
            d.ReplaceRange(pos, 0, fPiece);
            fCore->Notify(pos, len, len);
        }
        fPresent = !fPresent;
    }

private:
    int32 fOrdinal;
    ThreadRec fRec;
    Piece fPiece;
    bool fPresent;
};

class FrameListEntry final : public StoryEntry {
public:
    FrameListEntry(StoryCorePtr core, UID old) : StoryEntry(std::move(core)), fOld(old) {}
    // Swaps the current frame list with the stored one; no notify is sent for this change.
    void SwapStory() override { std::swap(fCore->frameList, fOld); }

private:
    UID fOld;
};

}  // namespace

// Each factory moves the core and the recorded content into the new entry.
std::unique_ptr<host::db::JournalEntry> NewTextEditEntry(StoryCorePtr core, int32 thread, int32 pos, int32 insLen,
                                                         Piece removed) {
    return std::make_unique<TextEditEntry>(std::move(core), thread, pos, insLen, std::move(removed));
}

std::unique_ptr<host::db::JournalEntry> NewCharAttrEntry(StoryCorePtr core, int32 pos, CharSegs segs) {
    return std::make_unique<CharAttrEntry>(std::move(core), pos, std::move(segs));
}

std::unique_ptr<host::db::JournalEntry> NewParaAttrEntry(StoryCorePtr core, int32 pos, int32 len,
                                                         std::vector<ParaVal> vals) {
    return std::make_unique<ParaAttrEntry>(std::move(core), pos, len, std::move(vals));
}

std::unique_ptr<host::db::JournalEntry> NewThreadEntry(StoryCorePtr core, int32 ordinal, ThreadRec rec, Piece piece,
                                                       bool present) {
    return std::make_unique<ThreadEntry>(std::move(core), ordinal, rec, std::move(piece), present);
}

std::unique_ptr<host::db::JournalEntry> NewFrameListEntry(StoryCorePtr core, UID old) {
    return std::make_unique<FrameListEntry>(std::move(core), old);
}

}  // namespace host::text
