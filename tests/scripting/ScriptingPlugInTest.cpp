// The scripting plug-in as the host loads it: the texts of its error codes, and its identifiers, where a class,
// an implementation and an interface of the same number are different things.
#include "cmd/ICommand.h"
#include "objmodel/ObjectModel.h"
#include "scripting/ScriptingIDs.h"
#include "support/HostSession.h"

#include <gtest/gtest.h>

namespace {

class ScriptingPlugInTest : public ::testing::Test {
protected:
    HostSession fSession{HostSession::kPlugIns};
};

TEST_F(ScriptingPlugInTest, EveryErrorCodeHasItsText) {
    for (ErrorCode code : {kPellixPrefsScriptError, kPellixRuleDataScriptError, kPellixChangesContextError,
                           kPellixFindOptionsScriptError, kPellixSetParaStyleFailedError}) {
        SCOPED_TRACE(code.Get());
        const std::string text = ErrorUtils::PMGetErrorString(code).GetString();
        EXPECT_FALSE(text.empty());
        EXPECT_EQ(text.find("0x118000k"), std::string::npos);  // translated, not the key
    }
}

TEST_F(ScriptingPlugInTest, AClassAnImplementationAndAnInterfaceOfOneNumberAreApart) {
    // 0x118003: the preferences provider's class, the style provider's implementation, the index interface.
    InterfacePtr<IPMUnknown> provider(CreateObject(ClassID(0x118003), IID_ISCRIPTPROVIDER));
    ASSERT_TRUE(provider);
    InterfacePtr<IPMUnknown> noIndex(provider, IID_IPELLIXINDEX);
    EXPECT_FALSE(noIndex);
    // The selected-attribute element carries the index interface of that number.
    InterfacePtr<IPMUnknown> element(CreateObject(kPellixRuleSelectedAttributeBoss, IID_IPELLIXINDEX));
    EXPECT_TRUE(element);
    // 0x118011: the selected-attribute list's class, which serves nothing, and the paragraph-style element
    // provider's implementation.
    InterfacePtr<IPMUnknown> list(CreateObject(ClassID(0x118011), IID_ISCRIPTPROVIDER));
    EXPECT_FALSE(list);
    InterfacePtr<IPMUnknown> elementProvider(CreateObject(kPellixRuleSelectedParaProviderBoss, IID_ISCRIPTPROVIDER));
    EXPECT_TRUE(elementProvider);
}

}  // namespace
