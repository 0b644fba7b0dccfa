#include "ScriptData.h"

#include <cmath>
#include <limits>

ErrorCode ScriptData::GetBoolean(bool16* out) const {
    if (!out) return kFailure;
    if (auto b = std::get_if<Bool>(&fValue)) {
        *out = b->v ? kTrue : kFalse;
        return kSuccess;
    }
    return kFailure;
}

ErrorCode ScriptData::GetInt32(int32* out) const {
    if (!out) return kFailure;
    if (auto i = std::get_if<int32>(&fValue)) {
        *out = *i;
        return kSuccess;
    }
    if (auto r = std::get_if<double>(&fValue)) {
        double v = *r;
        if (std::isfinite(v) && v == std::floor(v) && v >= std::numeric_limits<int32>::min() &&
            v <= std::numeric_limits<int32>::max()) {
            *out = static_cast<int32>(v);
            return kSuccess;
        }
    }
    return kFailure;
}

ErrorCode ScriptData::GetPMReal(PMReal* out) const {
    if (!out) return kFailure;
    if (auto r = std::get_if<double>(&fValue)) {
        *out = PMReal(*r);
        return kSuccess;
    }
    if (auto i = std::get_if<int32>(&fValue)) {
        *out = PMReal(*i);
        return kSuccess;
    }
    return kFailure;
}

ErrorCode ScriptData::GetPMString(PMString& out) const {
    if (auto s = std::get_if<std::string>(&fValue)) {
        out = PMString(*s);
        out.SetTranslatable(kFalse);
        return kSuccess;
    }
    return kFailure;
}

ErrorCode ScriptData::GetEnumeration(ScriptID* out) const {
    if (!out) return kFailure;
    if (auto e = std::get_if<Enum>(&fValue)) {
        *out = ScriptID(e->v);
        return kSuccess;
    }
    return kFailure;
}

ErrorCode ScriptData::GetObject(ObjectRef* out) const {
    if (!out) return kFailure;
    if (auto o = std::get_if<ObjectRef>(&fValue)) {
        *out = *o;
        return kSuccess;
    }
    return kFailure;
}

ErrorCode ScriptData::GetList(std::vector<ScriptData>& out) const {
    if (auto l = std::get_if<List>(&fValue)) {
        out = l->items;
        return kSuccess;
    }
    return kFailure;
}
