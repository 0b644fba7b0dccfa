// One number is a class, an interface, an implementation and an error code at once, without clashing.
#include "support/HostSession.h"
#include "support/InProcessPlugIn.h"

#include "app/Services.h"
#include "cmd/ICommand.h"
#include "objmodel/ObjectModel.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace {

// No implicit conversion runs anywhere around the cycle ClassID, PMIID, ImplementationID,
// ErrorCode, so passing a number in the wrong space fails to compile.
static_assert(!std::is_convertible_v<ClassID, PMIID> && !std::is_convertible_v<PMIID, ImplementationID> &&
                  !std::is_convertible_v<ImplementationID, ErrorCode> && !std::is_convertible_v<ErrorCode, ClassID>,
              "identifier spaces are distinct types");

// kSame serves as a class, an interface, an implementation, a plug-in and an error code, and
// kSame+1 and kSame+2 reuse the same trick.
constexpr uint32 kSame = 0x7F060001;

class ISame : public IPMUnknown {
public:
    // kDefaultIID is what lets CreateObject2<ISame> ask for interface kSame.
    enum { kDefaultIID = kSame };
    virtual uint32 Which() const = 0;
};

// A second class whose interface kSame is answered by another implementation.
class Same final : public CPMUnknown<ISame> {
public:
    explicit Same(IPMUnknown* boss) : CPMUnknown<ISame>(boss) {}
    // Which returns 1 here and 2 in Other, so the test can see which implementation answered.
    uint32 Which() const override { return 1; }
};
class Other final : public CPMUnknown<ISame> {
public:
    explicit Other(IPMUnknown* boss) : CPMUnknown<ISame>(boss) {}
    uint32 Which() const override { return 2; }
};

class SameErrors final : public CErrorStringService {
public:
    explicit SameErrors(IPMUnknown* boss) : CErrorStringService(boss, PluginID(kSame)) {}
};

InProcessPlugIn MakeSamePlugIn() {
    InProcessPlugIn p(PluginID(kSame), "Same");
    p.factories = {InProcessPlugIn::Factory<Same>(ImplementationID(kSame)),
                   InProcessPlugIn::Factory<Other>(ImplementationID(kSame + 1)),
                   InProcessPlugIn::Factory<SameErrors>(ImplementationID(kSame + 2))};
    p.resources.classes = {
        {ClassID(kSame), kInvalidClass, {{PMIID(kSame), ImplementationID(kSame)}}, "same"},
        {ClassID(kSame + 1), kInvalidClass, {{PMIID(kSame), ImplementationID(kSame + 1)}}, "other"},
        {ClassID(kSame + 2), kInvalidClass, {{IID_IERRORSTRINGSERVICE, ImplementationID(kSame + 2)}}, "errors"}};
    // The error code shares its number with the plug-in, the class and the interface above.
    p.resources.errorStrings = {{ErrorCode(kSame), "kSameErrorKey"}};
    return p;
}

TEST(IdentifierSpaces, TheSameNumberServesEverySpace) {
    HostSession session;
    InProcessPlugIn plugIn = MakeSamePlugIn();
    // AddPlugIn hands back the plug-in it was given when it accepts it.
    ASSERT_EQ(corvane::test::AddPlugIn(&plugIn), &plugIn);
    EXPECT_EQ(ObjectModel::GetImplementation(ClassID(kSame), PMIID(kSame)), ImplementationID(kSame));
    EXPECT_EQ(ObjectModel::GetImplementation(ClassID(kSame + 1), PMIID(kSame)), ImplementationID(kSame + 1));
    InterfacePtr<ISame> same(CreateObject2<ISame>(ClassID(kSame)));
    InterfacePtr<ISame> other(CreateObject2<ISame>(ClassID(kSame + 1)));
    ASSERT_TRUE(same && other);
    EXPECT_EQ(same->Which(), 1u);
    EXPECT_EQ(other->Which(), 2u);
    EXPECT_EQ(ErrorUtils::PMGetErrorString(ErrorCode(kSame)), PMString("kSameErrorKey"));  // untranslated key
    // No class answers interface kSame+1, so creating one gives null even though kSame+1 is a
    // valid class and implementation number.
    EXPECT_EQ(CreateObject(ClassID(kSame), PMIID(kSame + 1)), nullptr);
    // Both objects are released before their plug-in is unloaded.
    same.reset();
    other.reset();
    EXPECT_EQ(host::objmodel::PlugInManager::UnloadPlugIn(PluginID(kSame)), kSuccess);
    EXPECT_FALSE(ObjectModel::IsClassKnown(ClassID(kSame)));
}

}  // namespace
