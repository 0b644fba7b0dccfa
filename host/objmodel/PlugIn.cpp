#include "PlugIn.h"

#include <dlfcn.h>

#include <algorithm>
#include <map>

namespace {
struct Loaded {
    IPlugIn* plugIn;
    void* handle;
    std::string path;
};
std::vector<Loaded>& LoadedList() {
    static std::vector<Loaded> l;
    return l;
}
bool gHostRegistered = false;
}  // namespace

namespace PlugInManager {

namespace {
// Registers a plug-in's factories and resources; the plug-in already registered under its ID when there is
// one (the caller then drops `handle`), nil when it refuses to load.
IPlugIn* Register(IPlugIn* p, void* handle, const std::string& path, std::string* error) {
    for (const Loaded& l : LoadedList())
        if (l.plugIn->GetPluginID() == p->GetPluginID()) return l.plugIn;
    if (p->Load() != kSuccess) {
        if (error) *error = std::string("plug-in refused to load: ") + p->GetName();
        return nullptr;
    }
    ObjectModel::RegisterFactories(p->GetFactories(), p);
    ObjectModel::RegisterResources(p->GetResources(), p);
    LoadedList().push_back({p, handle, path});
    return p;
}
}  // namespace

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
    if (IPlugIn* loaded = FindPlugIn(p->GetPluginID())) {
        dlclose(handle);  // already loaded: drop the extra reference dlopen took
        return loaded;
    }
    IPlugIn* result = Register(p, handle, path, error);
    if (!result) dlclose(handle);
    return result;
}

IPlugIn* AddPlugIn(IPlugIn* plugIn, std::string* error) {
    if (!plugIn) return nullptr;
    return Register(plugIn, nullptr, std::string("(in process) ") + plugIn->GetName(), error);
}

ErrorCode UnloadPlugIn(PluginID id) {
    auto& list = LoadedList();
    auto it = std::find_if(list.begin(), list.end(), [id](const Loaded& l) { return l.plugIn->GetPluginID() == id; });
    if (it == list.end()) return kFailure;
    if (!it->plugIn->CanUnload()) return kFailure;
    it->plugIn->Unload();
    ObjectModel::UnregisterOwner(it->plugIn);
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
    static int hostOwner;
    if (gHostRegistered) return;
    gHostRegistered = true;
    ObjectModel::RegisterFactories(LibraryFactoryList(), &hostOwner);
    ObjectModel::RegisterResources(HostResources(), &hostOwner);
}

}  // namespace PlugInManager
