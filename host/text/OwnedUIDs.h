// A persistent list of owned objects (text-internal): stories, contents styles, swatches, each at most once.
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
    void Add(UID uid) {
        if (!uid.IsValid() || fUIDs.Contains(uid)) return;
        this->PreDirty();
        fUIDs.Append(uid);
    }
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
