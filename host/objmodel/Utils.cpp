/*
 * Holds the single utilities object that Utils<I> queries: MakeUtilitiesObject creates a
 * kUtilsBoss, declared with no parent and no interfaces of its own, so what it adds comes from
 * add-ins, and DropUtilitiesObject releases it.
 */
#include "objmodel/Utils.h"

#include "objmodel/HostClasses.h"
#include "objmodel/ObjectModel.h"
#include "objmodel/UtilitiesObject.h"

namespace {

InterfacePtr<IPMUnknown>& UtilitiesObject() {
    static InterfacePtr<IPMUnknown> utilities;
    return utilities;
}

}  // namespace

HOST_CLASS({kUtilsBoss, kInvalidClass, {}, "kUtilsBoss"});

IPMUnknown* QueryUtilsInterface(PMIID iid) {
    const InterfacePtr<IPMUnknown>& utilities = UtilitiesObject();
    // Nil before MakeUtilitiesObject or after DropUtilitiesObject.
    return utilities ? utilities->QueryInterface(iid) : nullptr;
}

namespace host::objmodel {

bool MakeUtilitiesObject() {
    UtilitiesObject().reset(CreateObject(kUtilsBoss, IID_IUNKNOWN));
    return UtilitiesObject() != nullptr;
}

void DropUtilitiesObject() { UtilitiesObject().reset(); }

}  // namespace host::objmodel
