// corvane-host: the host program. Starts a session, loads the three plug-ins and runs commands on documents.
#include "objmodel/PlugIn.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {
const char* const kPlugIns[] = {"CorvaneModel", "CorvaneGUI", "CorvaneScriptingAddOnModel"};

int Describe(const std::string& dir) {
    PlugInManager::RegisterHost();
    std::printf("corvane-host: copy-fitting host session\n");
    for (const char* name : kPlugIns) {
        std::string error;
        IPlugIn* p = PlugInManager::LoadPlugIn(dir + "/" + name + ".so", &error);
        if (!p) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        std::printf("  plug-in %-28s id 0x%X, %zu implementations, %zu classes\n", p->GetName(),
                    p->GetPluginID().Get(), p->GetFactories().size(), p->GetResources().classes.size());
    }
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    std::string pluginDir = CORVANE_PLUGIN_DIR;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--plugins") == 0 && i + 1 < argc) pluginDir = argv[++i];
    return Describe(pluginDir);
}
