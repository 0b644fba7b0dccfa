// Loading, registering and unloading plug-ins (host internal: the session, the host program and tests use it).
#pragma once

#include "objmodel/PlugIn.h"

#include <string>
#include <vector>

namespace host::objmodel::PlugInManager {
// Loads a plug-in library by path, registers its factories and resources. Returns the plug-in or nil
// (with `error` describing why: missing file, no GetPlugIn, identifiers clashing with loaded ones).
IPlugIn* LoadPlugIn(const std::string& path, std::string* error = nullptr);
// Registers a plug-in object: its factories and resources. LoadPlugIn registers what a library's GetPlugIn
// returns, with the library's handle (closed when the plug-in unloads); a plug-in linked into the program has
// none. `origin` says where it came from. The plug-in already registered under the same ID when there is one;
// nil when the plug-in refuses to load (`error` says so).
IPlugIn* Register(IPlugIn* plugIn, void* handle, const std::string& origin, std::string* error = nullptr);
// Unregisters a plug-in's classes, factories and strings and closes its library.
ErrorCode UnloadPlugIn(PluginID id);
IPlugIn* FindPlugIn(PluginID id);
// The plug-in that registered with `owner` (see ObjectModel::GetClassOwner); nil for the host's own.
IPlugIn* FindPlugInByOwner(const void* owner);
std::vector<IPlugIn*> GetLoadedPlugIns();
// Registers the host's own classes and factories (the host is plug-in 0); called once by the session.
void RegisterHost();
}  // namespace host::objmodel::PlugInManager
