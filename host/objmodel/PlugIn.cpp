/*
 * Keeps the list of loaded plug-ins and drives their life. LoadPlugIn opens a library, takes the
 * object its GetPlugIn returns and hands it to Register, which calls Load and then registers the
 * plug-in's factories and resources with the plug-in as their owner. UnloadPlugIn undoes this for
 * one plug-in, and RegisterHost registers the host's own set once.
 */
#include "objmodel/HostClasses.h"
#include "objmodel/PlugInManager.h"

#include <dlfcn.h>

#include <algorithm>
#include <map>

namespace {
// One loaded plug-in: its object, the library handle to close on unload (nil allowed), and its
// origin.
struct Loaded {
    IPlugIn* plugIn;
    void* handle;
    std::string path;
};
std::vector<Loaded>& LoadedList() {
    static auto* l = new std::vector<Loaded>;  // never destroyed, like the class registry
    return *l;
}
bool gHostRegistered = false;
}  // namespace

namespace host::objmodel::PlugInManager {

IPlugIn* Register(IPlugIn* p, void* handle, const std::string& origin, std::string* error) {
    if (!p) return nullptr;
    // A plug-in whose ID is already listed is not loaded again: the listed object is returned and
    // `p` is left alone.
    for (const Loaded& l : LoadedList())
        if (l.plugIn->GetPluginID() == p->GetPluginID()) return l.plugIn;
    // Load runs before anything is registered, so a refusal leaves the registry untouched.
    if (p->Load() != kSuccess) {
        if (error) *error = std::string("plug-in refused to load: ") + p->GetName();
        return nullptr;
    }
    // Listed first, so that the registry knows the plug-in's ID when it weighs its factories.
    LoadedList().push_back({p, handle, origin});
    RegisterFactories(p->GetFactories(), p);
    RegisterResources(p->GetResources(), p);
    return p;
}

IPlugIn* LoadPlugIn(const std::string& path, std::string* error) {
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        if (error) *error = std::string("cannot load plug-in: ") + dlerror();
        return nullptr;
    }
    auto fn = reinterpret_cast<GetPlugInFunc>(dlsym(handle, "GetPlugIn"));
    IPlugIn* p = fn ? fn() : nullptr;
    if (!p) {
        if (error) *error = "not a plug-in (no GetPlugIn): " + path;
        dlclose(handle);
        return nullptr;
    }
    // Checked here and not left to Register: Register returns the listed plug-in for a duplicate,
    // which is non-nil, so the handle would stay open.
    if (IPlugIn* loaded = FindPlugIn(p->GetPluginID())) {
        dlclose(handle);  // already loaded: drop the extra reference dlopen took
        return loaded;
    }
    IPlugIn* result = Register(p, handle, path, error);
    if (!result) dlclose(handle);
    return result;
}

ErrorCode UnloadPlugIn(PluginID id) {
    auto& list = LoadedList();
    auto it = std::find_if(list.begin(), list.end(), [id](const Loaded& l) { return l.plugIn->GetPluginID() == id; });
    if (it == list.end()) return kFailure;
    // A plug-in that refuses gives kFailure, just as an unknown ID does, and stays registered.
    if (!it->plugIn->CanUnload()) return kFailure;
    it->plugIn->Unload();
    // The registry drops the plug-in's entries before the library closes, and the list entry is
    // erased before dlclose, because the plug-in object lives in that library.
    UnregisterOwner(it->plugIn);
    void* handle = it->handle;
    list.erase(it);
    if (handle) dlclose(handle);
    return kSuccess;
}

IPlugIn* FindPlugIn(PluginID id) {
    for (const Loaded& l : LoadedList())
        if (l.plugIn->GetPluginID() == id) return l.plugIn;
    return nullptr;
}

IPlugIn* FindPlugInByOwner(const void* owner) {
    for (const Loaded& l : LoadedList())
        if (l.plugIn == owner) return l.plugIn;
    return nullptr;
}

std::vector<IPlugIn*> GetLoadedPlugIns() {
    std::vector<IPlugIn*> r;
    for (const Loaded& l : LoadedList()) r.push_back(l.plugIn);
    return r;
}

void RegisterHost() {
    // Only the address of `hostOwner` is used, marking the host's registrations apart from every
    // plug-in's; the flag makes later calls do nothing.
    static int hostOwner;
    if (gHostRegistered) return;
    gHostRegistered = true;
    RegisterFactories(LibraryFactoryList(), &hostOwner);
    RegisterResources(HostResources(), &hostOwner);
}

}  // namespace host::objmodel::PlugInManager
