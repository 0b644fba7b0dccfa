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
