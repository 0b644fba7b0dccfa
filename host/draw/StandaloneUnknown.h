// Reference counting for interface objects that live outside any boss (graphics ports, which are made
// for one drawing and hold a native context). QueryInterface answers the object's own interface and
// IPMUnknown; everything else is nil, and GetClass of such an object is kInvalidClass.
#pragma once

#include "objmodel/IPMUnknown.h"

namespace host::draw {

template <class I>
class StandaloneUnknown : public I {
public:
    // The creator holds the first reference. An object on the stack works too, as long as callers
    // balance their AddRef and Release.
    StandaloneUnknown() = default;
    StandaloneUnknown(const StandaloneUnknown&) = delete;
    StandaloneUnknown& operator=(const StandaloneUnknown&) = delete;

    IPMUnknown* QueryInterface(PMIID iid) const override {
        if (iid != PMIID(I::kDefaultIID) && iid != IID_IUNKNOWN) return nullptr;
        AddRef();
        return const_cast<StandaloneUnknown*>(this);
    }
    void AddRef() const override { ++fRefCount; }
    void Release() const override {
        if (--fRefCount == 0) delete this;
    }
    Boss* GetBossObject() const override { return nullptr; }

private:
    mutable int32 fRefCount = 1;
};

}  // namespace host::draw
