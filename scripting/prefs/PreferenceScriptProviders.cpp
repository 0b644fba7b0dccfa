// The preferences of a workspace in scripts: the preferences object ('rpft', through 'pftp' of the application
// and of each document) with the current style, and the find-options object ('offt', through 'oftp') with the
// three include switches. A write reads every preference, changes one and processes the model's
// modify-preferences command with them all, so that the others stay as they were.
#include "db/IWorkspace.h"
#include "model/interfaces/ICorvaneFacade.h"
#include "model/interfaces/IPellixPreferences.h"
#include "model/interfaces/IVessaStyle.h"
#include "model/interfaces/IVessaStyleNameTable.h"
#include "objmodel/IDataBase.h"
#include "objmodel/Utils.h"
#include "script/IScriptProvider.h"
#include "scripting/ScriptingIDs.h"
#include "scripting/plugin/ProviderSupport.h"
#include "scripting/prefs/PreferenceValues.h"
#include "text/ISwatchList.h"

#include <cmath>

namespace {

ScriptData ShownValue(const PreferenceProperty& p, const PreferenceValues& v, IDataBase* db) {
    ScriptData d;
    if (auto real = std::get_if<PMReal PreferenceValues::*>(&p.field)) {
        d.SetPMReal(v.*(*real));
    } else if (auto flag = std::get_if<bool16 PreferenceValues::*>(&p.field)) {
        d.SetBoolean(v.*(*flag) ? kTrue : kFalse);
    } else if (auto number = std::get_if<int32 PreferenceValues::*>(&p.field)) {
        if (p.kind == PreferenceProperty::kScope)
            d.SetEnumeration(EnumeratorOfScope(v.*(*number)));
        else
            d.SetInt32(v.*(*number));
    } else if (auto colour = std::get_if<UID PreferenceValues::*>(&p.field)) {
        d = MakeObjectData(ScriptObjectOf(db, v.*(*colour)));
    }
    return d;
}

// Stores `value` in the field of `p`: kSuccess, or the report made on the request for a value it refuses.
ErrorCode StoreValue(const PreferenceProperty& p, const ScriptData& value, PreferenceValues& v, IDataBase* db,
                     IScriptRequestData* data) {
    if (auto real = std::get_if<PMReal PreferenceValues::*>(&p.field)) {
        PMReal r;
        if (value.GetPMReal(&r) != kSuccess) return ReportWrongKind(data, p.id);
        if (!std::isfinite(r.Get()) || (p.positive && !(r.Get() > 0))) return ReportOutOfRange(data, p.id, value);
        v.*(*real) = r;
    } else if (auto flag = std::get_if<bool16 PreferenceValues::*>(&p.field)) {
        bool16 b = kFalse;
        if (value.GetBoolean(&b) != kSuccess) return ReportWrongKind(data, p.id);
        v.*(*flag) = b ? kTrue : kFalse;
    } else if (auto number = std::get_if<int32 PreferenceValues::*>(&p.field)) {
        if (p.kind == PreferenceProperty::kScope) {
            ScriptID e{0};
            if (value.GetEnumeration(&e) != kSuccess) return ReportWrongKind(data, p.id);
            v.*(*number) = ScopeOfEnumerator(e);
        } else {
            int32 n = 0;
            if (value.GetInt32(&n) != kSuccess) return ReportWrongKind(data, p.id);
            v.*(*number) = p.kind == PreferenceProperty::kRiverLength && n < 1 ? 3 : n;
        }
    } else if (auto colour = std::get_if<UID PreferenceValues::*>(&p.field)) {
        // A swatch of the workspace's own database.
        InterfacePtr<ISwatchInfo> swatch = ObjectOfValue<ISwatchInfo>(value);
        if (!swatch || GetDataBase(swatch) != db) return ReportWrongKind(data, p.id);
        v.*(*colour) = GetUID(swatch);
    } else {
        return kFailure;  // read only
    }
    return kSuccess;
}

// Sets the include switches on the preferences themselves (the setters store the negation of what they are
// given); the modify-preferences command carries them without applying them.
void ApplyIncludeSwitches(IPellixPreferences* preferences, const PreferenceValues& v) {
#define PELLIX_INCLUDE_PREFERENCE(GetName, SetName, Member) preferences->SetName(v.Member ? kFalse : kTrue);
#include "model/interfaces/PreferenceFields.def"
}

// Reads or writes property `p` on the preferences of `object`'s workspace.
ErrorCode AccessPreference(const PreferenceProperty& p, IScriptRequestData* data, IScript* object) {
    InterfacePtr<IWorkspace> workspace = WorkspaceOf(object, data);
    InterfacePtr<IPellixPreferences> preferences(workspace, UseDefaultIID());
    if (!preferences) return kFailure;
    PreferenceValues values = PreferenceValues::Read(*preferences);
    IDataBase* db = GetDataBase(workspace);
    if (data->IsPropertyGet()) {
        data->AppendReturnData(p.id, p.kind == PreferenceProperty::kVersion
                                         ? ScriptData::FromString(preferences->GetPellixVersion())
                                         : ShownValue(p, values, db));
        return kSuccess;
    }
    if (!data->IsPropertyPut()) return kSuccess;
    if (p.kind == PreferenceProperty::kVersion) return kFailure;
    ScriptData value;
    if (ErrorCode e = ExtractPutValue(p.id, data, &value); e != kSuccess) return e;
    if (ErrorCode e = StoreValue(p, value, values, db, data); e != kSuccess) return e;
    if (p.kind == PreferenceProperty::kInclude) ApplyIncludeSwitches(preferences, values);
    return values.Write(workspace);
}

// The provider of a preference object: its properties of `table`, anything else as the derived provider or the
// base answers; a generic failure is returned as the object's own error code.
class PreferenceObjectProvider : public PrefsScriptProvider {
public:
    PreferenceObjectProvider(IPMUnknown* boss, ScriptID type, ScriptID property,
                             const std::vector<PreferenceProperty>& table, ErrorCode failure)
        : PrefsScriptProvider(boss), fTable(table), fFailure(failure) {
        DefinePreference(type, property, kPreferenceScriptObjectBoss);
    }

    ErrorCode AccessProperty(ScriptID property, IScriptRequestData* data, IScript* object) override {
        ErrorCode result = kFailure;
        if (!data || !object)
            result = kFailure;
        else if (const PreferenceProperty* p = FindPreferenceProperty(fTable, property))
            result = AccessPreference(*p, data, object);
        else if (!AccessOther(property, data, object, &result))
            result = PrefsScriptProvider::AccessProperty(property, data, object);
        return result == kFailure ? fFailure : result;
    }

protected:
    // A property of the object's own outside the table: true with its result in `*result`.
    virtual bool AccessOther(ScriptID, IScriptRequestData*, IScript*, ErrorCode*) { return false; }

private:
    const std::vector<PreferenceProperty>& fTable;
    ErrorCode fFailure;
};

class PellixPrefsScriptProvider final : public PreferenceObjectProvider {
public:
    explicit PellixPrefsScriptProvider(IPMUnknown* boss)
        : PreferenceObjectProvider(boss, kPreferencesScriptType, kPreferencesProperty, PreferenceProperties(),
                                   kPellixPrefsScriptError) {}

protected:
    bool AccessOther(ScriptID property, IScriptRequestData* data, IScript* object, ErrorCode* result) override {
        if (property != kCurrentStyleProperty) return false;
        *result = AccessCurrentStyle(data, object);
        return true;
    }

private:
    static ErrorCode AccessCurrentStyle(IScriptRequestData* data, IScript* object) {
        InterfacePtr<IWorkspace> workspace = WorkspaceOf(object, data);
        InterfacePtr<IVessaStyleNameTable> table(workspace, UseDefaultIID());
        if (!table) return kFailure;
        if (data->IsPropertyGet()) {
            InterfacePtr<IScript> style = ScriptObjectOf(GetDataBase(table), table->GetCurrentStyle());
            if (!style) return kFailure;
            data->AppendReturnData(kCurrentStyleProperty, MakeObjectData(style));
            return kSuccess;
        }
        if (!data->IsPropertyPut()) return kSuccess;
        ScriptData value;
        if (ErrorCode e = ExtractPutValue(kCurrentStyleProperty, data, &value); e != kSuccess) return e;
        // Only a style of this workspace can be its current style.
        InterfacePtr<IVessaStyle> style = ObjectOfValue<IVessaStyle>(value);
        if (!style || GetDataBase(style) != GetDataBase(table) || !table->IsStyleInTable(GetUID(style)))
            return ReportWrongKind(data, kCurrentStyleProperty);
        Utils<ICorvaneFacade> facade;
        return facade ? facade->SetCurrentStyle(RefOf(workspace), GetUID(style)) : kFailure;
    }
};

class CorvaneFindOptionsScriptProvider final : public PreferenceObjectProvider {
public:
    explicit CorvaneFindOptionsScriptProvider(IPMUnknown* boss)
        : PreferenceObjectProvider(boss, kFindOptionsScriptType, kFindOptionsProperty, FindOptionProperties(),
                                   kPellixFindOptionsScriptError) {}
};

}  // namespace

CREATE_PMINTERFACE(PellixPrefsScriptProvider, kPellixPrefsScriptProviderImpl);
CREATE_PMINTERFACE(CorvaneFindOptionsScriptProvider, kCorvaneFindOptionsScriptProviderImpl);
