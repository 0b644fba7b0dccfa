// The fitting panel's layout and the plug-in's user-interface resources.
#pragma once

#include "ui/UIResources.h"

namespace corvane::gui {

const UIResources& GuiUserInterface();

}  // namespace corvane::gui
