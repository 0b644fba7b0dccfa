// The host's request (host internal): what the dispatcher makes for each request a script makes and hands to
// the provider that serves it.
#pragma once

#include "objmodel/IPMUnknown.h"
#include "script/IScript.h"
#include "script/IScriptRequestData.h"

#include <map>

class ScriptRequest final : public IScriptRequestData {
public:
    ScriptRequest(const RequestContext& context, RequestKind kind, ScriptID id, IScript* target,
                  ScriptID desiredType = ScriptID(0));

    const RequestContext& GetRequestContext() const override { return fContext; }
    RequestKind GetRequestKind() const override { return fKind; }
    ScriptID GetRequestID() const override { return fID; }
    IScript* GetTarget() const override { return fTarget.get(); }
    ScriptID GetDesiredType() const override { return fDesiredType; }

    ValueState GetValueState(ScriptID id) const override;
    ErrorCode ExtractRequestData(ScriptID id, ScriptData& value) const override;

    void AppendReturnData(ScriptID id, const ScriptData& value) override { fReturn.emplace_back(id, value); }
    const std::vector<std::pair<ScriptID, ScriptData>>& GetReturnData() const override { return fReturn; }

    void AddErrorReport(const ScriptErrorReport& report) override { fErrors.push_back(report); }
    const std::vector<ScriptErrorReport>& GetErrorReports() const override { return fErrors; }

    // Gives the request a value under `id`: present, or not extractable.
    void SetValue(ScriptID id, const ScriptData& value, ValueState state = kPresent);

private:
    RequestContext fContext;
    RequestKind fKind;
    ScriptID fID;
    InterfacePtr<IScript> fTarget;
    ScriptID fDesiredType;
    std::map<ScriptID, std::pair<ValueState, ScriptData>> fValues;
    std::vector<std::pair<ScriptID, ScriptData>> fReturn;
    std::vector<ScriptErrorReport> fErrors;
};
