// The classes, layouts and strings of the preferences panel and of the load-styles dialog.
#pragma once

#include "base/StringTable.h"
#include "objmodel/ObjectModel.h"
#include "ui/UIResources.h"

#include <vector>

namespace corvane::gui {

// The class of the preferences panel: its creator, controller and observer, serving the preferences dialog.
std::vector<ClassDecl> PrefsClasses();
LayoutDecl PrefsPanelLayout();
LayoutDecl LoadStyleDialogLayout();
std::vector<StringTableEntry> PrefsStrings();

}  // namespace corvane::gui
