// Duktape reports errors by a long jump out of the C function that raised them. The functions called from
// scripts therefore do their C++ work in an inner function (whose objects are gone when it returns) and throw
// only afterwards, with nothing but the engine's own values alive.
#include "script/JavaScript.h"

#include "base/ScriptData.h"
#include "script/IScript.h"
#include "script/ScriptCatalogue.h"
#include "script/ScriptDispatch.h"
#include "script/ScriptObjects.h"

#include <duktape.h>

#include <cmath>
#include <cstdio>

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
    static Outcome Failure(const ScriptResult& r) {
        Outcome o;
        o.failed = true;
        o.message = r.Message().GetString();
        o.code = int32(r.code.Get());
        return o;
    }
    static Outcome Misuse(std::string message) {
        Outcome o;
        o.failed = true;
        o.typeError = true;
        o.message = std::move(message);
        return o;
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

// Pushes the error of a failed outcome, with its code and script line.
void PushError(duk_context* ctx, const Outcome& o) {
    duk_push_error_object(ctx, o.typeError ? DUK_ERR_TYPE_ERROR : DUK_ERR_ERROR, "%s", o.message.c_str());
    if (!o.typeError) {
        duk_push_int(ctx, o.code);
        duk_put_prop_string(ctx, -2, "code");
    }
    duk_push_int(ctx, CurrentScriptLine(ctx));
    duk_put_prop_string(ctx, -2, kLineKey);
}

// Runs `work` and either returns what it pushed or throws its error (after its C++ objects are gone).
template <class Work>
duk_ret_t Call(duk_context* ctx, Work work) {
    {
        Outcome o = work();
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
    ScriptData::ObjectRef ref;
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
        duk_push_lstring(ctx, s.c_str(), s.GetString().size());
        return;
    case ScriptData::s_enum: {
        (void)value.GetEnumeration(&e);
        const ScriptEnumeratorDecl* d = ScriptCatalogue::FindEnumerator(e);
        duk_push_string(ctx, d ? d->name : ScriptIDText(e).c_str());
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

// A JavaScript value as a ScriptData: booleans, numbers (reals), strings, arrays, script objects, and null
// or undefined as the empty value. False for anything else (a function, a plain object).
bool ToScriptData(duk_context* ctx, duk_idx_t index, ScriptData* out, int depth = 0) {
    index = duk_normalize_index(ctx, index);
    if (duk_is_null_or_undefined(ctx, index)) {
        *out = ScriptData();
    } else if (duk_is_boolean(ctx, index)) {
        *out = ScriptData::FromBoolean(duk_get_boolean(ctx, index) ? kTrue : kFalse);
    } else if (duk_is_number(ctx, index)) {
        *out = ScriptData::FromReal(duk_get_number(ctx, index));
    } else if (duk_is_string(ctx, index)) {
        duk_size_t length = 0;
        const char* s = duk_get_lstring(ctx, index, &length);
        *out = ScriptData::FromString(PMString(std::string(s, length)));
    } else if (const ScriptData* held = HeldValue(ctx, index)) {
        *out = *held;
    } else if (duk_is_array(ctx, index) && depth < 32) {
        std::vector<ScriptData> items(duk_get_length(ctx, index));
        for (size_t n = 0; n < items.size(); ++n) {
            duk_get_prop_index(ctx, index, duk_uarridx_t(n));
            const bool ok = ToScriptData(ctx, -1, &items[n], depth + 1);
            duk_pop(ctx);
            if (!ok) return false;
        }
        out->SetList(items);
    } else {
        return false;
    }
    return true;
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

// The parameters of `method` from the arguments of a call: in declared order, or one plain object of named
// parameters.
bool Parameters(duk_context* ctx, const ScriptMethodDecl* method, ScriptParameters* out, std::string* problem) {
    const duk_idx_t count = duk_get_top(ctx);
    const bool named =
        count == 1 && duk_is_object(ctx, 0) && !duk_is_array(ctx, 0) && !duk_is_function(ctx, 0) && !HeldValue(ctx, 0);
    if (named) {
        for (const ScriptParameterDecl& p : method ? method->parameters : std::vector<ScriptParameterDecl>()) {
            if (!duk_get_prop_string(ctx, 0, p.name)) {
                duk_pop(ctx);
                continue;
            }
            ScriptData v;
            const bool ok = ToScriptData(ctx, -1, &v);
            duk_pop(ctx);
            if (!ok) {
                *problem = std::string("the parameter ") + p.name + " is not a value";
                return false;
            }
            out->emplace_back(p.id, v);
        }
        return true;
    }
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

Outcome PushElement(duk_context* ctx, const Collection& c, double n) {
    if (!c.parent) return Outcome::Failure(Gone());
    const int32 index =
        std::isfinite(n) && n >= -2147483648.0 && n <= 2147483647.0 && n == std::floor(n) ? int32(n) : -1;
    const ScriptResult r = ScriptDispatch::GetObject(c.parent, c.type, index, gRun->context);
    if (!r.Succeeded()) return Outcome::Failure(r);
    PushValue(ctx, r.value);
    return Outcome::Values(1);
}

Outcome CountOf(const Collection& c, int32* count) {
    if (!c.parent) return Outcome::Failure(Gone());
    const ScriptResult r = ScriptDispatch::CountObjects(c.parent, c.type, gRun->context);
    if (!r.Succeeded() || r.value.GetInt32(count) != kSuccess) return Outcome::Failure(r);
    return Outcome::Values(0);
}

duk_ret_t CollectionItem(duk_context* ctx) {
    return Call(ctx, [&] { return PushElement(ctx, CurrentCollection(ctx), duk_to_number(ctx, 0)); });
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

// Proxy trap get(target, key) of a collection.
duk_ret_t CollectionGet(duk_context* ctx) {
    return Call(ctx, [&] {
        if (duk_is_number(ctx, 1)) return PushElement(ctx, CollectionOf(ctx, 0), duk_get_number(ctx, 1));
        if (!duk_is_string(ctx, 1)) return Outcome::Values(0);
        const std::string key = duk_get_string(ctx, 1);
        if (key == "length") {
            int32 count = 0;
            if (Outcome o = CountOf(CollectionOf(ctx, 0), &count); o.failed) return o;
            duk_push_int(ctx, count);
            return Outcome::Values(1);
        }
        if (!key.empty() && key.find_first_not_of("0123456789") == std::string::npos && key.size() < 11)
            return PushElement(ctx, CollectionOf(ctx, 0), std::stod(key));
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
    duk_push_current_function(ctx);
    duk_get_prop_string(ctx, -1, kTargetKey);
    const ScriptData* self = HeldValue(ctx, -1);
    const ScriptData* other = HeldValue(ctx, 0);
    bool same = false;
    if (self && other) {
        InterfacePtr<IScript> a(QueryScriptObject(*self)), b(QueryScriptObject(*other));
        same = a && a.get() == b.get();
        if (a && b && !same) {
            // Objects in memory are made for each request: the same when they stand for the same thing.
            ScriptData::ObjectRef ra, rb;
            (void)self->GetObject(&ra);
            (void)other->GetObject(&rb);
            same = !ra.live && ra == rb;
        }
    }
    duk_push_boolean(ctx, same);
    return 1;
}

duk_ret_t ObjectToString(duk_context* ctx) {
    return Call(ctx, [&] {
        duk_push_current_function(ctx);
        duk_get_prop_string(ctx, -1, kTargetKey);
        InterfacePtr<IScript> object = Target(ctx, -1);
        duk_pop_2(ctx);
        const std::string text =
            object ? "[object " + TypeName(object->GetObjectType(gRun->context)) + "]" : "[object (gone)]";
        duk_push_string(ctx, text.c_str());
        return Outcome::Values(1);
    });
}

// Proxy trap get(target, key) of a script object.
duk_ret_t ObjectGet(duk_context* ctx) {
    return Call(ctx, [&] {
        if (!duk_is_string(ctx, 1)) return Outcome::Values(0);
        const std::string key = duk_get_string(ctx, 1);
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
            duk_push_string(ctx, TypeName(type).c_str());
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
    return Call(ctx, [&] {
        const std::string key = duk_is_string(ctx, 1) ? duk_get_string(ctx, 1) : "";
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
    for (duk_idx_t i = 0; i < n; ++i) duk_safe_to_string(ctx, i);
    duk_push_string(ctx, " ");
    duk_insert(ctx, 0);
    duk_join(ctx, n);
    const std::string line = duk_get_string(ctx, -1);
    if (gRun->print)
        gRun->print(line);
    else
        std::printf("%s\n", line.c_str());
    return 0;
}

void Fatal(void*, const char* message) {
    std::fprintf(stderr, "corvane-host: the script engine failed: %s\n", message ? message : "");
    std::abort();
}

// "FILE:LINE: message" of the error on the stack top.
std::string Describe(duk_context* ctx, const std::string& fileName) {
    int32 line = 0;
    std::string message;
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
    message = duk_safe_to_string(ctx, -1);
    return fileName + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " + message;
}

}  // namespace

JavaScriptOutcome RunJavaScript(const std::string& source, const std::string& fileName, ScriptVersion version,
                                const std::function<void(const std::string&)>& print) {
    JavaScriptOutcome outcome;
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

    duk_push_lstring(ctx, fileName.c_str(), fileName.size());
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
