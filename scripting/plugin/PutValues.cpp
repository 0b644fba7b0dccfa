/*
 * Reads a put property's value and reports a missing or wrongly typed value on the request, or
 * returns kFailure when the error utilities cannot be obtained.
 */
#include "scripting/plugin/PutValues.h"

#include "objmodel/Utils.h"
#include "script/IScriptUtils.h"

ErrorCode ExtractPutValue(ScriptID property, IScriptRequestData* data, ScriptData* value) {
    if (data->ExtractRequestData(property, *value) == kSuccess) return kSuccess;
    Utils<IScriptErrorUtils> errors;
    if (!errors) return kFailure;
    return data->HasRequestData(property) ? errors->SetWrongKindErrorData(data, property)
                                          : errors->SetMissingValueErrorData(data, property);
}
