// What the host's script objects in memory stand for (host internal): a proxy's type, parent and index, and a
// text object's story, range and type. The scripting utilities set them when they make the object.
#pragma once

#include "base/UIDRef.h"
#include "objmodel/IPMUnknown.h"
#include "script/IScript.h"
#include "script/ScriptIDs.h"
#include "text/TextRange.h"

class IProxyScriptData : public IPMUnknown {
public:
    enum { kDefaultIID = 0x700C0002 };
    virtual void Set(ScriptID type, IScript* parent, int32 index) = 0;
    virtual ScriptID GetType() const = 0;
    // The parent, with a reference; nil when it is gone.
    virtual IScript* QueryParent() const = 0;
    virtual int32 GetIndex() const = 0;
};

class ITextScriptData : public IPMUnknown {
public:
    enum { kDefaultIID = 0x700C0003 };
    virtual void Set(const UIDRef& story, const RangeData& range, ScriptID type) = 0;
    virtual UIDRef GetStory() const = 0;
    virtual RangeData GetRange() const = 0;
    virtual ScriptID GetType() const = 0;
};

// The host's object types.
constexpr ScriptID kApplicationScriptType = MakeScriptID("capp");
constexpr ScriptID kDocumentScriptType = MakeScriptID("docu");
constexpr ScriptID kStoryScriptType = MakeScriptID("cflo");
constexpr ScriptID kTextScriptType = MakeScriptID("ctxt");
constexpr ScriptID kParagraphScriptType = MakeScriptID("cpar");
constexpr ScriptID kTextStyleRangeScriptType = MakeScriptID("txsr");
// Objects of a workspace: its paragraph styles and its colour swatches.
constexpr ScriptID kParagraphStyleScriptType = MakeScriptID("pstl");
constexpr ScriptID kSwatchScriptType = MakeScriptID("swat");

// The application's script object (the session), with a reference; nil when no session runs.
IScript* QueryApplicationScript();

// Whether two script objects stand for the same thing: the same object; two text objects of the same story,
// range and type; or two proxies of the same class, type and index under parents that stand for the same thing
// (objects in memory are made anew for each request).
bool StandForTheSameThing(const IScript* a, const IScript* b);
