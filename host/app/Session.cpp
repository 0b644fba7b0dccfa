#include "app/Session.h"

#include "app/AppInternal.h"
#include "app/IApplication.h"
#include "app/ISession.h"
#include "app/Services.h"
#include "cmd/CommandProcessor.h"
#include "db/IWorkspace.h"
#include "notify/LazyNotifications.h"
#include "objmodel/HostClasses.h"
#include "objmodel/PlugInManager.h"
#include "objmodel/UtilitiesObject.h"
#include "objmodel/Utils.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

const char* const kPlugInNames[] = {"CorvaneModel", "CorvaneGUI", "CorvaneScriptingAddOnModel"};

struct SessionState {
    std::unique_ptr<host::db::DataBase> database;
    InterfacePtr<ISession> session;
    std::vector<InterfacePtr<IStartupShutdownService>> services;
    std::vector<PluginID> plugIns;  // loaded by LoadPlugIns, unloaded by End
};

// The session state is never destroyed by the process ending: Session::End ends it. A program that returns
// from main without ending its session leaves it as it is, and no destructor runs on objects whose classes,
// plug-ins or registries are gone by then.
std::unique_ptr<SessionState>& State() {
    static auto* s = new std::unique_ptr<SessionState>;
    return *s;
}

class SessionImpl final : public CPMUnknown<ISession> {
public:
    explicit SessionImpl(IPMUnknown* boss) : CPMUnknown<ISession>(boss) {}

    IWorkspace* QueryWorkspace() const override {
        IDataBase* db = host::app::Session::GetSessionDataBase();
        return db ? static_cast<IWorkspace*>(db->Instantiate(db->GetRootUID(), IID_IWORKSPACE)) : nullptr;
    }
    IApplication* QueryApplication() const override {
        return static_cast<IApplication*>(QueryInterface(IID_IAPPLICATION));
    }
    PluginDataVersion GetPluginDataVersion(PluginID plugin) const override {
        if (IDataBase* db = host::db::DataBase::GetDataBaseBeingRead()) return db->GetPluginVersion(plugin);
        return host::db::DataBase::GetRunningVersion(plugin);
    }
    IActiveContext* GetActiveContext() const override {
        InterfacePtr<IPMUnknown> context(this, IID_IACTIVECONTEXT);
        // IActiveContext derives from IPMUnknown alone, so the interface is at the same address; the session holds it.
        return reinterpret_cast<IActiveContext*>(context.get());
    }
};

void StopServices(SessionState& s) {
    auto services = std::move(s.services);
    for (auto& service : services) service->Shutdown();
}

// (Re)creates the session database, the session object and the utilities with the classes registered now,
// then runs the start-up services.
ErrorCode Build(SessionState& s) {
    StopServices(s);
    host::objmodel::DropUtilitiesObject();
    s.session.reset();
    s.database.reset();
    s.database = std::make_unique<host::db::DataBase>(PMString("Session"));
    if (!s.database->CreateRoot(kWorkspaceBoss).IsValid()) return kFailure;
    s.database->SetModified(kFalse);
    s.session.reset(CreateObject2<ISession>(kSessionBoss));
    const bool utilities = host::objmodel::MakeUtilitiesObject();
    if (!s.session || !utilities) return kFailure;
    for (ClassID cls : ObjectModel::FindServices(kStartupShutdownService))
        if (InterfacePtr<IStartupShutdownService> service(CreateObject2<IStartupShutdownService>(cls)); service)
            s.services.push_back(service);
    for (auto& service : s.services) service->Startup();
    // The defaults the start-up services made are where the session begins: no undo steps, no changes.
    host::cmd::CommandProcessor::ClearHistory();
    s.database->SetModified(kFalse);
    return kSuccess;
}

}  // namespace

CREATE_PMINTERFACE(SessionImpl, kSessionImpl);
HOST_CLASS({kSessionBoss,
            kInvalidClass,
            {{IID_ISESSION, kSessionImpl}, {IID_IAPPLICATION, kApplicationImpl}},
            "kSessionBoss"});

namespace host::app::Session {

ErrorCode Start() {
    End();
    host::objmodel::PlugInManager::RegisterHost();
    State() = std::make_unique<SessionState>();
    const ErrorCode e = Build(*State());
    if (e != kSuccess) End();
    return e;
}

ErrorCode LoadPlugIns(const std::string& dir, std::string* error) {
    if (!State() && Start() != kSuccess) return kFailure;
    SessionState& s = *State();
    if (!host::app::Documents().empty()) {
        if (error) *error = "plug-ins are loaded before documents are opened";
        return kFailure;
    }
    for (const char* name : kPlugInNames) {
        IPlugIn* p = host::objmodel::PlugInManager::LoadPlugIn(dir + "/" + name + ".so", error);
        if (!p) return kFailure;
        if (std::find(s.plugIns.begin(), s.plugIns.end(), p->GetPluginID()) == s.plugIns.end())
            s.plugIns.push_back(p->GetPluginID());
    }
    return Build(s);
}

void End() {
    std::unique_ptr<SessionState>& state = State();
    if (!state) return;
    StopServices(*state);
    host::cmd::CommandProcessor::Reset();
    host::notify::DropLazyNotifications();
    host::app::CloseAllDocuments();
    host::objmodel::DropUtilitiesObject();
    state->session.reset();
    state->database.reset();
    const std::vector<PluginID> plugIns = state->plugIns;
    state.reset();
    // A plug-in that refuses to unload stays loaded; the session ends all the same.
    for (auto it = plugIns.rbegin(); it != plugIns.rend(); ++it) (void)host::objmodel::PlugInManager::UnloadPlugIn(*it);
}

bool IsRunning() { return State() != nullptr; }

IDataBase* GetSessionDataBase() { return State() ? State()->database.get() : nullptr; }

}  // namespace host::app::Session

ISession* GetExecutionContextSession() { return State() ? State()->session.get() : nullptr; }
