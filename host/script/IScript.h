// Script objects: what scripts address. Every object a script can reach carries IScript (0x7703): its object
// type, its parent and its database, each asked in the context of a request.
//
// The host's own types have theirs (the application with the session workspace, documents, stories, text and
// its kinds, paragraph styles, swatches); a plug-in gives IScript to the classes of its objects (CScript) and
// makes proxies for what has no object of its own (CProxyScript). Proxies are made for one request and never
// kept: a script that holds one has the host make it again, through the provider that made it, for every
// request, so it always shows the model as it is.
#pragma once

#include "base/ScriptData.h"
#include "objmodel/CPMUnknown.h"
#include "script/IScriptRequestData.h"

class IDataBase;

class IScript : public IPMUnknown {
public:
    enum { kDefaultIID = 0x7703 };
    virtual ScriptID GetObjectType(const RequestContext& context) const = 0;
    // The parent's interface `iid` with a reference; nil for the application and when the parent is gone.
    virtual IPMUnknown* QueryParent(PMIID iid, const RequestContext& context) const = 0;
    // The database of the object, or of the object it stands for; nil for none.
    virtual IDataBase* GetDataBase(const RequestContext& context) const = 0;
    // The object is of `type` or of a type that derives from it: the scripting resources declare base types
    // ('ctxt' is the base of the host's text kinds). Answered by the host from the object's type.
    bool16 IsObjectType(ScriptID type, const RequestContext& context) const;
};

// Base of the script objects of persistent objects: the object's own database, and no parent unless the
// class says otherwise.
class CScript : public CPMUnknown<IScript> {
public:
    explicit CScript(IPMUnknown* boss) : CPMUnknown<IScript>(boss) {}
    IPMUnknown* QueryParent(PMIID, const RequestContext&) const override { return nullptr; }
    IDataBase* GetDataBase(const RequestContext&) const override { return ::GetDataBase(this); }
};

// Base of proxy objects: made by the scripting utilities (IScriptUtils::CreateProxyScriptObject) for one
// request, of a class that derives from kProxyScriptObjectBoss, with its object type, parent and index.
class CProxyScript : public CScript {
public:
    explicit CProxyScript(IPMUnknown* boss) : CScript(boss) {}
    // The type it was made with.
    ScriptID GetObjectType(const RequestContext& context) const override;
    // The parent it was made under.
    IPMUnknown* QueryParent(PMIID iid, const RequestContext& context) const override;
    // The parent's database.
    IDataBase* GetDataBase(const RequestContext& context) const override;
    // Its index among its parent's objects of its type.
    int32 GetIndex() const;
};

// Script objects in values (ScriptData): a persistent object as its database, UID and class; an object in
// memory (a proxy, a text object) as a counted reference. Nil gives the empty value.
ScriptData MakeObjectData(const IScript* object);
// The script object a value holds, with a reference; nil when it holds none, or its object is gone (deleted, or
// its database closed).
IScript* QueryScriptObject(const ScriptData& value);
