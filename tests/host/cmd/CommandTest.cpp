// Commands and sequences: rollback of failed commands, nested and abortable sequences, exceptions out of a
// command and the abortable-sequence guard, undo and redo, no-op steps, the global error code, the delete
// command and the data interfaces.
#include "support/CaseName.h"
#include "support/HostSession.h"
#include "support/TestObjects.h"

#include "cmd/CommandData.h"
#include "cmd/CommandProcessor.h"
#include "cmd/ICommand.h"
#include "db/DataBase.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>

using TestObjects::Item;
using TestObjects::NewItem;
using TestObjects::RunCommand;
using TestObjects::ValueOf;

namespace {

class CommandTest : public ::testing::Test {
protected:
    CommandTest() { db.SetModified(kFalse); }
    void SetValue(UID uid, int32 v) { Item(&db, uid)->SetValue(v); }
    ErrorCode RunSet(UID uid, int32 v) {
        return RunCommand(UIDRef(&db, uid), [this, uid, v](const UIDList&) { SetValue(uid, v); });
    }
    std::vector<int32> Values() const {
        std::vector<int32> v;
        for (UID uid : items) v.push_back(ValueOf(const_cast<host::db::DataBase*>(&db), uid));
        return v;
    }

    HostSession session;
    host::db::DataBase db{PMString("test")};
    std::vector<UID> items{NewItem(&db, 0), NewItem(&db, 0), NewItem(&db, 0), NewItem(&db, 0)};
};

// ---- failed commands -------------------------------------------------------------------------------------

TEST_F(CommandTest, FailedCommandLeavesNothingNestedCommandsIncluded) {
    // The deleted item must come back when the command fails, along with every value change.
    const UID victim = items[3];
    UID created;
    // The outer command changes items[0], runs a nested command that succeeds and creates an item,
    // deletes an item, and then leaves a global error code set. That leftover code is what fails
    // the command. The checks below show that every change is rolled back, including the nested
    // command's change and its creation.
    const ErrorCode e = RunCommand(UIDRef(&db, items[0]), [&](const UIDList&) {
        SetValue(items[0], 1);
        // An ASSERT inside a lambda returns only from the lambda, not from the test, so a failure
        // here still reaches the checks after RunCommand.
        ASSERT_EQ(RunCommand(UIDRef(&db, items[1]),
                             [&](const UIDList&) {
                                 SetValue(items[1], 2);
                                 created = NewItem(&db, 9);
                             }),
                  kSuccess);
        ASSERT_EQ(db.DeleteUID(victim), kSuccess);
        // The edit reports failure by leaving a code set rather than by throwing, and RunCommand
        // hands that same code back as its result.
        ErrorUtils::PMSetGlobalErrorCode(ErrorCode(0x7F0100E1));
    });
    EXPECT_EQ(e, ErrorCode(0x7F0100E1));
    // The failure code stays set after the command ends, so callers further out still see it.
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), ErrorCode(0x7F0100E1));
    EXPECT_EQ(Values(), (std::vector<int32>{0, 0, 0, 0}));
    EXPECT_FALSE(db.IsValidUID(created));
    EXPECT_TRUE(db.IsValidUID(victim));
    // A failed command leaves no undo step behind.
    EXPECT_EQ(CmdUtils::GetUndoDepth(), 0);
}

// Companion to the test above: here the outer command clears the inner failure and goes on, so
// only the inner command is undone.
TEST_F(CommandTest, FailedNestedCommandRollsBackOnlyItselfWhenTheOuterOneGoesOn) {
    ASSERT_EQ(RunCommand(UIDRef(&db, items[0]),
                         [&](const UIDList&) {
                             SetValue(items[0], 1);
                             // The inner command fails and rolls back only its own change:
                             // items[0] returns to the outer command's 1, not to the starting 0.
                             EXPECT_NE(RunCommand(UIDRef(&db, items[0]),
                                                  [&](const UIDList&) {
                                                      SetValue(items[0], 5);
                                                      ErrorUtils::PMSetGlobalErrorCode(kFailure);
                                                  }),
                                       kSuccess);
                             EXPECT_EQ(ValueOf(&db, items[0]), 1);
                             ErrorUtils::PMSetGlobalErrorCode(kSuccess);  // the outer command accepts the failure
                             // Had the failure code stayed set, the outer command would have
                             // failed like the one in the previous test. With the code cleared,
                             // this later change is kept.
                             SetValue(items[1], 2);
                         }),
              kSuccess);
    EXPECT_EQ(Values(), (std::vector<int32>{1, 2, 0, 0}));
    // The outer command, together with the nested one it ran, makes a single undo step, so one
    // Undo restores all four values.
    ASSERT_EQ(CmdUtils::Undo(), kSuccess);
    EXPECT_EQ(Values(), (std::vector<int32>{0, 0, 0, 0}));
}

// ---- the global error code -------------------------------------------------------------------------------

TEST_F(CommandTest, PendingErrorCodeSurvivesSuccessfulCommandsAndDoesNotStopThem) {
    // A code already set before the command starts does not count as the command's failure.
    ErrorUtils::PMSetGlobalErrorCode(ErrorCode(0x7F0100E2));
    EXPECT_EQ(RunSet(items[0], 1), kSuccess);
    EXPECT_EQ(ValueOf(&db, items[0]), 1);
    // The successful command also leaves the earlier code in place rather than clearing it.
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), ErrorCode(0x7F0100E2));
}

TEST_F(CommandTest, FailingCommandReplacesThePendingCode) {
    ErrorUtils::PMSetGlobalErrorCode(ErrorCode(0x7F0100E2));
    // The edit's own code replaces the pending one, both as the result and as the global value.
    EXPECT_EQ(RunCommand(UIDRef(&db, items[0]),
                         [](const UIDList&) { ErrorUtils::PMSetGlobalErrorCode(ErrorCode(0x7F0100E3)); }),
              ErrorCode(0x7F0100E3));
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), ErrorCode(0x7F0100E3));
}

TEST_F(CommandTest, EndingASequenceWithAPendingCodeKeepsItsChanges) {
    ICommandSequence* seq = CmdUtils::BeginCommandSequence();
    ASSERT_EQ(RunSet(items[0], 1), kSuccess);
    // A code set between two commands inside a plain sequence.
    ErrorUtils::PMSetGlobalErrorCode(kFailure);
    ASSERT_EQ(RunSet(items[1], 2), kSuccess);  // a pending code does not stop later commands
    // Ending the sequence still succeeds, and both changes stay, with the code left as it was.
    EXPECT_EQ(CmdUtils::EndCommandSequence(seq), kSuccess);
    EXPECT_EQ(Values(), (std::vector<int32>{1, 2, 0, 0}));
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kFailure);
    // Both commands inside the sequence form one undo step.
    EXPECT_EQ(CmdUtils::GetUndoDepth(), 1);
}

// ---- nested sequences ------------------------------------------------------------------------------------

// Four nested abortable sequences, each setting one item. At each depth the sequence is either ended or
// aborted, innermost first; the table gives what remains.
struct NestingCase {
    const char* name;
    std::vector<bool> abortAtDepth;  // index 0 is the outermost
    // Values of items[0] to items[3] after all four levels are closed.
    std::vector<int32> expected;
    // Lets gtest print the row's name in test output instead of a raw byte dump of the struct.
    friend void PrintTo(const NestingCase& c, std::ostream* os) { *os << c.name; }
};

// Each table row runs once on a fresh fixture: four items at 0 and an empty undo history.
class NestedSequences : public CommandTest, public ::testing::WithParamInterface<NestingCase> {};

TEST_P(NestedSequences, EndAndAbortKeepOrRollBackWhatTheyEnclose) {
    const NestingCase& c = GetParam();
    std::vector<ICommandSequence*> seqs;
    // Level d is begun before items[d] is set to d+1, so each item belongs to exactly one level
    // and items[0] to the outermost.
    for (size_t depth = 0; depth < 4; ++depth) {
        seqs.push_back(CmdUtils::BeginAbortableCmdSeq());
        ASSERT_EQ(RunSet(items[depth], static_cast<int32>(depth) + 1), kSuccess);
    }
    EXPECT_EQ(CmdUtils::GetSequenceDepth(), 4);
    // Counts down 3, 2, 1, 0. Testing `depth-- > 0` before the body stops at 0 without wrapping
    // the unsigned counter.
    for (size_t depth = 4; depth-- > 0;) {
        // Example "MiddleAbortedTakesTheEndedInnerOnes": levels 3 and 2 are ended into level 1,
        // then level 1 is aborted and drops items[1] to items[3]. Level 0 is ended and keeps
        // items[0], which gives {1, 0, 0, 0}.
        if (c.abortAtDepth[depth])
            CmdUtils::AbortCommandSequence(seqs[depth]);
        else
            EXPECT_EQ(CmdUtils::EndCommandSequence(seqs[depth]), kSuccess);
    }
    EXPECT_EQ(CmdUtils::GetSequenceDepth(), 0);
    EXPECT_EQ(Values(), c.expected);
    // Any surviving change yields one undo step and the modified flag. An all-zero result yields
    // neither, since the fixture cleared the flag.
    const bool changed = c.expected != std::vector<int32>{0, 0, 0, 0};
    EXPECT_EQ(CmdUtils::GetUndoDepth(), changed ? 1 : 0);
    EXPECT_EQ(db.IsModified(), changed);
}

INSTANTIATE_TEST_SUITE_P(
    Table, NestedSequences,
    ::testing::Values(NestingCase{"AllEnded", {false, false, false, false}, {1, 2, 3, 4}},
                      NestingCase{"InnerEndedOuterAborted", {true, false, false, false}, {0, 0, 0, 0}},
                      NestingCase{"InnermostAbortedKeepsTheOuters", {false, false, false, true}, {1, 2, 3, 0}},
                      NestingCase{"MiddleAbortedTakesTheEndedInnerOnes", {false, true, false, false}, {1, 0, 0, 0}},
                      NestingCase{"EveryLevelAborted", {true, true, true, true}, {0, 0, 0, 0}}),
    CaseName());

TEST_F(CommandTest, AbortingAnEmptyOrUnknownSequenceIsHarmless) {
    ASSERT_EQ(RunSet(items[0], 1), kSuccess);
    // Aborting a sequence that holds no command.
    CmdUtils::AbortCommandSequence(CmdUtils::BeginAbortableCmdSeq());
    ICommandSequence* ended = CmdUtils::BeginCommandSequence();
    ASSERT_EQ(CmdUtils::EndCommandSequence(ended), kSuccess);
    CmdUtils::AbortCommandSequence(ended);  // no longer open
    // Aborting a null sequence must be accepted too.
    CmdUtils::AbortCommandSequence(nullptr);
    // Ending a sequence a second time is reported as an error.
    EXPECT_NE(CmdUtils::EndCommandSequence(ended), kSuccess);
    EXPECT_EQ(Values(), (std::vector<int32>{1, 0, 0, 0}));
    // Only the first command made a step; the empty sequences added none.
    EXPECT_EQ(CmdUtils::GetUndoDepth(), 1);
}

TEST_F(CommandTest, EndingAnOuterSequenceEndsTheInnerOnesStillOpen) {
    ICommandSequence* outer = CmdUtils::BeginCommandSequence();
    // The inner sequence's pointer is dropped on purpose: ending the outer one must close it and
    // keep its change.
    CmdUtils::BeginAbortableCmdSeq();
    ASSERT_EQ(RunSet(items[0], 1), kSuccess);
    EXPECT_EQ(CmdUtils::EndCommandSequence(outer), kSuccess);
    EXPECT_EQ(CmdUtils::GetSequenceDepth(), 0);
    EXPECT_EQ(ValueOf(&db, items[0]), 1);
}

// ---- exceptions and the abortable-sequence guard ---------------------------------------------------------

struct ThrowCase {
    const char* name;
    // Throws from inside the edit after the command has made its changes.
    std::function<void()> raise;
    // The error code the command must return, and leave as the global code, for this exception.
    ErrorCode expected;
};

class ThrowingCommand : public CommandTest, public ::testing::WithParamInterface<ThrowCase> {};

// An exception out of a command's Do, thrown with a nested command done and a sequence begun inside it, fails
// the command with the exception's code and rolls back everything it did; the sequence around it stays open
// with its own change, and nothing else is left open.
TEST_P(ThrowingCommand, FailsWithItsCodeAndUnwindsEveryLevelItOpened) {
    const ThrowCase& c = GetParam();
    // An outer plain sequence with a change of its own to items[0], which must survive the throw.
    ICommandSequence* outer = CmdUtils::BeginCommandSequence();
    ASSERT_EQ(RunSet(items[0], 1), kSuccess);
    const ErrorCode e = RunCommand(UIDRef(&db, items[1]), [&](const UIDList&) {
        SetValue(items[1], 2);
        // A nested command that succeeds before the throw; its change is rolled back all the same.
        ASSERT_EQ(RunSet(items[2], 3), kSuccess);
        // Begun and never ended. Unwinding must close it so the depth is back to the outer
        // sequence alone.
        CmdUtils::BeginAbortableCmdSeq();
        SetValue(items[3], 4);
        c.raise();
    });
    EXPECT_EQ(e, c.expected);
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), c.expected);
    EXPECT_EQ(CmdUtils::GetSequenceDepth(), 1);
    // Only the outer sequence's change remains; items[1] to items[3] are back at 0.
    EXPECT_EQ(Values(), (std::vector<int32>{1, 0, 0, 0}));
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    EXPECT_EQ(CmdUtils::EndCommandSequence(outer), kSuccess);
    EXPECT_FALSE(host::cmd::CommandProcessor::IsOpen());
    // The single step is the outer sequence holding the change to items[0].
    EXPECT_EQ(CmdUtils::GetUndoDepth(), 1);
}

// std::bad_alloc maps to kOutOfMemoryError; any other exception, standard or not (an int here),
// maps to kFailure.
INSTANTIATE_TEST_SUITE_P(
    Table, ThrowingCommand,
    ::testing::Values(ThrowCase{"FailedAllocation", [] { throw std::bad_alloc(); }, kOutOfMemoryError},
                      ThrowCase{"StandardException", [] { throw std::runtime_error("no"); }, kFailure},
                      ThrowCase{"AnythingElse", [] { throw 42; }, kFailure}),
    CaseName());

// How the guarded scope below is left: after End, by an early return, or by a throw.
enum class LeftBy { kEnd, kReturn, kException };

struct GuardCase {
    const char* name;
    LeftBy leftBy;
    // Item values expected after the scope has been left.
    std::vector<int32> after;
};

class AbortableSequenceGuard : public CommandTest, public ::testing::WithParamInterface<GuardCase> {};

// The guard keeps its changes only when End() was called; a scope left early or by an exception rolls back
// everything since the begin, an inner sequence already ended included. Nothing stays open either way.
TEST_P(AbortableSequenceGuard, KeepsOnlyWhatWasEnded) {
    const GuardCase& c = GetParam();
    // The guard lives inside the lambda, so its destructor has run, on return or on throw, by the
    // time the checks below execute.
    auto scope = [&] {
        CmdUtils::AbortableSequence sequence(PMString("kGuarded"));
        EXPECT_EQ(CmdUtils::GetSequenceDepth(), 1);
        {
            // An unnamed inner sequence closed at the brace, so an inner sequence has already
            // ended before the guard decides.
            CmdUtils::SequenceContext inner;
            // A failing command leaves the scope without End, which takes the rolled-back path.
            if (RunSet(items[0], 1) != kSuccess) return;
        }
        if (RunSet(items[1], 2) != kSuccess) return;
        if (c.leftBy == LeftBy::kException) throw std::runtime_error("interrupted");
        if (c.leftBy == LeftBy::kReturn) return;
        EXPECT_EQ(sequence.End(), kSuccess);
        EXPECT_EQ(sequence.End(), kSuccess);  // a second end does nothing
    };
    if (c.leftBy == LeftBy::kException) {
        // EXPECT_THROW catches the exception, so the test goes on to check what the guard's
        // destructor left.
        EXPECT_THROW(scope(), std::runtime_error);
    } else {
        scope();
    }
    EXPECT_EQ(CmdUtils::GetSequenceDepth(), 0);
    EXPECT_EQ(Values(), c.after);
    EXPECT_EQ(CmdUtils::GetUndoDepth(), c.leftBy == LeftBy::kEnd ? 1 : 0);
    // With no undo step, the undo name is an empty string.
    EXPECT_EQ(CmdUtils::GetUndoName(), PMString(c.leftBy == LeftBy::kEnd ? "kGuarded" : ""));
}

INSTANTIATE_TEST_SUITE_P(Table, AbortableSequenceGuard,
                         ::testing::Values(GuardCase{"Ended", LeftBy::kEnd, {1, 2, 0, 0}},
                                           GuardCase{"LeftEarly", LeftBy::kReturn, {0, 0, 0, 0}},
                                           GuardCase{"LeftByAnException", LeftBy::kException, {0, 0, 0, 0}}),
                         CaseName());

// ---- undo and redo ---------------------------------------------------------------------------------------

TEST_F(CommandTest, SequenceIsOneUndoStepNamedByTheOutermostKey) {
    {
        // Both contexts are named; only the outer key names the resulting step.
        CmdUtils::SequenceContext outer(PMString("kOuterKey"));
        CmdUtils::SequenceContext inner(PMString("kInnerKey"));
        ASSERT_EQ(RunSet(items[0], 1), kSuccess);
        ASSERT_EQ(RunSet(items[1], 2), kSuccess);
        // A creation inside the sequence, appended to items so that Values covers it as a fifth
        // entry.
        const UID created = NewItem(&db, 5);
        items.push_back(created);
    }
    ASSERT_EQ(CmdUtils::GetUndoDepth(), 1);
    EXPECT_EQ(CmdUtils::GetUndoName(), PMString("kOuterKey"));

    ASSERT_EQ(CmdUtils::Undo(), kSuccess);
    // -1000 is what ValueOf answers for the created item, which no longer exists after the undo.
    EXPECT_EQ(Values(), (std::vector<int32>{0, 0, 0, 0, -1000}));
    EXPECT_TRUE(CmdUtils::CanRedo());
    EXPECT_EQ(CmdUtils::GetRedoName(), PMString("kOuterKey"));  // the step undone goes by its name to be redone
    ASSERT_EQ(CmdUtils::Redo(), kSuccess);
    // After the redo nothing is left to redo, so the redo name is empty.
    EXPECT_EQ(CmdUtils::GetRedoName(), PMString());
    EXPECT_EQ(Values(), (std::vector<int32>{1, 2, 0, 0, 5}));
    // A second undo and redo of the same step gives the same values, so a redone step can be
    // undone again.
    ASSERT_EQ(CmdUtils::Undo(), kSuccess);
    ASSERT_EQ(CmdUtils::Redo(), kSuccess);
    EXPECT_EQ(Values(), (std::vector<int32>{1, 2, 0, 0, 5}));
}

TEST_F(CommandTest, UnnamedSequenceTakesTheFirstInnerName) {
    {
        // No key on the sequence, so its step is named by the commands inside it.
        CmdUtils::SequenceContext outer;
        ASSERT_EQ(RunCommand(
                      UIDRef(&db, items[0]), [&](const UIDList&) { SetValue(items[0], 1); }, PMString("kFirstKey")),
                  kSuccess);
        ASSERT_EQ(RunCommand(
                      UIDRef(&db, items[1]), [&](const UIDList&) { SetValue(items[1], 1); }, PMString("kSecondKey")),
                  kSuccess);
    }
    // The first command's key wins over the later one.
    EXPECT_EQ(CmdUtils::GetUndoName(), PMString("kFirstKey"));
}

TEST_F(CommandTest, UndoAndRedoRestoreDeletedAndCreatedObjects) {
    UID created;
    // Step one: create an item, make items[0] own it, and set its value to 8.
    ASSERT_EQ(RunCommand(UIDRef(&db, items[0]),
                         [&](const UIDList&) {
                             created = NewItem(&db, 7);
                             Item(&db, items[0])->AddOwned(created);
                             SetValue(created, 8);
                         }),
              kSuccess);
    InterfacePtr<ICommand> del(CmdUtils::CreateCommand(kDeleteCmdBoss));
    ASSERT_TRUE(del);
    del->SetItemList(UIDList(&db, items[0]));
    // Step two: the delete command removes items[0] and the item it owns.
    ASSERT_EQ(CmdUtils::ProcessCommand(del), kSuccess);
    EXPECT_FALSE(db.IsValidUID(items[0]));
    EXPECT_FALSE(db.IsValidUID(created));  // owned by items[0]

    // Undoing the delete brings back both objects, with the owned item's value and the ownership
    // link intact.
    ASSERT_EQ(CmdUtils::Undo(), kSuccess);
    EXPECT_EQ(ValueOf(&db, created), 8);
    EXPECT_EQ(Item(&db, items[0])->GetOwned(), std::vector<UID>{created});
    // Undoing the creation removes the created item again and empties the owner's list.
    ASSERT_EQ(CmdUtils::Undo(), kSuccess);
    EXPECT_FALSE(db.IsValidUID(created));
    EXPECT_TRUE(Item(&db, items[0])->GetOwned().empty());
    // Both steps are redone in their original order, ending in the deleted state.
    ASSERT_EQ(CmdUtils::Redo(), kSuccess);
    ASSERT_EQ(CmdUtils::Redo(), kSuccess);
    EXPECT_FALSE(db.IsValidUID(items[0]));
    EXPECT_FALSE(db.IsValidUID(created));
}

TEST_F(CommandTest, DeleteCommandRefusesAnInvalidItemAndChangesNothing) {
    InterfacePtr<ICommand> del(CmdUtils::CreateCommand(kDeleteCmdBoss));
    UIDList list(&db, items[0]);
    // UID 9999 is not among the fixture's items; the whole list is refused, so items[0] survives
    // as well.
    list.Append(UID(9999));
    del->SetItemList(list);
    EXPECT_NE(CmdUtils::ProcessCommand(del), kSuccess);
    EXPECT_TRUE(db.IsValidUID(items[0]));
}

TEST_F(CommandTest, UndoIsRefusedWhileASequenceIsOpenAndANewStepClearsRedo) {
    ASSERT_EQ(RunSet(items[0], 1), kSuccess);
    ICommandSequence* seq = CmdUtils::BeginCommandSequence();
    // While a sequence is open, undo is reported as unavailable and refused.
    EXPECT_FALSE(CmdUtils::CanUndo());
    EXPECT_NE(CmdUtils::Undo(), kSuccess);
    (void)CmdUtils::EndCommandSequence(seq);  // the undo below tells whether it ended
    ASSERT_EQ(CmdUtils::Undo(), kSuccess);
    // A new step after an undo drops the undone step from the redo stack.
    ASSERT_EQ(RunSet(items[1], 1), kSuccess);
    EXPECT_FALSE(CmdUtils::CanRedo());
}

// ---- steps that change nothing ---------------------------------------------------------------------------

TEST_F(CommandTest, ChangingNothingLeavesNoStepAndNoModifiedFlag) {
    SetValue(items[0], 3);                                                // outside any command
    ASSERT_EQ(db.SaveAs(::testing::TempDir() + "nothing.db"), kSuccess);  // clears the modified and dirty flags
    ASSERT_EQ(RunSet(items[0], 3), kSuccess);                             // PreDirty, same value
    {
        CmdUtils::SequenceContext seq(PMString("kNothingKey"));
        // Changed and then changed back inside one sequence: the net effect is nothing, so no step
        // is recorded.
        ASSERT_EQ(RunSet(items[1], 5), kSuccess);
        ASSERT_EQ(RunSet(items[1], 0), kSuccess);  // and back
    }
    // Sets the value items[2] already holds.
    ASSERT_EQ(RunSet(items[2], 0), kSuccess);
    EXPECT_EQ(CmdUtils::GetUndoDepth(), 0);
    EXPECT_FALSE(db.IsModified());
    // items[1] is not even left dirty after its round trip.
    EXPECT_FALSE(db.IsDirty(items[1]));

    db.SetModified(kTrue);  // a modified flag found set stays set
    // A command that changes nothing does not clear a modified flag that is already set.
    ASSERT_EQ(RunSet(items[0], 3), kSuccess);
    EXPECT_TRUE(db.IsModified());
}

// Undo and redo that bring a document back to the state it was saved in leave it unmodified; a step made after
// an undo takes that state out of reach, and a change made outside any command keeps it modified until a save.
TEST_F(CommandTest, UndoBackToTheSavedStateLeavesTheDocumentUnmodified) {
    const std::string file = ::testing::TempDir() + "clean.db";
    ASSERT_EQ(db.SaveAs(file), kSuccess);
    // Marks the current undo position as the one matching the file; every save in the table below
    // is followed by this call too.
    host::cmd::CommandProcessor::NoteSaved(&db);
    enum Act { kSet, kUndo, kRedo, kSave, kOutside };
    // Trace: set 1 is modified, undo returns to the saved state, redo is modified again. Set 2 and
    // one undo still differ from the saved state; a second undo reaches it. After redo and a save,
    // the saved state holds value 1. A set after an undo drops the redo, so no undo returns to a
    // saved state. Likewise a change outside any command keeps the document modified until a save.
    const struct {
        Act act;
        bool modified;
    } steps[] = {
        {kSet, true},  {kUndo, false}, {kRedo, true},  {kSet, true},     {kUndo, true},  {kUndo, false},
        {kRedo, true}, {kSave, false}, {kUndo, true},  {kRedo, false},   {kUndo, true},  {kSet, true},
        {kUndo, true}, {kSave, false}, {kOutside, true}, {kSet, true},   {kUndo, true},
    };
    // Every set and every outside change writes a new, larger value, so none repeats an earlier
    // state by chance.
    int32 value = 0;
    for (size_t i = 0; i < std::size(steps); ++i) {
        // Adds the step index to any failure message from this iteration.
        SCOPED_TRACE("step " + std::to_string(i));
        switch (steps[i].act) {
        case kSet: ASSERT_EQ(RunSet(items[0], ++value), kSuccess); break;
        case kUndo: ASSERT_EQ(CmdUtils::Undo(), kSuccess); break;
        case kRedo: ASSERT_EQ(CmdUtils::Redo(), kSuccess); break;
        case kSave:
            ASSERT_EQ(db.SaveAs(file), kSuccess);
            host::cmd::CommandProcessor::NoteSaved(&db);
            break;
        case kOutside: SetValue(items[1], ++value); break;
        }
        EXPECT_EQ(db.IsModified() != 0, steps[i].modified);
    }
}

// kNoUndo: the value changes, but no step is recorded and the modified flag stays clear.
TEST_F(CommandTest, NoUndoCommandRecordsNothingAndMarksNothing) {
    db.SetModified(kFalse);
    ASSERT_EQ(RunCommand(
                  UIDRef(&db, items[0]), [&](const UIDList&) { SetValue(items[0], 4); }, PMString("kRecompose"),
                  ICommand::kNoUndo),
              kSuccess);
    EXPECT_EQ(ValueOf(&db, items[0]), 4);
    EXPECT_EQ(CmdUtils::GetUndoDepth(), 0);
    EXPECT_FALSE(db.IsModified());
}

// kAutoUndo: the second command is folded into the step of the first, so one undo reverts both.
TEST_F(CommandTest, AutoUndoCommandJoinsThePreviousStep) {
    ASSERT_EQ(RunSet(items[0], 1), kSuccess);
    ASSERT_EQ(RunCommand(
                  UIDRef(&db, items[1]), [&](const UIDList&) { SetValue(items[1], 2); }, PMString("kAuto"),
                  ICommand::kAutoUndo),
              kSuccess);
    EXPECT_EQ(CmdUtils::GetUndoDepth(), 1);
    ASSERT_EQ(CmdUtils::Undo(), kSuccess);
    EXPECT_EQ(Values(), (std::vector<int32>{0, 0, 0, 0}));
}

// ---- data interfaces -------------------------------------------------------------------------------------

constexpr ClassID kDataCmdBoss{0x7F010020};
// Registers a command class that adds five data interfaces, each mapped to its implementation, to
// kTestCmdBoss; the test below instantiates it.
HOST_CLASS({kDataCmdBoss,
            kTestCmdBoss,
            {{IID_ISTRINGDATA, kStringDataImpl},
             {IID_IUIDDATA, kUIDDataImpl},
             {IID_IINTDATA, kIntDataImpl},
             {IID_ICLASSIDDATA, kClassIDDataImpl},
             {IID_IUIDLISTDATA, kUIDListDataImpl}},
            "kDataCmdBoss"});

TEST_F(CommandTest, DataInterfacesCarryInputOnAnyCommandClass) {
    // Each data interface is filled in before the command is processed.
    InterfacePtr<ICommand> cmd(CmdUtils::CreateCommand(kDataCmdBoss));
    ASSERT_TRUE(cmd);
    InterfacePtr<IStringData>(cmd, IID_ISTRINGDATA)->Set(PMString("name"));
    InterfacePtr<IUIDData>(cmd, IID_IUIDDATA)->Set(&db, items[2]);
    InterfacePtr<IIntData>(cmd, IID_IINTDATA)->Set(42);
    InterfacePtr<IClassIDData>(cmd, IID_ICLASSIDDATA)->Set(kTestItemBoss);
    auto* list = new UIDList(&db, items[0]);
    list->Append(items[1]);
    InterfacePtr<IUIDListData>(cmd, IID_IUIDLISTDATA)->Set(list);

    // The edit runs inside ProcessCommand and reads every value back through the same command
    // object.
    InterfacePtr<ITestCmdData>(cmd, IID_ITESTCMDDATA)->edit = [&](const UIDList&) {
        EXPECT_EQ(InterfacePtr<IStringData>(cmd, IID_ISTRINGDATA)->GetString(), PMString("name"));
        EXPECT_EQ(InterfacePtr<IUIDData>(cmd, IID_IUIDDATA)->GetRef(), UIDRef(&db, items[2]));
        EXPECT_EQ(InterfacePtr<IIntData>(cmd, IID_IINTDATA)->Get(), 42);
        EXPECT_EQ(InterfacePtr<IClassIDData>(cmd, IID_ICLASSIDDATA)->GetClassID(), kTestItemBoss);
        // The list was built from items[0] with items[1] appended, so it holds two UIDs.
        EXPECT_EQ(InterfacePtr<IUIDListData>(cmd, IID_IUIDLISTDATA)->GetRef()->Length(), 2);
    };
    EXPECT_EQ(CmdUtils::ProcessCommand(cmd), kSuccess);
    // A successful command ends in the kDone state.
    EXPECT_EQ(cmd->GetCommandState(), ICommand::kDone);
    EXPECT_EQ(CmdUtils::CreateCommand(kTestItemBoss), nullptr);  // not a command
}

}  // namespace
