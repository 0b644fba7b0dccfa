// HostSession: starts a fresh host session for a test (or a benchmark) and ends it when it goes.
//
//     HostSession session;                            // host classes only
//     HostSession session(HostSession::kPlugIns);     // and the three plug-ins from the build
//     UIDRef doc = session.NewDocument();             // a new document (database + root UID)
//
// Implementations that the test program itself registers (CREATE_PMINTERFACE in test code) are registered
// with the host by the constructor, so test-only classes declared with HOST_CLASS work in every test.
// Release every interface of the session's objects before the HostSession ends.
#pragma once

#include "app/IApplication.h"
#include "app/ISession.h"
#include "app/Session.h"
#include "db/IDocument.h"
#include "db/IWorkspace.h"
#include "objmodel/HostClasses.h"
#include "objmodel/ObjectModel.h"

#include <stdexcept>
#include <string>

class HostSession {
public:
    enum PlugIns { kNoPlugIns, kPlugIns };

    explicit HostSession(PlugIns plugIns = kNoPlugIns) {
        static const int testProgram = 0;
        host::objmodel::RegisterFactories(LibraryFactoryList(), &testProgram);
        if (host::app::Session::Start() != kSuccess) throw std::runtime_error("the session did not start");
        std::string error;
        if (plugIns == kPlugIns && host::app::Session::LoadPlugIns(CORVANE_PLUGIN_DIR, &error) != kSuccess)
            throw std::runtime_error("the plug-ins did not load: " + error);
    }
    ~HostSession() { host::app::Session::End(); }
    HostSession(const HostSession&) = delete;
    HostSession& operator=(const HostSession&) = delete;

    ISession* Get() const { return GetExecutionContextSession(); }
    IDataBase* SessionDataBase() const { return host::app::Session::GetSessionDataBase(); }
    InterfacePtr<IWorkspace> Workspace() const { return InterfacePtr<IWorkspace>(Get()->QueryWorkspace()); }
    InterfacePtr<IApplication> Application() const { return InterfacePtr<IApplication>(Get()->QueryApplication()); }

    // A new document; throws when it cannot be made.
    UIDRef NewDocument() const {
        UIDRef ref;
        if (Application()->NewDocument(&ref) != kSuccess) throw std::runtime_error("no new document");
        return ref;
    }
};
