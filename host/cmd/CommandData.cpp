/*
 * Implements the host's command data interfaces as plain value holders, one class per interface,
 * each paired with its implementation ID from CmdIDs.h; a command reads back from its boss what
 * Set stored.
 */
#include "cmd/CommandData.h"

#include "objmodel/CPMUnknown.h"
#include "objmodel/ObjectModel.h"

namespace {

class StringData final : public CPMUnknown<IStringData> {
public:
    explicit StringData(IPMUnknown* boss) : CPMUnknown<IStringData>(boss) {}
    void Set(const PMString& s) override { fValue = s; }
    const PMString& GetString() const override { return fValue; }

private:
    PMString fValue;
};

class IntData final : public CPMUnknown<IIntData> {
public:
    explicit IntData(IPMUnknown* boss) : CPMUnknown<IIntData>(boss) {}
    void Set(int32 v) override { fValue = v; }
    int32 Get() const override { return fValue; }

private:
    int32 fValue = 0;
};

class ClassIDData final : public CPMUnknown<IClassIDData> {
public:
    explicit ClassIDData(IPMUnknown* boss) : CPMUnknown<IClassIDData>(boss) {}
    void Set(ClassID c) override { fValue = c; }
    ClassID GetClassID() const override { return fValue; }

private:
    ClassID fValue;
};

class UIDData final : public CPMUnknown<IUIDData> {
public:
    explicit UIDData(IPMUnknown* boss) : CPMUnknown<IUIDData>(boss) {}
    using IUIDData::Set;
    void Set(const UIDRef& ref) override { fValue = ref; }
    const UIDRef& GetRef() const override { return fValue; }

private:
    UIDRef fValue;
};

class UIDListData final : public CPMUnknown<IUIDListData> {
public:
    explicit UIDListData(IPMUnknown* boss) : CPMUnknown<IUIDListData>(boss) {}
    void Set(const UIDList& list) override { fValue = list; }
    void Set(UIDList* handedOver) override {
        // Takes ownership: the list is moved out and the heap copy deleted when owned leaves
        // scope; nil empties the value.
        std::unique_ptr<UIDList> owned(handedOver);
        fValue = owned ? std::move(*owned) : UIDList();
    }
    // Points into this object, so it stays valid only while the data interface lives and shows
    // each later Set.
    const UIDList* GetRef() const override { return &fValue; }

private:
    UIDList fValue;
};

}  // namespace

CREATE_PMINTERFACE(StringData, kStringDataImpl);
CREATE_PMINTERFACE(IntData, kIntDataImpl);
CREATE_PMINTERFACE(ClassIDData, kClassIDDataImpl);
CREATE_PMINTERFACE(UIDData, kUIDDataImpl);
CREATE_PMINTERFACE(UIDListData, kUIDListDataImpl);
