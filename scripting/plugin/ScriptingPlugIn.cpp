// The scripting plug-in's entry point and resources.
#include "objmodel/PlugIn.h"

namespace {
constexpr uint32 kCorvaneScriptingPrefix = 0x118000;
const PluginResources& Resources() {
    static const PluginResources r{};
    return r;
}
}  // namespace

DECLARE_PLUGIN(kCorvaneScriptingPrefix, "CorvaneScriptingAddOnModel", Resources)
