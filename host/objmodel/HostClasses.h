// The host's own classes (host internal): declared next to their code with HOST_CLASS / HOST_ADDIN and
// registered together when the session starts; and the registration of classes and factories that loading a
// plug-in and starting the host use.
#pragma once

#include "objmodel/ObjectModel.h"

#include <vector>

namespace host::objmodel {

PluginResources& HostResources();
struct HostResourceRegistrar {
    explicit HostResourceRegistrar(const ClassDecl& c) { HostResources().classes.push_back(c); }
    explicit HostResourceRegistrar(const AddInDecl& a) { HostResources().addIns.push_back(a); }
};
struct HostClassRegistrar : HostResourceRegistrar {
    HostClassRegistrar(const ClassDecl& c) : HostResourceRegistrar(c) {}  // NOLINT
};
struct HostAddInRegistrar : HostResourceRegistrar {
    HostAddInRegistrar(const AddInDecl& a) : HostResourceRegistrar(a) {}  // NOLINT
};

// Registers the factories of implementations and the classes, add-ins and strings of resources for `owner`
// (a plug-in, or the host itself); UnregisterOwner takes back everything the owner registered.
void RegisterFactories(const std::vector<ImplementationFactory>& factories, const void* owner);
void RegisterResources(const PluginResources& res, const void* owner);
void UnregisterOwner(const void* owner);

}  // namespace host::objmodel

// HOST_CLASS({cls, parent, {{iid, impl}, ...}, "name"});   HOST_ADDIN({targetClass, {{iid, impl}, ...}});
#define HOST_CLASS(...) \
    [[maybe_unused]] static ::host::objmodel::HostClassRegistrar CORVANE_CONCAT(gHostClass_, __LINE__) { __VA_ARGS__ }
#define HOST_ADDIN(...) \
    [[maybe_unused]] static ::host::objmodel::HostAddInRegistrar CORVANE_CONCAT(gHostAddIn_, __LINE__) { __VA_ARGS__ }
