// Services that plug-ins provide to the host: start-up services, responders to document signals and the
// second conversion phase, and error-string services.
//
// A service is a plug-in class carrying IServiceProvider (objmodel/IServiceProvider.h), which names the
// service IDs it serves, next to the service's own interface:
//   start-up:   {IID_ISERVICEPROVIDER, kStartupShutdownProviderImpl} + {IID_ISTARTUPSHUTDOWNSERVICE, impl};
//               the session calls Startup once after loading the plug-ins and Shutdown when it ends.
//   responder:  {IID_ISERVICEPROVIDER, provider listing signal IDs} + {IID_IRESPONDER, impl}; for each
//               signal the host creates the responder and calls Respond with a signal manager that carries
//               ISignalMgr, IDocumentSignalData and, for the second conversion phase, IPhase2Conversion.
//               Responders hear a signal in the order their plug-ins were loaded (the model's before the user
//               interface's), the host's own last.
// Error-string services need no provider: a class carrying IErrorStringService is one.
#pragma once

#include "app/AppIDs.h"
#include "base/K2Vector.h"
#include "base/PMString.h"
#include "base/UIDRef.h"
#include "objmodel/CPMUnknown.h"
#include "objmodel/DataVersion.h"
#include "objmodel/IServiceProvider.h"

class IStartupShutdownService : public IPMUnknown {
public:
    enum { kDefaultIID = 0x70070003 };
    virtual void Startup() = 0;
    virtual void Shutdown() = 0;
};

class ISignalMgr : public IPMUnknown {
public:
    enum { kDefaultIID = 0x70070005 };
    // The signal being sent (a responder service ID).
    virtual ServiceID GetServiceID() const = 0;
};

// The document a document signal is about. After a document was closed its reference is null.
class IDocumentSignalData : public IPMUnknown {
public:
    enum { kDefaultIID = 0xE1E };
    virtual UIDRef GetDocument() const = 0;
};

// The second conversion phase: which database was converted and the data versions stored in it.
class IPhase2Conversion : public IPMUnknown {
public:
    enum { kDefaultIID = 0x18A };
    enum Kind { kOther = 0, kDocument = 1, kWorkspace = 2 };
    // kDocument when the root is a document, kWorkspace when it is a workspace.
    virtual int32 GetKind() const = 0;
    virtual UIDRef GetRootRef() const = 0;
    // The version of a plug-in's data as stored in the converted database ({0,0} when it holds none).
    virtual PluginDataVersion GetDataVersion(PluginID plugin) const = 0;
};

class IResponder : public IPMUnknown {
public:
    enum { kDefaultIID = 0x70070004 };
    virtual void Respond(ISignalMgr* signalMgr) = 0;
};

class CResponder : public CPMUnknown<IResponder> {
public:
    explicit CResponder(IPMUnknown* boss) : CPMUnknown<IResponder>(boss) {}
};

// An error-string service: maps the error codes of one plug-in to localisation keys.
class IErrorStringService : public IPMUnknown {
public:
    enum { kDefaultIID = 0x70070006 };
    // The localisation key of the text of `code`; empty when the code is not the service's.
    virtual PMString GetErrorString(ErrorCode code) = 0;
};

// Base of error-string services: looks codes up in the error-string table of the plug-in's resources
// (PluginResources::errorStrings).
class CErrorStringService : public CPMUnknown<IErrorStringService> {
public:
    CErrorStringService(IPMUnknown* boss, PluginID plugin) : CPMUnknown<IErrorStringService>(boss), fPlugin(plugin) {}
    PMString GetErrorString(ErrorCode code) override;

private:
    PluginID fPlugin;
};
