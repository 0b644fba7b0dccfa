// The implementations of the script objects of styles and rules (their object type and parent, as the host's
// scripting asks), on the style and rule classes.
#pragma once

#include "model/interfaces/ModelIDs.h"

constexpr ImplementationID kPellixStyleScriptImpl{kCorvaneModelPrefix + 0x0C};
constexpr ImplementationID kPellixRuleScriptImpl{kCorvaneModelPrefix + 0x31};
