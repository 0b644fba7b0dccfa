// Utils<IFoo>: an interface of the utilities object, where the host's layers and the plug-ins add their
// services (add-ins on kUtilsBoss). Holds one reference; nil when no session runs or no plug-in provides it.
// The session makes the utilities object once the plug-ins are loaded (objmodel/UtilitiesObject.h).
//     Utils<IFoo> foo;  if (foo) foo->Bar();
#pragma once

#include "objmodel/IPMUnknown.h"

constexpr ClassID kUtilsBoss{0x70070005};

// The utilities object's interface `iid` with one reference for the caller; nil when missing.
IPMUnknown* QueryUtilsInterface(PMIID iid);

template <class I>
class Utils {
public:
    Utils() : fPtr(static_cast<I*>(QueryUtilsInterface(PMIID(I::kDefaultIID)))) {}
    I* operator->() const { return fPtr.get(); }
    I* get() const { return fPtr.get(); }
    explicit operator bool() const { return fPtr.get() != nullptr; }
    bool operator!() const { return fPtr.get() == nullptr; }

private:
    InterfacePtr<I> fPtr;
};
