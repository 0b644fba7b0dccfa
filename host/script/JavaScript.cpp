// Duktape reports errors by a long jump, which skips the destructors of every C++ object between the error and
// the engine's frame that catches it. Every function called from a script is therefore made of two halves:
//
// - the reading half is plain code with no object that has a destructor: it turns the arguments into plain
//   values (numbers, strings, arrays made here, script objects). This is where script code can run (a getter,
//   `valueOf`, a proxy's trap) and raise an error: the long jump then skips nothing;
// - the working half (Call) reads only those plain values and the engine's own objects, so no script code runs
//   and the engine raises no error while its C++ objects live. An exception out of it is caught there and
//   becomes the script's error, which is thrown once its objects are gone: no C++ exception crosses the
//   engine's frames.
//
// Strings cross in both directions through EngineText.h: the host's text is UTF-8, the engine's UTF-16 code
// units.
#include "script/JavaScript.h"

#include "base/ScriptData.h"
#include "cmd/ICommand.h"
#include "script/EngineText.h"
#include "script/IScript.h"
#include "script/ScriptCatalogue.h"
#include "script/ScriptDispatch.h"
#include "script/ScriptObjects.h"

#include <duktape.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <cstdio>
#include <exception>

namespace host::script {

namespace {

// The run in progress (scripts run one at a time, on the host's thread).
struct Run {
    RequestContext context;
    std::function<void(const std::string&)> print;
};
Run* gRun = nullptr;

constexpr const char* kValueKey = DUK_HIDDEN_SYMBOL("value");    // a script object's ScriptData (pointer)
constexpr const char* kTargetKey = DUK_HIDDEN_SYMBOL("target");  // a method's or collection's object
constexpr const char* kIDKey = DUK_HIDDEN_SYMBOL("id");          // a method's ID, a collection's type
constexpr const char* kLineKey = DUK_HIDDEN_SYMBOL("line");      // the script line of a request's failure

// Lists deeper or longer than this are no value a script object takes.
constexpr int kDeepestList = 32;
constexpr duk_size_t kLongestList = 1u << 16;

// ---- text -------------------------------------------------------------------------------------------------------

void PushText(duk_context* ctx, const std::string& utf8) {
    const std::string text = ToEngineText(utf8);
    duk_push_lstring(ctx, text.data(), text.size());
}

// The string at `index` as UTF-8 (empty for anything else).
std::string TextAt(duk_context* ctx, duk_idx_t index) {
    duk_size_t length = 0;
    const char* text = duk_get_lstring(ctx, index, &length);
    return text ? FromEngineText(text, length) : std::string();
}

// ---- the reading half: plain values ---------------------------------------------------------------------------
// No function of this part may hold an object with a destructor: script code runs in it.

// Whether the value at `index` is a script object (a proxy made by PushObject). The value is read under a hidden
// key, which no getter and no proxy trap sees.
bool IsScriptObject(duk_context* ctx, duk_idx_t index) {
    if (!duk_is_object(ctx, index)) return false;
    duk_get_prop_string(ctx, index, kValueKey);
    const bool held = duk_get_pointer(ctx, -1) != nullptr;
    duk_pop(ctx);
    return held;
}

// Replaces the value at `index` by a plain one: an array by a copy of its items made plain (reading them runs
// their getters), a script object, a function and a primitive stay, and any other object, or a list too deep
// or too long, becomes an empty object, which is no value.
void MakePlain(duk_context* ctx, duk_idx_t index, int depth) {
    index = duk_normalize_index(ctx, index);
    if (!duk_is_object(ctx, index) || duk_is_function(ctx, index) || IsScriptObject(ctx, index)) return;
    const duk_size_t length = duk_is_array(ctx, index) ? duk_get_length(ctx, index) : 0;
    if (!duk_is_array(ctx, index) || depth >= kDeepestList || length > kLongestList) {
        duk_push_object(ctx);
        duk_replace(ctx, index);
        return;
    }
    const duk_idx_t copy = duk_push_array(ctx);
    for (duk_uarridx_t n = 0; n < length; ++n) {
        duk_get_prop_index(ctx, index, n);
        MakePlain(ctx, -1, depth + 1);
        duk_put_prop_index(ctx, copy, n);
    }
    duk_replace(ctx, index);
}

// Whether the arguments are one object of named parameters.
bool AreNamedParameters(duk_context* ctx) {
    return duk_get_top(ctx) == 1 && duk_is_object(ctx, 0) && !duk_is_array(ctx, 0) && !duk_is_function(ctx, 0) &&
           !IsScriptObject(ctx, 0);
}

// Makes the arguments of a method plain: each one, or each named parameter (an own property of the one object
// given, copied into a plain object of its own).
void MakeArgumentsPlain(duk_context* ctx) {
    if (!AreNamedParameters(ctx)) {
        for (duk_idx_t n = 0, count = duk_get_top(ctx); n < count; ++n) MakePlain(ctx, n, 0);
        return;
    }
    const duk_idx_t copy = duk_push_object(ctx);
    duk_enum(ctx, 0, DUK_ENUM_OWN_PROPERTIES_ONLY);
    while (duk_next(ctx, -1, 1)) {
        MakePlain(ctx, -1, 0);
        duk_put_prop(ctx, copy);
    }
    duk_pop(ctx);
    duk_replace(ctx, 0);
}

// ---- the working half ------------------------------------------------------------------------------------------

// What a call from a script came to: values pushed (count), or an error to throw.
struct Outcome {
    duk_ret_t pushed = 0;
    bool failed = false;
    std::string message;
    int32 code = 0;
    bool typeError = false;

    static Outcome Values(duk_ret_t n) {
        Outcome o;
        o.pushed = n;
        return o;
    }
    static Outcome Error(ErrorCode code, std::string message) {
        Outcome o;
        o.failed = true;
        o.message = std::move(message);
        o.code = int32(code.Get());
        return o;
    }
    static Outcome Failure(const ScriptResult& r) { return Error(r.code, r.Message().GetString()); }
    static Outcome Misuse(std::string message) {
        Outcome o;
        o.failed = true;
        o.typeError = true;
        o.message = std::move(message);
        return o;
    }
    // The exception being handled, as the script's error.
    static Outcome Caught() {
        const ErrorCode code = ErrorUtils::ErrorOfCaughtException();
        try {
            throw;
        } catch (const std::exception& e) {
            return Error(code, std::string("the host failed: ") + e.what());
        } catch (...) {
            return Error(code, "the host failed");
        }
    }
};

// The line of the script code that is running (the innermost JavaScript function); 0 when unknown.
int32 CurrentScriptLine(duk_context* ctx) {
    for (duk_int_t level = -1; level >= -64; --level) {
        duk_inspect_callstack_entry(ctx, level);
        if (duk_is_undefined(ctx, -1)) {
            duk_pop(ctx);
            return 0;
        }
        duk_get_prop_string(ctx, -1, "lineNumber");
        const int32 line = duk_is_number(ctx, -1) ? int32(duk_get_int(ctx, -1)) : 0;
        duk_pop_2(ctx);
        if (line > 0) return line;
    }
    return 0;
}

// Pushes the error of a failed outcome, with its code and script line. The error names no file of the host's
// own: its stack shows the script's frames only.
void PushError(duk_context* ctx, const Outcome& o) {
    duk_push_error_object_raw(ctx, o.typeError ? DUK_ERR_TYPE_ERROR : DUK_ERR_ERROR, nullptr, 0, "%s", "");
    PushText(ctx, o.message);  // whole: a name in it may hold U+0000, which a format string would end at
    duk_put_prop_string(ctx, -2, "message");
    if (!o.typeError) {
        duk_push_int(ctx, o.code);
        duk_put_prop_string(ctx, -2, "code");
    }
    duk_push_int(ctx, CurrentScriptLine(ctx));
    duk_put_prop_string(ctx, -2, kLineKey);
}

// Runs the working half `work` and either returns what it pushed or throws its error (after its C++ objects
// are gone). An exception out of `work` is its error.
template <class Work>
duk_ret_t Call(duk_context* ctx, Work work) {
    {
        Outcome o;
        try {
            o = work();
        } catch (...) {
            o = Outcome::Caught();
        }
        if (!o.failed) return o.pushed;
        PushError(ctx, o);
    }
    return duk_throw(ctx);
}

// ---- values ------------------------------------------------------------------------------------------------------

void PushObject(duk_context* ctx, const ScriptData& value);

void PushValue(duk_context* ctx, const ScriptData& value) {
    bool16 b;
    int32 i;
    PMReal r;
    PMString s;
    ScriptID e;
    std::vector<ScriptData> items;
    switch (value.GetType()) {
    case ScriptData::s_empty: duk_push_null(ctx); return;
    case ScriptData::s_boolean:
        (void)value.GetBoolean(&b);  // the kind says it is one
        duk_push_boolean(ctx, b);
        return;
    case ScriptData::s_int16:
    case ScriptData::s_int32:
        (void)value.GetInt32(&i);
        duk_push_int(ctx, i);
        return;
    case ScriptData::s_real:
    case ScriptData::s_float:
        (void)value.GetPMReal(&r);
        duk_push_number(ctx, r.Get());
        return;
    case ScriptData::s_string:
        (void)value.GetPMString(s);
        PushText(ctx, s.GetString());
        return;
    case ScriptData::s_enum: {
        (void)value.GetEnumeration(&e);
        const ScriptEnumeratorDecl* d = ScriptCatalogue::FindEnumerator(e);
        PushText(ctx, d ? d->name : ScriptIDText(e));
        return;
    }
    case ScriptData::s_object: PushObject(ctx, value); return;
    case ScriptData::s_list: {
        (void)value.GetList(items);
        const duk_idx_t array = duk_push_array(ctx);
        for (size_t n = 0; n < items.size(); ++n) {
            PushValue(ctx, items[n]);
            duk_put_prop_index(ctx, array, duk_uarridx_t(n));
        }
        return;
    }
    }
    duk_push_undefined(ctx);
}

// The ScriptData of a script object (a proxy made by PushObject, or its target); nil for any other value.
const ScriptData* HeldValue(duk_context* ctx, duk_idx_t index) {
    if (!duk_is_object(ctx, index)) return nullptr;
    duk_get_prop_string(ctx, index, kValueKey);
    auto held = static_cast<const ScriptData*>(duk_get_pointer(ctx, -1));
    duk_pop(ctx);
    return held;
}

// A plain value (MakePlain) as a ScriptData: booleans, numbers (reals), strings, arrays, script objects, and null
// or undefined as the empty value. False for anything else (a function, any other object).
bool ToScriptData(duk_context* ctx, duk_idx_t index, ScriptData* out) {
    index = duk_normalize_index(ctx, index);
    if (duk_is_null_or_undefined(ctx, index)) {
        *out = ScriptData();
    } else if (duk_is_boolean(ctx, index)) {
        *out = ScriptData::FromBoolean(duk_get_boolean(ctx, index) ? kTrue : kFalse);
    } else if (duk_is_number(ctx, index)) {
        *out = ScriptData::FromReal(duk_get_number(ctx, index));
    } else if (duk_is_string(ctx, index)) {
        *out = ScriptData::FromString(PMString(TextAt(ctx, index)));
    } else if (const ScriptData* held = HeldValue(ctx, index)) {
        *out = *held;
    } else if (duk_is_array(ctx, index)) {
        std::vector<ScriptData> items(duk_get_length(ctx, index));
        for (size_t n = 0; n < items.size(); ++n) {
            duk_get_prop_index(ctx, index, duk_uarridx_t(n));
            const bool ok = ToScriptData(ctx, -1, &items[n]);
            duk_pop(ctx);
            if (!ok) return false;
        }
        out->SetList(items);
    } else {
        return false;
    }
    return true;
}

// A number as the script writes it ("1.5", "1000000000000"). No script code runs for a number.
std::string NumberText(duk_context* ctx, double n) {
    duk_push_number(ctx, n);
    std::string text = duk_to_string(ctx, -1);
    duk_pop(ctx);
    return text;
}

// ---- script objects -------------------------------------------------------------------------------------------------

InterfacePtr<IScript> Target(duk_context* ctx, duk_idx_t index) {
    const ScriptData* held = HeldValue(ctx, index);
    return InterfacePtr<IScript>(held ? QueryScriptObject(*held) : nullptr);
}

ScriptResult Gone() {
    ScriptResult r;
    r.code = kScriptObjectGoneError;
    return r;
}

std::string TypeName(ScriptID type) {
    const ScriptTypeDecl* d = ScriptCatalogue::FindType(type);
    return d && *d->name ? d->name : ScriptIDText(type);
}

duk_ret_t Finalize(duk_context* ctx) {
    duk_get_prop_string(ctx, 0, kValueKey);
    delete static_cast<ScriptData*>(duk_get_pointer(ctx, -1));
    duk_pop(ctx);
    duk_push_pointer(ctx, nullptr);
    duk_put_prop_string(ctx, 0, kValueKey);
    return 0;
}

const ScriptParameterDecl* FindParameter(const ScriptMethodDecl* method, const std::string& name) {
    if (method)
        for (const ScriptParameterDecl& p : method->parameters)
            if (name == p.name) return &p;
    return nullptr;
}

// The parameters of `method` from the plain arguments of a call: in declared order, or one object of named
// parameters. A parameter the method does not declare is refused.
bool Parameters(duk_context* ctx, const ScriptMethodDecl* method, ScriptParameters* out, std::string* problem) {
    if (AreNamedParameters(ctx)) {
        duk_enum(ctx, 0, DUK_ENUM_OWN_PROPERTIES_ONLY);
        while (duk_next(ctx, -1, 1)) {
            const std::string name = TextAt(ctx, -2);
            const ScriptParameterDecl* p = FindParameter(method, name);
            ScriptData v;
            const bool ok = p && ToScriptData(ctx, -1, &v);
            duk_pop_2(ctx);
            if (!ok) {
                duk_pop(ctx);
                *problem = p ? "the parameter " + name + " is not a value" : "there is no parameter " + name;
                return false;
            }
            out->emplace_back(p->id, v);
        }
        duk_pop(ctx);
        return true;
    }
    const duk_idx_t count = duk_get_top(ctx);
    const size_t declared = method ? method->parameters.size() : 0;
    if (size_t(count) > declared) {
        *problem = "too many parameters (" + std::to_string(declared) + " at most)";
        return false;
    }
    for (duk_idx_t n = 0; n < count; ++n) {
        if (duk_is_undefined(ctx, n)) continue;
        ScriptData v;
        if (!ToScriptData(ctx, n, &v)) {
            *problem = std::string("the parameter ") + method->parameters[size_t(n)].name + " is not a value";
            return false;
        }
        out->emplace_back(method->parameters[size_t(n)].id, v);
    }
    return true;
}

// A method of a script object: this function's target and method ID.
duk_ret_t CallMethod(duk_context* ctx) {
    MakeArgumentsPlain(ctx);
    return Call(ctx, [&] {
        duk_push_current_function(ctx);
        duk_get_prop_string(ctx, -1, kTargetKey);
        InterfacePtr<IScript> target = Target(ctx, -1);
        duk_get_prop_string(ctx, -2, kIDKey);
        const ScriptID id(uint32(duk_get_number(ctx, -1)));
        duk_pop_3(ctx);
        if (!target) return Outcome::Failure(Gone());
        const ScriptMethodDecl* decl =
            ScriptCatalogue::FindMethod(target->GetObjectType(gRun->context), id, gRun->context.GetVersion());
        ScriptParameters parameters;
        std::string problem;
        if (!Parameters(ctx, decl, &parameters, &problem)) return Outcome::Misuse(problem);
        const ScriptResult r = ScriptDispatch::CallMethod(target, id, parameters, gRun->context);
        if (!r.Succeeded()) return Outcome::Failure(r);
        PushValue(ctx, r.value);
        return Outcome::Values(1);
    });
}

// ---- collections ----------------------------------------------------------------------------------------------

// A collection's parent (the proxy target's held object) and type.
struct Collection {
    InterfacePtr<IScript> parent;
    ScriptID type{0};
};
Collection CollectionOf(duk_context* ctx, duk_idx_t index) {
    index = duk_normalize_index(ctx, index);
    duk_get_prop_string(ctx, index, kTargetKey);
    Collection c{Target(ctx, -1)};
    duk_get_prop_string(ctx, index, kIDKey);
    c.type = ScriptID(uint32(duk_get_number(ctx, -1)));
    duk_pop_2(ctx);
    return c;
}

// `this` of a collection's function: the function's own collection.
Collection CurrentCollection(duk_context* ctx) {
    duk_push_current_function(ctx);
    duk_get_prop_string(ctx, -1, kTargetKey);
    Collection c = CollectionOf(ctx, -1);
    duk_pop_2(ctx);
    return c;
}

Outcome CountOf(const Collection& c, int32* count) {
    if (!c.parent) return Outcome::Failure(Gone());
    const ScriptResult r = ScriptDispatch::CountObjects(c.parent, c.type, gRun->context);
    if (!r.Succeeded() || r.value.GetInt32(count) != kSuccess) return Outcome::Failure(r);
    return Outcome::Values(0);
}

// Pushes element `n` of the collection. An index that is no whole number of the collection's range, however
// it was written, gets the index error.
// The index error for an index written as `written`.
Outcome IndexError(const Collection& c, const std::string& written) {
    int32 count = 0;
    if (Outcome o = CountOf(c, &count); o.failed) return o;
    return Outcome::Error(kScriptIndexOutOfRangeError, ScriptDispatch::IndexErrorText(written, count));
}

Outcome PushElement(duk_context* ctx, const Collection& c, double n) {
    if (!c.parent) return Outcome::Failure(Gone());
    if (!(n >= 0 && n <= 2147483647.0 && n == std::floor(n))) return IndexError(c, NumberText(ctx, n));
    const ScriptResult r = ScriptDispatch::GetObject(c.parent, c.type, int32(n), gRun->context);
    if (!r.Succeeded()) return Outcome::Failure(r);
    PushValue(ctx, r.value);
    return Outcome::Values(1);
}

duk_ret_t CollectionItem(duk_context* ctx) {
    // An index is a number, text that reads as one ("0") or an object whose value is one. Anything else (none,
    // null, a boolean, an array, text that reads as no number) is refused as the script wrote it, not taken as
    // the number JavaScript would make of it (null, false and [] would be 0, true 1).
    std::optional<std::string> written;
    if (duk_is_undefined(ctx, 0) || duk_is_null(ctx, 0) || duk_is_boolean(ctx, 0)) {
        written = duk_safe_to_string(ctx, 0);
    } else if (duk_is_array(ctx, 0)) {
        written = "[" + std::string(duk_safe_to_string(ctx, 0)) + "]";
    } else if (duk_is_string(ctx, 0)) {
        const std::string text = duk_get_string(ctx, 0);
        if (std::isnan(duk_to_number(ctx, 0))) written = "\"" + text + "\"";
    } else {
        duk_to_number(ctx, 0);  // runs the argument's valueOf, in the reading half
    }
    return Call(ctx, [&] {
        const Collection c = CurrentCollection(ctx);
        if (written && c.parent) return IndexError(c, *written);
        return PushElement(ctx, c, duk_get_number(ctx, 0));
    });
}

duk_ret_t CollectionToArray(duk_context* ctx) {
    return Call(ctx, [&] {
        const Collection c = CurrentCollection(ctx);
        int32 count = 0;
        if (Outcome o = CountOf(c, &count); o.failed) return o;
        const duk_idx_t array = duk_push_array(ctx);
        for (int32 n = 0; n < count; ++n) {
            if (Outcome o = PushElement(ctx, c, n); o.failed) {
                duk_pop(ctx);
                return o;
            }
            duk_put_prop_index(ctx, array, duk_uarridx_t(n));
        }
        return Outcome::Values(1);
    });
}

duk_ret_t CollectionAdd(duk_context* ctx) {
    MakeArgumentsPlain(ctx);
    return Call(ctx, [&] {
        const Collection c = CurrentCollection(ctx);
        if (!c.parent) return Outcome::Failure(Gone());
        const ScriptMethodDecl* decl =
            ScriptCatalogue::FindMethod(c.type, MakeScriptID("crel"), gRun->context.GetVersion());
        ScriptParameters parameters;
        std::string problem;
        if (!Parameters(ctx, decl, &parameters, &problem)) return Outcome::Misuse(problem);
        const ScriptResult r = ScriptDispatch::Create(c.parent, c.type, parameters, gRun->context);
        if (!r.Succeeded()) return Outcome::Failure(r);
        PushValue(ctx, r.value);
        return Outcome::Values(1);
    });
}

// Pushes a function bound to the object or collection at `target`, with `id`.
void PushBoundFunction(duk_context* ctx, duk_c_function f, duk_idx_t nargs, duk_idx_t target, uint32 id) {
    target = duk_normalize_index(ctx, target);
    duk_push_c_function(ctx, f, nargs);
    duk_dup(ctx, target);
    duk_put_prop_string(ctx, -2, kTargetKey);
    duk_push_number(ctx, double(id));
    duk_put_prop_string(ctx, -2, kIDKey);
}

// The key at `index` as an element index: a number, or a string that a number gives ("3", "1.5", "1e+21"),
// as for an array; false for any other key ("01", "length").
bool ElementIndex(duk_context* ctx, duk_idx_t index, double* n) {
    if (duk_is_number(ctx, index)) {
        *n = duk_get_number(ctx, index);
        return true;
    }
    if (!duk_is_string(ctx, index)) return false;
    duk_dup(ctx, index);
    *n = duk_to_number(ctx, -1);
    const bool numeric = NumberText(ctx, *n) == duk_get_string(ctx, index);
    duk_pop(ctx);
    return numeric;
}

// Proxy trap get(target, key) of a collection.
duk_ret_t CollectionGet(duk_context* ctx) {
    return Call(ctx, [&] {
        if (double n = 0; ElementIndex(ctx, 1, &n)) return PushElement(ctx, CollectionOf(ctx, 0), n);
        if (!duk_is_string(ctx, 1)) return Outcome::Values(0);
        const std::string key = TextAt(ctx, 1);
        if (key == "length") {
            int32 count = 0;
            if (Outcome o = CountOf(CollectionOf(ctx, 0), &count); o.failed) return o;
            duk_push_int(ctx, count);
            return Outcome::Values(1);
        }
        struct {
            const char* name;
            duk_c_function f;
            duk_idx_t nargs;
        } const functions[] = {
            {"item", CollectionItem, 1}, {"toArray", CollectionToArray, 0}, {"add", CollectionAdd, DUK_VARARGS}};
        for (const auto& f : functions)
            if (key == f.name) {
                PushBoundFunction(ctx, f.f, f.nargs, 0, 0);
                return Outcome::Values(1);
            }
        return Outcome::Values(0);
    });
}

duk_ret_t RefuseSet(duk_context* ctx) {
    return Call(ctx, [&] { return Outcome::Misuse("a collection's elements cannot be set"); });
}

// Replaces the object on the stack top by a proxy of it whose traps are `get` and `set`.
void MakeProxy(duk_context* ctx, duk_c_function get, duk_c_function set) {
    duk_push_object(ctx);  // the handler
    duk_push_c_function(ctx, get, 3);
    duk_put_prop_string(ctx, -2, "get");
    duk_push_c_function(ctx, set, 4);
    duk_put_prop_string(ctx, -2, "set");
    duk_push_proxy(ctx, 0);
}

void PushCollection(duk_context* ctx, duk_idx_t parentTarget, ScriptID type) {
    parentTarget = duk_normalize_index(ctx, parentTarget);
    duk_push_object(ctx);  // the proxy's target
    duk_dup(ctx, parentTarget);
    duk_put_prop_string(ctx, -2, kTargetKey);
    duk_push_number(ctx, double(type.Get()));
    duk_put_prop_string(ctx, -2, kIDKey);
    MakeProxy(ctx, CollectionGet, RefuseSet);
}

// ---- objects ---------------------------------------------------------------------------------------------------------

duk_ret_t ObjectEquals(duk_context* ctx) {
    return Call(ctx, [&] {
        duk_push_current_function(ctx);
        duk_get_prop_string(ctx, -1, kTargetKey);
        const ScriptData* self = HeldValue(ctx, -1);
        const ScriptData* other = HeldValue(ctx, 0);
        duk_pop_2(ctx);
        InterfacePtr<IScript> a(self ? QueryScriptObject(*self) : nullptr);
        InterfacePtr<IScript> b(other ? QueryScriptObject(*other) : nullptr);
        duk_push_boolean(ctx, a && b && StandForTheSameThing(a, b));
        return Outcome::Values(1);
    });
}

duk_ret_t ObjectToString(duk_context* ctx) {
    return Call(ctx, [&] {
        duk_push_current_function(ctx);
        duk_get_prop_string(ctx, -1, kTargetKey);
        InterfacePtr<IScript> object = Target(ctx, -1);
        duk_pop_2(ctx);
        PushText(ctx, object ? "[object " + TypeName(object->GetObjectType(gRun->context)) + "]" : "[object (gone)]");
        return Outcome::Values(1);
    });
}

// Proxy trap get(target, key) of a script object.
duk_ret_t ObjectGet(duk_context* ctx) {
    return Call(ctx, [&] {
        if (!duk_is_string(ctx, 1)) return Outcome::Values(0);
        const std::string key = TextAt(ctx, 1);
        InterfacePtr<IScript> object = Target(ctx, 0);
        if (key == "isValid") {
            duk_push_boolean(ctx, object != nullptr);
            return Outcome::Values(1);
        }
        if (key == "equals" || key == "toString") {
            PushBoundFunction(ctx, key == "equals" ? ObjectEquals : ObjectToString, key == "equals" ? 1 : 0, 0, 0);
            return Outcome::Values(1);
        }
        if (!object) return key == "valueOf" || key == "toJSON" ? Outcome::Values(0) : Outcome::Failure(Gone());
        const ScriptID type = object->GetObjectType(gRun->context);
        const ScriptVersion version = gRun->context.GetVersion();
        if (key == "objectType") {
            PushText(ctx, TypeName(type));
            return Outcome::Values(1);
        }
        if (const ScriptPropertyDecl* p = ScriptCatalogue::FindPropertyByName(type, key, version)) {
            const ScriptResult r = ScriptDispatch::GetProperty(object, p->id, gRun->context);
            if (!r.Succeeded()) return Outcome::Failure(r);
            PushValue(ctx, r.value);
            return Outcome::Values(1);
        }
        if (const ScriptElementDecl* e = ScriptCatalogue::FindElementByName(type, key, version)) {
            PushCollection(ctx, 0, e->type);
            return Outcome::Values(1);
        }
        if (const ScriptMethodDecl* m = ScriptCatalogue::FindMethodByName(type, key, version)) {
            PushBoundFunction(ctx, CallMethod, DUK_VARARGS, 0, m->id.Get());
            return Outcome::Values(1);
        }
        return Outcome::Values(0);
    });
}

// Proxy trap set(target, key, value) of a script object.
duk_ret_t ObjectSet(duk_context* ctx) {
    MakePlain(ctx, 2, 0);
    return Call(ctx, [&] {
        const std::string key = duk_is_string(ctx, 1) ? TextAt(ctx, 1) : "";
        InterfacePtr<IScript> object = Target(ctx, 0);
        if (!object) return Outcome::Failure(Gone());
        const ScriptID type = object->GetObjectType(gRun->context);
        const ScriptPropertyDecl* p = ScriptCatalogue::FindPropertyByName(type, key, gRun->context.GetVersion());
        if (!p) return Outcome::Misuse(TypeName(type) + " has no property " + key);
        ScriptData value;
        if (!ToScriptData(ctx, 2, &value)) return Outcome::Misuse("the value of " + key + " is not a value");
        const ScriptResult r = ScriptDispatch::PutProperty(object, p->id, value, gRun->context);
        if (!r.Succeeded()) return Outcome::Failure(r);
        duk_push_true(ctx);
        return Outcome::Values(1);
    });
}

void PushObject(duk_context* ctx, const ScriptData& value) {
    duk_push_object(ctx);  // the proxy's target: holds the value, freed by its finalizer
    duk_push_pointer(ctx, new ScriptData(value));
    duk_put_prop_string(ctx, -2, kValueKey);
    duk_push_c_function(ctx, Finalize, 1);
    duk_set_finalizer(ctx, -2);
    MakeProxy(ctx, ObjectGet, ObjectSet);
}

// ---- globals --------------------------------------------------------------------------------------------------------

duk_ret_t Print(duk_context* ctx) {
    const duk_idx_t n = duk_get_top(ctx);
    for (duk_idx_t i = 0; i < n; ++i) duk_safe_to_string(ctx, i);  // runs toString, in the reading half
    duk_push_string(ctx, " ");
    duk_insert(ctx, 0);
    duk_join(ctx, n);
    return Call(ctx, [&] {
        const std::string line = TextAt(ctx, -1);
        if (gRun->print) {
            gRun->print(line);
        } else {
            // Written by its length: a string may hold U+0000, which is text like any other character.
            std::fwrite(line.data(), 1, line.size(), stdout);
            std::fputc('\n', stdout);
        }
        return Outcome::Values(0);
    });
}

void Fatal(void*, const char* message) {
    std::fprintf(stderr, "corvane-host: the script engine failed: %s\n", message ? message : "");
    std::abort();
}

// "FILE:LINE: message" of the error on the stack top.
std::string Describe(duk_context* ctx, const std::string& fileName) {
    int32 line = 0;
    if (duk_is_error(ctx, -1)) {
        duk_get_prop_string(ctx, -1, kLineKey);
        line = duk_is_number(ctx, -1) ? int32(duk_get_int(ctx, -1)) : 0;
        duk_pop(ctx);
        if (line <= 0) {
            duk_get_prop_string(ctx, -1, "lineNumber");
            line = duk_is_number(ctx, -1) ? int32(duk_get_int(ctx, -1)) : 0;
            duk_pop(ctx);
        }
    }
    duk_safe_to_string(ctx, -1);
    return fileName + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " + TextAt(ctx, -1);
}

// Why `source` cannot be run as a script: empty when it is UTF-8 text; else "FILE:LINE: ..." naming the first
// byte that is not.
std::string NotUtf8(const std::string& source, const std::string& fileName) {
    const size_t bad = FirstNonUtf8Byte(source);
    if (bad == std::string::npos) return {};
    const auto line = 1 + std::count(source.begin(), source.begin() + std::ptrdiff_t(bad), '\n');
    char byte[8];
    std::snprintf(byte, sizeof byte, "0x%02X", unsigned(static_cast<unsigned char>(source[bad])));
    return fileName + ":" + std::to_string(line) + ": the script file " + fileName + " is not UTF-8 text (byte " +
           byte + " on this line is no part of a UTF-8 character)";
}

}  // namespace

JavaScriptOutcome RunJavaScript(const std::string& source, const std::string& fileName, ScriptVersion version,
                                const std::function<void(const std::string&)>& print) {
    JavaScriptOutcome outcome;
    if (std::string problem = NotUtf8(source, fileName); !problem.empty()) {
        outcome.error = std::move(problem);
        return outcome;
    }
    Run run{RequestContext(version), print};
    Run* const previous = std::exchange(gRun, &run);
    duk_context* ctx = duk_create_heap(nullptr, nullptr, nullptr, nullptr, Fatal);
    if (!ctx) {
        gRun = previous;
        outcome.error = fileName + ": the script engine did not start";
        return outcome;
    }
    {
        InterfacePtr<IScript> app(QueryApplicationScript());
        PushObject(ctx, MakeObjectData(app));
    }
    duk_put_global_string(ctx, "app");
    duk_push_c_function(ctx, Print, DUK_VARARGS);
    duk_put_global_string(ctx, "print");
    duk_push_string(ctx, ScriptVersionText(version).c_str());
    duk_put_global_string(ctx, "scriptVersion");

    PushText(ctx, fileName);
    if (duk_pcompile_lstring_filename(ctx, 0, source.c_str(), source.size()) != 0) {
        outcome.error = Describe(ctx, fileName);
    } else if (duk_pcall(ctx, 0) != DUK_EXEC_SUCCESS) {
        outcome.error = Describe(ctx, fileName);
    } else {
        outcome.succeeded = true;
    }
    duk_destroy_heap(ctx);  // runs the finalizers: every held value is freed
    gRun = previous;
    return outcome;
}

}  // namespace host::script
