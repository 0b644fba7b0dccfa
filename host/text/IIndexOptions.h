// The index options of a workspace (0x1301C). Persistent; the setters call PreDirty first (use them inside
// commands).
#pragma once

#include "base/PMString.h"
#include "objmodel/IPMUnknown.h"
#include "text/TextIDs.h"

// On a workspace (0x1301C): which paragraph styles index generation uses (by style name).
class IIndexOptions : public IPMUnknown {
public:
    enum { kDefaultIID = 0x1301C };
    virtual PMString GetSectionHeadingStyleName() const = 0;
    virtual void SetSectionHeadingStyleName(const PMString& name) = 0;
    // level 1..4; an empty string for another level.
    virtual PMString GetLevelStyleName(int32 level) const = 0;
    virtual void SetLevelStyleName(int32 level, const PMString& name) = 0;
};
