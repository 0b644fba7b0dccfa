// A scripting value: empty, boolean, 32-bit whole number, real, string, enumeration, object or list.
//
// Typed getters return kSuccess and fill their output only when the value can be read as that type; on a
// mismatch they return kFailure and leave the output untouched.
// Numbers read across kinds when nothing is lost: an int32 reads as a real, and a real reads as an int32
// when it is a whole number within the int32 range. Dialogs and scripts may write options either way, and
// readers get the same answer from both.
#pragma once

#include "CoreTypes.h"
#include "PMReal.h"
#include "PMString.h"

#include <variant>
#include <vector>

class IPMUnknown;

class ScriptData {
public:
    enum DataType { s_empty = 0, s_boolean, s_int32, s_real, s_string, s_enum, s_object, s_list };

    // An object reference: a persistent object (database, UID, class) as scripts address it.
    struct ObjectRef {
        const void* database = nullptr;
        uint32 uid = 0;
        uint32 classID = 0;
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
    bool IsEmpty() const { return GetType() == s_empty; }
    void Clear() { fValue = std::monostate{}; }

    void SetBoolean(bool16 b) { fValue = Bool{b != 0}; }
    void SetInt32(int32 v) { fValue = v; }
    void SetPMReal(PMReal v) { fValue = v.Get(); }
    void SetPMString(const PMString& s) { fValue = s.GetString(); }
    void SetEnumeration(ScriptID e) { fValue = Enum{e.Get()}; }
    void SetObject(const ObjectRef& o) { fValue = o; }
    void SetList(const std::vector<ScriptData>& l) { fValue = List{l}; }

    ErrorCode GetBoolean(bool16* out) const;
    ErrorCode GetInt32(int32* out) const;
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
    std::variant<std::monostate, Bool, int32, double, std::string, Enum, ObjectRef, List> fValue;
};
