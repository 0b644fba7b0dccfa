// Script providers: what serves script requests. A provider is a class carrying IScriptProvider; the scripting
// resources (ScriptResources.h) name the provider class of every property, collection and method, per object
// type and scripting version. The host makes the provider for each request and calls it:
//   property get or put:   PreAccessProperty, then AccessProperty, then PostAccessProperty (always, once Pre
//                          ran, also after a failure); the put value is converted to the property's declared
//                          kind before Pre runs;
//   method:                HandleMethod (the target is the object; for 'crel' it is the collection's parent,
//                          with the type to create as the request's desired type);
//   collection:            GetNumObjects and AppendNthObject, with the collection's object type as the
//                          request's desired type.
// Results are ErrorCodes; a request also fails when an error report was made on it (IScriptErrorUtils).
#pragma once

#include "objmodel/CPMUnknown.h"
#include "script/IScript.h"

#include <vector>

using ScriptList = std::vector<InterfacePtr<IScript>>;

class IScriptProvider : public IPMUnknown {
public:
    enum { kDefaultIID = 0x700C0001 };
    virtual ErrorCode HandleMethod(ScriptID method, IScriptRequestData* data, IScript* target) = 0;
    virtual ErrorCode AccessProperty(ScriptID property, IScriptRequestData* data, IScript* target) = 0;
    // The number of objects of the desired type under `parent`.
    virtual int32 GetNumObjects(IScriptRequestData* data, IScript* parent) = 0;
    // Appends object `n` (from 0) of the desired type under `parent` to `objects`.
    virtual ErrorCode AppendNthObject(IScriptRequestData* data, IScript* parent, int32 n, ScriptList& objects) = 0;
    virtual ErrorCode PreAccessProperty(ScriptID property, IScriptRequestData* data, IScript* target) = 0;
    virtual ErrorCode PostAccessProperty(ScriptID property, IScriptRequestData* data, IScript* target) = 0;
};

// The base provider: answers what nobody handles with a defined code and changes nothing. A property:
// kScriptReadOnlyPropertyError for a put of a property declared read-only, else
// kScriptPropertyNotSupportedError; a method: kScriptMethodNotSupportedError; a collection: no objects, and
// kScriptIndexOutOfRangeError for any index. Pre and Post do nothing.
class CScriptProvider : public CPMUnknown<IScriptProvider> {
public:
    explicit CScriptProvider(IPMUnknown* boss) : CPMUnknown<IScriptProvider>(boss) {}
    ErrorCode HandleMethod(ScriptID method, IScriptRequestData* data, IScript* target) override;
    ErrorCode AccessProperty(ScriptID property, IScriptRequestData* data, IScript* target) override;
    int32 GetNumObjects(IScriptRequestData* data, IScript* parent) override;
    ErrorCode AppendNthObject(IScriptRequestData* data, IScript* parent, int32 n, ScriptList& objects) override;
    ErrorCode PreAccessProperty(ScriptID, IScriptRequestData*, IScript*) override { return kSuccess; }
    ErrorCode PostAccessProperty(ScriptID, IScriptRequestData*, IScript*) override { return kSuccess; }
};

// The base of providers that represent objects of their own types (their properties, collections and methods).
class RepresentScriptProvider : public CScriptProvider {
public:
    explicit RepresentScriptProvider(IPMUnknown* boss) : CScriptProvider(boss) {}
};

// The base of providers of preference objects. A preference object is reached through a property of its parent
// (the application, a document); the provider declares it when it is made, with DefinePreference, and a get of
// that property answers the preference object (of the declared class, object type and parent) made for the
// request. Its other properties are the derived provider's.
class PrefsScriptProvider : public CScriptProvider {
public:
    explicit PrefsScriptProvider(IPMUnknown* boss) : CScriptProvider(boss) {}
    ErrorCode AccessProperty(ScriptID property, IScriptRequestData* data, IScript* target) override;

protected:
    // The preference object's type, the property of its parents that gives it, and its class
    // (kPreferenceScriptObjectBoss, or a class derived from it).
    void DefinePreference(ScriptID objectType, ScriptID property, ClassID cls = kPreferenceScriptObjectBoss);

private:
    struct Preference {
        ScriptID objectType;
        ScriptID property;
        ClassID cls;
    };
    std::vector<Preference> fPreferences;
};
