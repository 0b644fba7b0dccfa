// The model plug-in as the host loads it: every implementation that its resources put into a class is
// registered by the plug-in itself, or is one of the host's own (the data interfaces of its commands). A
// source whose registration the link dropped leaves a class that cannot make its object; a registration
// that only the test program made would hide that.
#include "ModelTestSupport.h"

#include "model/interfaces/ModelIDs.h"
#include "objmodel/PlugInManager.h"

#include <gtest/gtest.h>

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

}  // namespace
