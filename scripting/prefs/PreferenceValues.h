// The preferences of a workspace as scripts read and write them: every value the facade's modify-preferences
// operation takes, and the script properties of the preferences and find-options objects, each with its ID,
// its JavaScript name, the kind of its value and the value it shows.
#pragma once

#include "base/CoreTypes.h"
#include "model/interfaces/IPellixPreferences.h"
#include "script/ScriptResources.h"

#include <variant>
#include <vector>

class IWorkspace;

// Every preference, one field each (the names of PreferenceFields.def and of the copy-fit records).
struct PreferenceValues {
#define PELLIX_PREFERENCE(Name, Member, Type, Default, Access) Type Member = Default;
#define PELLIX_HIGHLIGHT_COLOR(Name, Member, UIColor) UID Member;
#define PELLIX_FIND_WHAT_PREFERENCE(Name, Member, Type, Default) Type Member = Default;
#define PELLIX_INCLUDE_PREFERENCE(GetName, SetName, Member) bool16 Member = 1;
#include "model/interfaces/PreferenceFields.def"
    PMReal sliderLimit;
#define PELLIX_COPYFIT_ELEMENT(Element, ...) PMReal minimum##Element, maximum##Element;
#include "model/interfaces/StyleElements.def"

    static PreferenceValues Read(const IPellixPreferences& preferences);
    // Processes the model's modify-preferences command with these values (the facade's result).
    ErrorCode Write(IWorkspace* workspace) const;
};

struct PreferenceProperty {
    // How a value is shown and stored: reals, switches and numbers as they are; a colour as its swatch
    // object; the minimum river length a number stored as 3 when below 1; the search scope an enumerator;
    // the model's version a string that cannot be written; an include switch is set on the preferences
    // themselves as well.
    enum Kind { kReal, kSwitch, kNumber, kColour, kRiverLength, kScope, kVersion, kInclude };
    using Field = std::variant<std::monostate, PMReal PreferenceValues::*, bool16 PreferenceValues::*,
                               int32 PreferenceValues::*, UID PreferenceValues::*>;
    ScriptID id;
    const char* name;
    Kind kind;
    Field field;
    // A written value must be above 0 (the slider limit divides the copy-fit increments).
    bool positive = false;

    ScriptValueDecl Declared() const;
};

// The properties of the preferences object ('rpft'), the current style apart.
const std::vector<PreferenceProperty>& PreferenceProperties();
// The properties of the find-options object ('offt').
const std::vector<PreferenceProperty>& FindOptionProperties();
const PreferenceProperty* FindPreferenceProperty(const std::vector<PreferenceProperty>& table, ScriptID id);

// The search scope of an enumerator ('tvis' 1, 'tvie' 3, 'tvil' 4, any other 2) and back (2 for any other).
int32 ScopeOfEnumerator(ScriptID e);
ScriptID EnumeratorOfScope(int32 scope);
struct ScopeEnumerator {
    int32 scope;
    ScriptID id;
    const char* name;
};
const std::vector<ScopeEnumerator>& ScopeEnumerators();
