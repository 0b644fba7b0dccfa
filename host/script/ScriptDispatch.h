// The dispatcher: runs one script request. It finds the declaration of what is asked along the target's type
// and base types for the request's scripting version (ScriptCatalogue.h), converts a put value or the
// parameters to their declared kinds, makes the provider class the declaration names, and calls it
// (IScriptProvider.h). The JavaScript front end and the tests make their requests here.
//
//     ScriptResult r = ScriptDispatch::GetProperty(style, MakeScriptID("maws"), RequestContext(kScriptVersion60));
//     if (r.Succeeded()) r.value.GetPMReal(&v);
#pragma once

#include "script/IScript.h"
#include "script/IScriptRequestData.h"
#include "script/ScriptResources.h"

#include <string>
#include <utility>
#include <vector>

struct ScriptResult {
    // The provider's result; the first report's code when it returned success with an error report made.
    ErrorCode code = kSuccess;
    // What the script sees: the first value returned under the request's ID (a collection's element or count:
    // the first value returned); empty when none.
    ScriptData value;
    std::vector<std::pair<ScriptID, ScriptData>> returned;
    std::vector<ScriptErrorReport> errors;

    bool Succeeded() const { return code == kSuccess && errors.empty(); }
    // The first report's text; else the error string of the code (with the code in hexadecimal when it has
    // none); empty on success.
    PMString Message() const;
};

using ScriptParameters = std::vector<std::pair<ScriptID, ScriptData>>;

namespace ScriptDispatch {

ScriptResult GetProperty(IScript* target, ScriptID property, const RequestContext& context);
ScriptResult PutProperty(IScript* target, ScriptID property, const ScriptData& value, const RequestContext& context);
ScriptResult CallMethod(IScript* target, ScriptID method, const ScriptParameters& parameters,
                        const RequestContext& context);
// Makes a new object of `type` in its collection under `parent` ('crel', declared on `type`).
ScriptResult Create(IScript* parent, ScriptID type, const ScriptParameters& parameters, const RequestContext& context);
// The number of objects of `type` under `parent` (an int32 value).
ScriptResult CountObjects(IScript* parent, ScriptID type, const RequestContext& context);
// Object `n` (from 0) of `type` under `parent`; the host's index error below 0 or at the count and beyond.
ScriptResult GetObject(IScript* parent, ScriptID type, int32 n, const RequestContext& context);

// `value` converted to a declared kind; none when it cannot be without losing anything.
bool ConvertToKind(const ScriptData& value, ScriptValueDecl kind, ScriptData* out);

// The text of the index error: `index` as the script wrote it, `count` the objects the collection holds.
std::string IndexErrorText(const std::string& index, int32 count);

}  // namespace ScriptDispatch
