// The model plug-in's entry point and resources.
#include "model/plugin/ModelIDs.h"
#include "objmodel/PlugIn.h"

namespace {
const PluginResources& Resources() {
    static const PluginResources r{};
    return r;
}
}  // namespace

DECLARE_PLUGIN(kCorvaneModelPrefix, "CorvaneModel", Resources)
