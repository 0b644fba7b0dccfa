// The resources of the selection suites, the second conversion phase and the paragraph-style reference
// handler: their classes, the suites they add to the host's selection classes, and their texts.
#pragma once

#include "objmodel/ObjectModel.h"

const PluginResources& SuiteResources();
