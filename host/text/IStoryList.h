// The story list of a document (0x238): its stories in the order a user edits them. Persistent; the setters
// call PreDirty first (use them inside commands).
#pragma once

#include "base/UIDRef.h"
#include "objmodel/IPMUnknown.h"
#include "text/TextIDs.h"

// On a document: its stories in the order a user edits them.
class IStoryList : public IPMUnknown {
public:
    enum { kDefaultIID = 0x238 };
    virtual int32 GetUserAccessibleStoryCount() const = 0;
    virtual UID GetNthUserAccessibleStoryUID(int32 n) const = 0;  // kInvalidUID outside the list
    virtual UIDRef GetNthTextModelUID(int32 n) const = 0;         // (document database, story)
    virtual void AppendStory(UID story) = 0;
    virtual bool16 RemoveStory(UID story) = 0;
};
