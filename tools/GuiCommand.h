// The host program's gui command: the desktop window, or a snapshot of it drawn off screen.
//
//   corvane-host gui [DOC]
//   corvane-host gui DOC --snapshot OUT.png [--panel ID | --dialog ID]
#pragma once

#include "qtui/Gui.h"

#include <string>
#include <vector>

namespace corvane::tools {

// Reads the command's arguments; empty, or what is wrong with them. IDs are widget IDs, hexadecimal with 0x
// or decimal.
std::string ParseGui(const std::vector<std::string>& args, host::qtui::GuiRun* run);

// Starts the session with the plug-ins of `pluginDir` and runs the window; the exit code (1, with the reason
// on stderr, when the document cannot be opened or the snapshot written).
int RunGui(const std::string& pluginDir, host::qtui::GuiRun run);

}  // namespace corvane::tools
