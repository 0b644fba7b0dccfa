// The host's script objects: the application (the session), documents, stories, text objects and proxies;
// script objects in values; the object-type test.
#include "script/ScriptObjects.h"

#include "app/AppIDs.h"
#include "app/ISession.h"
#include "db/DataBase.h"
#include "db/IDocument.h"
#include "db/IWorkspace.h"
#include "objmodel/HostClasses.h"
#include "objmodel/IDataBase.h"
#include "objmodel/ObjectModel.h"
#include "script/ScriptCatalogue.h"
#include "select/ISuiteIntegration.h"
#include "text/ITextModel.h"
#include "text/TextIDs.h"

// ScriptCatalogue::IsOfType decides whether the object's current type counts as `type`, so the
// answer follows the catalogue's type declarations rather than a plain equality of IDs.
bool16 IScript::IsObjectType(ScriptID type, const RequestContext& context) const {
    return ScriptCatalogue::IsOfType(GetObjectType(context), type);
}

// The session's IScript comes back with the reference QueryInterface adds, so the caller owns it;
// callers here wrap it in InterfacePtr. With no session in the execution context the result is
// null.
IScript* QueryApplicationScript() {
    ISession* session = GetExecutionContextSession();
    return session ? static_cast<IScript*>(session->QueryInterface(IID_ISCRIPT)) : nullptr;
}

// ---- values ---------------------------------------------------------------------------------------------

ScriptData MakeObjectData(const IScript* object) {
    // A null object gives an empty value, which QueryScriptObject later turns back into null
    // because GetObject fails on it.
    ScriptData d;
    if (!object) return d;
    ScriptData::ObjectRef ref;
    ref.classID = GetClass(object).Get();
    // A persistent object is stored as database, UID and class, so the value does not keep it
    // alive and QueryScriptObject re-instantiates it later. An object with no database or no valid
    // UID is stored as a live pointer instead.
    if (IDataBase* db = GetDataBase(object); db && GetUID(object) != kInvalidUID) {
        ref.database = db;
        ref.uid = GetUID(object).Get();
    } else {
        // The AddRef is balanced by the Release in the deleter, which runs when the last copy of
        // the value goes away; without it the value would drop a reference it never took.
        object->AddRef();
        ref.live =
            std::shared_ptr<const void>(object, [](const void* p) { static_cast<const IScript*>(p)->Release(); });
    }
    d.SetObject(ref);
    return d;
}

namespace {

// Whether the object in memory that a script holds still stands for something: a text object's story and a
// proxy's parent must be there.
bool StandsForSomething(const IScript* object) {
    // The liveness test comes before IsValidUID because the story's database pointer may refer to
    // a database that has since closed and must not be dereferenced.
    if (InterfacePtr<ITextScriptData> text(object, UseDefaultIID()); text) {
        const UIDRef story = text->GetStory();
        return host::db::DataBase::IsAlive(story.GetDataBase()) && story.GetDataBase()->IsValidUID(story.GetUID());
    }
    // The parent is resolved through QueryScriptObject, so a proxy under another proxy is dead as
    // soon as any ancestor is dead.
    if (InterfacePtr<IProxyScriptData> proxy(object, UseDefaultIID()); proxy) {
        InterfacePtr<IScript> parent(proxy->QueryParent());
        return parent != nullptr;
    }
    // Any other object in memory counts as standing for something.
    return true;
}

}  // namespace

bool StandForTheSameThing(const IScript* a, const IScript* b) {
    // This also covers two nulls, which count as the same.
    if (a == b) return true;
    if (!a || !b || GetClass(a) != GetClass(b)) return false;
    InterfacePtr<ITextScriptData> textA(a, UseDefaultIID()), textB(b, UseDefaultIID());
    if (textA && textB)
        return textA->GetStory() == textB->GetStory() && textA->GetRange() == textB->GetRange() &&
               textA->GetType() == textB->GetType();
    // Two distinct objects that are neither both text objects nor both proxies are never the same,
    // even when their class matches.
    InterfacePtr<IProxyScriptData> proxyA(a, UseDefaultIID()), proxyB(b, UseDefaultIID());
    if (!proxyA || !proxyB || proxyA->GetType() != proxyB->GetType() || proxyA->GetIndex() != proxyB->GetIndex())
        return false;
    InterfacePtr<IScript> parentA(proxyA->QueryParent()), parentB(proxyB->QueryParent());
    // A null parentA gives false even when parentB is null too. The recursion walks up the parent
    // chains until it reaches pointer-equal parents or a mismatch.
    return parentA && StandForTheSameThing(parentA, parentB);
}

IScript* QueryScriptObject(const ScriptData& value) {
    ScriptData::ObjectRef ref;
    // Values that hold no object give null.
    if (value.GetObject(&ref) != kSuccess) return nullptr;
    if (ref.live) {
        auto object = static_cast<const IScript*>(ref.live.get());
        // The value still holds its reference, but the object may no longer stand for anything;
        // for example, a text object whose story was deleted is refused here.
        if (!StandsForSomething(object)) return nullptr;
        return static_cast<IScript*>(object->QueryInterface(IID_ISCRIPT));
    }
    // The database may have closed since the value was made, so its address is checked before any
    // call through it.
    if (!host::db::DataBase::IsAlive(ref.database)) return nullptr;
    // A database only reaches here through the one alive under that address: ask it, not the pointer's past.
    auto db = const_cast<IDataBase*>(static_cast<const IDataBase*>(ref.database));
    const UID uid(ref.uid);
    // The UID may have been deleted, or reused by an object of another class; the class check
    // rejects the reuse. For example, a swatch's UID that now holds a paragraph style gives null.
    if (!db->IsValidUID(uid) || db->GetClass(uid).Get() != ref.classID) return nullptr;
    return static_cast<IScript*>(db->Instantiate(uid, IID_ISCRIPT));
}

namespace {

// ---- the host's persistent objects ----------------------------------------------------------------------

class ApplicationScript final : public CPMUnknown<IScript> {
public:
    using CPMUnknown::CPMUnknown;
    ScriptID GetObjectType(const RequestContext&) const override { return kApplicationScriptType; }
    IPMUnknown* QueryParent(PMIID, const RequestContext&) const override { return nullptr; }
    // The session workspace's database is the one QueryWorkspace compares an object's database
    // against to recognise objects of the session.
    IDataBase* GetDataBase(const RequestContext&) const override {
        InterfacePtr<ISession> session(this, UseDefaultIID());
        InterfacePtr<IWorkspace> workspace(session ? session->QueryWorkspace() : nullptr);
        return ::GetDataBase(workspace);
    }
};

class DocumentScript final : public CScript {
public:
    using CScript::CScript;
    ScriptID GetObjectType(const RequestContext&) const override { return kDocumentScriptType; }
    // The application is looked up anew on each call, and the result carries the reference
    // QueryInterface adds.
    IPMUnknown* QueryParent(PMIID iid, const RequestContext&) const override {
        InterfacePtr<IScript> app(QueryApplicationScript());
        return app ? app->QueryInterface(iid) : nullptr;
    }
};

class StoryScript final : public CScript {
public:
    using CScript::CScript;
    ScriptID GetObjectType(const RequestContext&) const override { return kStoryScriptType; }
    // The document whose database holds the story.
    IPMUnknown* QueryParent(PMIID iid, const RequestContext&) const override {
        // The root object is instantiated directly under `iid`; with no database the result is
        // null.
        IDataBase* db = ::GetDataBase(this);
        return db ? db->Instantiate(db->GetRootUID(), iid) : nullptr;
    }
};

// Objects of a workspace (paragraph styles, swatches): their parent is the document whose database holds them,
// or the application for those of the session workspace.
class WorkspaceItemScript : public CScript {
public:
    using CScript::CScript;
    // The root of a document's database has IDocument and so gives the document. A database whose
    // root has no IDocument falls back to the application.
    IPMUnknown* QueryParent(PMIID iid, const RequestContext&) const override {
        IDataBase* db = ::GetDataBase(this);
        if (!db) return nullptr;
        if (InterfacePtr<IDocument> document(db, db->GetRootUID(), UseDefaultIID()); document)
            return document->QueryInterface(iid);
        InterfacePtr<IScript> app(QueryApplicationScript());
        return app ? app->QueryInterface(iid) : nullptr;
    }
};

class ParagraphStyleScript final : public WorkspaceItemScript {
public:
    using WorkspaceItemScript::WorkspaceItemScript;
    ScriptID GetObjectType(const RequestContext&) const override { return kParagraphStyleScriptType; }
};

class SwatchScript final : public WorkspaceItemScript {
public:
    using WorkspaceItemScript::WorkspaceItemScript;
    ScriptID GetObjectType(const RequestContext&) const override { return kSwatchScriptType; }
};

// ---- objects in memory ------------------------------------------------------------------------------------

class ProxyScriptData final : public CPMUnknown<IProxyScriptData> {
public:
    using CPMUnknown::CPMUnknown;
    // The parent is kept as MakeObjectData stores it: by database and UID when persistent, or held
    // alive by reference when in memory. A null parent leaves an empty value, so QueryParent gives
    // null.
    void Set(ScriptID type, IScript* parent, int32 index) override {
        fType = type;
        fParent = MakeObjectData(parent);
        fIndex = index;
    }
    ScriptID GetType() const override { return fType; }
    // The parent is resolved on every call, so the result turns null once it is gone.
    IScript* QueryParent() const override { return QueryScriptObject(fParent); }
    int32 GetIndex() const override { return fIndex; }

private:
    // Before Set, type 0 and index -1 match the fallbacks that CProxyScript returns when there is
    // no data.
    ScriptID fType{0};
    ScriptData fParent;
    int32 fIndex = -1;
};

class TextScriptData final : public CPMUnknown<ITextScriptData> {
public:
    using CPMUnknown::CPMUnknown;
    void Set(const UIDRef& story, const RangeData& range, ScriptID type) override {
        fStory = story;
        fRange = range;
        fType = type;
    }
    UIDRef GetStory() const override { return fStory; }
    RangeData GetRange() const override { return fRange; }
    ScriptID GetType() const override { return fType; }

private:
    // This holds a raw database pointer and is not checked on Set; every reader checks that the
    // database is alive before dereferencing it.
    UIDRef fStory;
    RangeData fRange;
    ScriptID fType{0};
};

class TextScript final : public CPMUnknown<IScript> {
public:
    using CPMUnknown::CPMUnknown;
    // The type is the one CreateTextObject passed in, so one object class serves every type that
    // counts as text; it is 0 with no data.
    ScriptID GetObjectType(const RequestContext&) const override {
        InterfacePtr<ITextScriptData> data(this, UseDefaultIID());
        return data ? data->GetType() : ScriptID(0);
    }
    // The story.
    IPMUnknown* QueryParent(PMIID iid, const RequestContext&) const override {
        const UIDRef story = Story();
        // Story() is empty once the story is gone, so the parent is then null.
        return story.IsValid() ? story.GetDataBase()->Instantiate(story.GetUID(), iid) : nullptr;
    }
    // This follows Story(), so QueryDocument and QueryWorkspace find nothing for a text object
    // whose story has gone.
    IDataBase* GetDataBase(const RequestContext&) const override { return Story().GetDataBase(); }

private:
    // The story while its database is open and holds it.
    UIDRef Story() const {
        InterfacePtr<ITextScriptData> data(this, UseDefaultIID());
        const UIDRef story = data ? data->GetStory() : UIDRef();
        // The database is checked for being alive before IsValidUID is called on it.
        if (!host::db::DataBase::IsAlive(story.GetDataBase()) || !story.GetDataBase()->IsValidUID(story.GetUID()))
            return {};
        return story;
    }
};

// A text object's text focus: its range of its story while the story is there, so that the host's text services
// (the text attributes, ITextObjectAttributes) act on the text the object stands for.
class TextScriptFocus final : public CPMUnknown<ITextFocus> {
public:
    using CPMUnknown::CPMUnknown;
    ITextModel* QueryModel() const override {
        InterfacePtr<ITextScriptData> data(this, UseDefaultIID());
        const UIDRef story = data ? data->GetStory() : UIDRef();
        if (!host::db::DataBase::IsAlive(story.GetDataBase()) || !story.GetDataBase()->IsValidUID(story.GetUID()))
            return nullptr;
        InterfacePtr<ITextModel> model(story, UseDefaultIID());
        // forget hands the model's reference to the caller.
        return model.forget();
    }
    RangeData GetCurrentRange() const override {
        InterfacePtr<ITextScriptData> data(this, UseDefaultIID());
        InterfacePtr<ITextModel> model(QueryModel());
        // data is dereferenced only when a model was found, and QueryModel finds one only when
        // data exists. A gone story gives an empty range.
        return model ? data->GetRange() : RangeData();
    }
    Host::TextRange GetTextRange() const override {
        InterfacePtr<ITextModel> model(QueryModel());
        // Both the model and the range come from the checks above, so a gone story yields an empty
        // TextRange.
        return model ? Host::TextRange(model, GetCurrentRange()) : Host::TextRange();
    }
};

class ProxyScript final : public CProxyScript {
public:
    using CProxyScript::CProxyScript;
};

}  // namespace

// ---- CProxyScript -----------------------------------------------------------------------------------------

ScriptID CProxyScript::GetObjectType(const RequestContext&) const {
    // Each CProxyScript method reads the IProxyScriptData on the same object, with fallbacks of 0,
    // null and -1 when it is absent.
    InterfacePtr<IProxyScriptData> data(this, UseDefaultIID());
    return data ? data->GetType() : ScriptID(0);
}

IPMUnknown* CProxyScript::QueryParent(PMIID iid, const RequestContext&) const {
    InterfacePtr<IProxyScriptData> data(this, UseDefaultIID());
    InterfacePtr<IScript> parent(data ? data->QueryParent() : nullptr);
    return parent ? parent->QueryInterface(iid) : nullptr;
}

// A proxy reports its parent's database, so QueryDocument and QueryWorkspace on a proxy find its
// parent's document or workspace.
IDataBase* CProxyScript::GetDataBase(const RequestContext& context) const {
    InterfacePtr<IProxyScriptData> data(this, UseDefaultIID());
    InterfacePtr<IScript> parent(data ? data->QueryParent() : nullptr);
    return parent ? parent->GetDataBase(context) : nullptr;
}

int32 CProxyScript::GetIndex() const {
    InterfacePtr<IProxyScriptData> data(this, UseDefaultIID());
    return data ? data->GetIndex() : -1;
}

// These implementation IDs are the ones HOST_ADDIN and HOST_CLASS bind to interfaces below.
CREATE_PMINTERFACE(ApplicationScript, kApplicationScriptImpl);
CREATE_PMINTERFACE(DocumentScript, kDocumentScriptImpl);
CREATE_PMINTERFACE(StoryScript, kStoryScriptImpl);
CREATE_PMINTERFACE(ParagraphStyleScript, kParagraphStyleScriptImpl);
CREATE_PMINTERFACE(SwatchScript, kSwatchScriptImpl);
CREATE_PMINTERFACE(ProxyScriptData, kProxyScriptDataImpl);
CREATE_PMINTERFACE(TextScriptData, kTextScriptDataImpl);
CREATE_PMINTERFACE(TextScript, kTextScriptImpl);
CREATE_PMINTERFACE(ProxyScript, kProxyScriptImpl);
CREATE_PMINTERFACE(TextScriptFocus, kTextScriptFocusImpl);

// Existing host classes gain IScript here, so their objects answer as the application, a document,
// a story, a paragraph style or a swatch.
HOST_ADDIN({kSessionBoss, {{IID_ISCRIPT, kApplicationScriptImpl}}});
HOST_ADDIN({kDocBoss, {{IID_ISCRIPT, kDocumentScriptImpl}}});
HOST_ADDIN({kTextStoryBoss, {{IID_ISCRIPT, kStoryScriptImpl}}});
HOST_ADDIN({kParaStyleBoss, {{IID_ISCRIPT, kParagraphStyleScriptImpl}}});
HOST_ADDIN({kSwatchBoss, {{IID_ISCRIPT, kSwatchScriptImpl}}});
// CreateProxyScriptObject accepts only this class and classes derived from it.
HOST_CLASS({kProxyScriptObjectBoss,
            kInvalidClass,
            {{IID_IPROXYSCRIPTDATA, kProxyScriptDataImpl}, {IID_ISCRIPT, kProxyScriptImpl}},
            "kProxyScriptObjectBoss"});
// This class is declared with the proxy class as parent and no interfaces of its own, so it passes
// the derivation test in CreateProxyScriptObject.
HOST_CLASS({kPreferenceScriptObjectBoss, kProxyScriptObjectBoss, {}, "kPreferenceScriptObjectBoss"});
// The data, script, focus and attribute interfaces sit on one object, so each finds the others
// through UseDefaultIID on itself.
HOST_CLASS({kTextScriptObjectBoss,
            kInvalidClass,
            {{IID_ITEXTSCRIPTDATA, kTextScriptDataImpl},
             {IID_ISCRIPT, kTextScriptImpl},
             {IID_ITEXTFOCUS, kTextScriptFocusImpl},
             {IID_ITEXTOBJECTATTRIBUTES, kTextObjectAttributesImpl}},
            "kTextScriptObjectBoss"});
