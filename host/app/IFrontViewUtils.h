// The front view (0x1D03E on the utilities object): the document the user works in and the workspace whose
// settings apply. A document is shown in one view; the view of the document created or opened last is in
// front.
#pragma once

#include "objmodel/IPMUnknown.h"

class IDocument;
class IWorkspace;

class IFrontViewUtils : public IPMUnknown {
public:
    enum { kDefaultIID = 0x1D03E };
    // The front document, without a reference (valid while it is open); nil when no document is open.
    virtual IDocument* GetFrontDocument() const = 0;
    // The active workspace, with a reference: the front document's, else the session's.
    virtual IWorkspace* QueryActiveWorkspace() const = 0;
};
