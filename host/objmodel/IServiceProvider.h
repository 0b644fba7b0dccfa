// Service providers: a class carrying IServiceProvider names the service IDs it serves, next to the
// service's own interface. The host finds the classes of a service through them (start-up services, signal
// responders, handlers of style deletion and references...).
#pragma once

#include "base/K2Vector.h"
#include "base/PMString.h"
#include "objmodel/CPMUnknown.h"

#include <vector>

constexpr PMIID IID_ISERVICEPROVIDER{0x70070002};

class IServiceProvider : public IPMUnknown {
public:
    enum { kDefaultIID = 0x70070002 };
    virtual void GetName(PMString* name) = 0;
    // The first (or only) service ID.
    virtual ServiceID GetServiceID() = 0;
    virtual bool16 IsDefaultServiceProvider() = 0;
    virtual int32 GetInstantiationPolicy() = 0;
    virtual bool16 HasMultipleIDs() const = 0;
    // Appends every service ID served.
    virtual void GetServiceIDs(K2Vector<ServiceID>& serviceIDs) = 0;
};

// Base of service providers serving the IDs given at construction.
class CServiceProvider : public CPMUnknown<IServiceProvider> {
public:
    CServiceProvider(IPMUnknown* boss, K2Vector<ServiceID> ids = {})
        : CPMUnknown<IServiceProvider>(boss), fIDs(std::move(ids)) {}
    void GetName(PMString* name) override {
        if (name) name->clear();
    }
    ServiceID GetServiceID() override { return fIDs.empty() ? ServiceID() : fIDs.front(); }
    bool16 IsDefaultServiceProvider() override { return kFalse; }
    int32 GetInstantiationPolicy() override { return 0; }
    bool16 HasMultipleIDs() const override { return fIDs.size() > 1; }
    void GetServiceIDs(K2Vector<ServiceID>& serviceIDs) override {
        serviceIDs.insert(serviceIDs.end(), fIDs.begin(), fIDs.end());
    }

protected:
    K2Vector<ServiceID> fIDs;
};

namespace ObjectModel {
// The classes serving `id` through their IServiceProvider, ascending.
std::vector<ClassID> FindServices(ServiceID id);
}  // namespace ObjectModel
