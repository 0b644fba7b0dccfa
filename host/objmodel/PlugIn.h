// Plug-ins: shared libraries exporting GetPlugIn, which returns the plug-in's single static object.
#pragma once

#include "ObjectModel.h"

#include <string>

class IPlugIn {
public:
    virtual ~IPlugIn() = default;
    virtual PluginID GetPluginID() const = 0;
    virtual const char* GetName() const = 0;
    // Plug-ins of this system load when the host asks, not at start-up.
    virtual bool16 LoadAtStartUp() const { return kFalse; }
    virtual bool16 CanUnload() const { return kTrue; }
    virtual ErrorCode Load() { return kSuccess; }
    virtual void Unload() {}
    // The plug-in's whole list of implementation factories.
    virtual const std::vector<ImplementationFactory>& GetFactories() const = 0;
    virtual const PluginResources& GetResources() const = 0;
};

using GetPlugInFunc = IPlugIn* (*)();

// Declares the plug-in object of a library and its exported entry point. `resourcesFn` returns the
// plug-in's resources (a function, so static initialisation order does not matter).
#define DECLARE_PLUGIN(pluginID, name, resourcesFn)                                                              \
    namespace {                                                                                                  \
    class ThisPlugIn final : public IPlugIn {                                                                    \
    public:                                                                                                      \
        PluginID GetPluginID() const override { return PluginID(pluginID); }                                     \
        const char* GetName() const override { return name; }                                                    \
        const std::vector<ImplementationFactory>& GetFactories() const override { return LibraryFactoryList(); } \
        const PluginResources& GetResources() const override { return resourcesFn(); }                           \
    };                                                                                                           \
    }                                                                                                            \
    extern "C" __attribute__((visibility("default"))) IPlugIn* GetPlugIn() {                                     \
        static ThisPlugIn gPlugIn;                                                                               \
        return &gPlugIn;                                                                                         \
    }

namespace PlugInManager {
// Loads a plug-in library by path, registers its factories and resources. Returns the plug-in or nil
// (with `error` describing why: missing file, no GetPlugIn, identifiers clashing with loaded ones).
IPlugIn* LoadPlugIn(const std::string& path, std::string* error = nullptr);
// Registers a plug-in object that is already in the process (linked in rather than loaded from a file,
// e.g. a test's plug-in). Same checks and result as LoadPlugIn.
IPlugIn* AddPlugIn(IPlugIn* plugIn, std::string* error = nullptr);
// Unregisters a plug-in's classes, factories and strings and closes its library.
ErrorCode UnloadPlugIn(PluginID id);
IPlugIn* FindPlugIn(PluginID id);
// The plug-in that registered with `owner` (see ObjectModel::GetClassOwner); nil for the host's own.
IPlugIn* FindPlugInByOwner(const void* owner);
std::vector<IPlugIn*> GetLoadedPlugIns();
// Registers the host's own classes and factories (the host is plug-in 0); called once by the session.
void RegisterHost();
}  // namespace PlugInManager
