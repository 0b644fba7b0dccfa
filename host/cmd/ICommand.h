// Commands: the only way persistent data changes. A command is a boss whose ICommand implementation
// derives from Command; its input comes from data interfaces on the same boss and its target from entry 0
// of its item list.
#pragma once

#include "base/PMString.h"
#include "base/UIDRef.h"
#include "objmodel/CPMUnknown.h"

#include <memory>
#include <utility>

constexpr PMIID IID_ICOMMAND{0x1001};

class ICommand : public IPMUnknown {
public:
    enum { kDefaultIID = 0x1001 };
    enum Undoability {
        kRegularUndo,  // an undo step of its own (or part of the enclosing sequence's)
        kAutoUndo,     // undone together with the step before it, never a step of its own
        kNoUndo        // changes nothing undo should restore (recomposition, notifications)
    };
    enum CommandState { kNotDone, kDone, kDoneWithError };

    virtual ErrorCode DoCommand() = 0;  // host internal: Do, then DoNotify on success
    virtual const UIDList* GetItemList() const = 0;
    virtual void SetItemList(const UIDList& list) = 0;
    virtual PMString GetName() = 0;
    virtual void SetName(const PMString& name) = 0;
    virtual Undoability GetUndoability() const = 0;
    virtual void SetUndoability(Undoability u) = 0;
    virtual CommandState GetCommandState() const = 0;
};

// Base of command implementations.
class Command : public CPMUnknown<ICommand> {
public:
    explicit Command(IPMUnknown* boss) : CPMUnknown<ICommand>(boss) {}

    ErrorCode DoCommand() override;
    const UIDList* GetItemList() const override { return &fItemList; }
    void SetItemList(const UIDList& list) override { fItemList = list; }
    PMString GetName() override;
    void SetName(const PMString& name) override {
        fName = name;
        fHasName = true;
    }
    Undoability GetUndoability() const override { return fUndoability; }
    void SetUndoability(Undoability u) override { fUndoability = u; }
    CommandState GetCommandState() const override { return fState; }

protected:
    // The work. A failure sets the global error code (ErrorUtils::PMSetGlobalErrorCode); the host then
    // rolls back everything the command changed, nested commands included.
    virtual void Do() = 0;
    // Broadcasts after a successful Do.
    virtual void DoNotify() {}
    // The command's name: a localisation key.
    virtual PMString* CreateName() { return nullptr; }
    virtual bool16 IsNameRequired() const { return kFalse; }
    // Lets Do replace its target list (e.g. a command that creates its target).
    UIDList& ItemList() { return fItemList; }

    UIDList fItemList;
    PMString fName;
    bool fHasName = false;
    Undoability fUndoability = kRegularUndo;
    CommandState fState = kNotDone;
};

// An open command sequence.
class ICommandSequence {
public:
    virtual ~ICommandSequence() = default;
    virtual void SetName(const PMString& key) = 0;
    virtual PMString GetName() const = 0;
    virtual bool16 IsAbortable() const = 0;
};

namespace ErrorUtils {
// Sets the global error code, with a message saying what it is about when one is given (the message goes with
// the code: setting a code without one clears it).
void PMSetGlobalErrorCode(ErrorCode code, const PMString* message = nullptr);
ErrorCode PMGetGlobalErrorCode();
// The message given with the global error code; empty when none was (PMGetErrorString gives the code's text).
PMString PMGetGlobalErrorMessage();
// The translated error string of a code, from the error-string service of the plug-in that owns it.
PMString PMGetErrorString(ErrorCode code);

// No exception crosses a plug-in or a command boundary: where the host calls into a command's Do, and where
// a plug-in's operation is entered from outside it (the host program, another plug-in), an exception is caught
// and becomes an error code; scoped objects (sequences, below) have rolled back what it left half done.
// The code of the exception being handled: kOutOfMemoryError for a failed allocation, kFailure for anything
// else. Call it only inside a catch handler.
ErrorCode ErrorOfCaughtException() noexcept;
// Runs `body`, which returns an ErrorCode, and returns that code, or the code of an exception escaping it.
template <class Body>
ErrorCode CatchingExceptions(Body&& body) noexcept {
    try {
        return body();
    } catch (...) {
        return ErrorOfCaughtException();
    }
}
}  // namespace ErrorUtils

namespace CmdUtils {
// Creates a command object of class `cls` (nil when the class is unknown or is no command).
ICommand* CreateCommand(ClassID cls);
// Runs a command: Do, then DoNotify when Do left no error. When Do fails, every change it made (nested
// commands included) is rolled back and the error is returned; the global error code stays set. An exception
// out of Do or DoNotify fails the command the same way, with the exception's code (ErrorOfCaughtException).
// A code pending when ProcessCommand is called is saved and cleared before Do runs, and put back when the
// command succeeds: a pending code neither stops later commands nor is lost by them. The command's changes
// become an undo step of their own, unless a sequence is open (they join it), the command is kNoUndo (nothing
// is recorded), kAutoUndo (they join the previous step) or they changed nothing (no step).
ErrorCode ProcessCommand(ICommand* cmd);
ErrorCode ScheduleCommand(ICommand* cmd);  // runs at once in this host (no idle queue)

// A command sequence groups commands into one undo step, named by its localisation key (the outermost named
// sequence's, else the first name of a command or sequence inside it). The pointer is valid until the
// sequence is ended or aborted; a stale or nil pointer is refused harmlessly. Sequences must be ended in the
// reverse order of their begins; ending or aborting an outer sequence first closes the inner ones the same
// way. Ending a sequence with an error code pending keeps its changes. A sequence that changed nothing leaves
// no undo step and leaves the modified flags as they were.
ICommandSequence* BeginCommandSequence();
ErrorCode EndCommandSequence(ICommandSequence* sequence);
// An abortable sequence can be rolled back with AbortCommandSequence: everything since its begin,
// sequences nested in it and already ended included. Aborting an empty sequence is harmless. (Aborting a
// plain sequence rolls it back the same way.) The global error code is left as it is.
ICommandSequence* BeginAbortableCmdSeq();
void AbortCommandSequence(ICommandSequence* sequence);
// Undo and redo of whole steps (one history for all databases; a closing database takes its steps with
// it). Refused while a command or sequence is open.
bool16 CanUndo();
bool16 CanRedo();
ErrorCode Undo();
ErrorCode Redo();
PMString GetUndoName();
PMString GetRedoName();
int32 GetUndoDepth();
// Number of open sequences (for tests and assertions).
int32 GetSequenceDepth();

// Begins an abortable sequence on construction and aborts it on destruction unless End() kept it, the way a
// lock guard unlocks: an early return or an exception rolls back everything since the begin, sequences nested in
// it included. Use it wherever changes are tried and kept only when they succeed.
class AbortableSequence {
public:
    AbortableSequence() : fSequence(BeginAbortableCmdSeq()) {}
    explicit AbortableSequence(const PMString& name) : AbortableSequence() {
        if (fSequence) fSequence->SetName(name);
    }
    ~AbortableSequence() { Abort(); }
    AbortableSequence(const AbortableSequence&) = delete;
    AbortableSequence& operator=(const AbortableSequence&) = delete;

    // Keeps the changes: ends the sequence. Once ended or aborted, the guard does nothing more.
    ErrorCode End() {
        ICommandSequence* sequence = std::exchange(fSequence, nullptr);
        return sequence ? EndCommandSequence(sequence) : kSuccess;
    }
    // Rolls the changes back now.
    void Abort() {
        if (ICommandSequence* sequence = std::exchange(fSequence, nullptr)) AbortCommandSequence(sequence);
    }
    // The open sequence; nil once it was ended or aborted.
    ICommandSequence* Get() const { return fSequence; }

private:
    ICommandSequence* fSequence;
};

// Begins a sequence on construction and ends it on destruction, keeping its changes.
class SequenceContext {
public:
    SequenceContext() : fSequence(BeginCommandSequence()) {}
    explicit SequenceContext(const PMString& name) : fSequence(BeginCommandSequence()) {
        if (fSequence) fSequence->SetName(name);
    }
    ~SequenceContext() {
        // Fails only when the sequence was ended or aborted through Get() already: nothing is left to end.
        if (fSequence) (void)EndCommandSequence(fSequence);
    }
    SequenceContext(const SequenceContext&) = delete;
    SequenceContext& operator=(const SequenceContext&) = delete;
    ICommandSequence* Get() const { return fSequence; }

private:
    ICommandSequence* fSequence;
};
}  // namespace CmdUtils
