// Conversion providers: plug-in classes that convert the stored data of an older plug-in data version.
//
// A plug-in declares a class carrying IConversionProvider. When a database is opened whose stored data
// version of a plug-in is older than the running one, the host asks every provider for its conversions and
// runs, in ascending order of their source version, each conversion of that plug-in whose source version is
// not older than the data and whose target version is not newer than the running one. For every stored
// implementation for which ShouldConvertImplementation answers true, ConvertTag reads the stored data from
// `input` and writes the converted data to `output`; the output replaces the stored data under the
// implementation ID ConvertTag returns (kInvalidImpl drops the data). Conversion runs before any object is
// read; after it, the host sends the second conversion phase signal (kPhase2ConversionSignalResponderService)
// with the stored versions.
#pragma once

#include "db/DBIDs.h"
#include "objmodel/CPMUnknown.h"
#include "objmodel/DataVersion.h"

class IPMStream;

class IConversionProvider : public IPMUnknown {
public:
    enum { kDefaultIID = 0x70010001 };

    virtual int32 CountConversions() const = 0;
    // The source and target versions of conversion n (left unchanged for an n the provider does not have).
    virtual void GetNthConversion(int32 n, DataVersionRecord* from, DataVersionRecord* to) const = 0;
    virtual bool16 ShouldConvertImplementation(ImplementationID impl, ClassID cls, int32 n) const = 0;
    // Converts one implementation's stored data of `inputLength` bytes. `iteration` is 0.
    virtual ImplementationID ConvertTag(ImplementationID impl, ClassID cls, int32 n, int32 inputLength,
                                        IPMStream* input, IPMStream* output, int32 iteration) = 0;
};

// Base of conversion providers: no conversions until a derived class declares some.
class CConversionProvider : public CPMUnknown<IConversionProvider> {
public:
    CConversionProvider(IPMUnknown* boss, PluginID plugin) : CPMUnknown<IConversionProvider>(boss), fPlugin(plugin) {}
    int32 CountConversions() const override { return 0; }
    void GetNthConversion(int32, DataVersionRecord*, DataVersionRecord*) const override {}
    bool16 ShouldConvertImplementation(ImplementationID, ClassID, int32) const override { return kFalse; }
    ImplementationID ConvertTag(ImplementationID impl, ClassID, int32, int32, IPMStream*, IPMStream*, int32) override {
        return impl;
    }
    PluginID GetPluginID() const { return fPlugin; }

private:
    PluginID fPlugin;
};
