// The scripting resources of a plug-in (and of the host): what scripts can reach, by four-character ID, with the
// names scripts use. A plug-in declares them in C++ tables and points PluginResources::scripting at them:
//
//     const ScriptResources& Scripting() {
//         static const ScriptResources r{
//             .types = {{MakeScriptID("tfsy"), {}, "FittingStyle"}},
//             .elements = {{.parent = MakeScriptID("capp"), .type = MakeScriptID("tfsy"), .name = "fittingStyles",
//                           .provider = kStyleScriptProviderBoss}},
//             .properties = {{.type = MakeScriptID("tfsy"), .id = MakeScriptID("maws"), .name = "maximumWordSpacing",
//                             .value = {ScriptValueKind::kReal}, .provider = kStyleScriptProviderBoss}},
//             .methods = {{.type = MakeScriptID("tfsy"), .id = MakeScriptID("delo"), .name = "remove",
//                          .provider = kStyleScriptProviderBoss}}};
//         return r;
//     }
//
// Lookup goes by object type first (the object's own type, then its base types), then by ID, among the
// declarations whose versions hold the request's scripting version. Methods a plug-in declares on the host's
// types (or on a base type such as 'ctxt') are found the same way. Creating ('crel') is a method declared on
// the type it creates, served with the collection's parent as target. Names are the JavaScript names, in
// camelCase for properties, collections, methods and enumerators, and capitalised for object types.
#pragma once

#include "base/CoreTypes.h"
#include "script/ScriptIDs.h"

#include <vector>

// The kind of a property's or parameter's value. A put value or parameter is converted to it before a provider
// sees it (numbers when nothing is lost, a string that names an enumerator to the enumeration); one that cannot
// be converted is "present but not extractable". kAny takes the value as the script gave it.
enum class ScriptValueKind : uint8 {
    kAny,
    kBoolean,
    kInt16,
    kInt32,
    kReal,
    kFloat,
    kString,
    kEnumeration,
    kObject,
    kList
};

// A value's kind; for a list, the kind of its items (items that cannot be converted are left as they are, so
// that a provider can stop at the first one it cannot use).
struct ScriptValueDecl {
    ScriptValueKind kind = ScriptValueKind::kAny;
    ScriptValueKind item = ScriptValueKind::kAny;
};

// The scripting versions a declaration holds for: from `first` up to and including `last`.
struct ScriptVersionRange {
    ScriptVersion first = kScriptVersion50;
    ScriptVersion last = {32767, 0};
    bool Contains(ScriptVersion v) const { return first <= v && v <= last; }
};

// An object type and the type it derives from (0 for none): an object of the type is an object of its base.
struct ScriptTypeDecl {
    ScriptID type;
    ScriptID base;
    const char* name = "";
};

// The collection of objects of `type` under objects of `parent`, served by GetNumObjects and AppendNthObject
// of the provider class.
struct ScriptElementDecl {
    ScriptID parent;
    ScriptID type;
    const char* name = "";
    ClassID provider;
    ScriptVersionRange versions = {};
};

struct ScriptPropertyDecl {
    ScriptID type;
    ScriptID id;
    const char* name = "";
    ScriptValueDecl value = {};
    bool writable = false;
    ClassID provider;
    ScriptVersionRange versions = {};
};

struct ScriptParameterDecl {
    ScriptID id;
    const char* name = "";
    ScriptValueDecl value = {};
    bool optional = false;
};

struct ScriptMethodDecl {
    ScriptID type;
    ScriptID id;
    const char* name = "";
    std::vector<ScriptParameterDecl> parameters = {};
    ClassID provider;
    ScriptVersionRange versions = {};
};

struct ScriptEnumeratorDecl {
    ScriptID id;
    const char* name = "";
};

struct ScriptResources {
    std::vector<ScriptTypeDecl> types = {};
    std::vector<ScriptElementDecl> elements = {};
    std::vector<ScriptPropertyDecl> properties = {};
    std::vector<ScriptMethodDecl> methods = {};
    std::vector<ScriptEnumeratorDecl> enumerators = {};
};
