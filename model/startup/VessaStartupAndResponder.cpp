// The model's start-up service (the session workspace gets its default styles and colours) and its
// document responder (every new document gets the session's styles and preferences, every opened one the
// default styles; both the model's text attributes), with the responder's service provider.
#include "model/interfaces/ModelIDs.h"
#include "model/startup/WorkspaceSetup.h"

#include "app/ISession.h"
#include "app/Services.h"
#include "db/IWorkspace.h"

namespace corvane::model {
namespace {

class VessaStartupShutdownResponder final : public CPMUnknown<IStartupShutdownService> {
public:
    explicit VessaStartupShutdownResponder(IPMUnknown* boss) : CPMUnknown<IStartupShutdownService>(boss) {}

    void Startup() override {
        ISession* session = GetExecutionContextSession();
        InterfacePtr<IWorkspace> workspace(session ? session->QueryWorkspace() : nullptr);
        SetUpSessionWorkspace(workspace);
    }
    void Shutdown() override {}
};

class VessaDocResponder final : public CResponder {
public:
    explicit VessaDocResponder(IPMUnknown* boss) : CResponder(boss) {}

    void Respond(ISignalMgr* signalMgr) override {
        InterfacePtr<IDocumentSignalData> data(signalMgr, UseDefaultIID());
        if (!data) return;
        const UIDRef document = data->GetDocument();
        const ServiceID signal = signalMgr->GetServiceID();
        if (signal == kAfterOpenDocSignalResponderService) {
            SetUpOpenedDocument(document);
        } else if (signal == kAfterNewDocSignalResponderService) {
            CopySessionDataToDocument(document);
            EnsureDefaultAttributesExist(document.GetDataBase());
        }
    }
};

class VessaDocResponderServiceProvider final : public CServiceProvider {
public:
    explicit VessaDocResponderServiceProvider(IPMUnknown* boss)
        : CServiceProvider(boss, {kAfterOpenDocSignalResponderService, kAfterNewDocSignalResponderService}) {}
    void GetName(PMString* name) override {
        if (name) *name = "0xBA400kVessaDocResponderServiceStringKey";
    }
};

}  // namespace
}  // namespace corvane::model

CREATE_PMINTERFACE(corvane::model::VessaStartupShutdownResponder, kVessaStartupShutdownResponderImpl);
CREATE_PMINTERFACE(corvane::model::VessaDocResponder, kVessaDocResponderImpl);
CREATE_PMINTERFACE(corvane::model::VessaDocResponderServiceProvider, kVessaDocResponderServiceProviderImpl);
