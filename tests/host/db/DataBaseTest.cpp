// The database: the instance cache, journalled creation, deletion and PreDirty, dirty and modified flags.
#include "support/HostSession.h"
#include "support/TestObjects.h"

#include "cmd/ICommand.h"
#include "db/DataBase.h"
#include "db/Journal.h"

#include <gtest/gtest.h>

using TestObjects::Item;
using TestObjects::NewItem;
using TestObjects::ValueOf;

namespace {

class DataBaseTest : public ::testing::Test {
protected:
    // Declared before the database, so the session is built first and destroyed last.
    HostSession session;
    host::db::DataBase db{PMString("test")};
};

TEST_F(DataBaseTest, QueriesAreTotal) {
    const UID item = NewItem(&db, 1);
    // Every query on an invalid UID or an interface the item lacks answers null, an invalid value
    // or an error, rather than failing hard.
    EXPECT_EQ(db.Instantiate(kInvalidUID, IID_ITESTITEM), nullptr);
    EXPECT_EQ(db.Instantiate(UID(9999), IID_ITESTITEM), nullptr);
    EXPECT_EQ(db.Instantiate(item, PMIID(0x7F0100FF)), nullptr);  // an interface the item does not have
    // A null database is accepted as well and yields null.
    EXPECT_EQ(InstantiateObject(nullptr, item, IID_ITESTITEM), nullptr);
    EXPECT_EQ(db.NewUID(ClassID(0x7F0100FF)), kInvalidUID);  // unknown class
    EXPECT_EQ(db.GetClass(UID(9999)), kInvalidClass);
    EXPECT_FALSE(db.IsDirty(UID(9999)));
    EXPECT_NE(db.DeleteUID(UID(9999)), kSuccess);
    // After deletion the same item answers like an unknown UID.
    ASSERT_EQ(db.DeleteUID(item), kSuccess);
    EXPECT_EQ(db.Instantiate(item, IID_ITESTITEM), nullptr);
    EXPECT_FALSE(db.IsValidUID(item));
}

TEST_F(DataBaseTest, ReferenceHeldPastDeletionStaysValidButTheUIDAnswersNil) {
    const UID uid = NewItem(&db, 7);
    // The held reference keeps the instance alive past deletion.
    InterfacePtr<ITestItem> held = Item(&db, uid);
    ASSERT_EQ(db.DeleteUID(uid), kSuccess);
    EXPECT_EQ(held->GetValue(), 7);
    // The surviving instance no longer belongs to any database.
    EXPECT_EQ(::GetDataBase(held), nullptr);
    EXPECT_EQ(Item(&db, uid), nullptr);
}

TEST_F(DataBaseTest, PreDirtyMarksObjectAndDatabaseAndIsHarmlessOutsideADatabase) {
    const UID uid = NewItem(&db, 1);
    db.SetModified(kFalse);
    ASSERT_EQ(db.SaveAs(::testing::TempDir() + "predirty.db"), kSuccess);  // clears the dirty flags
    EXPECT_FALSE(db.IsDirty(uid));
    // A write through the interface marks both the object dirty and the database modified.
    Item(&db, uid)->SetValue(2);
    EXPECT_TRUE(db.IsDirty(uid));
    EXPECT_TRUE(db.IsModified());

    // An object created outside any database: SetValue must still work without a database to mark.
    InterfacePtr<ITestItem> inMemory(CreateObject2<ITestItem>(kTestItemBoss));
    ASSERT_TRUE(inMemory);
    inMemory->SetValue(5);
    EXPECT_EQ(inMemory->GetValue(), 5);
}

TEST_F(DataBaseTest, DeletingDeletesOwnedObjectsRecursivelyAndRollbackBringsThemBack) {
    const UID owner = NewItem(&db, 1), child = NewItem(&db, 2), grandChild = NewItem(&db, 3), other = NewItem(&db, 4);
    Item(&db, owner)->AddOwned(child);
    Item(&db, child)->AddOwned(grandChild);
    Item(&db, child)->AddOwned(owner);    // a cycle is visited once
    Item(&db, owner)->SetPartner(other);  // a reference is not ownership

    // The deletion happens inside an abortable sequence, so aborting it restores everything
    // deleted.
    ICommandSequence* seq = CmdUtils::BeginAbortableCmdSeq();
    ASSERT_EQ(db.DeleteUID(owner), kSuccess);
    // owner, child and grandChild go together through the ownership chain; the partner is left
    // alone.
    for (UID uid : {owner, child, grandChild}) EXPECT_FALSE(db.IsValidUID(uid)) << uid;
    EXPECT_TRUE(db.IsValidUID(other));
    CmdUtils::AbortCommandSequence(seq);

    for (UID uid : {owner, child, grandChild, other}) EXPECT_TRUE(db.IsValidUID(uid)) << uid;
    EXPECT_EQ(ValueOf(&db, grandChild), 3);
    // The restored owned list keeps its original order, including the cycle back to owner.
    EXPECT_EQ(Item(&db, child)->GetOwned(), (std::vector<UID>{grandChild, owner}));
    EXPECT_EQ(Item(&db, owner)->GetPartner(), other);
}

TEST_F(DataBaseTest, RollbackDeletesCreatedObjectsAndNewUIDsAreNotReused) {
    ICommandSequence* seq = CmdUtils::BeginAbortableCmdSeq();
    const UID created = NewItem(&db, 1);
    CmdUtils::AbortCommandSequence(seq);
    EXPECT_FALSE(db.IsValidUID(created));
    // The next UID is greater than the rolled-back one, so the rolled-back UID is never handed out
    // again.
    EXPECT_GT(NewItem(&db, 2).Get(), created.Get());
}

TEST_F(DataBaseTest, RestoringABeforeImageRunsNoReadTimeRepairs) {
    const UID uid = NewItem(&db, 1);
    // Step one stores -5; step two stores 3 over it.
    ASSERT_EQ(TestObjects::RunCommand(UIDRef(&db, uid), [&](const UIDList&) { Item(&db, uid)->SetValue(-5); }),
              kSuccess);
    ASSERT_EQ(TestObjects::RunCommand(UIDRef(&db, uid), [&](const UIDList&) { Item(&db, uid)->SetValue(3); }),
              kSuccess);
    ASSERT_EQ(CmdUtils::Undo(), kSuccess);
    // Undo restores -5 as it was, with the repair counter still at 0.
    EXPECT_EQ(ValueOf(&db, uid), -5);
    EXPECT_EQ(Item(&db, uid)->GetRepairs(), 0);

    // Reading the file is not restoring: the repair runs.
    const std::string path = ::testing::TempDir() + "repair.db";
    ASSERT_EQ(db.SaveAs(path), kSuccess);
    ErrorCode error;
    std::string message;
    auto opened = host::db::DataBase::Open(path, &error, &message);
    ASSERT_TRUE(opened) << message;
    // Reading the saved -5 from the file runs the repair, which yields 0 and counts one repair.
    EXPECT_EQ(ValueOf(opened.get(), uid), 0);
    EXPECT_EQ(Item(opened.get(), uid)->GetRepairs(), 1);
}

TEST_F(DataBaseTest, ClosingADatabaseDropsItsUndoSteps) {
    auto other = std::make_unique<host::db::DataBase>(PMString("other"));
    const UID a = NewItem(&db, 1), b = NewItem(other.get(), 1);
    ASSERT_EQ(TestObjects::RunCommand(UIDRef(&db, a), [&](const UIDList&) { Item(&db, a)->SetValue(2); }), kSuccess);
    ASSERT_EQ(
        TestObjects::RunCommand(UIDRef(other.get(), b), [&](const UIDList&) { Item(other.get(), b)->SetValue(2); }),
        kSuccess);
    ASSERT_EQ(CmdUtils::GetUndoDepth(), 2);
    // Destroying the second database removes its step from the shared undo history.
    other.reset();
    EXPECT_EQ(CmdUtils::GetUndoDepth(), 1);
    // The remaining step is the first database's change, so undo brings its item back to 1.
    ASSERT_EQ(CmdUtils::Undo(), kSuccess);
    EXPECT_EQ(ValueOf(&db, a), 1);
}

}  // namespace
