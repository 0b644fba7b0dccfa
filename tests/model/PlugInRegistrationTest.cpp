// The model plug-in as the host loads it: every implementation that its resources put into a class is
// registered by the plug-in itself, or is one of the host's own (the data interfaces of its commands). A
// source whose registration the link dropped leaves a class that cannot make its object; a registration
// that only the test program made would hide that. The test program links the plug-in it calls directly, and
// the host's loading finds that library: the process holds one copy of the model.
#include "ModelTestSupport.h"

#include "model/fixengine/FixEngine.h"
#include "model/interfaces/ModelIDs.h"
#include "objmodel/PlugInManager.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

namespace {

class PlugInRegistrationTest : public corvane::test::ModelSessionTest {};

TEST_F(PlugInRegistrationTest, EveryImplementationOfItsResourcesIsItsOwn) {
    IPlugIn* plugIn = host::objmodel::PlugInManager::FindPlugIn(kCorvaneModelPluginID);
    ASSERT_NE(plugIn, nullptr);
    const PluginResources& resources = plugIn->GetResources();
    std::vector<InterfaceImpl> named;
    for (const ClassDecl& c : resources.classes) named.insert(named.end(), c.interfaces.begin(), c.interfaces.end());
    for (const AddInDecl& a : resources.addIns) named.insert(named.end(), a.interfaces.begin(), a.interfaces.end());
    ASSERT_FALSE(named.empty());
    for (const InterfaceImpl& entry : named) {
        EXPECT_NE(ObjectModel::GetFactory(entry.impl), nullptr) << "implementation " << entry.impl;
        // The plug-in's own numbers are its prefix plus an offset; the others are the host's.
        const bool own = entry.impl.Get() - kCorvaneModelPrefix < 0x100;
        const void* owner = ObjectModel::GetImplementationOwner(entry.impl);
        if (own)
            EXPECT_EQ(owner, plugIn) << "implementation " << entry.impl;
        else
            EXPECT_EQ(host::objmodel::PlugInManager::FindPlugInByOwner(owner), nullptr)
                << "implementation " << entry.impl;
    }
}

TEST_F(PlugInRegistrationTest, TheTestsCallTheCopyOfTheModelThatTheHostLoaded) {
    const std::string path = std::string(CORVANE_PLUGIN_DIR) + "/CorvaneModel.so";
    void* loaded = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(loaded, nullptr) << "the plug-in is not loaded from " << path;
    const auto getPlugIn = reinterpret_cast<GetPlugInFunc>(dlsym(loaded, "GetPlugIn"));
    ASSERT_NE(getPlugIn, nullptr);
    EXPECT_EQ(getPlugIn(), host::objmodel::PlugInManager::FindPlugIn(kCorvaneModelPluginID));
    // A function the tests call directly lies in the same loaded object as the plug-in's entry point.
    Dl_info entry{}, called{};
    ASSERT_NE(dladdr(reinterpret_cast<void*>(getPlugIn), &entry), 0);
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&corvane::model::FixTextRange), &called), 0);
    EXPECT_EQ(entry.dli_fbase, called.dli_fbase) << entry.dli_fname << " and " << called.dli_fname;
    dlclose(loaded);
}

}  // namespace
