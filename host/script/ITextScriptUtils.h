// Text in scripts. A text object ('ctxt', or one of its kinds: a paragraph 'cpar', a run of uniform attributes
// 'txsr') is a range of a story, made for one request; a story object ('cflo') is the story itself. The text
// scripting utilities (0x28C on the utilities object) give the text model and range of both and make text
// objects.
#pragma once

#include "objmodel/IPMUnknown.h"
#include "script/IScript.h"
#include "script/ScriptIDs.h"
#include "text/TextRange.h"

class ITextModel;

class ITextScriptUtils : public IPMUnknown {
public:
    enum { kDefaultIID = 0x28C };
    // The text model of a text or story object, with a reference; nil for any other object.
    virtual ITextModel* QueryTextModel(const IScript* object) const = 0;
    // The range of a text object in its model; of a story object, all of its text (every thread). An empty
    // range (-1, -1) for any other object.
    virtual RangeData GetTextRange(const IScript* object) const = 0;
    // A text object of `type` ('ctxt' or one of its kinds) for [range) of `model`, with a reference; nil when the
    // range does not lie within the story (it may end at the story's end).
    virtual IScript* CreateTextObject(const ITextModel* model, const RangeData& range, const RequestContext& context,
                                      ScriptID type = MakeScriptID("ctxt")) = 0;
};
