/*
 * Implements the test-only objects and registers them with the host: TestItem is the persistent
 * ITestItem whose ReadWrite streams value, name, partner reference and owned list, and TestCmd
 * runs in Do the edit held by its TestCmdData. The CREATE macros bind the implementations and
 * HOST_CLASS lists them in their classes. The TestObjects helpers create and read items and build,
 * fill and process a test command.
 */
#include "TestObjects.h"

#include "cmd/ICommand.h"
#include "db/IPMStream.h"
#include "objmodel/HostClasses.h"
#include "objmodel/IDataBase.h"
#include "objmodel/ObjectModel.h"

namespace {

class TestItem final : public CPMUnknown<ITestItem> {
public:
    explicit TestItem(IPMUnknown* boss) : CPMUnknown<ITestItem>(boss) {}
    int32 GetValue() const override { return fValue; }
    void SetValue(int32 v) override {
        PreDirty();
        fValue = v;
    }
    PMString GetName() const override { return fName; }
    void SetName(const PMString& name) override {
        PreDirty();
        fName = name;
    }
    UID GetPartner() const override { return fPartner; }
    void SetPartner(UID uid) override {
        PreDirty();
        fPartner = uid;
    }
    bool PartnerWasReadable() const override { return fPartnerReadable; }
    const std::vector<UID>& GetOwned() const override { return fOwned; }
    void AddOwned(UID uid) override {
        PreDirty();
        fOwned.push_back(uid);
    }
    int32 GetRepairs() const override { return fRepairs; }

    void ReadWrite(IPMStream* s, ImplementationID) {
        s->XferInt32(fValue);
        s->XferString(fName);
        s->XferReference(fPartner);
        // When writing, n is the list size; when reading, the streamed count overwrites it.
        int32 n = static_cast<int32>(fOwned.size());
        s->XferInt32(n);
        if (s->IsReading()) {
            fOwned.clear();
            // When CheckCount rejects n the list stays empty and the rest of the read, partner
            // check and repair included, is skipped.
            if (!s->CheckCount(n, 4)) return;
            fOwned.resize(static_cast<size_t>(n));
        }
        // One loop serves both ways: on read it fills the slots made by resize.
        for (UID& uid : fOwned) s->XferObject(uid);
        if (!s->IsReading()) return;
        // The partner is instantiated during the read; fPartnerReadable is left as it was when
        // there is no valid partner.
        if (fPartner.IsValid()) {
            InterfacePtr<ITestItem> partner(s->GetDataBase(), fPartner, IID_ITESTITEM);
            fPartnerReadable = partner != nullptr;
        }
        // A value read as -5 becomes 0 and fRepairs becomes 1; restoring keeps the negative value,
        // and fRepairs is never streamed.
        if (!s->IsRestoring() && fValue < 0) {
            fValue = 0;
            ++fRepairs;
        }
    }

private:
    int32 fValue = 0;
    PMString fName;
    UID fPartner;
    std::vector<UID> fOwned;
    bool fPartnerReadable = false;
    int32 fRepairs = 0;
};

class TestCmdData final : public CPMUnknown<ITestCmdData> {
public:
    explicit TestCmdData(IPMUnknown* boss) : CPMUnknown<ITestCmdData>(boss) {}
};

class TestCmd final : public Command {
public:
    explicit TestCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    void Do() override {
        InterfacePtr<ITestCmdData> data(this, IID_ITESTCMDDATA);
        // With no data or no edit set, Do does nothing; the edit receives the command's item list.
        if (data && data->edit) data->edit(fItemList);
    }
};

}  // namespace

CREATE_PERSIST_PMINTERFACE(TestItem, kTestItemImpl);
CREATE_PMINTERFACE(TestCmdData, kTestCmdDataImpl);
CREATE_PMINTERFACE(TestCmd, kTestCmdImpl);
HOST_CLASS({kTestItemBoss, kInvalidClass, {{IID_ITESTITEM, kTestItemImpl}}, "kTestItemBoss"});
HOST_CLASS({kTestCmdBoss,
            kInvalidClass,
            {{IID_ICOMMAND, kTestCmdImpl}, {IID_ITESTCMDDATA, kTestCmdDataImpl}},
            "kTestCmdBoss"});

namespace TestObjects {

UID NewItem(IDataBase* db, int32 value) {
    const UID uid = db->NewUID(kTestItemBoss);
    // If the new UID cannot be instantiated as an ITestItem, the UID is still returned with its
    // value unset.
    if (auto item = Item(db, uid)) item->SetValue(value);
    return uid;
}

InterfacePtr<ITestItem> Item(IDataBase* db, UID uid) { return InterfacePtr<ITestItem>(db, uid, IID_ITESTITEM); }

int32 ValueOf(IDataBase* db, UID uid) {
    auto item = Item(db, uid);
    return item ? item->GetValue() : -1000;
}

ErrorCode RunCommand(const UIDRef& target, std::function<void(const UIDList&)> edit, const PMString& name,
                     ICommand::Undoability undoability) {
    InterfacePtr<ICommand> cmd(CmdUtils::CreateCommand(kTestCmdBoss));
    if (!cmd) return kFailure;
    InterfacePtr<ITestCmdData> data(cmd, IID_ITESTCMDDATA);
    // The edit is moved into the command's data before processing so Do finds it; the item list
    // holds the single target.
    data->edit = std::move(edit);
    cmd->SetItemList(UIDList(target));
    cmd->SetName(name);
    cmd->SetUndoability(undoability);
    return CmdUtils::ProcessCommand(cmd);
}

}  // namespace TestObjects
