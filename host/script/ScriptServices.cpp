// The scripting services on the utilities object (scripting utilities, script error utilities, text scripting
// utilities) and the provider bases.
#include "app/ISession.h"
#include "db/DataBase.h"
#include "db/IDocument.h"
#include "db/IWorkspace.h"
#include "objmodel/HostClasses.h"
#include "objmodel/IDataBase.h"
#include "objmodel/Utils.h"
#include "script/IScriptProvider.h"
#include "script/IScriptUtils.h"
#include "script/ITextScriptUtils.h"
#include "script/ScriptCatalogue.h"
#include "script/ScriptDispatch.h"
#include "script/ScriptObjects.h"
#include "text/ITextModel.h"
#include "text/TextIDs.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// ---- scripting utilities -------------------------------------------------------------------------------------

class ScriptUtils final : public CPMUnknown<IScriptUtils> {
public:
    using CPMUnknown::CPMUnknown;

    IWorkspace* QueryWorkspace(const IScript* object, const RequestContext& context) const override {
        if (!object) return nullptr;
        // A document's own workspace wins. It is instantiated with a reference the caller owns.
        if (InterfacePtr<IDocument> document(QueryDocument(object, context)); document) {
            const UIDRef ws = document->GetDocWorkSpace();
            return static_cast<IWorkspace*>(InstantiateObject(ws.GetDataBase(), ws.GetUID(), IID_IWORKSPACE));
        }
        // Not in a document: the application and the objects of the session.
        ISession* session = GetExecutionContextSession();
        if (!session) return nullptr;
        InterfacePtr<IWorkspace> sessionWorkspace(session->QueryWorkspace());
        IDataBase* db = object->GetDataBase(context);
        // Outside a document, only the application or an object in the session workspace's
        // database gets the session workspace; anything else gives null.
        if (object->IsObjectType(kApplicationScriptType, context) || (db && db == ::GetDataBase(sessionWorkspace)))
            return sessionWorkspace.forget();
        return nullptr;
    }

    IDocument* QueryDocument(const IScript* object, const RequestContext& context) const override {
        IDataBase* db = object ? object->GetDataBase(context) : nullptr;
        if (!db) return nullptr;
        // The root of the object's database is asked for IDocument; an object with no database
        // gives null.
        return static_cast<IDocument*>(db->Instantiate(db->GetRootUID(), IID_IDOCUMENT));
    }

    IScript* CreateProxyScriptObject(ClassID cls, ScriptID type, IScript* parent, int32 index,
                                     const RequestContext&) override {
        // The derivation test ensures the new object carries IProxyScriptData and IScript.
        if (!parent || !ObjectModel::IsClassDerivedFrom(cls, kProxyScriptObjectBoss)) return nullptr;
        InterfacePtr<IProxyScriptData> data(CreateObject2<IProxyScriptData>(cls));
        if (!data) return nullptr;
        data->Set(type, parent, index);
        // The returned IScript carries the reference QueryInterface adds. The creation reference
        // is released when `data` goes out of scope, so the caller's reference keeps the object
        // alive.
        return static_cast<IScript*>(data->QueryInterface(IID_ISCRIPT));
    }

    bool16 IsRequestContextAccepted(const RequestContext& context) const override {
        // The version must equal one of kScriptVersions exactly; a version between two listed ones
        // is refused.
        return std::find(std::begin(kScriptVersions), std::end(kScriptVersions), context.GetVersion()) !=
               std::end(kScriptVersions);
    }
};

// ---- script error utilities ----------------------------------------------------------------------------------

// How an error names a property: by the name scripts write it with ("minimum"), when every declaration of that ID
// gives it one name; else by its four-letter ID.
std::string PropertyText(ScriptID id) {
    // Declarations with a null or empty name are skipped. If two declarations give 'maws' the same
    // name, that name is used in quotes; if they disagree, the ID text is used.
    std::string name;
    for (const ScriptResources* resources : ScriptCatalogue::AllResources())
        for (const ScriptPropertyDecl& p : resources->properties) {
            if (p.id != id || !p.name || !*p.name) continue;
            if (!name.empty() && name != p.name) return ScriptIDText(id);
            name = p.name;
        }
    return name.empty() ? ScriptIDText(id) : "'" + name + "'";
}

class ScriptErrorUtils final : public CPMUnknown<IScriptErrorUtils> {
public:
    using CPMUnknown::CPMUnknown;

    ErrorCode SetMissingValueErrorData(IScriptRequestData* data, ScriptID id) override {
        return Report(data, kScriptMissingValueError, id, "A value for " + PropertyText(id) + " is missing");
    }

    ErrorCode SetWrongKindErrorData(IScriptRequestData* data, ScriptID id, ErrorCode code) override {
        return Report(data, code, id, "The value of " + PropertyText(id) + " is of the wrong kind");
    }

    ErrorCode SetOutOfRangeErrorData(IScriptRequestData* data, ScriptID id, const ScriptData& value) override {
        std::string text = "The value";
        PMReal r;
        // A value that is not a real adds no number, giving "The value is out of range…".
        if (value.GetPMReal(&r) == kSuccess && !std::isfinite(r.Get())) {
            text += std::isnan(r.Get()) ? " NaN" : r.Get() > 0 ? " Infinity" : " -Infinity";  // as scripts write them
        } else if (value.GetPMReal(&r) == kSuccess) {
            // The shortest form that reads back as the value, so that a tiny number is not told as 0.
            char number[32];
            // At 15, then 16, then 17 significant digits, the first text that reads back equal is
            // kept. 0.1 stops at 15 digits as "0.1"; 17 digits always read a double back exactly,
            // so the loop ends with an exact text.
            for (int digits = 15; digits <= 17; ++digits) {
                std::snprintf(number, sizeof number, "%.*g", digits, r.Get());
                if (std::strtod(number, nullptr) == r.Get()) break;
            }
            text += std::string(" ") + number;
        }
        return Report(data, kScriptValueOutOfRangeError, id, text + " is out of range for " + PropertyText(id));
    }

    ErrorCode SetIndexErrorData(IScriptRequestData* data, int32 n, int32 count) override {
        // An index error names no property, so `about` is 0, and the text comes from the
        // dispatcher's own wording.
        return Report(data, kScriptIndexOutOfRangeError, ScriptID(0),
                      ScriptDispatch::IndexErrorText(std::to_string(n), count));
    }

    ErrorCode SetErrorData(IScriptRequestData* data, ErrorCode code, ScriptID about, const PMString& message) override {
        return Report(data, code, about, message.GetString());
    }

private:
    // A report is added only when there is request data. The code is always returned, so callers
    // can return the result directly.
    static ErrorCode Report(IScriptRequestData* data, ErrorCode code, ScriptID about, const std::string& message) {
        if (data) data->AddErrorReport({code, about, PMString(message)});
        return code;
    }
};

// ---- text scripting utilities --------------------------------------------------------------------------------

class TextScriptUtils final : public CPMUnknown<ITextScriptUtils> {
public:
    using CPMUnknown::CPMUnknown;

    ITextModel* QueryTextModel(const IScript* object) const override {
        // For a text object, the story's model is instantiated once its database is alive; the
        // story's UID is not checked here.
        if (InterfacePtr<ITextScriptData> text(object, UseDefaultIID()); text) {
            const UIDRef story = text->GetStory();
            if (!host::db::DataBase::IsAlive(story.GetDataBase())) return nullptr;
            return static_cast<ITextModel*>(InstantiateObject(story.GetDataBase(), story.GetUID(), IID_ITEXTMODEL));
        }
        // A story answers with its own model; every other object gives null.
        if (GetClass(object) == kTextStoryBoss) return static_cast<ITextModel*>(object->QueryInterface(IID_ITEXTMODEL));
        return nullptr;
    }

    RangeData GetTextRange(const IScript* object) const override {
        InterfacePtr<ITextModel> model(QueryTextModel(object));
        if (!model) return RangeData();
        if (InterfacePtr<ITextScriptData> text(object, UseDefaultIID()); text) return text->GetRange();
        // A story with no text-object data spans the whole text, so a story of length 120 gives
        // RangeData(0, 120); a negative length is clamped to 0.
        return RangeData(0, std::max(model->TotalLength(), 0));
    }

    IScript* CreateTextObject(const ITextModel* model, const RangeData& range, const RequestContext&,
                              ScriptID type) override {
        IDataBase* db = ::GetDataBase(model);
        // The range must lie within 0 and the story length, both ends inclusive, so the range at
        // the end of the story is allowed.
        if (!model || !db || range.Start() < 0 || range.End() > model->TotalLength()) return nullptr;
        // Only types that count as the text type are accepted, so the object's GetObjectType
        // always answers a text kind.
        if (!ScriptCatalogue::IsOfType(type, kTextScriptType)) return nullptr;
        InterfacePtr<ITextScriptData> data(CreateObject2<ITextScriptData>(kTextScriptObjectBoss));
        if (!data) return nullptr;
        data->Set(UIDRef(db, GetUID(model)), range, type);
        return static_cast<IScript*>(data->QueryInterface(IID_ISCRIPT));
    }
};

}  // namespace

// ---- provider bases ----------------------------------------------------------------------------------------------

ErrorCode CScriptProvider::HandleMethod(ScriptID, IScriptRequestData*, IScript*) {
    // These defaults make a provider refuse every request it does not override.
    return kScriptMethodNotSupportedError;
}

ErrorCode CScriptProvider::AccessProperty(ScriptID property, IScriptRequestData* data, IScript* target) {
    // A put on a property declared read-only gets the more precise read-only error. Anything else,
    // including undeclared properties, is not supported.
    if (data && target && data->IsPropertyPut()) {
        const RequestContext& context = data->GetRequestContext();
        const ScriptPropertyDecl* decl =
            ScriptCatalogue::FindProperty(target->GetObjectType(context), property, context.GetVersion());
        if (decl && !decl->writable) return kScriptReadOnlyPropertyError;
    }
    return kScriptPropertyNotSupportedError;
}

// With no elements, AppendNthObject refuses every index.
int32 CScriptProvider::GetNumObjects(IScriptRequestData*, IScript*) { return 0; }

ErrorCode CScriptProvider::AppendNthObject(IScriptRequestData*, IScript*, int32, ScriptList&) {
    return kScriptIndexOutOfRangeError;
}

void PrefsScriptProvider::DefinePreference(ScriptID objectType, ScriptID property, ClassID cls) {
    // Entries are searched in order, so when two entries share a property the first one wins.
    fPreferences.push_back({objectType, property, cls});
}

ErrorCode PrefsScriptProvider::AccessProperty(ScriptID property, IScriptRequestData* data, IScript* target) {
    // Matching goes by property ID only; the recorded object type is not compared with the
    // target's type.
    for (const Preference& p : fPreferences) {
        if (p.property != property || !data || !target) continue;
        // A preference property can only be read; any other access is refused as read-only.
        if (!data->IsPropertyGet()) return kScriptReadOnlyPropertyError;
        Utils<IScriptUtils> utils;
        InterfacePtr<IScript> preference(
            utils ? utils->CreateProxyScriptObject(p.cls, p.objectType, target, 0, data->GetRequestContext())
                  : nullptr);
        // This is reached when the utilities are missing or the class does not derive from the
        // proxy class.
        if (!preference) return kFailure;
        data->AppendReturnData(property, MakeObjectData(preference));
        return kSuccess;
    }
    // Properties without a preference entry fall back to the base rules, including the read-only
    // check.
    return CScriptProvider::AccessProperty(property, data, target);
}

namespace {
// This concrete class lets kScriptProviderBoss carry the base rules unchanged.
class BaseScriptProvider final : public CScriptProvider {
public:
    using CScriptProvider::CScriptProvider;
};
}  // namespace

CREATE_PMINTERFACE(ScriptUtils, kScriptUtilsImpl);
CREATE_PMINTERFACE(ScriptErrorUtils, kScriptErrorUtilsImpl);
CREATE_PMINTERFACE(TextScriptUtils, kTextScriptUtilsImpl);
CREATE_PMINTERFACE(BaseScriptProvider, kScriptProviderImpl);
// The three utility implementations are placed on kUtilsBoss, so Utils<IScriptUtils> and the other
// utility lookups find them.
HOST_ADDIN({kUtilsBoss,
            {{IID_ISCRIPTUTILS, kScriptUtilsImpl},
             {IID_ISCRIPTERRORUTILS, kScriptErrorUtilsImpl},
             {IID_ITEXTSCRIPTUTILS, kTextScriptUtilsImpl}}});
HOST_CLASS({kScriptProviderBoss, kInvalidClass, {{IID_ISCRIPTPROVIDER, kScriptProviderImpl}}, "kScriptProviderBoss"});
