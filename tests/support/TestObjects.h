// Small test-only persistent objects for tests of the host foundation (databases, commands, documents).
//
// kTestItemBoss carries ITestItem: a value, a name, a partner it refers to (instantiated while reading, so
// two items that refer to each other test the instance cache) and objects it owns (transferred with
// XferObject). Reading a negative value repairs it to 0 and counts the repair, except while a before-image is
// restored. kTestCmdBoss is a command that applies a TestEdit to the item of its item list, can nest a second
// command, and can fail.
#pragma once

#include "base/PMString.h"
#include "base/UIDRef.h"
#include "cmd/ICommand.h"
#include "objmodel/IPMUnknown.h"

#include <functional>
#include <vector>

constexpr ClassID kTestItemBoss{0x7F010001};
constexpr ClassID kTestCmdBoss{0x7F010002};
constexpr PMIID IID_ITESTITEM{0x7F010001};
constexpr PMIID IID_ITESTCMDDATA{0x7F010002};
constexpr ImplementationID kTestItemImpl{0x7F010001};
constexpr ImplementationID kTestCmdImpl{0x7F010002};
constexpr ImplementationID kTestCmdDataImpl{0x7F010003};

class ITestItem : public IPMUnknown {
public:
    enum { kDefaultIID = 0x7F010001 };
    virtual int32 GetValue() const = 0;
    virtual void SetValue(int32 v) = 0;
    virtual PMString GetName() const = 0;
    virtual void SetName(const PMString& name) = 0;
    virtual UID GetPartner() const = 0;
    virtual void SetPartner(UID uid) = 0;
    // True when the partner could be instantiated while this item was read.
    virtual bool PartnerWasReadable() const = 0;
    virtual const std::vector<UID>& GetOwned() const = 0;
    virtual void AddOwned(UID uid) = 0;
    // Read-time repairs made to this instance (not streamed).
    virtual int32 GetRepairs() const = 0;
};

// What a kTestCmdBoss command does in Do; it may process further commands and set the global error code.
class ITestCmdData : public IPMUnknown {
public:
    enum { kDefaultIID = 0x7F010002 };
    std::function<void(const UIDList& items)> edit;
};

namespace TestObjects {
// Creates an item in `db` (inside or outside a command) with a value.
UID NewItem(IDataBase* db, int32 value);
InterfacePtr<ITestItem> Item(IDataBase* db, UID uid);
int32 ValueOf(IDataBase* db, UID uid);  // -1000 when the item cannot be instantiated
// Processes a test command on `target` that runs `edit`; returns ProcessCommand's result.
ErrorCode RunCommand(const UIDRef& target, std::function<void(const UIDList&)> edit,
                     const PMString& name = PMString("Test"),
                     ICommand::Undoability undoability = ICommand::kRegularUndo);
}  // namespace TestObjects
