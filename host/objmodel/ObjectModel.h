// The session's class information: boss classes, add-ins, implementation factories and plug-ins.
#pragma once

#include "CPMUnknown.h"
#include "base/StringTable.h"
#include "objmodel/DataVersion.h"

#include <string>
#include <vector>

struct InterfaceImpl {
    PMIID iid;
    ImplementationID impl;
};

// A boss class as a resource declares it: its parent (whose interfaces it inherits and may override) and
// the interface -> implementation pairs it adds.
struct ClassDecl {
    ClassID cls;
    ClassID parent;
    std::vector<InterfaceImpl> interfaces;
    const char* name = "";
};

// Interfaces that a plug-in adds to an existing class (of the host or of another plug-in).
struct AddInDecl {
    ClassID target;
    std::vector<InterfaceImpl> interfaces;
};

// An error code of a plug-in and the localisation key of its text (the plug-in's error-string service
// answers it).
struct ErrorStringEntry {
    ErrorCode code;
    const char* key;
};

// The user-interface resources (layouts, panels, actions, menus, shortcuts): ui/UIResources.h.
struct UIResources;
// The scripting resources (object types, properties, collections, methods, enumerators with the names scripts
// use): script/ScriptResources.h.
struct ScriptResources;

// A plug-in's declarative resources. Later areas (menus, panels, dialogs, scripting names) extend this
// record with their own tables.
struct PluginResources {
    std::vector<ClassDecl> classes;
    std::vector<AddInDecl> addIns;
    std::vector<StringTableEntry> strings;
    // The version of the plug-in's persistent data, stored in every database that holds its data.
    PluginDataVersion dataVersion{};
    std::vector<ErrorStringEntry> errorStrings;
    // Not owned; nil for a plug-in without a user interface.
    const UIResources* userInterface = nullptr;
    // Not owned; nil for a plug-in that scripts do not see.
    const ScriptResources* scripting = nullptr;
};

namespace ObjectModel {
bool IsClassKnown(ClassID cls);
// The implementation that class `cls` provides for `iid` (kInvalidImpl when none).
ImplementationID GetImplementation(ClassID cls, PMIID iid);
// The full interface list of a class, parents and add-ins included.
const std::vector<InterfaceImpl>* GetInterfaces(ClassID cls);
const ImplementationFactory* GetFactory(ImplementationID impl);
ClassID GetParentClass(ClassID cls);
bool IsClassDerivedFrom(ClassID cls, ClassID ancestor);
// The owner (plug-in) that registered a class, or an implementation's factory.
const void* GetClassOwner(ClassID cls);
const void* GetImplementationOwner(ImplementationID impl);
// Every registered class whose interface list (parents and add-ins included) has `iid`, ascending.
std::vector<ClassID> GetClassesWith(PMIID iid);
}  // namespace ObjectModel

// Creates an object of class `cls` in memory, with one reference for the caller; nil when the class is
// unknown or does not answer `iid`.
IPMUnknown* CreateObject(ClassID cls, PMIID iid);
template <class I>
I* CreateObject2(ClassID cls, PMIID iid = PMIID(I::kDefaultIID)) {
    return static_cast<I*>(CreateObject(cls, iid));
}
