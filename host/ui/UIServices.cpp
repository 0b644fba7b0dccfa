// The interface layer's start-up service, the service registry.
#include "app/AppIDs.h"
#include "app/Services.h"
#include "objmodel/HostClasses.h"
#include "ui/IServiceRegistry.h"
#include "ui/Layouts.h"
#include "ui/SavedSettings.h"
#include "ui/UIState.h"

#include <cstdio>

namespace host::ui {
namespace {

constexpr ImplementationID kUIServicesImpl{0x70090036};
constexpr ImplementationID kServiceRegistryImpl{0x70090037};

// Checks the plug-ins' layouts when the session starts, and closes what the user interface holds open when the
// session ends (before its documents close).
class UIServices final : public CPMUnknown<IStartupShutdownService> {
public:
    explicit UIServices(IPMUnknown* boss) : CPMUnknown<IStartupShutdownService>(boss) {}
    // Only reports problems: each one Layouts::Check finds is printed to stderr with the plug-in's
    // ID in hex, and this loop refuses nothing itself.
    void Startup() override {
        for (const auto& [plugin, res] : Layouts::All())
            for (const LayoutDecl& layout : res->layouts)
                if (std::string problem = Layouts::Check(layout); !problem.empty())
                    std::fprintf(stderr, "plug-in 0x%x: %s\n", plugin.Get(), problem.c_str());
    }
    void Shutdown() override {
        // Dialogs close first, the top one first and as cancelled, then panels. Actions, document
        // windows and saved settings are reset after that.
        CloseAllDialogs();
        CloseAllPanels();
        ResetActions();
        ResetPresentations();
        SavedSettings::Forget();
    }
};

class ServiceRegistry final : public CPMUnknown<IServiceRegistry> {
public:
    explicit ServiceRegistry(IPMUnknown* boss) : CPMUnknown<IServiceRegistry>(boss) {}
    IServiceProvider* QueryServiceProviderByClassID(ServiceID service, ClassID cls) const override {
        // Linear search over the classes registered for the service. The first match creates a new
        // provider. A class not registered for that service gives nullptr, even if it exists.
        for (ClassID c : ObjectModel::FindServices(service))
            if (c == cls) return CreateObject2<IServiceProvider>(c);
        return nullptr;
    }
    int32 GetServiceProviderCount(ServiceID service) const override {
        // Counts the same list QueryNthServiceProvider indexes. Indexes 0 to count-1 stay valid as
        // long as the registrations do not change between the calls.
        return static_cast<int32>(ObjectModel::FindServices(service).size());
    }
    IServiceProvider* QueryNthServiceProvider(ServiceID service, int32 index) const override {
        const std::vector<ClassID> classes = ObjectModel::FindServices(service);
        // Negative and too-large indexes give nullptr. For example, with three classes, index 3
        // gives nullptr.
        return index >= 0 && index < static_cast<int32>(classes.size())
                   ? CreateObject2<IServiceProvider>(classes[static_cast<size_t>(index)])
                   : nullptr;
    }
};

}  // namespace
}  // namespace host::ui

using namespace host::ui;
CREATE_PMINTERFACE(UIServices, kUIServicesImpl);
CREATE_PMINTERFACE(ServiceRegistry, kServiceRegistryImpl);
// Pairs the stock startup-shutdown provider with UIServices, so the boss is found and run as a
// startup-shutdown service.
HOST_CLASS({kUIServicesBoss,
            kInvalidClass,
            {{IID_ISERVICEPROVIDER, kStartupShutdownProviderImpl}, {IID_ISTARTUPSHUTDOWNSERVICE, kUIServicesImpl}},
            "kUIServicesBoss"});
// Adds the registry to the session boss, so callers query it from the session.
HOST_ADDIN({kSessionBoss, {{IID_ISERVICEREGISTRY, kServiceRegistryImpl}}});
