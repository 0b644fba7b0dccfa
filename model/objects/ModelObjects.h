// Making model objects: persistent objects in a workspace's database, and in-memory rule placeholders.
#pragma once

#include "base/UIDRef.h"
#include "objmodel/IPMUnknown.h"

namespace corvane::model {

// A new persistent object of class `cls` in `db` (journalled: rolling back the open command deletes it),
// asked for `iid`, with a reference for the caller; nil without a database or when it cannot be made.
IPMUnknown* CreatePersistentObject(IDataBase* db, ClassID cls, PMIID iid);

template <class I>
InterfacePtr<I> NewPersistent(IDataBase* db, ClassID cls) {
    return InterfacePtr<I>(static_cast<I*>(CreatePersistentObject(db, cls, PMIID(I::kDefaultIID))));
}

}  // namespace corvane::model
