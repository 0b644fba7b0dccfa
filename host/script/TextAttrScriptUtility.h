// The text attributes of a script text object during one request: the attribute of a class in effect at the
// text, and attributes added while the request runs, applied together at its end as one undoable step (all of
// them or none). A provider makes one before it serves a property of text and applies it afterwards.
//
//     TextAttrScriptUtility utility(text, context);
//     utility.AddAttribute(attribute);
//     ErrorCode e = utility.ApplyScriptCmd();
#pragma once

#include "objmodel/IPMUnknown.h"
#include "script/IScript.h"

#include <vector>

class TextAttrScriptUtility {
public:
    TextAttrScriptUtility(IScript* text, const RequestContext& context);

    // The attribute of class `cls` in effect at the start of the text, its interface `iid` with a reference in
    // `*report`. kSuccess; kFailure (and nil) when the object is no text or nothing defines the class there.
    ErrorCode GetAttributeReport(ClassID cls, PMIID iid, IPMUnknown** report) const;
    // Keeps `attribute` (an attribute object of any class) to be applied to the text.
    void AddAttribute(IPMUnknown* attribute);
    // Applies what was added, each replacing the overrides of its class on the text, in one sequence: on a
    // failure nothing stays applied and its code is returned. kSuccess when nothing was added.
    ErrorCode ApplyScriptCmd();

private:
    InterfacePtr<IScript> fText;
    std::vector<InterfacePtr<IPMUnknown>> fAdded;
};
