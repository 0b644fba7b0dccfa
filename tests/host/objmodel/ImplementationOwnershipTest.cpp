// An implementation number offered by two plug-ins: the plug-in whose prefix the number carries keeps it,
// whichever loads first; when neither does, the lower plug-in ID. The other registration waits behind it and
// takes over when the holder unloads.
#include "objmodel/ObjectModel.h"
#include "objmodel/PlugInManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

IPMUnknown* MadeByFirst(IPMUnknown*) { return nullptr; }
IPMUnknown* MadeBySecond(IPMUnknown*) { return nullptr; }
void Destroy(IPMUnknown*) {}

// A plug-in linked into the test that offers one implementation number with its own code.
class OfferingPlugIn final : public IPlugIn {
public:
    OfferingPlugIn(uint32 id, ImplementationID offered, IPMUnknown* (*create)(IPMUnknown*))
        : fID(id), fFactories{{offered, create, &Destroy, 8, nullptr}} {}
    PluginID GetPluginID() const override { return PluginID(fID); }
    const char* GetName() const override { return "OfferingPlugIn"; }
    const std::vector<ImplementationFactory>& GetFactories() const override { return fFactories; }
    const PluginResources& GetResources() const override { return fResources; }

private:
    uint32 fID;
    std::vector<ImplementationFactory> fFactories;
    PluginResources fResources;
};

namespace PM = host::objmodel::PlugInManager;

TEST(ImplementationOwnership, TheOwnerKeepsTheNumberWhateverTheLoadOrder) {
    struct Case {
        const char* name;
        uint32 first, second;  // plug-in IDs of the two that offer `offered`, the first with MadeByFirst
        ImplementationID offered;
        bool firstKeepsIt;
    };
    const Case cases[] = {
        {"the first's prefix", 0x7E1000, 0x7E2000, ImplementationID(0x7E1025), true},
        {"the second's prefix", 0x7E1000, 0x7E2000, ImplementationID(0x7E2025), false},
        {"nobody's prefix: the lower ID", 0x7E2000, 0x7E1000, ImplementationID(0x7E3025), false},
    };
    for (const Case& c : cases) {
        for (bool firstLoadsFirst : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (firstLoadsFirst ? ", first loads first" : ", second loads first"));
            OfferingPlugIn first(c.first, c.offered, &MadeByFirst), second(c.second, c.offered, &MadeBySecond);
            ASSERT_NE(PM::Register(firstLoadsFirst ? &first : &second, nullptr, "test"), nullptr);
            ASSERT_NE(PM::Register(firstLoadsFirst ? &second : &first, nullptr, "test"), nullptr);
            const ImplementationFactory* factory = ObjectModel::GetFactory(c.offered);
            ASSERT_NE(factory, nullptr);
            EXPECT_EQ(factory->create == &MadeByFirst, c.firstKeepsIt);
            EXPECT_EQ(ObjectModel::GetImplementationOwner(c.offered),
                      c.firstKeepsIt ? static_cast<const void*>(&first) : &second);

            // The holder unloads: the other's registration takes over; gone both, nobody has it.
            const uint32 holder = c.firstKeepsIt ? c.first : c.second;
            ASSERT_EQ(PM::UnloadPlugIn(PluginID(holder)), kSuccess);
            ASSERT_NE(ObjectModel::GetFactory(c.offered), nullptr);
            EXPECT_EQ(ObjectModel::GetFactory(c.offered)->create == &MadeByFirst, !c.firstKeepsIt);
            ASSERT_EQ(PM::UnloadPlugIn(PluginID(holder == c.first ? c.second : c.first)), kSuccess);
            EXPECT_EQ(ObjectModel::GetFactory(c.offered), nullptr);
        }
    }
}

}  // namespace
