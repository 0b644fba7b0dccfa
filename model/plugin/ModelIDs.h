// Identifiers of the model plug-in: its prefix plus an offset.
#pragma once

#include "base/CoreTypes.h"

constexpr uint32 kCorvaneModelPrefix = 0xBA400;
constexpr PluginID kCorvaneModelPluginID{kCorvaneModelPrefix};
