// A scripting value: empty, boolean, string, 16-bit or 32-bit whole number, real (double), float (single
// precision), enumeration, object or list; lists nest.
//
// Typed getters return kSuccess and fill their output only when the value can be read as that type; on a
// mismatch they return kFailure and leave the output untouched (a nil output pointer is a mismatch too).
// Numbers read across kinds when nothing is lost: an int16 or int32 reads as a real, a real or float reads as
// an int32 or int16 when it is a whole number within that range, an int32 reads as an int16 within its range,
// and a real reads as a float when the float holds it exactly. Dialogs and scripts may write options either
// way, and readers get the same answer from all of them. Booleans, strings, enumerations, objects and lists
// read only as themselves.
//
// Two numberings: GetType() is the stored type (a saved document keeps it, so existing numbers never change),
// GetKind() the kind number scripts see (1 boolean, 2 string, 3 int16, 4 int32, 6 real, 9 float; 5, 7 and 8
// are no kind; enumerations, objects and lists have numbers above 9 and the empty value 0).
#pragma once

#include "CoreTypes.h"
#include "PMReal.h"
#include "PMString.h"

#include <memory>
#include <variant>
#include <vector>

class IPMUnknown;

class ScriptData {
public:
    enum DataType { s_empty = 0, s_boolean, s_int32, s_real, s_string, s_enum, s_object, s_list, s_int16, s_float };
    enum Kind {
        kEmptyKind = 0,
        kBooleanKind = 1,
        kStringKind = 2,
        kInt16Kind = 3,
        kInt32Kind = 4,
        kRealKind = 6,
        kFloatKind = 9,
        kEnumerationKind = 10,
        kObjectKind = 11,
        kListKind = 12
    };

    // An object reference: a persistent object (database, UID, class) as scripts address it. An object that
    // lives in memory only (a script proxy, a text object) has no UID; `live` then holds a counted reference
    // to it (the scripting layer makes and reads such references; streams keep only UID and class).
    struct ObjectRef {
        const void* database = nullptr;
        uint32 uid = 0;
        uint32 classID = 0;
        std::shared_ptr<const void> live = nullptr;
        friend bool operator==(const ObjectRef&, const ObjectRef&) = default;
    };

    ScriptData() = default;
    static ScriptData FromBoolean(bool16 b) {
        ScriptData d;
        d.SetBoolean(b);
        return d;
    }
    static ScriptData FromInt32(int32 v) {
        ScriptData d;
        d.SetInt32(v);
        return d;
    }
    static ScriptData FromReal(PMReal v) {
        ScriptData d;
        d.SetPMReal(v);
        return d;
    }
    static ScriptData FromString(const PMString& s) {
        ScriptData d;
        d.SetPMString(s);
        return d;
    }

    DataType GetType() const { return static_cast<DataType>(fValue.index()); }
    Kind GetKind() const;
    bool IsEmpty() const { return GetType() == s_empty; }
    void Clear() { fValue = std::monostate{}; }

    void SetBoolean(bool16 b) { fValue = Bool{b != 0}; }
    void SetInt16(int16 v) { fValue = v; }
    void SetInt32(int32 v) { fValue = v; }
    void SetFloat(float v) { fValue = v; }
    void SetPMReal(PMReal v) { fValue = v.Get(); }
    void SetPMString(const PMString& s) { fValue = s.GetString(); }
    void SetEnumeration(ScriptID e) { fValue = Enum{e.Get()}; }
    void SetObject(const ObjectRef& o) { fValue = o; }
    void SetList(const std::vector<ScriptData>& l) { fValue = List{l}; }

    ErrorCode GetBoolean(bool16* out) const;
    ErrorCode GetInt16(int16* out) const;
    ErrorCode GetInt32(int32* out) const;
    ErrorCode GetFloat(float* out) const;
    ErrorCode GetPMReal(PMReal* out) const;
    ErrorCode GetPMString(PMString& out) const;
    ErrorCode GetEnumeration(ScriptID* out) const;
    ErrorCode GetObject(ObjectRef* out) const;
    ErrorCode GetList(std::vector<ScriptData>& out) const;

    friend bool operator==(const ScriptData& a, const ScriptData& b) { return a.fValue == b.fValue; }

private:
    struct Bool {
        bool v;
        friend bool operator==(Bool, Bool) = default;
    };
    struct Enum {
        uint32 v;
        friend bool operator==(Enum, Enum) = default;
    };
    struct List {
        std::vector<ScriptData> items;
        friend bool operator==(const List&, const List&) = default;
    };
    // The alternatives in DataType order.
    std::variant<std::monostate, Bool, int32, double, std::string, Enum, ObjectRef, List, int16, float> fValue;
};
