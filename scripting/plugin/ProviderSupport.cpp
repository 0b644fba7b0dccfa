/*
 * Shared helpers of the scripting providers: they read a put property's value, turn failures into
 * error data on the request through IScriptErrorUtils, and look up an object's workspace,
 * reference and script object. When the error utilities cannot be obtained, each report falls back
 * to a plain error code, so the caller still has a failure to return.
 */
#include "scripting/plugin/ProviderSupport.h"

#include "db/IWorkspace.h"
#include "objmodel/IDataBase.h"
#include "objmodel/Utils.h"
#include "script/IScriptUtils.h"

ErrorCode ExtractPutValue(ScriptID property, IScriptRequestData* data, ScriptData* value) {
    if (data->ExtractRequestData(property, *value) == kSuccess) return kSuccess;
    Utils<IScriptErrorUtils> errors;
    if (!errors) return kFailure;
    // A property that is present but fails to extract is reported as the wrong kind; one that is
    // absent is reported as a missing value.
    return data->HasRequestData(property) ? errors->SetWrongKindErrorData(data, property)
                                          : errors->SetMissingValueErrorData(data, property);
}

ErrorCode ReportWrongKind(IScriptRequestData* data, ScriptID id) {
    Utils<IScriptErrorUtils> errors;
    return errors ? errors->SetWrongKindErrorData(data, id) : kScriptWrongKindError;
}

ErrorCode ReportOutOfRange(IScriptRequestData* data, ScriptID id, const ScriptData& value) {
    Utils<IScriptErrorUtils> errors;
    return errors ? errors->SetOutOfRangeErrorData(data, id, value) : kScriptValueOutOfRangeError;
}

ErrorCode ReportOptionRefusal(IScriptRequestData* data, ScriptID property, const ScriptData& value, ErrorCode code) {
    // Not-finite and out-of-range refusals both become one out-of-range report that carries the
    // refused value; any other code passes through unreported.
    if (code == kPellixRuleOptionWrongKindError) return ReportWrongKind(data, property);
    if (code == kPellixRuleOptionNotFiniteError || code == kPellixRuleOptionOutOfRangeError)
        return ReportOutOfRange(data, property, value);
    return code;
}

ErrorCode ReportError(IScriptRequestData* data, ErrorCode code, ScriptID about, const PMString& message) {
    Utils<IScriptErrorUtils> errors;
    return errors ? errors->SetErrorData(data, code, about, message) : code;
}

ErrorCode ReportIndex(IScriptRequestData* data, int32 n, int32 count) {
    Utils<IScriptErrorUtils> errors;
    return errors ? errors->SetIndexErrorData(data, n, count) : kScriptIndexOutOfRangeError;
}

InterfacePtr<IWorkspace> WorkspaceOf(const IScript* object, const IScriptRequestData* data) {
    Utils<IScriptUtils> utils;
    // If the utilities, the object or the request is missing, the result is a null pointer and no
    // workspace is asked for.
    return InterfacePtr<IWorkspace>(utils && object && data ? utils->QueryWorkspace(object, data->GetRequestContext())
                                                            : nullptr);
}

UIDRef RefOf(const IPMUnknown* object) { return UIDRef(GetDataBase(object), GetUID(object)); }

InterfacePtr<IScript> ScriptObjectOf(IDataBase* db, UID uid) {
    // An absent database or an invalid UID gives an empty pointer before any query is made.
    if (!db || !uid.IsValid()) return InterfacePtr<IScript>();
    return InterfacePtr<IScript>(db, uid, IID_ISCRIPT);
}
