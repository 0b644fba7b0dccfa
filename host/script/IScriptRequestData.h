// A script request as its provider sees it: its context, what is asked (a property get or put, a method, a
// collection's count or element), the target, the values it carries, its return data and its error reports.
//
// The host makes one for every request a script makes and hands it to the provider that serves it (see
// IScriptProvider.h); providers never make requests.
#pragma once

#include "base/ScriptData.h"
#include "script/ScriptIDs.h"

#include <utility>
#include <vector>

class IScript;

// The context a request runs in: the scripting version of the script that made it, which decides the
// providers that serve it (a property served by one provider at 5.0 and by another at 6.0). The host accepts a
// context of a version it serves (IScriptUtils::IsRequestContextAccepted).
class RequestContext {
public:
    RequestContext() = default;
    explicit RequestContext(ScriptVersion version) : fVersion(version) {}
    ScriptVersion GetVersion() const { return fVersion; }
    friend bool operator==(const RequestContext&, const RequestContext&) = default;

private:
    ScriptVersion fVersion{};
};

// A failure recorded on a request: its code, what it is about (a property, parameter or method; 0 for none) and
// the text a script is shown.
struct ScriptErrorReport {
    ErrorCode code;
    ScriptID about;
    PMString message;
};

class IScriptRequestData {
public:
    enum RequestKind { kGetProperty, kPutProperty, kMethod, kCountObjects, kGetObject };
    // A value of a put or a method parameter: not given; given but not a value (a script function, a value
    // that cannot be converted to the kind its property or parameter declares); or there to extract.
    enum ValueState { kAbsent, kNotExtractable, kPresent };

    virtual ~IScriptRequestData() = default;

    virtual const RequestContext& GetRequestContext() const = 0;
    virtual RequestKind GetRequestKind() const = 0;
    bool16 IsPropertyGet() const { return GetRequestKind() == kGetProperty; }
    bool16 IsPropertyPut() const { return GetRequestKind() == kPutProperty; }
    // The property or method asked for; 0 for a collection's count or element.
    virtual ScriptID GetRequestID() const = 0;
    // The object the request is about (for a collection or 'crel', the collection's parent). No reference.
    virtual IScript* GetTarget() const = 0;
    // The object type of the collection asked for, or of the object 'crel' creates; 0 otherwise.
    virtual ScriptID GetDesiredType() const = 0;

    // A put carries its value under the property's ID, a method its parameters under theirs.
    virtual ValueState GetValueState(ScriptID id) const = 0;
    // The request carries something under `id`, extractable or not.
    bool16 HasRequestData(ScriptID id) const { return GetValueState(id) != kAbsent; }
    // The value under `id`, already converted to the kind its property or parameter declares. kFailure (1), with
    // `value` untouched, when it is absent or not extractable.
    virtual ErrorCode ExtractRequestData(ScriptID id, ScriptData& value) const = 0;

    // Return data: values appended under an ID, kept in order. Several values under one ID are allowed; the
    // script is given the first.
    virtual void AppendReturnData(ScriptID id, const ScriptData& value) = 0;
    virtual const std::vector<std::pair<ScriptID, ScriptData>>& GetReturnData() const = 0;

    // Error reports, made through the script error utilities (IScriptErrorUtils). A request with a report has
    // failed, whatever its provider returned.
    virtual void AddErrorReport(const ScriptErrorReport& report) = 0;
    virtual const std::vector<ScriptErrorReport>& GetErrorReports() const = 0;
};
