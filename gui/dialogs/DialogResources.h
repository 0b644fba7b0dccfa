// The resources of the plug-in's dialogs (the edit-style dialog with its panels, the edit-rule dialog): classes,
// layouts and strings, which the plug-in's resources take in.
#pragma once

#include "objmodel/ObjectModel.h"
#include "ui/UIResources.h"

#include <vector>

namespace corvane::gui {

std::vector<LayoutDecl> DialogLayouts();
std::vector<ClassDecl> DialogClasses();
std::vector<StringTableEntry> DialogStrings();
// The edit-rule dialog's part of them.
std::vector<LayoutDecl> RuleDialogLayouts();
std::vector<ClassDecl> RuleDialogClasses();
std::vector<StringTableEntry> RuleDialogStrings();
// A dialog's Cancel and OK buttons side by side, OK's right edge at `right`, both from `top` down 28 points.
void AddCancelAndOK(std::vector<WidgetDecl>& widgets, WidgetID parent, PMReal right, PMReal top);

}  // namespace corvane::gui
