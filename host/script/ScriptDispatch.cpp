/*
 * Carries one script request from the front end to a provider. The public entry points refuse a
 * null target or an unaccepted context and look up the declaration for the target's type and
 * version. They then build a ScriptRequest holding the converted values, make the declared
 * provider (or the base provider) and call it under an exception guard. Finish folds the
 * provider's code, its error reports and its returned values into one ScriptResult. Property
 * access runs Pre, Access and Post; methods and creation run HandleMethod once; collections ask
 * GetNumObjects and, for an element, AppendNthObject.
 */
#include "script/ScriptDispatch.h"

#include "cmd/ICommand.h"
#include "objmodel/ObjectModel.h"
#include "objmodel/Utils.h"
#include "script/IScriptProvider.h"
#include "script/IScriptUtils.h"
#include "script/ScriptCatalogue.h"
#include "script/ScriptRequest.h"

#include <algorithm>
#include <optional>

// ---- the request --------------------------------------------------------------------------------------------

ScriptRequest::ScriptRequest(const RequestContext& context, RequestKind kind, ScriptID id, IScript* target,
                             ScriptID desiredType)
    : fContext(context), fKind(kind), fID(id), fDesiredType(desiredType) {
    if (target) target->AddRef();
    fTarget.reset(target);
}

IScriptRequestData::ValueState ScriptRequest::GetValueState(ScriptID id) const {
    auto it = fValues.find(id);
    // An ID that was never set, or was set with kAbsent, reads as kAbsent.
    return it == fValues.end() ? kAbsent : it->second.first;
}

ErrorCode ScriptRequest::ExtractRequestData(ScriptID id, ScriptData& value) const {
    auto it = fValues.find(id);
    // A value stored as kNotExtractable is still seen by GetValueState but fails extraction, so
    // the provider can tell it is there yet cannot read it.
    if (it == fValues.end() || it->second.first != kPresent) return kFailure;
    value = it->second.second;
    return kSuccess;
}

void ScriptRequest::SetValue(ScriptID id, const ScriptData& value, ValueState state) {
    // Setting kAbsent removes the entry, so absent and never-set are the same state.
    if (state == kAbsent)
        fValues.erase(id);
    else
        fValues[id] = {state, value};
}

// ---- results ----------------------------------------------------------------------------------------------

PMString ScriptResult::Message() const {
    if (Succeeded()) return PMString();
    // Succeeded is false here, so either code is a failure or errors has an entry; the first
    // report's own text takes precedence.
    if (!errors.empty() && !errors.front().message.empty()) return errors.front().message;
    // The code field wins over the first report's code when both are set.
    const ErrorCode c = code != kSuccess ? code : errors.front().code;
    static const struct {
        ErrorCode code;
        const char* text;
    } kScriptErrors[] = {
        {kScriptWrongKindError, "The value is of the wrong kind"},
        {kScriptMissingValueError, "A value is missing"},
        {kScriptValueOutOfRangeError, "The value is out of range"},
        {kScriptPropertyNotSupportedError, "The object has no such property"},
        {kScriptIndexOutOfRangeError, "The index is out of range"},
        {kScriptMethodNotSupportedError, "The object has no such method or collection"},
        {kScriptObjectGoneError, "The object no longer exists"},
        {kScriptReadOnlyPropertyError, "The property can only be read"},
        {kScriptContextError, "The scripting version is not one the host serves"},
    };
    for (const auto& e : kScriptErrors)
        if (e.code == c) return PMString(e.text);
    // Codes not in the table fall back to the general error string lookup.
    return ErrorUtils::PMGetErrorString(c);
}

namespace ScriptDispatch {

std::string IndexErrorText(const std::string& index, int32 count) {
    // A negative count is shown as 0: IndexErrorText("5", -1) says the collection holds 0.
    return "The index " + index + " is out of range (the collection holds " + std::to_string(std::max(count, 0)) + ")";
}

bool ConvertToKind(const ScriptData& value, ScriptValueDecl decl, ScriptData* out) {
    ScriptData d;
    // Each case reads the value through the getter of the declared kind and rebuilds it from the
    // result, so the output carries that kind; a failing getter returns false and leaves out
    // untouched.
    switch (decl.kind) {
    case ScriptValueKind::kAny: d = value; break;
    case ScriptValueKind::kBoolean: {
        bool16 b = kFalse;
        if (value.GetBoolean(&b) != kSuccess) return false;
        d.SetBoolean(b);
        break;
    }
    case ScriptValueKind::kInt16: {
        int16 v = 0;
        if (value.GetInt16(&v) != kSuccess) return false;
        d.SetInt16(v);
        break;
    }
    case ScriptValueKind::kInt32: {
        int32 v = 0;
        if (value.GetInt32(&v) != kSuccess) return false;
        d.SetInt32(v);
        break;
    }
    case ScriptValueKind::kReal: {
        PMReal v;
        if (value.GetPMReal(&v) != kSuccess) return false;
        d.SetPMReal(v);
        break;
    }
    case ScriptValueKind::kFloat: {
        float v = 0;
        if (value.GetFloat(&v) != kSuccess) return false;
        d.SetFloat(v);
        break;
    }
    case ScriptValueKind::kString: {
        PMString s;
        if (value.GetPMString(s) != kSuccess) return false;
        d.SetPMString(s);
        break;
    }
    case ScriptValueKind::kEnumeration: {
        ScriptID e{0};
        PMString name;
        // An enumeration is taken as it is; a string is looked up by enumerator name across all
        // resources, and an unknown name fails.
        if (value.GetEnumeration(&e) == kSuccess) {
            d.SetEnumeration(e);
        } else if (value.GetPMString(name) == kSuccess) {
            const ScriptEnumeratorDecl* en = ScriptCatalogue::FindEnumeratorByName(name.GetString());
            if (!en) return false;
            d.SetEnumeration(en->id);
        } else {
            return false;
        }
        break;
    }
    case ScriptValueKind::kObject: {
        ScriptData::ObjectRef ref;
        if (value.GetObject(&ref) != kSuccess) return false;
        // The object value is passed on unchanged; the getter only checks that it holds an object.
        d = value;
        break;
    }
    case ScriptValueKind::kList: {
        std::vector<ScriptData> items;
        if (value.GetList(items) != kSuccess) return false;
        // Items that cannot be converted stay as they are, for the provider to refuse.
        for (ScriptData& item : items) {
            ScriptData converted;
            // Each item is converted to the declared item kind; the list itself never fails
            // because of its items.
            if (ConvertToKind(item, {decl.item, ScriptValueKind::kAny}, &converted)) item = converted;
        }
        d.SetList(items);
        break;
    }
    }
    *out = d;
    return true;
}

namespace {

// The provider of class `cls`, or the base provider when the class is missing or carries none.
InterfacePtr<IScriptProvider> MakeProvider(ClassID cls) {
    InterfacePtr<IScriptProvider> p(CreateObject2<IScriptProvider>(cls));
    // With this fallback, a declaration whose provider class cannot be made is answered by the
    // base provider; nil comes back only if that cannot be made either.
    if (!p) p.reset(CreateObject2<IScriptProvider>(kScriptProviderBoss));
    return p;
}

ScriptResult Failure(ErrorCode code) {
    ScriptResult r;
    r.code = code;
    return r;
}

// A request the dispatcher refuses before any provider sees it: no target, or a context it does not serve.
std::optional<ScriptResult> Refusal(const IScript* target, const RequestContext& context) {
    if (!target) return Failure(kScriptObjectGoneError);
    Utils<IScriptUtils> utils;
    // Missing scripting utilities count as an unaccepted context.
    if (!utils || !utils->IsRequestContextAccepted(context)) return Failure(kScriptContextError);
    return std::nullopt;
}

ScriptResult Finish(const ScriptRequest& request, ErrorCode code) {
    ScriptResult r;
    r.code = code;
    r.returned = request.GetReturnData();
    r.errors = request.GetErrorReports();
    // A provider can return success after making an error report; the report's code then becomes
    // the result's code.
    if (r.code == kSuccess && !r.errors.empty()) r.code = r.errors.front().code;
    for (const auto& [id, value] : r.returned)
        if (id == request.GetRequestID()) {
            r.value = value;
            break;
        }
    // Requests with ID 0, such as collection requests, match no returned ID, so the first returned
    // value is used instead.
    if (r.value.IsEmpty() && request.GetRequestID().Get() == 0 && !r.returned.empty())
        r.value = r.returned.front().second;
    return r;
}

// Runs `call`; an exception out of a provider fails the request with its code.
template <class Call>
ErrorCode Guarded(Call call) {
    try {
        return call();
    } catch (...) {
        // An exception of any type becomes an error code instead of passing through to the script
        // engine.
        return ErrorUtils::ErrorOfCaughtException();
    }
}

ScriptResult Access(IScriptRequestData::RequestKind kind, IScript* target, ScriptID property, const ScriptData* value,
                    const RequestContext& context) {
    if (auto refused = Refusal(target, context)) return *refused;
    // The declaration may be null; the request still goes out, to the base provider.
    const ScriptPropertyDecl* decl =
        ScriptCatalogue::FindProperty(target->GetObjectType(context), property, context.GetVersion());
    ScriptRequest request(context, kind, property, target);
    if (value) {
        ScriptData converted;
        // Without a declaration the value goes in unconverted; a value that fails conversion is
        // kept but marked kNotExtractable, so the provider can report the wrong kind itself.
        if (!decl || ConvertToKind(*value, decl->value, &converted))
            request.SetValue(property, decl ? converted : *value);
        else
            request.SetValue(property, *value, IScriptRequestData::kNotExtractable);
    }
    InterfacePtr<IScriptProvider> provider(MakeProvider(decl ? decl->provider : kScriptProviderBoss));
    if (!provider) return Failure(kScriptPropertyNotSupportedError);
    ErrorCode code = Guarded([&] { return provider->PreAccessProperty(property, &request, target); });
    // AccessProperty runs only when PreAccessProperty succeeded.
    if (code == kSuccess) code = Guarded([&] { return provider->AccessProperty(property, &request, target); });
    // Post runs once Pre has, whatever happened since.
    const ErrorCode post = Guarded([&] { return provider->PostAccessProperty(property, &request, target); });
    // A failure from Pre or Access outranks Post's code; Post's code counts only when both
    // succeeded.
    return Finish(request, code != kSuccess ? code : post);
}

void SetParameters(ScriptRequest& request, const ScriptMethodDecl* decl, const ScriptParameters& parameters) {
    for (const auto& [id, value] : parameters) {
        const ScriptParameterDecl* p = nullptr;
        // Parameters the declaration does not list, or all of them when there is no declaration,
        // go in unconverted; when several declared parameters share an ID, the last one is used.
        if (decl)
            for (const auto& candidate : decl->parameters)
                if (candidate.id == id) p = &candidate;
        ScriptData converted;
        if (!p || ConvertToKind(value, p->value, &converted))
            request.SetValue(id, p ? converted : value);
        else
            request.SetValue(id, value, IScriptRequestData::kNotExtractable);
    }
}

ScriptResult Method(IScript* target, ScriptID method, const ScriptMethodDecl* decl, ScriptID desiredType,
                    const ScriptParameters& parameters, const RequestContext& context) {
    ScriptRequest request(context, IScriptRequestData::kMethod, method, target, desiredType);
    SetParameters(request, decl, parameters);
    InterfacePtr<IScriptProvider> provider(MakeProvider(decl ? decl->provider : kScriptProviderBoss));
    if (!provider) return Failure(kScriptMethodNotSupportedError);
    // Methods get no Pre or Post step: HandleMethod alone produces the code.
    return Finish(request, Guarded([&] { return provider->HandleMethod(method, &request, target); }));
}

}  // namespace

ScriptResult GetProperty(IScript* target, ScriptID property, const RequestContext& context) {
    return Access(IScriptRequestData::kGetProperty, target, property, nullptr, context);
}

ScriptResult PutProperty(IScript* target, ScriptID property, const ScriptData& value, const RequestContext& context) {
    return Access(IScriptRequestData::kPutProperty, target, property, &value, context);
}

ScriptResult CallMethod(IScript* target, ScriptID method, const ScriptParameters& parameters,
                        const RequestContext& context) {
    if (auto refused = Refusal(target, context)) return *refused;
    const ScriptMethodDecl* decl =
        ScriptCatalogue::FindMethod(target->GetObjectType(context), method, context.GetVersion());
    // Plain method calls pass no desired type.
    return Method(target, method, decl, ScriptID(0), parameters, context);
}

ScriptResult Create(IScript* parent, ScriptID type, const ScriptParameters& parameters, const RequestContext& context) {
    if (auto refused = Refusal(parent, context)) return *refused;
    const ScriptID crel = MakeScriptID("crel");
    const ScriptElementDecl* element =
        ScriptCatalogue::FindElement(parent->GetObjectType(context), type, context.GetVersion());
    // The 'crel' method is looked up on the new object's type, not on the parent's, and only when
    // the parent has a collection of that type; otherwise the base provider handles it with no
    // declaration.
    const ScriptMethodDecl* decl = element ? ScriptCatalogue::FindMethod(type, crel, context.GetVersion()) : nullptr;
    return Method(parent, crel, decl, type, parameters, context);
}

namespace {

// The provider of the collection of `type` under `parent`, nil when there is no such collection.
InterfacePtr<IScriptProvider> CollectionProvider(IScript* parent, ScriptID type, const RequestContext& context) {
    const ScriptElementDecl* element =
        ScriptCatalogue::FindElement(parent->GetObjectType(context), type, context.GetVersion());
    // Collection requests use the element's provider rather than a method's; a parent without such
    // a collection gives nil, which the callers report as kScriptMethodNotSupportedError.
    return element ? MakeProvider(element->provider) : InterfacePtr<IScriptProvider>();
}

}  // namespace

ScriptResult CountObjects(IScript* parent, ScriptID type, const RequestContext& context) {
    if (auto refused = Refusal(parent, context)) return *refused;
    InterfacePtr<IScriptProvider> provider(CollectionProvider(parent, type, context));
    if (!provider) return Failure(kScriptMethodNotSupportedError);
    ScriptRequest request(context, IScriptRequestData::kCountObjects, ScriptID(0), parent, type);
    int32 count = 0;
    const ErrorCode code = Guarded([&] {
        // GetNumObjects returns a count, not a code, so only an exception can fail this call.
        count = provider->GetNumObjects(&request, parent);
        return ErrorCode(kSuccess);
    });
    ScriptResult r = Finish(request, code);
    // The count replaces whatever value Finish picked; a negative count becomes 0.
    if (r.Succeeded()) r.value = ScriptData::FromInt32(std::max(count, 0));
    return r;
}

ScriptResult GetObject(IScript* parent, ScriptID type, int32 n, const RequestContext& context) {
    if (auto refused = Refusal(parent, context)) return *refused;
    InterfacePtr<IScriptProvider> provider(CollectionProvider(parent, type, context));
    if (!provider) return Failure(kScriptMethodNotSupportedError);
    ScriptRequest request(context, IScriptRequestData::kGetObject, ScriptID(0), parent, type);
    int32 count = 0;
    ErrorCode code = Guarded([&] {
        count = provider->GetNumObjects(&request, parent);
        return ErrorCode(kSuccess);
    });
    if (code != kSuccess) return Finish(request, code);
    // The index is checked here as well as by the provider: a provider never sees one outside its collection.
    if (n < 0 || n >= count) {
        Utils<IScriptErrorUtils> errors;
        // The script error utilities fill in the index error and give its code; without them the
        // plain index code is returned.
        return Finish(request, errors ? errors->SetIndexErrorData(&request, n, count) : kScriptIndexOutOfRangeError);
    }
    ScriptList objects;
    code = Guarded([&] { return provider->AppendNthObject(&request, parent, n, objects); });
    ScriptResult r = Finish(request, code);
    if (r.Succeeded()) {
        // A success that appends nothing, or appends a null object, is reported as a gone object.
        if (objects.empty() || !objects.front()) return Failure(kScriptObjectGoneError);
        r.value = MakeObjectData(objects.front());
    }
    return r;
}

}  // namespace ScriptDispatch
