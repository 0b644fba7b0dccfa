// InProcessPlugIn: a plug-in that a test builds in code (factories and resources) and registers with
// corvane::test::AddPlugIn, e.g. to have data versions, conversion providers, error strings, or a plug-in that
// goes missing (UnloadPlugIn) between saving and opening.
#pragma once

#include "objmodel/PlugInManager.h"

#include <string>

class InProcessPlugIn final : public IPlugIn {
public:
    InProcessPlugIn(PluginID id, std::string name) : fID(id), fName(std::move(name)) {}
    PluginID GetPluginID() const override { return fID; }
    const char* GetName() const override { return fName.c_str(); }
    const std::vector<ImplementationFactory>& GetFactories() const override { return factories; }
    const PluginResources& GetResources() const override { return resources; }

    // The factory of implementation class C (with its ReadWrite for the persistent variant).
    template <class C>
    static ImplementationFactory Factory(ImplementationID id) {
        return {id, &ObjectModelDetail::Create<C>, &ObjectModelDetail::Destroy<C>, sizeof(C), nullptr};
    }
    template <class C>
    static ImplementationFactory PersistFactory(ImplementationID id) {
        ImplementationFactory f = Factory<C>(id);
        f.readWrite = &ObjectModelDetail::ReadWrite<C>;
        return f;
    }

    std::vector<ImplementationFactory> factories;
    PluginResources resources;

private:
    PluginID fID;
    std::string fName;
};

namespace corvane::test {

// Registers a plug-in object that is already in the process (linked in rather than loaded from a file). Same
// checks and result as loading one.
inline IPlugIn* AddPlugIn(IPlugIn* plugIn, std::string* error = nullptr) {
    if (!plugIn) return nullptr;
    return host::objmodel::PlugInManager::Register(plugIn, nullptr, std::string("(in process) ") + plugIn->GetName(),
                                                   error);
}

}  // namespace corvane::test
