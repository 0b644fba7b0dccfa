// The resources of the model plug-in's text layer: the marker attribute classes and the attribute reports
// added to the tracked-change attribute classes. The plug-in's resources append these vectors to their own.
#pragma once

#include "objmodel/ObjectModel.h"

const PluginResources& ModelTextResources();
