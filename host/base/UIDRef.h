// A persistent object's address (database + UID), and a list of UIDs bound to one database.
#pragma once

#include "CoreTypes.h"
#include "K2Vector.h"

#include <algorithm>

class IDataBase;

// The default reference (gNull) has no database and so is never IsValid.
class UIDRef {
public:
    UIDRef() = default;
    UIDRef(IDataBase* db, UID uid) : fDataBase(db), fUID(uid) {}
    static const UIDRef gNull;

    IDataBase* GetDataBase() const { return fDataBase; }
    UID GetUID() const { return fUID; }
    bool ExistsInDB() const;
    bool IsValid() const { return fDataBase != nullptr && fUID != kInvalidUID; }
    friend bool operator==(const UIDRef&, const UIDRef&) = default;
    // Orders by database first, through std::less because raw < gives no total order on unrelated
    // pointers, then by UID, so UIDRefs can be sorted or key a std::map.
    friend bool operator<(const UIDRef& a, const UIDRef& b) {
        return a.fDataBase != b.fDataBase ? std::less<const IDataBase*>()(a.fDataBase, b.fDataBase) : a.fUID < b.fUID;
    }

private:
    IDataBase* fDataBase = nullptr;
    UID fUID;
};

inline const UIDRef UIDRef::gNull{};

class UIDList {
public:
    UIDList() = default;
    explicit UIDList(IDataBase* db) : fDataBase(db) {}
    // Converts implicitly; a reference with an invalid UID gives an empty list that is still bound
    // to its database.
    UIDList(const UIDRef& ref) : fDataBase(ref.GetDataBase()) {
        if (ref.GetUID().IsValid()) fUIDs.push_back(ref.GetUID());
    }  // NOLINT
    UIDList(IDataBase* db, UID uid) : fDataBase(db) { fUIDs.push_back(uid); }

    IDataBase* GetDataBase() const { return fDataBase; }
    int32 Length() const { return fUIDs.Length(); }
    bool IsEmpty() const { return fUIDs.empty(); }
    // An index out of range gives kInvalidUID instead of reading past the end.
    UID At(int32 i) const { return i >= 0 && i < Length() ? fUIDs[static_cast<size_t>(i)] : kInvalidUID; }
    UID operator[](int32 i) const { return At(i); }
    UIDRef GetRef(int32 i) const { return UIDRef(fDataBase, At(i)); }
    const K2Vector<UID>& GetUIDs() const { return fUIDs; }

    // Appending or inserting a reference of another database fails (returns false) and changes nothing.
    bool Append(UID uid) {
        fUIDs.push_back(uid);
        return true;
    }
    bool Append(const UIDRef& ref) {
        // An unbound, empty list takes the database of the first reference, so the first Append of
        // a reference to a default UIDList always succeeds.
        if (fDataBase == nullptr && fUIDs.empty()) fDataBase = ref.GetDataBase();
        if (ref.GetDataBase() != fDataBase) return false;
        fUIDs.push_back(ref.GetUID());
        return true;
    }
    bool Insert(UID uid, int32 at) {
        // Length() itself is a valid position and appends at the end.
        if (at < 0 || at > Length()) return false;
        fUIDs.Insert(uid, at);
        return true;
    }
    bool Remove(int32 at) {
        if (at < 0 || at >= Length()) return false;
        fUIDs.Remove(at);
        return true;
    }
    // Index of `uid`, or -1.
    int32 Location(UID uid) const { return fUIDs.Location(uid); }
    bool Contains(UID uid) const { return Location(uid) >= 0; }
    void Clear() { fUIDs.clear(); }
    // Rebinds the list without touching its UIDs.
    void SetDataBase(IDataBase* db) { fDataBase = db; }
    void Replace(int32 at, UID uid) {
        // An index out of range is ignored without a report.
        if (at >= 0 && at < Length()) fUIDs[static_cast<size_t>(at)] = uid;
    }

    friend bool operator==(const UIDList& a, const UIDList& b) {
        // Equal lists hold the same UIDs in the same order; K2Vector is compared as the
        // std::vector it converts to.
        return a.fDataBase == b.fDataBase && static_cast<const std::vector<UID>&>(a.fUIDs) == b.fUIDs;
    }

private:
    IDataBase* fDataBase = nullptr;
    K2Vector<UID> fUIDs;
};
