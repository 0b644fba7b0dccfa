// What the scripting plug-in's providers share: reading a put value, the workspace of a script object, an
// object's reference, and the reports they make on a request.
#pragma once

#include "base/UIDRef.h"
#include "model/interfaces/ModelIDs.h"
#include "objmodel/IPMUnknown.h"
#include "script/IScript.h"
#include "script/IScriptRequestData.h"

class IWorkspace;

// The value of a put of `property`: kSuccess, or the code of the report made on the request when it carries no
// value (missing value) or one that cannot be read as its declared kind (wrong kind). Nothing is written then.
ErrorCode ExtractPutValue(ScriptID property, IScriptRequestData* data, ScriptData* value);

// The wrong-kind and out-of-range reports on the request, with the code they give.
ErrorCode ReportWrongKind(IScriptRequestData* data, ScriptID id);
ErrorCode ReportOutOfRange(IScriptRequestData* data, ScriptID id, const ScriptData& value);
// The report of the model's refusal of a rule option's value `value` for `property`: out of range for a number not
// finite or outside the option's range, wrong kind for a value of another kind; any other code as it is.
ErrorCode ReportOptionRefusal(IScriptRequestData* data, ScriptID property, const ScriptData& value, ErrorCode code);
// Any other failure, with the text a script is shown.
ErrorCode ReportError(IScriptRequestData* data, ErrorCode code, ScriptID about, const PMString& message);
// The host's index error for index `n` of a collection of `count`.
ErrorCode ReportIndex(IScriptRequestData* data, int32 n, int32 count);

// The workspace of a script object in the request's context (the session's or a document's); nil for none.
InterfacePtr<IWorkspace> WorkspaceOf(const IScript* object, const IScriptRequestData* data);

UIDRef RefOf(const IPMUnknown* object);

// The script object of a persistent object; nil when it has none.
InterfacePtr<IScript> ScriptObjectOf(IDataBase* db, UID uid);

// The object a value holds, queried for `I`; nil when it holds none or the object has no I.
template <class I>
InterfacePtr<I> ObjectOfValue(const ScriptData& value) {
    InterfacePtr<IScript> object(QueryScriptObject(value));
    return InterfacePtr<I>(object, UseDefaultIID());
}
