// The service registry (on the application): the classes that serve a service ID (objmodel/IServiceProvider.h),
// e.g. the dialog creators serving kDialogService, found by their class.
#pragma once

#include "objmodel/IServiceProvider.h"
#include "ui/UIIDs.h"

class IServiceRegistry : public IPMUnknown {
public:
    enum { kDefaultIID = 0x7009000E };
    // The provider of `service` of class `cls`, with a reference; nil when that class does not serve it.
    virtual IServiceProvider* QueryServiceProviderByClassID(ServiceID service, ClassID cls) const = 0;
    // The classes serving `service`, ascending.
    virtual int32 GetServiceProviderCount(ServiceID service) const = 0;
    virtual IServiceProvider* QueryNthServiceProvider(ServiceID service, int32 index) const = 0;
};
