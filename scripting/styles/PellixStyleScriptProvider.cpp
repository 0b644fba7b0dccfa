// Fitting styles in scripts: the style collection of a workspace (under the application and each document),
// a style's properties, and new, delete and duplicate. Every change is one model command through the facade.
#include "cmd/ICommand.h"
#include "db/IWorkspace.h"
#include "model/interfaces/ICorvaneFacade.h"
#include "model/interfaces/IPellixPrivateUtils.h"
#include "model/interfaces/IPellixStyleCmdData.h"
#include "model/interfaces/IVessaStyle.h"
#include "model/interfaces/IVessaStyleNameTable.h"
#include "model/interfaces/ModelIDs.h"
#include "objmodel/IDataBase.h"
#include "objmodel/Utils.h"
#include "script/IScriptProvider.h"
#include "script/IScriptUtils.h"
#include "scripting/ScriptingIDs.h"
#include "scripting/plugin/ProviderSupport.h"
#include "scripting/styles/StyleProperties.h"

#include <cmath>

namespace {

constexpr const char* kNewStyleNameKey = "0xBA400kVessaNewStyleNameKey";
constexpr const char* kCopyStyleNameKey = "0xBA400kVessaCopyStyleNameKey";

// The table is an interface of the workspace itself and is null when the workspace is null or
// lacks one.
InterfacePtr<IVessaStyleNameTable> NameTableOf(const IWorkspace* workspace) {
    return InterfacePtr<IVessaStyleNameTable>(workspace, UseDefaultIID());
}

// The name a style shows: its stored name, translated when it is a key (the model's one rule for names).
PMString ShownName(const IVessaStyle* style) {
    // Without the utils, the raw stored name is shown.
    Utils<IPellixPrivateUtils> utils;
    return utils ? utils->GetShownStyleName(style->GetName()) : style->GetName();
}

// The text of `key` as a name to store (not a key to translate again).
PMString NameFromKey(const char* key) {
    // The key is translated once here and the result is marked untranslatable, so a later
    // translation does not treat the stored name as a key.
    PMString name(key);
    name.Translate();
    name.SetTranslatable(kFalse);
    return name;
}

// `name`, or the next name GenerateName makes from it with `key`, until the workspace holds none of that name.
PMString FreeName(PMString name, const char* key, const IVessaStyleNameTable* table) {
    // Loops while the table holds the current name, changing it each time through GenerateName. It
    // stops after 100000 tries, or at once when the utils are missing, and the name may then still
    // be taken. The table must not be null.
    Utils<IPellixPrivateUtils> utils;
    for (int32 tries = 0; utils && table->FindByName(name).IsValid() && tries < 100000; ++tries)
        utils->GenerateName(name, PMString(key));
    return name;
}

// A real value a write may store: finite, and within the property's range.
bool Accepted(const StyleRealProperty& p, double v) {
    // NaN and infinities fail before the range test, and `positive` excludes zero and negatives.
    // The bounds get a 1e-8 tolerance, so a high of 1000 accepts 1000.000000005.
    if (!std::isfinite(v)) return false;
    if (p.positive && !(v > 0)) return false;
    return v >= p.low - 1e-8 && v <= p.high + 1e-8;
}

class PellixStyleScriptProvider final : public RepresentScriptProvider {
public:
    using RepresentScriptProvider::RepresentScriptProvider;

    // Create, delete and duplicate are handled here. Every other method goes to the base provider.
    ErrorCode HandleMethod(ScriptID method, IScriptRequestData* data, IScript* target) override {
        if (!data) return kFailure;
        if (method == kCreateMethod) return NewStyle(data, target);
        if (method == kDeleteMethod) return DeleteStyle(target, data);
        if (method == kDuplicateMethod) return CopyStyle(data, target);
        return RepresentScriptProvider::HandleMethod(method, data, target);
    }

    ErrorCode AccessProperty(ScriptID property, IScriptRequestData* data, IScript* target) override {
        if (!target || !data) return kFailure;
        Utils<ICorvaneFacade> facade;
        InterfacePtr<IWorkspace> workspace = WorkspaceOf(target, data);
        if (!facade || !workspace) return kFailure;
        const StyleRealProperty* real = nullptr;
        // Both tables are scanned in full. If two entries shared an ID, the last one would win.
        for (const StyleRealProperty& p : StyleRealProperties())
            if (p.id == property) real = &p;
        const StyleIncrementProperty* increment = nullptr;
        for (const StyleIncrementProperty& p : StyleIncrementProperties())
            if (p.id == property) increment = &p;

        if (data->IsPropertyGet()) {
            // Real and increment gets call the getter stored in the matching table entry through
            // its member pointer.
            InterfacePtr<IVessaStyle> style(target, UseDefaultIID());
            if (!style) return kFailure;
            if (property == kNameProperty)
                data->AppendReturnData(property, ScriptData::FromString(ShownName(style)));
            else if (real)
                data->AppendReturnData(property, ScriptData::FromReal(((*style).*(real->get))()));
            else if (increment)
                data->AppendReturnData(property, ScriptData::FromReal(((*style).*(increment->get))()));
            else
                return RepresentScriptProvider::AccessProperty(property, data, target);
            return kSuccess;
        }
        // A request that is neither a get nor a put succeeds and does nothing.
        if (!data->IsPropertyPut()) return kSuccess;
        // Only the name and the real properties are writable. A put on an increment falls through
        // to the base provider.
        if (property != kNameProperty && !real) return RepresentScriptProvider::AccessProperty(property, data, target);

        InterfacePtr<IVessaStyle> style(target, UseDefaultIID());
        if (!style) return kFailure;
        ScriptData value;
        if (ErrorCode e = ExtractPutValue(property, data, &value); e != kSuccess) return e;
        // The write is one modify command. Nothing changes until ProcessCommand, so any earlier
        // return leaves the style untouched.
        InterfacePtr<ICommand> cmd(facade->CreateModifyPellixStyleCmd(RefOf(style)));
        InterfacePtr<IPellixStyleCmdData> cmdData(cmd, UseDefaultIID());
        if (!cmdData) return kFailure;
        if (property == kNameProperty) {
            PMString name;
            // A value that is not a string fails with kFailure rather than a wrong-kind report.
            if (value.GetPMString(name) != kSuccess) return kFailure;
            // A name another style holds would make two styles that scripts and the panel cannot tell apart.
            InterfacePtr<IVessaStyleNameTable> table = NameTableOf(workspace);
            const UID holder = table ? table->FindByName(name) : kInvalidUID;
            // Renaming a style to its own current name is allowed, since the holder is then the
            // style itself.
            if (holder.IsValid() && holder != GetUID(style)) return kPellixStyleNameExistsError;
            cmdData->SetName(name);
        } else {
            PMReal v;
            if (value.GetPMReal(&v) != kSuccess) return kFailure;
            if (!Accepted(*real, v.Get())) return ReportOutOfRange(data, property, value);
            ((*cmdData).*(real->set))(v);
        }
        // The command's own error code is the result of the put.
        return CmdUtils::ProcessCommand(cmd);
    }

    // A parent without a workspace or name table counts as zero styles.
    int32 GetNumObjects(IScriptRequestData* data, IScript* parent) override {
        InterfacePtr<IVessaStyleNameTable> table = NameTableOf(WorkspaceOf(parent, data));
        return table ? table->GetNumStyles() : 0;
    }

    ErrorCode AppendNthObject(IScriptRequestData* data, IScript* parent, int32 n, ScriptList& objects) override {
        if (!parent || !data) return kFailure;
        InterfacePtr<IWorkspace> workspace = WorkspaceOf(parent, data);
        InterfacePtr<IVessaStyleNameTable> table = NameTableOf(workspace);
        if (!table) return kFailure;
        // Indexes run from 0 to GetNumStyles-1. Anything else is an index error, not a failure.
        if (n < 0 || n >= table->GetNumStyles()) return kScriptIndexOutOfRangeError;
        InterfacePtr<IScript> style(GetDataBase(table), table->GetNthStyle(n), IID_ISCRIPT);
        if (!style) return kFailure;
        objects.push_back(style);
        return kSuccess;
    }

private:
    ErrorCode NewStyle(IScriptRequestData* data, IScript* parent) {
        InterfacePtr<IWorkspace> workspace = WorkspaceOf(parent, data);
        InterfacePtr<IVessaStyleNameTable> table = NameTableOf(workspace);
        Utils<ICorvaneFacade> facade;
        if (!table || !facade) return kFailure;
        // Starts from the translated new-style name and makes it unique in this workspace before
        // creating the style.
        const PMString name = FreeName(NameFromKey(kNewStyleNameKey), kNewStyleNameKey, table);
        UIDRef created;
        const ErrorCode result = facade->CreatePellixStyle(name, workspace, &created);
        // The new style is returned as the method's result only when creation succeeded.
        if (result == kSuccess) AppendStyle(data, kCreateMethod, created);
        return result;
    }

    ErrorCode DeleteStyle(IScript* target, IScriptRequestData* data) {
        InterfacePtr<IWorkspace> workspace = WorkspaceOf(target, data);
        InterfacePtr<IVessaStyle> style(target, UseDefaultIID());
        Utils<ICorvaneFacade> facade;
        if (!workspace || !style || !facade) return kFailure;
        // The stored name, not the shown one, is compared, so a style stored as "[Default]" cannot
        // be deleted.
        if (style->GetName().GetString() == "[Default]") return kPellixDeleteStyleFailedError;
        return facade->DeletePellixStyle(RefOf(style), workspace);
    }

    // The copy is made and named inside one abortable sequence: a name the model refuses leaves no copy.
    ErrorCode CopyStyle(IScriptRequestData* data, IScript* target) {
        Utils<ICorvaneFacade> facade;
        InterfacePtr<IWorkspace> workspace = WorkspaceOf(target, data);
        InterfacePtr<IVessaStyleNameTable> table = NameTableOf(workspace);
        if (!facade || !table) return kFailure;
        PMString name;
        ScriptData given;
        // A given name must be free, or the duplicate is refused before anything is created.
        // Without a usable string name, one is generated.
        if (data->ExtractRequestData(kNameProperty, given) == kSuccess && given.GetPMString(name) == kSuccess) {
            if (table->FindByName(name).IsValid()) return kPellixStyleNameExistsError;
        } else {
            name = FreeName(NameFromKey(kNewStyleNameKey), kCopyStyleNameKey, table);
        }
        InterfacePtr<IVessaStyle> style(target, UseDefaultIID());
        if (!style || !GetDataBase(style)) return kFailure;

        // The sequence is opened before the duplicate so that the duplicate and the rename both
        // fall inside it. Every early return below skips End.
        CmdUtils::AbortableSequence sequence;
        UIDRef copy;
        if (ErrorCode e = facade->CreatePellixDuplicate(style, workspace, &copy); e != kSuccess) return e;
        InterfacePtr<ICommand> rename(facade->CreateModifyPellixStyleCmd(copy));
        InterfacePtr<IPellixStyleCmdData> renameData(rename, UseDefaultIID());
        if (!renameData) return kFailure;
        renameData->SetName(name);
        if (ErrorCode e = CmdUtils::ProcessCommand(rename); e != kSuccess) return e;
        // The copy is returned to the script only after the sequence has ended successfully.
        if (ErrorCode e = sequence.End(); e != kSuccess) return e;
        AppendStyle(data, kDuplicateMethod, copy);
        return kSuccess;
    }

    static void AppendStyle(IScriptRequestData* data, ScriptID method, const UIDRef& style) {
        // If the new style has no script interface, the method still succeeds but returns no
        // object.
        InterfacePtr<IScript> object(style.GetDataBase(), style.GetUID(), IID_ISCRIPT);
        if (object) data->AppendReturnData(method, MakeObjectData(object));
    }
};

}  // namespace

CREATE_PMINTERFACE(PellixStyleScriptProvider, kPellixStyleScriptProviderImpl);
