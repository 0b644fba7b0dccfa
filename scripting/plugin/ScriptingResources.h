// What scripts reach through the scripting plug-in, with the names they use.
#pragma once

#include "script/ScriptResources.h"

const ScriptResources& ScriptingResources();
