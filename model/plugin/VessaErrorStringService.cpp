// The model plug-in's error-string service: the host asks it for the text of an error code of the plug-in,
// which it finds in the error-string table of the plug-in's resources.
#include "model/interfaces/ModelIDs.h"

#include "app/Services.h"

namespace {

class VessaErrorStringService final : public CErrorStringService {
public:
    explicit VessaErrorStringService(IPMUnknown* boss) : CErrorStringService(boss, kCorvaneModelPluginID) {}
};

}  // namespace

CREATE_PMINTERFACE(VessaErrorStringService, kVessaErrorStringServiceImpl);
