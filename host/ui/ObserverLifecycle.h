// Attaching and detaching the observers of a widget tree (host internal): panels shown and hidden, dialogs
// opened and closed, panels of selectable dialogs switched.
#pragma once

#include <string>

class IPMUnknown;

namespace host::ui::Observers {

// AutoAttach of every observer (IObserver, 0x11A) of the tree below `root`, `root` first, each widget before
// its children. Of a widget holding a selectable dialog's panels only the panel shown is walked.
void AttachTree(IPMUnknown* root);
// AutoDetach of the same observers, the widgets below first; then every attachment that is left (an observer of
// the tree still attached anywhere, an observer still attached to a subject of the tree) is reported, naming
// `owner`, and dropped.
void DetachTree(IPMUnknown* root, const std::string& owner);
// True when the widget's observers are attached (it was walked by AttachTree and not yet by DetachTree).
bool IsAttached(const IPMUnknown* widget);

}  // namespace host::ui::Observers
