// The properties of text that show its tracked change amounts: each reads one set (rule fixes or copy-fit) of
// one tracked attribute (of character runs or of paragraphs), from the scripting versions it is served in.
#pragma once

#include "model/interfaces/IPellixChangesTracker.h"
#include "script/ScriptResources.h"

#include <vector>

struct ChangeAmountProperty {
    ScriptID id;
    const char* name;
    ClassID tracker;  // the tracked-change attribute class
    IPellixChangesTracker::PellixChangesType type;
    ScriptVersion first;  // served from this version on
};

const std::vector<ChangeAmountProperty>& ChangeAmountProperties();
const ChangeAmountProperty* FindChangeAmountProperty(ScriptID id);
