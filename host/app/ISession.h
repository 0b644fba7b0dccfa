// The session: the running host with its workspace, application and utilities.
#pragma once

#include "app/AppIDs.h"
#include "objmodel/DataVersion.h"
#include "objmodel/IPMUnknown.h"

class IWorkspace;
class IApplication;
class IActiveContext;

class ISession : public IPMUnknown {
public:
    enum { kDefaultIID = 0x161 };
    // The session workspace, with one reference for the caller.
    virtual IWorkspace* QueryWorkspace() const = 0;
    // The application (its open documents), with one reference for the caller.
    virtual IApplication* QueryApplication() const = 0;
    // The data version of a plug-in "in the database being read": while a database is opened, the version
    // stored in it ({0,0} when it holds no data of the plug-in); otherwise, when data is written or
    // restored, the running version of the plug-in ({0,0} when it is not loaded).
    virtual PluginDataVersion GetPluginDataVersion(PluginID plugin) const = 0;
    // The active context (ui/IActiveContext.h, on the session), without a reference; nil when the user-interface
    // layer offers none.
    virtual IActiveContext* GetActiveContext() const = 0;
};

// The running session, without a reference; nil when none runs.
ISession* GetExecutionContextSession();
