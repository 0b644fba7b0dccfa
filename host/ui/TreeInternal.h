// Tree views (host internal).
#pragma once

class IPMUnknown;

namespace host::ui {
// Builds the rows of every tree view below `root` (itself included) that has never built them.
void BuildNewTrees(IPMUnknown* root);
}  // namespace host::ui
