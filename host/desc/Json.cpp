/*
 * Implements the description's value type as a tagged union whose string, array and object arms
 * are heap pointers this value owns. The kind constructor creates them, the copy constructor
 * deep-copies them, TakeFrom hands them over and Clear frees them. Read queries that miss fall
 * back to one shared static null, so the references they return stay valid. Only getters asked for
 * the wrong kind throw std::logic_error through WrongKind. Objects are vectors of name-value pairs
 * searched linearly, so they keep text order, and lookups find the first of duplicate names.
 */
#include "desc/Json.h"

#include <algorithm>
#include <stdexcept>

namespace host::desc {

namespace {

// One null shared by every lookup that misses, so const operator[] and Element can return a
// reference that outlives the call.
const Json& Null() {
    // A const object of a class without a user-provided constructor needs an initialiser.
    static const Json null{};
    return null;
}

const char* KindName(Json::Kind kind) {
    switch (kind) {
    case Json::Kind::kNull: return "null";
    case Json::Kind::kBoolean: return "true or false";
    case Json::Kind::kInteger:
    case Json::Kind::kUnsigned:
    case Json::Kind::kFloat: return "a number";
    case Json::Kind::kString: return "a string";
    case Json::Kind::kArray: return "an array";
    case Json::Kind::kObject: return "an object";
    }
    return "a value";
}

}  // namespace

Json::Json(std::string text) : fKind(Kind::kString), fString(new std::string(std::move(text))) {}

// kNull, kInteger and kUnsigned fall to the default and share the zeroed integer storage.
Json::Json(Kind kind) : fKind(kind) {
    switch (kind) {
    case Kind::kString: fString = new std::string; break;
    case Kind::kArray: fArray = new Array; break;
    case Kind::kObject: fObject = new Object; break;
    case Kind::kBoolean: fBoolean = false; break;
    case Kind::kFloat: fFloat = 0; break;
    default: fUnsigned = 0; break;
    }
}

Json Json::array(std::initializer_list<Json> elements) {
    Json j(Kind::kArray);
    j.fArray->assign(elements.begin(), elements.end());
    return j;
}

// Deep copy: a copied array or object copies each nested value through this same constructor.
Json::Json(const Json& other) : fKind(other.fKind) {
    switch (fKind) {
    case Kind::kString: fString = new std::string(*other.fString); break;
    case Kind::kArray: fArray = new Array(*other.fArray); break;
    case Kind::kObject: fObject = new Object(*other.fObject); break;
    case Kind::kBoolean: fBoolean = other.fBoolean; break;
    case Kind::kInteger: fInteger = other.fInteger; break;
    case Kind::kFloat: fFloat = other.fFloat; break;
    case Kind::kUnsigned: fUnsigned = other.fUnsigned; break;
    case Kind::kNull: break;
    }
}

// The copy is built completely before it is moved in, so a copy that throws leaves this value
// unchanged.
Json& Json::operator=(const Json& other) {
    if (this != &other) *this = Json(other);
    return *this;
}

// The self-check matters: Clear would free the pointers that TakeFrom then copies.
Json& Json::operator=(Json&& other) noexcept {
    if (this != &other) {
        Clear();
        TakeFrom(other);
    }
    return *this;
}

// Overwrites without freeing, so this must hold nothing owned (freshly made or just Cleared);
// other is left a null with zeroed storage, so its destructor deletes nothing.
void Json::TakeFrom(Json& other) noexcept {
    fKind = other.fKind;
    switch (fKind) {
    case Kind::kString: fString = other.fString; break;
    case Kind::kArray: fArray = other.fArray; break;
    case Kind::kObject: fObject = other.fObject; break;
    case Kind::kBoolean: fBoolean = other.fBoolean; break;
    case Kind::kInteger: fInteger = other.fInteger; break;
    case Kind::kFloat: fFloat = other.fFloat; break;
    case Kind::kUnsigned: fUnsigned = other.fUnsigned; break;
    case Kind::kNull: fUnsigned = 0; break;
    }
    other.fKind = Kind::kNull;
    other.fUnsigned = 0;
}

// Resets to null after freeing, so a second Clear or the destructor does nothing.
void Json::Clear() {
    switch (fKind) {
    case Kind::kString: delete fString; break;
    case Kind::kArray: delete fArray; break;
    case Kind::kObject: delete fObject; break;
    default: break;
    }
    fKind = Kind::kNull;
    fUnsigned = 0;
}

// The message names both kinds, e.g. "took a string for a number".
void Json::WrongKind(const char* asked) const {
    throw std::logic_error(std::string("the description's reader took ") + KindName(fKind) + " for " + asked);
}

// Integers above 2^53 lose precision here: 2^53 + 1 becomes 2^53.
double Json::Number() const {
    switch (fKind) {
    case Kind::kInteger: return static_cast<double>(fInteger);
    case Kind::kUnsigned: return static_cast<double>(fUnsigned);
    case Kind::kFloat: return fFloat;
    default: WrongKind("a number");
    }
}

const std::string& Json::get_ref_string() const {
    if (fKind != Kind::kString) WrongKind("a string");
    return *fString;
}

// A scalar counts 1 to match iteration, which visits it once.
size_t Json::size() const {
    switch (fKind) {
    case Kind::kNull: return 0;
    case Kind::kArray: return fArray->size();
    case Kind::kObject: return fObject->size();
    default: return 1;
    }
}

// A negative index from operator[] arrives as kNoIndex and, like any index at or past the end,
// yields the shared null.
const Json& Json::Element(size_t index) const {
    return fKind == Kind::kArray && index < fArray->size() ? (*fArray)[index] : Null();
}

// The iterator starts at the past-end member with fElement null, exactly as end() builds it, so a
// miss compares equal to end().
Json::const_iterator Json::find(const std::string& name) const {
    if (fKind != Kind::kObject) return end();
    const_iterator it;
    it.fMember = fObject->data() + fObject->size();
    for (const Member& member : *fObject)
        if (member.first == name) {
            it.fMember = &member;
            break;
        }
    return it;
}

bool Json::contains(const std::string& name) const { return find(name) != end(); }

const Json& Json::operator[](const std::string& name) const {
    const const_iterator it = find(name);
    return it == end() ? Null() : *it;
}

// Returns a copy, deep for arrays and objects, of the member or of the fallback.
Json Json::value(const std::string& name, const Json& fallback) const {
    const const_iterator it = find(name);
    return it == end() ? fallback : *it;
}

// A new member is appended at the end to keep text order; the returned reference can dangle once a
// later insertion grows the vector.
Json& Json::operator[](const std::string& name) {
    if (fKind == Kind::kNull) *this = object();
    if (fKind != Kind::kObject) WrongKind("an object");
    for (Member& member : *fObject)
        if (member.first == name) return member.second;
    return fObject->emplace_back(name, Json()).second;
}

// Removes every member of that name, not only the first; any other kind is left untouched.
void Json::erase(const std::string& name) {
    if (fKind == Kind::kObject) std::erase_if(*fObject, [&](const Member& m) { return m.first == name; });
}

void Json::push_back(Json element) {
    if (fKind == Kind::kNull) *this = array();
    if (fKind != Kind::kArray) WrongKind("an array");
    fArray->push_back(std::move(element));
}

// A scalar walks itself: begin is this and end is this + 1, one step. For null both pointers stay
// nil, so begin equals end.
Json::const_iterator Json::begin() const {
    const_iterator it;
    switch (fKind) {
    case Kind::kNull: break;
    case Kind::kArray: it.fElement = fArray->data(); break;
    case Kind::kObject: it.fMember = fObject->data(); break;
    default: it.fElement = this; break;
    }
    return it;
}

Json::const_iterator Json::end() const {
    const_iterator it;
    switch (fKind) {
    case Kind::kNull: break;
    case Kind::kArray: it.fElement = fArray->data() + fArray->size(); break;
    case Kind::kObject: it.fMember = fObject->data() + fObject->size(); break;
    default: it.fElement = this + 1; break;
    }
    return it;
}

Json::Items Json::items() const {
    if (fKind != Kind::kObject) return Items{};
    return Items{begin(), end()};
}

// 1 equals 1.0 through the double comparison. A negative integer equals only a negative integer.
// Otherwise both are non-negative, and comparing them as uint64 makes Integer 5 equal Unsigned 5
// and keeps large values exact.
bool operator==(const Json& a, const Json& b) {
    using Kind = Json::Kind;
    if (a.is_number() && b.is_number()) {
        if (a.fKind == Kind::kFloat || b.fKind == Kind::kFloat) return a.Number() == b.Number();
        if (a.fKind == Kind::kInteger && a.fInteger < 0) return b.fKind == Kind::kInteger && a.fInteger == b.fInteger;
        if (b.fKind == Kind::kInteger && b.fInteger < 0) return false;
        return a.get<uint64>() == b.get<uint64>();
    }
    if (a.fKind != b.fKind) return false;
    switch (a.fKind) {
    case Kind::kNull: return true;
    case Kind::kBoolean: return a.fBoolean == b.fBoolean;
    case Kind::kString: return *a.fString == *b.fString;
    // Arrays compare element by element; objects compare member by member in order, so the same
    // members in another order are unequal.
    case Kind::kArray: return *a.fArray == *b.fArray;
    case Kind::kObject: return *a.fObject == *b.fObject;
    default: return false;
    }
}

}  // namespace host::desc
