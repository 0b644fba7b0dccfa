// The root of every interface, and the reference-counted smart pointer that holds interfaces.
//
// Objects are bosses: one boss aggregates several implementations, each answering one interface
// identifier. Any interface of a boss can reach the others with QueryInterface. A boss counts references
// for all its interfaces together.
#pragma once

#include "base/CoreTypes.h"

#include <utility>

class Boss;
class IDataBase;

// Well-known interface identifiers of the object model itself.
constexpr PMIID IID_IUNKNOWN{0x1};

class IPMUnknown {
public:
    enum { kDefaultIID = 0x1 };

    // The interface `iid` of the same boss, with one reference for the caller; nil when the boss has none.
    virtual IPMUnknown* QueryInterface(PMIID iid) const = 0;
    virtual void AddRef() const = 0;
    virtual void Release() const = 0;
    // The boss this interface belongs to (object-model internal; plug-ins use the free functions below).
    virtual Boss* GetBossObject() const = 0;

protected:
    virtual ~IPMUnknown() = default;
};

// The class of the boss an interface belongs to (kInvalidClass for nil).
ClassID GetClass(const IPMUnknown* obj);
// The database of a persistent boss (nil for objects in memory and for nil).
IDataBase* GetDataBase(const IPMUnknown* obj);
// The UID of a persistent boss (kInvalidUID for objects in memory and for nil).
UID GetUID(const IPMUnknown* obj);

// Instantiates interface `iid` of the persistent object `uid` of `db`, with one reference for the caller;
// nil for a nil database, UID 0, a deleted or unknown UID, or a missing interface.
IPMUnknown* InstantiateObject(IDataBase* db, UID uid, PMIID iid);

struct UseDefaultIID {};

// Holds one reference to an interface and releases it when it goes.
template <class I>
class InterfacePtr {
public:
    InterfacePtr() = default;
    // Takes over the reference that a Query.../Create... call handed out.
    explicit InterfacePtr(I* p) : fPtr(p) {}
    // Queries `iid` on the boss of `obj`.
    InterfacePtr(const IPMUnknown* obj, PMIID iid) : fPtr(obj ? static_cast<I*>(obj->QueryInterface(iid)) : nullptr) {}
    InterfacePtr(const IPMUnknown* obj, UseDefaultIID) : InterfacePtr(obj, PMIID(I::kDefaultIID)) {}
    explicit InterfacePtr(const IPMUnknown* obj) : InterfacePtr(obj, PMIID(I::kDefaultIID)) {}
    // Instantiates a persistent object of a database.
    InterfacePtr(IDataBase* db, UID uid, PMIID iid) : fPtr(static_cast<I*>(InstantiateObject(db, uid, iid))) {}
    InterfacePtr(IDataBase* db, UID uid, UseDefaultIID) : InterfacePtr(db, uid, PMIID(I::kDefaultIID)) {}
    template <class R, class = decltype(std::declval<R>().GetDataBase())>
    InterfacePtr(const R& ref, PMIID iid) : InterfacePtr(ref.GetDataBase(), ref.GetUID(), iid) {}
    template <class R, class = decltype(std::declval<R>().GetDataBase())>
    InterfacePtr(const R& ref, UseDefaultIID) : InterfacePtr(ref.GetDataBase(), ref.GetUID(), PMIID(I::kDefaultIID)) {}

    InterfacePtr(const InterfacePtr& o) : fPtr(o.fPtr) {
        if (fPtr) fPtr->AddRef();
    }
    InterfacePtr(InterfacePtr&& o) noexcept : fPtr(std::exchange(o.fPtr, nullptr)) {}
    InterfacePtr& operator=(const InterfacePtr& o) {
        if (this != &o) {
            if (o.fPtr) o.fPtr->AddRef();
            reset();
            fPtr = o.fPtr;
        }
        return *this;
    }
    InterfacePtr& operator=(InterfacePtr&& o) noexcept {
        if (this != &o) {
            reset();
            fPtr = std::exchange(o.fPtr, nullptr);
        }
        return *this;
    }
    ~InterfacePtr() { reset(); }

    I* get() const { return fPtr; }
    I* operator->() const { return fPtr; }
    I& operator*() const { return *fPtr; }
    operator I*() const { return fPtr; }  // NOLINT: host style, passes where a raw pointer is wanted
    explicit operator bool() const { return fPtr != nullptr; }
    bool operator!() const { return fPtr == nullptr; }
    // Gives up the reference without releasing it.
    I* forget() { return std::exchange(fPtr, nullptr); }
    void reset(I* p = nullptr) {
        if (fPtr) fPtr->Release();
        fPtr = p;
    }

private:
    I* fPtr = nullptr;
};
