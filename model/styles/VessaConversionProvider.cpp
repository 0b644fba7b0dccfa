// Converts the style data of version 2.2 to version 2.3: the two leading numbers of the old data are
// dropped, the name, the forty limits and the count that follow are kept.
#include "model/interfaces/ModelIDs.h"

#include "db/IConversionProvider.h"
#include "db/IPMStream.h"

namespace {

constexpr int32 kLimitCount = 40;
// Two numbers, a name of no characters (its length and translatable flag), the limits and the count.
constexpr int32 kMinimumInputLength =
    2 * sizeof(int32) + sizeof(int32) + sizeof(bool16) + kLimitCount * sizeof(double) + sizeof(int32);

const DataVersionRecord kVersion22{kCorvaneModelPluginID, {2, 2}};
const DataVersionRecord kVersion23{kCorvaneModelPluginID, {2, 3}};

class VessaConversionProvider final : public CConversionProvider {
public:
    explicit VessaConversionProvider(IPMUnknown* boss) : CConversionProvider(boss, kCorvaneModelPluginID) {}

    int32 CountConversions() const override { return 1; }

    void GetNthConversion(int32 n, DataVersionRecord* from, DataVersionRecord* to) const override {
        if (n != 0) return;
        if (from) *from = kVersion22;
        if (to) *to = kVersion23;
    }

    bool16 ShouldConvertImplementation(ImplementationID impl, ClassID, int32 n) const override {
        return n == 0 && impl == kVessaStylePersistImpl;
    }

    ImplementationID ConvertTag(ImplementationID impl, ClassID, int32 n, int32 inputLength, IPMStream* input,
                                IPMStream* output, int32) override {
        if (n == 0 && impl == kVessaStylePersistImpl && inputLength > 0 && input && output)
            ConvertStyle(inputLength, input, output);
        return impl;
    }

private:
    // Refuses input too short to hold the old style (a corrupt document) instead of reading past it.
    static void ConvertStyle(int32 inputLength, IPMStream* input, IPMStream* output) {
        if (inputLength < kMinimumInputLength || input->Remaining() < static_cast<size_t>(inputLength)) {
            output->SetError(kCorruptDataError);
            return;
        }
        int32 dropped = 0;
        input->XferInt32(dropped);
        input->XferInt32(dropped);
        PMString name;
        input->XferString(name);
        PMReal limits[kLimitCount];
        for (PMReal& r : limits) input->XferReal(r);
        int32 count = 0;
        input->XferInt32(count);
        if (input->HasError()) {
            output->SetError(kCorruptDataError);
            return;
        }
        output->XferString(name);
        for (PMReal& r : limits) output->XferReal(r);
        output->XferInt32(count);
    }
};

}  // namespace

CREATE_PMINTERFACE(VessaConversionProvider, kVessaNonSchemaConversionProviderImpl);
