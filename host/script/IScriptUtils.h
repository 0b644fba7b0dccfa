// The scripting services on the utilities object: the scripting utilities (0x7715) and the script error
// utilities (0x770C).
//     Utils<IScriptUtils> utils;  InterfacePtr<IWorkspace> ws(utils->QueryWorkspace(target, context));
#pragma once

#include "objmodel/IPMUnknown.h"
#include "script/IScript.h"

class IDocument;
class IWorkspace;

class IScriptUtils : public IPMUnknown {
public:
    enum { kDefaultIID = 0x7715 };
    // The workspace of a script object, with a reference: a document's for the document and every object in it
    // (proxies through their parents), the session workspace for the application and the objects of the
    // session. Nil when it has none.
    virtual IWorkspace* QueryWorkspace(const IScript* object, const RequestContext& context) const = 0;
    // The document that holds a script object (the document itself for a document), with a reference; nil for
    // the application and objects of the session workspace.
    virtual IDocument* QueryDocument(const IScript* object, const RequestContext& context) const = 0;
    // A new proxy object (with a reference): of class `cls`, which must derive from kProxyScriptObjectBoss, with
    // object type `type`, under `parent` at `index`, for `context`. Nil for another class or no parent.
    virtual IScript* CreateProxyScriptObject(ClassID cls, ScriptID type, IScript* parent, int32 index,
                                             const RequestContext& context) = 0;
    // The context test: the host serves requests of this context (one of kScriptVersions).
    virtual bool16 IsRequestContextAccepted(const RequestContext& context) const = 0;
};

// Reports made on a request: each records a ScriptErrorReport whose text names what it is about (and the value,
// when given) and returns the report's code, for the provider to return.
class IScriptErrorUtils : public IPMUnknown {
public:
    enum { kDefaultIID = 0x770C };
    // The request carries no value (or none it can extract) for the property or parameter `id`:
    // kScriptMissingValueError.
    virtual ErrorCode SetMissingValueErrorData(IScriptRequestData* data, ScriptID id) = 0;
    // The value of `id` is of the wrong kind: the report carries `code` (kScriptWrongKindError, 0x770D, as a rule).
    virtual ErrorCode SetWrongKindErrorData(IScriptRequestData* data, ScriptID id,
                                            ErrorCode code = kScriptWrongKindError) = 0;
    // `value` is outside the range that `id` accepts: kScriptValueOutOfRangeError.
    virtual ErrorCode SetOutOfRangeErrorData(IScriptRequestData* data, ScriptID id, const ScriptData& value) = 0;
    // Index `n` of a collection of `count` objects is out of range: kScriptIndexOutOfRangeError (0x7711).
    virtual ErrorCode SetIndexErrorData(IScriptRequestData* data, int32 n, int32 count) = 0;
    // Any other failure, with its own text (empty: the code's error string).
    virtual ErrorCode SetErrorData(IScriptRequestData* data, ErrorCode code, ScriptID about,
                                   const PMString& message) = 0;
};
