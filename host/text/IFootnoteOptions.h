// The footnote options of a workspace (0x243). Persistent; the setters call PreDirty first (use them inside
// commands).
#pragma once

#include "base/PMReal.h"
#include "objmodel/IPMUnknown.h"
#include "text/TextIDs.h"

// On a workspace: footnote spacing, in points.
class IFootnoteOptions : public IPMUnknown {
public:
    enum { kDefaultIID = 0x243 };
    virtual PMReal GetSpaceBeforeFirstFootnote() const = 0;
    virtual void SetSpaceBeforeFirstFootnote(PMReal v) = 0;
    virtual PMReal GetSpaceBetweenFootnotes() const = 0;
    virtual void SetSpaceBetweenFootnotes(PMReal v) = 0;
};
