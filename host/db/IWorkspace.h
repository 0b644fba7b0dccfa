// A workspace: the session's (root of the session database, holding the application defaults) or a
// document's (owned by the document). Plug-ins add their workspace data (styles, preferences) to the
// workspace classes with add-ins on kWorkspaceBoss. The workspace also carries ISubject.
#pragma once

#include "db/DBIDs.h"
#include "objmodel/IPMUnknown.h"

class IWorkspace : public IPMUnknown {
public:
    enum { kDefaultIID = 0x2201 };
};
