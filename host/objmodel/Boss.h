// A boss: the object that aggregates one implementation per interface of its class.
#pragma once

#include "CPMUnknown.h"

#include <span>

class IPMStream;

class Boss final : public IPMUnknown {
public:
    struct Entry {
        PMIID iid;
        ImplementationID implID;
        const ImplementationFactory* factory;
        IPMUnknown* impl;
    };

    IPMUnknown* QueryInterface(PMIID iid) const override;
    void AddRef() const override { ++fRefCount; }
    void Release() const override;
    Boss* GetBossObject() const override { return const_cast<Boss*>(this); }

    ClassID GetClass() const { return fClass; }
    IDataBase* GetDataBase() const { return fDataBase; }
    UID GetUID() const { return fUID; }
    int32 GetRefCount() const { return fRefCount; }
    std::span<const Entry> GetEntries() const { return {Entries(), fEntryCount}; }
    // The implementation answering `iid` without adding a reference (nil when none).
    IPMUnknown* FindImpl(PMIID iid) const;
    bool IsPersistent() const;

    // Object-model internal: creation and destruction.
    static Boss* Create(ClassID cls, IDataBase* db, UID uid);  // nil when the class is unknown
    void Destroy();
    // Called by a database when the object is deleted while still referenced: it is freed on last Release.
    void Detach();

private:
    Boss() = default;
    ~Boss() override;
    // The entries are stored right after the object, in the same allocation.
    Entry* Entries() const { return reinterpret_cast<Entry*>(const_cast<Boss*>(this) + 1); }

    ClassID fClass;
    IDataBase* fDataBase = nullptr;
    UID fUID;
    mutable int32 fRefCount = 0;
    bool fDetached = false;
    size_t fEntryCount = 0;
};
