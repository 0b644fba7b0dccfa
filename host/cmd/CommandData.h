// The host's data interfaces for commands: a command reads its input from these on its own boss. Plug-ins
// put them on their command classes with the implementations of cmd/CmdIDs.h.
#pragma once

#include "base/PMString.h"
#include "base/UIDRef.h"
#include "cmd/CmdIDs.h"
#include "objmodel/IPMUnknown.h"

#include <memory>

class IStringData : public IPMUnknown {
public:
    enum { kDefaultIID = 0x1007 };
    virtual void Set(const PMString& s) = 0;
    virtual const PMString& GetString() const = 0;
};

class IIntData : public IPMUnknown {
public:
    enum { kDefaultIID = 0x1002 };
    virtual void Set(int32 v) = 0;
    virtual int32 Get() const = 0;
};

class IClassIDData : public IPMUnknown {
public:
    enum { kDefaultIID = 0x16C };
    virtual void Set(ClassID c) = 0;
    virtual ClassID GetClassID() const = 0;
};

// A persistent object's address.
class IUIDData : public IPMUnknown {
public:
    enum { kDefaultIID = 0x1004 };
    virtual void Set(const UIDRef& ref) = 0;
    void Set(IDataBase* db, UID uid) { Set(UIDRef(db, uid)); }
    // The database and UID of a persistent object (the null reference for nil or an object in memory).
    void Set(const IPMUnknown* obj) { Set(UIDRef(::GetDataBase(obj), ::GetUID(obj))); }
    virtual const UIDRef& GetRef() const = 0;
    UID GetUID() const { return GetRef().GetUID(); }
    IDataBase* GetDataBase() const { return GetRef().GetDataBase(); }
};

class IUIDListData : public IPMUnknown {
public:
    enum { kDefaultIID = 0x1006 };
    virtual void Set(const UIDList& list) = 0;
    // Takes over a list allocated with new (nil empties the data).
    virtual void Set(UIDList* handedOver) = 0;
    // Never nil.
    virtual const UIDList* GetRef() const = 0;
};
