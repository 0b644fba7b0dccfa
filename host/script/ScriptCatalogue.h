// What scripts can reach, gathered from the scripting resources of the host and of every loaded plug-in
// (ScriptResources.h). Lookups go by object type first, the object's own type and then its base types, among
// the declarations that hold for the request's scripting version.
#pragma once

#include "script/ScriptResources.h"

#include <string>
#include <vector>

namespace ScriptCatalogue {

// The host's own declarations (the application, documents, stories, text) and each loaded plug-in's, in that
// order.
std::vector<const ScriptResources*> AllResources();

const ScriptTypeDecl* FindType(ScriptID type);
const ScriptTypeDecl* FindTypeByName(const std::string& name);
// `type` and its base types, nearest first (stops at a loop).
std::vector<ScriptID> TypeChain(ScriptID type);
// An object of `type` is an object of `wanted` (its own type or one it derives from).
bool IsOfType(ScriptID type, ScriptID wanted);

const ScriptPropertyDecl* FindProperty(ScriptID objectType, ScriptID id, ScriptVersion version);
const ScriptPropertyDecl* FindPropertyByName(ScriptID objectType, const std::string& name, ScriptVersion version);
const ScriptMethodDecl* FindMethod(ScriptID objectType, ScriptID id, ScriptVersion version);
const ScriptMethodDecl* FindMethodByName(ScriptID objectType, const std::string& name, ScriptVersion version);
// The collection of `type` under objects of `parentType` (or of one of its base types).
const ScriptElementDecl* FindElement(ScriptID parentType, ScriptID type, ScriptVersion version);
const ScriptElementDecl* FindElementByName(ScriptID parentType, const std::string& name, ScriptVersion version);
const ScriptEnumeratorDecl* FindEnumerator(ScriptID id);
const ScriptEnumeratorDecl* FindEnumeratorByName(const std::string& name);

}  // namespace ScriptCatalogue

namespace host::script {
// The host's own scripting resources, filled by registrars next to the code that serves them.
ScriptResources& HostScriptResources();
struct HostScriptRegistrar {
    explicit HostScriptRegistrar(void (*add)(ScriptResources&)) { add(HostScriptResources()); }
};
}  // namespace host::script
