// The user-interface plug-in's entry point and resources.
#include "objmodel/PlugIn.h"

namespace {
constexpr uint32 kCorvaneGUIPrefix = 0x10BA00;
const PluginResources& Resources() {
    static const PluginResources r{};
    return r;
}
}  // namespace

DECLARE_PLUGIN(kCorvaneGUIPrefix, "CorvaneGUI", Resources)
