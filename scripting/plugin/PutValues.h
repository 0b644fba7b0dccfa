// Reading the value of a property put in the scripting plug-in's providers.
#pragma once

#include "script/IScriptRequestData.h"

// The value of a put of `property`: kSuccess, or the code of the report made on the request when it carries no
// value (missing value) or one that cannot be read as its declared kind (wrong kind). Nothing is written then.
ErrorCode ExtractPutValue(ScriptID property, IScriptRequestData* data, ScriptData* value);
