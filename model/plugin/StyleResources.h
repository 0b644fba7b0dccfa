// The resources of the model's styles and rules through their life: the style and rule commands with their
// data, the rule placeholder, the style name table on every workspace, the facade on the utilities object,
// the start-up service and the document responder, and their texts.
#pragma once

#include "objmodel/ObjectModel.h"

const PluginResources& StyleResources();
