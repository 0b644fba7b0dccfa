/*
 * Answers lookups of script declarations by scanning the host's resources and then each loaded
 * plug-in's, in that order, with no caching: every call rebuilds the list through AllResources.
 * Type and enumerator lookups take the first match anywhere. Property, method and collection
 * lookups walk TypeChain nearest type first, so a declaration on the object's own type wins over
 * one on a base type, even when the base type's declaration comes from earlier resources.
 * Versioned lookups skip declarations whose version set lacks the request's version.
 */
#include "script/ScriptCatalogue.h"

#include "objmodel/PlugIn.h"
#include "objmodel/PlugInManager.h"

#include <algorithm>

namespace host::script {
ScriptResources& HostScriptResources() {
    // A function-local static, so registrars running at static initialization in other files find
    // it constructed before they add to it.
    static ScriptResources resources;
    return resources;
}
}  // namespace host::script

namespace ScriptCatalogue {

std::vector<const ScriptResources*> AllResources() {
    // The host's resources come first, so its declaration wins over a plug-in's with the same
    // type, name or ID; plug-ins without scripting resources add nothing.
    std::vector<const ScriptResources*> all{&host::script::HostScriptResources()};
    for (IPlugIn* p : host::objmodel::PlugInManager::GetLoadedPlugIns())
        if (const ScriptResources* r = p->GetResources().scripting) all.push_back(r);
    return all;
}

namespace {

// The first declaration of `table` in any resources that `match` accepts.
template <class Decl, class Match>
const Decl* FindFirst(std::vector<Decl> ScriptResources::*table, Match match) {
    for (const ScriptResources* r : AllResources())
        for (const Decl& d : r->*table)
            if (match(d)) return &d;
    return nullptr;
}

// The first declaration for `objectType` or its nearest base type that `match` accepts.
template <class Decl, class Match>
const Decl* FindAlongChain(std::vector<Decl> ScriptResources::*table, ScriptID objectType, Match match) {
    // For each type the whole resource list is scanned before the lookup moves on to the base
    // type.
    for (ScriptID type : TypeChain(objectType))
        if (const Decl* d = FindFirst(table, [&](const Decl& decl) { return decl.type == type && match(decl); }))
            return d;
    return nullptr;
}

}  // namespace

const ScriptTypeDecl* FindType(ScriptID type) {
    return FindFirst(&ScriptResources::types, [&](const ScriptTypeDecl& d) { return d.type == type; });
}

const ScriptTypeDecl* FindTypeByName(const std::string& name) {
    return FindFirst(&ScriptResources::types, [&](const ScriptTypeDecl& d) { return name == d.name; });
}

std::vector<ScriptID> TypeChain(ScriptID type) {
    std::vector<ScriptID> chain;
    // The find check stops a cycle of base types: with A based on B and B based on A, the chain is
    // {A, B}. A type with no declaration ends the chain after itself.
    while (type.Get() != 0 && std::find(chain.begin(), chain.end(), type) == chain.end()) {
        chain.push_back(type);
        const ScriptTypeDecl* d = FindType(type);
        type = d ? d->base : ScriptID(0);
    }
    return chain;
}

bool IsOfType(ScriptID type, ScriptID wanted) {
    const auto chain = TypeChain(type);
    // An empty chain (type 0) or a wanted type of 0 gives false.
    return wanted.Get() != 0 && std::find(chain.begin(), chain.end(), wanted) != chain.end();
}

const ScriptPropertyDecl* FindProperty(ScriptID objectType, ScriptID id, ScriptVersion version) {
    return FindAlongChain(&ScriptResources::properties, objectType,
                          [&](const ScriptPropertyDecl& d) { return d.id == id && d.versions.Contains(version); });
}

const ScriptPropertyDecl* FindPropertyByName(ScriptID objectType, const std::string& name, ScriptVersion version) {
    return FindAlongChain(&ScriptResources::properties, objectType,
                          [&](const ScriptPropertyDecl& d) { return name == d.name && d.versions.Contains(version); });
}

const ScriptMethodDecl* FindMethod(ScriptID objectType, ScriptID id, ScriptVersion version) {
    return FindAlongChain(&ScriptResources::methods, objectType,
                          [&](const ScriptMethodDecl& d) { return d.id == id && d.versions.Contains(version); });
}

const ScriptMethodDecl* FindMethodByName(ScriptID objectType, const std::string& name, ScriptVersion version) {
    return FindAlongChain(&ScriptResources::methods, objectType,
                          [&](const ScriptMethodDecl& d) { return name == d.name && d.versions.Contains(version); });
}

const ScriptElementDecl* FindElement(ScriptID parentType, ScriptID type, ScriptVersion version) {
    // Matches on the parent rather than the type, so a collection declared under a base type
    // serves parents of every derived type.
    for (ScriptID parent : TypeChain(parentType))
        if (auto d = FindFirst(&ScriptResources::elements, [&](const ScriptElementDecl& e) {
                return e.parent == parent && e.type == type && e.versions.Contains(version);
            }))
            return d;
    return nullptr;
}

const ScriptElementDecl* FindElementByName(ScriptID parentType, const std::string& name, ScriptVersion version) {
    for (ScriptID parent : TypeChain(parentType))
        if (auto d = FindFirst(&ScriptResources::elements, [&](const ScriptElementDecl& e) {
                return e.parent == parent && name == e.name && e.versions.Contains(version);
            }))
            return d;
    return nullptr;
}

const ScriptEnumeratorDecl* FindEnumerator(ScriptID id) {
    return FindFirst(&ScriptResources::enumerators, [&](const ScriptEnumeratorDecl& d) { return d.id == id; });
}

const ScriptEnumeratorDecl* FindEnumeratorByName(const std::string& name) {
    return FindFirst(&ScriptResources::enumerators, [&](const ScriptEnumeratorDecl& d) { return name == d.name; });
}

}  // namespace ScriptCatalogue
