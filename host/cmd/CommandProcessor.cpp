// Command processing, command sequences, the journal of changes, undo and redo, and the global error code.
//
// Levels. Processing a command and beginning a sequence each open a level; levels nest. Changes are journalled
// in the innermost level (db/Journal.h). A level that ends joins its entries to the level around it; the
// outermost level, when it ends, drops the entries that changed nothing and makes the rest one undo step,
// named by the outermost named level (a sequence's key, else a command's name), or by the first named level
// inside it. A step that changed nothing is not made, and every database it marked modified gets back the
// flag it had when the outermost level began.
//
// The global error code. ProcessCommand saves a pending code, clears it, runs the command and, when the
// command succeeds, puts the saved code back: a pending code neither stops later commands nor is lost by
// them. When the command's Do leaves a code set, everything the command changed (nested commands included) is
// rolled back, the code stays set and ProcessCommand returns it. Ending a sequence with a code pending does
// not roll anything back; AbortCommandSequence does, and leaves the code as it is. An exception out of a
// command's Do is caught here and fails the command with its code (ErrorUtils::ErrorOfCaughtException).
#include "cmd/CommandProcessor.h"

#include "cmd/ICommand.h"
#include "db/Journal.h"
#include "objmodel/IDataBase.h"
#include "objmodel/ObjectModel.h"

#include <algorithm>
#include <map>
#include <new>
#include <set>
#include <vector>

namespace {

std::vector<host::cmd::CommandProcessor::HistoryHandler>& HistoryHandlers() {
    static std::vector<host::cmd::CommandProcessor::HistoryHandler> handlers;
    return handlers;
}

std::vector<host::cmd::CommandProcessor::EndHandler>& EndHandlers() {
    static std::vector<host::cmd::CommandProcessor::EndHandler> handlers;
    return handlers;
}

class Sequence final : public ICommandSequence {
public:
    explicit Sequence(bool abortable) : fAbortable(abortable) {}
    void SetName(const PMString& key) override { fName = key; }
    PMString GetName() const override { return fName; }
    bool16 IsAbortable() const override { return fAbortable; }

private:
    PMString fName;
    bool fAbortable;
};

using Entries = std::vector<std::unique_ptr<host::db::JournalEntry>>;

// A broadcast made on the subject of a persistent object while a recording level was open: undo and redo make it
// again, so that observers hear of the objects the step changes back and forth as they heard of the change.
struct Broadcast {
    IDataBase* db;
    UID uid;
    ClassID change;
    PMIID protocol;
    InterfacePtr<ICommand> changer;  // the command that broadcast it, when it passed itself as the changer
};
using Broadcasts = std::vector<Broadcast>;

struct Level {
    uint64 id = 0;
    ICommand* command = nullptr;         // the command being processed, or nil for a sequence
    std::unique_ptr<Sequence> sequence;  // the open sequence, or nil for a command
    bool recording = true;
    Entries entries;
    Broadcasts broadcasts;
    std::set<std::pair<const IDataBase*, UID>> touched;
    PMString innerName;                         // the first name of a level that ended inside this one
    std::map<IDataBase*, bool> modifiedBefore;  // outermost level only
};

struct UndoStep {
    PMString name;
    Entries entries;
    Broadcasts broadcasts;
    uint64 serial = 0;  // new for each state the step leaves (a step that takes more changes gets a new one)
};

// A database's clean point: the serial of the last undo step that changed it when it was saved (0: none), or
// kNeverClean once it changed without an undo step; undo and redo that bring it back there leave it unmodified.
constexpr uint64 kNeverClean = ~uint64(0);

struct State {
    std::vector<std::unique_ptr<Level>> levels;
    std::vector<UndoStep> undo, redo;
    std::map<const IDataBase*, uint64> cleanPoints;  // a database missing here is clean at 0
    int swapping = 0;
    uint64 nextID = 1;
    ErrorCode error = kSuccess;
    PMString errorMessage;  // what the code is about, when the one who set it said so
    host::cmd::CommandProcessor::Rebroadcaster rebroadcaster = nullptr;
};

State& S() {
    static auto* s = new State;  // its undo steps hold objects: ended by Session::End, not at exit
    return *s;
}

class SwapScope {
public:
    SwapScope() { ++S().swapping; }
    ~SwapScope() { --S().swapping; }
    SwapScope(const SwapScope&) = delete;
    SwapScope& operator=(const SwapScope&) = delete;
};

void SwapBackwards(Entries& entries) {
    SwapScope swapping;
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) (*it)->Swap();
}

void SwapForwards(Entries& entries) {
    SwapScope swapping;
    for (auto& e : entries) e->Swap();
}

int FindLevel(uint64 id) {
    auto& levels = S().levels;
    for (size_t i = 0; i < levels.size(); ++i)
        if (levels[i]->id == id) return static_cast<int>(i);
    return -1;
}

int FindSequence(const ICommandSequence* seq) {
    auto& levels = S().levels;
    if (!seq) return -1;
    for (size_t i = 0; i < levels.size(); ++i)
        if (levels[i]->sequence.get() == seq) return static_cast<int>(i);
    return -1;
}

PMString OwnName(Level& level) {
    if (level.sequence) return level.sequence->GetName();
    return level.command ? level.command->GetName() : PMString();
}

uint64 PushLevel(ICommand* command, std::unique_ptr<Sequence> sequence, bool recording) {
    auto& levels = S().levels;
    auto level = std::make_unique<Level>();
    level->id = S().nextID++;
    level->command = command;
    level->sequence = std::move(sequence);
    level->recording = recording && (levels.empty() || levels.back()->recording);
    levels.push_back(std::move(level));
    return levels.back()->id;
}

// The outermost level has ended: keep what changed as one undo step and restore the modified flags of
// databases it did not change after all.
void FinishOutermost(Level& level, ICommand::Undoability undoability) {
    Entries kept;
    for (auto& e : level.entries) {
        if (e->IsNoOp())
            e->DroppedAsNoOp();
        else
            kept.push_back(std::move(e));
    }
    std::set<const IDataBase*> changed;
    for (const auto& e : kept) changed.insert(e->GetDataBase());
    for (const auto& [db, before] : level.modifiedBefore)
        if (!changed.count(db)) db->SetModified(before);
    if (!kept.empty() && level.recording) {
        State& s = S();
        s.redo.clear();
        if (undoability == ICommand::kAutoUndo && !s.undo.empty()) {
            for (auto& e : kept) s.undo.back().entries.push_back(std::move(e));
            for (auto& b : level.broadcasts) s.undo.back().broadcasts.push_back(std::move(b));
            s.undo.back().serial = s.nextID++;
        } else {
            PMString name = OwnName(level);
            s.undo.push_back(UndoStep{name.empty() ? level.innerName : name, std::move(kept),
                                      std::move(level.broadcasts), s.nextID++});
        }
    }
    for (host::cmd::CommandProcessor::EndHandler handler : EndHandlers()) handler();
}

// Ends the innermost level, keeping its changes: they join the enclosing level, or become an undo step.
void EndTop(ICommand::Undoability undoability) {
    auto& levels = S().levels;
    std::unique_ptr<Level> level = std::move(levels.back());
    levels.pop_back();
    if (levels.empty()) {
        FinishOutermost(*level, undoability);
        return;
    }
    Level& parent = *levels.back();
    for (auto& e : level->entries) {
        const UID uid = e->GetImageUID();
        if (uid.IsValid() && parent.touched.count({e->GetDataBase(), uid})) continue;  // the parent's image is older
        parent.entries.push_back(std::move(e));
    }
    for (auto& b : level->broadcasts) parent.broadcasts.push_back(std::move(b));
    parent.touched.insert(level->touched.begin(), level->touched.end());
    if (parent.innerName.empty()) {
        PMString name = OwnName(*level);
        parent.innerName = name.empty() ? level->innerName : name;
    }
}

// Rolls back and removes the innermost level.
void AbortTop() {
    auto& levels = S().levels;
    SwapBackwards(levels.back()->entries);
    levels.back()->entries.clear();
    levels.back()->broadcasts.clear();
    levels.back()->touched.clear();
    if (levels.size() == 1) {
        EndTop(ICommand::kRegularUndo);
        return;
    }
    levels.pop_back();
}

// The serial of the last step of the undo history that changed `db`; 0 when none did.
uint64 LastStepOf(const IDataBase* db) {
    const auto& undo = S().undo;
    for (auto step = undo.rbegin(); step != undo.rend(); ++step)
        for (const auto& e : step->entries)
            if (e->GetDataBase() == db) return step->serial;
    return 0;
}

uint64 CleanPointOf(const IDataBase* db) {
    const auto& points = S().cleanPoints;
    const auto found = points.find(db);
    return found == points.end() ? 0 : found->second;
}

ErrorCode Undoable(bool undo) {
    State& s = S();
    auto& from = undo ? s.undo : s.redo;
    auto& to = undo ? s.redo : s.undo;
    if (!s.levels.empty() || from.empty()) return kFailure;
    UndoStep step = std::move(from.back());
    from.pop_back();
    if (undo)
        SwapBackwards(step.entries);
    else
        SwapForwards(step.entries);
    to.push_back(std::move(step));
    // A database the step changed is as it was saved when the history holds the steps it held then (each database
    // asked once: a step of a fix-all holds thousands of entries).
    std::set<IDataBase*> changed;
    for (const auto& e : to.back().entries)
        if (IDataBase* db = e->GetDataBase()) changed.insert(db);
    for (IDataBase* db : changed) db->SetModified(LastStepOf(db) != CleanPointOf(db));
    // The step's broadcasts again, on the objects that still exist after the swap; an observer may undo or run
    // commands meanwhile, so they are copied first.
    const Broadcasts again = to.back().broadcasts;
    if (s.rebroadcaster)
        for (const Broadcast& b : again)
            if (b.db && b.db->IsValidUID(b.uid)) s.rebroadcaster(b.db, b.uid, b.change, b.protocol, b.changer.get());
    for (host::cmd::CommandProcessor::HistoryHandler handler : HistoryHandlers()) handler(undo);
    return kSuccess;
}

void ForgetIn(Entries& entries, const IDataBase* db) {
    std::erase_if(entries, [db](const std::unique_ptr<host::db::JournalEntry>& e) { return e->GetDataBase() == db; });
}

// Drops the broadcasts on objects of `db`, and the changers whose targets lie in it (an observer would read them).
void ForgetIn(Broadcasts& broadcasts, const IDataBase* db) {
    std::erase_if(broadcasts, [db](const Broadcast& b) { return b.db == db; });
    for (Broadcast& b : broadcasts) {
        const UIDList* items = b.changer ? b.changer->GetItemList() : nullptr;
        if (items && items->GetDataBase() == db) b.changer.reset();
    }
}

}  // namespace

// ---- journal ---------------------------------------------------------------------------------------------

namespace {

using host::db::Journal::Mode;

// The journal's keeper: the levels of command processing take the entries, swapping is undo, redo and rollback.
class CommandJournal final : public host::db::Journal::Keeper {
public:
    Mode CurrentMode() const override {
        const State& s = S();
        if (s.swapping > 0) return Mode::kSwapping;
        if (s.levels.empty()) return Mode::kUnrecorded;
        return s.levels.back()->recording ? Mode::kRecording : Mode::kSilent;
    }
    void Append(std::unique_ptr<host::db::JournalEntry> entry) override {
        if (!S().levels.empty()) S().levels.back()->entries.push_back(std::move(entry));
    }
    bool FirstTouch(const IDataBase* db, UID uid) override {
        State& s = S();
        if (s.levels.empty()) return false;
        return s.levels.back()->touched.insert({db, uid}).second;
    }
    void RememberModified(IDataBase* db) override {
        State& s = S();
        if (!s.levels.empty())
            s.levels.front()->modifiedBefore.emplace(db, db->IsModified() != 0);
        else
            s.cleanPoints[db] = kNeverClean;  // a change no undo takes back: only a save makes it clean again
    }
    void Forget(const IDataBase* db) override {
        State& s = S();
        for (auto& level : s.levels) {
            ForgetIn(level->entries, db);
            ForgetIn(level->broadcasts, db);
            std::erase_if(level->touched, [db](const auto& key) { return key.first == db; });
            std::erase_if(level->modifiedBefore, [db](const auto& kv) { return kv.first == db; });
        }
        for (auto* steps : {&s.undo, &s.redo}) {
            for (auto& step : *steps) {
                ForgetIn(step.entries, db);
                ForgetIn(step.broadcasts, db);
            }
            std::erase_if(*steps, [](const UndoStep& step) { return step.entries.empty(); });
        }
        s.cleanPoints.erase(db);
    }
};

[[maybe_unused]] const bool gKeepsTheJournal = [] {
    static CommandJournal keeper;
    host::db::Journal::SetKeeper(&keeper);
    return true;
}();

}  // namespace

// ---- commands --------------------------------------------------------------------------------------------

namespace ErrorUtils {
void PMSetGlobalErrorCode(ErrorCode code, const PMString* message) {
    S().error = code;
    S().errorMessage = message && code != kSuccess ? *message : PMString();
}
ErrorCode PMGetGlobalErrorCode() { return S().error; }
PMString PMGetGlobalErrorMessage() { return S().errorMessage; }

ErrorCode ErrorOfCaughtException() noexcept {
    try {
        throw;
    } catch (const std::bad_alloc&) {
        return kOutOfMemoryError;
    } catch (...) {
        return kFailure;
    }
}
}  // namespace ErrorUtils

namespace CmdUtils {

ICommand* CreateCommand(ClassID cls) { return static_cast<ICommand*>(CreateObject(cls, IID_ICOMMAND)); }

ErrorCode ProcessCommand(ICommand* cmd) {
    if (!cmd) return kInvalidParameterError;
    State& s = S();
    const ErrorCode pending = s.error;
    const PMString pendingMessage = std::exchange(s.errorMessage, PMString());
    s.error = kSuccess;
    InterfacePtr<ICommand> hold(cmd, IID_ICOMMAND);  // the command stays alive while it runs
    const ICommand::Undoability undoability = cmd->GetUndoability();
    const uint64 id = PushLevel(cmd, nullptr, undoability != ICommand::kNoUndo);
    // An exception out of Do fails the command like an error code: its level and what Do left open unwind
    // below, and everything it changed is rolled back.
    ErrorCode result = ErrorUtils::CatchingExceptions([cmd] { return cmd->DoCommand(); });
    if (result == kSuccess) result = s.error;
    const int index = FindLevel(id);
    if (index >= 0) {
        // Sequences that Do left open end with the command.
        while (static_cast<int>(s.levels.size()) > index + 1) EndTop(ICommand::kRegularUndo);
        if (result != kSuccess)
            AbortTop();
        else
            EndTop(undoability);
    }
    if (result != kSuccess) {
        if (s.error != result) s.errorMessage = PMString();  // the message Do set belongs to another code
        s.error = result;
        return result;
    }
    s.error = pending;
    s.errorMessage = pendingMessage;
    return kSuccess;
}

ErrorCode ScheduleCommand(ICommand* cmd) { return ProcessCommand(cmd); }

ICommandSequence* BeginCommandSequence() {
    auto seq = std::make_unique<Sequence>(false);
    Sequence* p = seq.get();
    PushLevel(nullptr, std::move(seq), true);
    return p;
}

ICommandSequence* BeginAbortableCmdSeq() {
    auto seq = std::make_unique<Sequence>(true);
    Sequence* p = seq.get();
    PushLevel(nullptr, std::move(seq), true);
    return p;
}

ErrorCode EndCommandSequence(ICommandSequence* sequence) {
    const int index = FindSequence(sequence);
    if (index < 0) return kFailure;
    while (static_cast<int>(S().levels.size()) > index) EndTop(ICommand::kRegularUndo);
    return kSuccess;
}

void AbortCommandSequence(ICommandSequence* sequence) {
    const int index = FindSequence(sequence);
    if (index < 0) return;
    while (static_cast<int>(S().levels.size()) > index) AbortTop();
}

bool16 CanUndo() { return S().levels.empty() && !S().undo.empty(); }
bool16 CanRedo() { return S().levels.empty() && !S().redo.empty(); }
ErrorCode Undo() { return Undoable(true); }
ErrorCode Redo() { return Undoable(false); }
PMString GetUndoName() { return S().undo.empty() ? PMString() : S().undo.back().name; }
PMString GetRedoName() { return S().redo.empty() ? PMString() : S().redo.back().name; }
int32 GetUndoDepth() { return static_cast<int32>(S().undo.size()); }

int32 GetSequenceDepth() {
    const auto& levels = S().levels;
    return static_cast<int32>(
        std::count_if(levels.begin(), levels.end(), [](const auto& l) { return l->sequence != nullptr; }));
}

}  // namespace CmdUtils

namespace host::cmd::CommandProcessor {

bool IsOpen() { return !S().levels.empty(); }

void ClearHistory() {
    S().undo.clear();
    S().redo.clear();
    S().cleanPoints.clear();
}

void NoteSaved(const IDataBase* db) {
    if (db) S().cleanPoints[db] = LastStepOf(db);
}

void Reset() {
    State& s = S();
    s.levels.clear();
    ClearHistory();
    s.error = kSuccess;
    s.errorMessage = PMString();
}

void AddHistoryHandler(HistoryHandler handler) {
    if (handler) HistoryHandlers().push_back(handler);
}

void AddOutermostEndHandler(EndHandler handler) {
    if (handler) EndHandlers().push_back(handler);
}

void SetRebroadcaster(Rebroadcaster rebroadcaster) { S().rebroadcaster = rebroadcaster; }

void RecordBroadcast(IDataBase* db, UID uid, ClassID change, PMIID protocol, void* changedBy) {
    State& s = S();
    if (s.levels.empty() || !s.levels.back()->recording || s.swapping > 0 || !db || !uid.IsValid()) return;
    Broadcast b{db, uid, change, protocol, {}};
    for (const auto& level : s.levels)
        if (level->command && static_cast<void*>(level->command) == changedBy) {
            level->command->AddRef();
            b.changer = InterfacePtr<ICommand>(level->command);
        }
    s.levels.back()->broadcasts.push_back(std::move(b));
}

}  // namespace host::cmd::CommandProcessor
