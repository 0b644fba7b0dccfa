// A persistent list of owned objects, each at most once (host-internal): stories, contents styles, swatches,
// spreads, layers, master spreads.
#pragma once

#include "base/UIDRef.h"
#include "db/IPMStream.h"
#include "objmodel/CPMUnknown.h"
#include "text/AttrStream.h"

namespace host::text {

template <class I>
class OwnedUIDs : public CPMUnknown<I> {
public:
    using CPMUnknown<I>::CPMUnknown;
    void ReadWrite(IPMStream* s, ImplementationID) { AttrStream::XferUIDList(s, fUIDs, true); }

protected:
    // The index of `uid`; -1 for nil or a UID the list does not hold.
    int32 IndexOf(UID uid) const { return uid.IsValid() ? fUIDs.Location(uid) : -1; }
    // Adds `uid` at `at` (at the end when `at` lies outside the list); false when it is nil or there already.
    bool Insert(UID uid, int32 at) {
        if (!uid.IsValid() || fUIDs.Contains(uid)) return false;
        this->PreDirty();
        if (!fUIDs.Insert(uid, at)) fUIDs.Append(uid);
        return true;
    }
    void Add(UID uid) { Insert(uid, -1); }
    bool16 Drop(UID uid) {
        const int32 at = fUIDs.Location(uid);
        if (at < 0) return kFalse;
        this->PreDirty();
        fUIDs.Remove(at);
        return kTrue;
    }
    UIDList fUIDs;
};

}  // namespace host::text
