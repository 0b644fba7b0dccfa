/*
 * Implements ScriptObject: each request finds the object again with Query from the held script
 * value, then hands it to ScriptDispatch with a four-character ID and the held context. Element
 * and CountOf turn Nth and Count into an object or a number for tests, and the free functions
 * build parameters and values from codes.
 */
#include "support/ScriptRequests.h"

#include "script/ScriptObjects.h"

ScriptID ScriptObject::ID(const std::string& code) {
    if (code.size() != 4) return ScriptID(0);
    uint32 v = 0;
    // Packs the characters big-endian, first one in the top byte: "abcd" gives 0x61626364; the
    // uint8 cast keeps a high char from sign-extending over the earlier bytes.
    for (char c : code) v = (v << 8) | uint8(c);
    return ScriptID(v);
}

ScriptObject ScriptObject::Application(RequestContext context) {
    InterfacePtr<IScript> app(QueryApplicationScript());
    return ScriptObject(app.get(), context);
}

bool ScriptObject::IsObjectType(const std::string& type) const {
    InterfacePtr<IScript> object = Query();
    return object && object->IsObjectType(ID(type), fContext);
}

ScriptResult ScriptObject::Get(const std::string& property) const {
    return ScriptDispatch::GetProperty(Query(), ID(property), fContext);
}

ScriptResult ScriptObject::Put(const std::string& property, const ScriptData& value) const {
    return ScriptDispatch::PutProperty(Query(), ID(property), value, fContext);
}

ScriptResult ScriptObject::Call(const std::string& method, const ScriptParameters& parameters) const {
    return ScriptDispatch::CallMethod(Query(), ID(method), parameters, fContext);
}

ScriptResult ScriptObject::Create(const std::string& type, const ScriptParameters& parameters) const {
    return ScriptDispatch::Create(Query(), ID(type), parameters, fContext);
}

ScriptResult ScriptObject::Count(const std::string& type) const {
    return ScriptDispatch::CountObjects(Query(), ID(type), fContext);
}

ScriptResult ScriptObject::Nth(const std::string& type, int32 n) const {
    return ScriptDispatch::GetObject(Query(), ID(type), n, fContext);
}

ScriptObject ScriptObject::Element(const std::string& type, int32 n) const {
    const ScriptResult r = Nth(type, n);
    // A failed request gives an object holding an empty ScriptData with the same context, so
    // chained requests still run.
    return r.Succeeded() ? ScriptObject(r.value, fContext) : ScriptObject(ScriptData(), fContext);
}

int32 ScriptObject::CountOf(const std::string& type) const {
    const ScriptResult r = Count(type);
    int32 n = -1;
    // -1 both when the request fails and when its value cannot be read as an int32.
    return r.Succeeded() && r.value.GetInt32(&n) == kSuccess ? n : -1;
}

ScriptParameters Parameters(std::initializer_list<std::pair<std::string, ScriptData>> list) {
    ScriptParameters out;
    for (const auto& [code, value] : list) out.emplace_back(ScriptObject::ID(code), value);
    return out;
}

ScriptData EnumeratorValue(const std::string& code) {
    ScriptData d;
    d.SetEnumeration(ScriptObject::ID(code));
    return d;
}

ScriptData ListValue(std::vector<ScriptData> items) {
    ScriptData d;
    d.SetList(items);
    return d;
}
