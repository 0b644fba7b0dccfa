/*
 * Loads each listed library from CORVANE_PLUGIN_DIR through PlugInManager and checks its ID, name
 * and load flags. It then checks that FindPlugIn and a second LoadPlugIn return the same object,
 * and that unloading removes it. A separate test checks that a missing file, and a library without
 * a GetPlugIn entry, are refused with an error message.
 */
#include "objmodel/PlugInManager.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

namespace {
struct PlugInCase {
    const char* file;
    uint32 id;
    const char* name;
    // PrintTo gives gtest the case's name in failure output, instead of raw bytes.
    friend void PrintTo(const PlugInCase& c, std::ostream* os) { *os << c.name; }
};

class PlugInLoading : public ::testing::TestWithParam<PlugInCase> {};

TEST_P(PlugInLoading, LoadsHandsOverFactoriesAndUnloads) {
    const PlugInCase& c = GetParam();
    std::string error;
    // On failure, LoadPlugIn fills error, and the assertion prints it.
    IPlugIn* p = host::objmodel::PlugInManager::LoadPlugIn(std::string(CORVANE_PLUGIN_DIR) + "/" + c.file, &error);
    ASSERT_NE(p, nullptr) << error;
    EXPECT_EQ(p->GetPluginID(), PluginID(c.id));
    EXPECT_STREQ(p->GetName(), c.name);
    EXPECT_FALSE(p->LoadAtStartUp());
    EXPECT_TRUE(p->CanUnload());
    EXPECT_EQ(host::objmodel::PlugInManager::FindPlugIn(PluginID(c.id)), p);
    // Loading again hands back the same plug-in object.
    EXPECT_EQ(host::objmodel::PlugInManager::LoadPlugIn(std::string(CORVANE_PLUGIN_DIR) + "/" + c.file), p);
    EXPECT_EQ(host::objmodel::PlugInManager::UnloadPlugIn(PluginID(c.id)), kSuccess);
    EXPECT_EQ(host::objmodel::PlugInManager::FindPlugIn(PluginID(c.id)), nullptr);
}

INSTANTIATE_TEST_SUITE_P(All, PlugInLoading,
                         ::testing::Values(PlugInCase{"CorvaneModel.so", 0xBA400, "CorvaneModel"},
                                           PlugInCase{"CorvaneGUI.so", 0x10BA00, "CorvaneGUI"},
                                           PlugInCase{"CorvaneScriptingAddOnModel.so", 0x118000,
                                                      "CorvaneScriptingAddOnModel"}),
                         CaseName());

TEST(PlugInLoadingErrors, MissingFileAndNonPlugInAreRefused) {
    std::string error;
    EXPECT_EQ(host::objmodel::PlugInManager::LoadPlugIn("/nonexistent/Nothing.so", &error), nullptr);
    EXPECT_FALSE(error.empty());
    // libc loads as a library but exports no GetPlugIn entry, so the error must name that symbol.
    EXPECT_EQ(host::objmodel::PlugInManager::LoadPlugIn("libc.so.6", &error), nullptr);
    EXPECT_NE(error.find("GetPlugIn"), std::string::npos);
}
}  // namespace
