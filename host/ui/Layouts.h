// Building widget trees from layouts (host internal).
#pragma once

#include "base/CoreTypes.h"
#include "ui/UIResources.h"

#include <string>
#include <utility>
#include <vector>

class IControlView;

namespace host::ui::Layouts {

// The host's own user-interface resources (its dialogs), declared as a plug-in's are; plug-in ID 0.
const UIResources& HostResources();
// The user-interface resources of the host and of every loaded plug-in, the host first.
std::vector<std::pair<PluginID, const UIResources*>> All();
// The layout `resourceID` of `plugin` (0: the host); nil when there is none.
const LayoutDecl* Find(PluginID plugin, int32 resourceID);
// What is wrong with a layout; empty when it is sound.
std::string Check(const LayoutDecl& layout);
// Builds the widgets of a layout and returns its root with a reference; `rootClass` (when valid) replaces the
// root's kind. Nil, with `error` saying why, when the layout is unknown or faulty.
IControlView* Create(PluginID plugin, int32 resourceID, ClassID rootClass = kInvalidClass,
                     std::string* error = nullptr);
// The plug-in that registered a class (0 for the host's own classes).
PluginID PluginOfClass(ClassID cls);

}  // namespace host::ui::Layouts
