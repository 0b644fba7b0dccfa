// Script requests for tests, through the host's dispatcher, so that each case is a row of a table:
//
//     ScriptObject app = ScriptObject::Application();
//     ScriptObject doc = app.Element("docu", 0);
//     EXPECT_EQ(doc.Get("pnam").value, ScriptData::FromString("Untitled-1"));
//     EXPECT_EQ(style.Put("maws", ScriptData::FromReal(1000.5)).code, kScriptValueOutOfRangeError);
//
// A ScriptObject holds its object as a script value, as a script does: every request finds the object again,
// and an object that is gone answers kScriptObjectGoneError.
#pragma once

#include "script/IScript.h"
#include "script/ScriptDispatch.h"
#include "script/ScriptIDs.h"

#include <string>
#include <vector>

class ScriptObject {
public:
    ScriptObject() = default;
    explicit ScriptObject(const ScriptData& value, RequestContext context = RequestContext(kNewestScriptVersion))
        : fValue(value), fContext(context) {}
    explicit ScriptObject(const IScript* object, RequestContext context = RequestContext(kNewestScriptVersion))
        : fValue(MakeObjectData(object)), fContext(context) {}

    // The application's object (the session's).
    static ScriptObject Application(RequestContext context = RequestContext(kNewestScriptVersion));
    // The same object at another scripting version.
    ScriptObject At(ScriptVersion version) const { return ScriptObject(fValue, RequestContext(version)); }

    const ScriptData& Value() const { return fValue; }
    const RequestContext& Context() const { return fContext; }
    // The object, with a reference; nil when it is gone or none is held.
    InterfacePtr<IScript> Query() const { return InterfacePtr<IScript>(QueryScriptObject(fValue)); }
    bool IsObjectType(const std::string& type) const;

    ScriptResult Get(const std::string& property) const;
    ScriptResult Put(const std::string& property, const ScriptData& value) const;
    ScriptResult Call(const std::string& method, const ScriptParameters& parameters = {}) const;
    ScriptResult Create(const std::string& type, const ScriptParameters& parameters = {}) const;
    ScriptResult Count(const std::string& type) const;
    ScriptResult Nth(const std::string& type, int32 n) const;
    // Element `n` of `type` (an empty object when the request fails).
    ScriptObject Element(const std::string& type, int32 n) const;
    // The count as a number (-1 when the request fails).
    int32 CountOf(const std::string& type) const;

    // A four-character string as a script ID ("" and any other length give 0).
    static ScriptID ID(const std::string& code);

private:
    ScriptData fValue;
    RequestContext fContext{kNewestScriptVersion};
};

// An enumerator value ("trws") and a list value.
ScriptData EnumeratorValue(const std::string& code);
ScriptData ListValue(std::vector<ScriptData> items);

// Parameters from (code, value) pairs.
ScriptParameters Parameters(std::initializer_list<std::pair<std::string, ScriptData>> list);
