// The key and value a rule-data entry ('ctdo') was made with: the entry is a proxy object made for one request
// under its rule, at the key's index.
#pragma once

#include "base/PMString.h"
#include "base/ScriptData.h"
#include "objmodel/IPMUnknown.h"
#include "scripting/ScriptingIDs.h"

class IPellixScriptDataProxy : public IPMUnknown {
public:
    enum { kDefaultIID = IID_IPELLIXSCRIPTDATAPROXY.Get() };
    virtual void SetData(const PMString& key, const ScriptData& value) = 0;
    virtual void GetData(PMString& key, ScriptData& value) const = 0;
    virtual PMString GetKey() const = 0;
    virtual ScriptData GetValue() const = 0;
};
