/*
 * Implements the typed transfers of IPMStream on top of XferBytes, so that one routine serves both
 * directions: a writer fills a local from the value and sends it, while a reader receives into the
 * local and only then assigns the value. On reading, the checks on finite reals, counts against
 * Remaining, value ranges and nesting depth set kCorruptDataError and leave zero or empty values.
 * XferScriptData writes a version and a type tag ahead of each payload and recurses for lists,
 * with one file-level depth counter shared by all those nested calls.
 */
#include "IPMStream.h"

#include <cmath>
#include <string>
#include <vector>

// A writer sends the double and returns. For a reader, a NaN or an infinity either sets
// *notFinite, letting the stream go on, or sets the stream's error; in both cases the value
// becomes 0.
void IPMStream::XferReal(PMReal& v, bool* notFinite) {
    double d = v.Get();
    XferBytes(&d, sizeof d);
    if (!IsReading()) return;
    if (!std::isfinite(d)) {
        if (notFinite)
            *notFinite = true;
        else
            SetError(kCorruptDataError);
        d = 0;
    }
    v = PMReal(d);
}

bool IPMStream::CheckRange(double value, double lo, double hi) {
    // NaN fails both comparisons, so it is refused just like an out-of-range value.
    if (!IsReading() || (value >= lo && value <= hi)) return true;
    SetError(kCorruptDataError);
    return false;
}

// Layout: an int32 byte count, a bool16 translatable flag, then the bytes with no terminator. The
// reader's kTrue is only the starting value before the flag is read.
void IPMStream::XferString(PMString& s) {
    int32 n = IsWriting() ? s.ByteCount() : 0;
    XferInt32(n);
    bool16 translatable = IsWriting() ? s.IsTranslatable() : kTrue;
    XferBool(translatable);
    if (IsWriting()) {
        XferBytes(const_cast<char*>(s.GetString().data()), static_cast<size_t>(n));
        return;
    }
    // Checked before allocating, at 1 byte per character: a count of 1000 with 10 bytes remaining
    // is refused and the string is left empty.
    if (!CheckCount(n, 1)) {
        s = PMString();
        return;
    }
    std::string text(static_cast<size_t>(n), '\0');
    XferBytes(text.data(), text.size());
    s = PMString(std::move(text));
    s.SetTranslatable(translatable);
}

void IPMStream::XferClassID(ClassID& c) {
    uint32 v = c.Get();
    XferBytes(&v, sizeof v);
    if (IsReading()) c = ClassID(v);
}

void IPMStream::XferImplementationID(ImplementationID& id) {
    uint32 v = id.Get();
    XferBytes(&v, sizeof v);
    if (IsReading()) id = ImplementationID(v);
}

void IPMStream::XferReference(UID& uid) {
    uint32 v = uid.Get();
    XferBytes(&v, sizeof v);
    if (IsReading()) uid = UID(v);
}

void IPMStream::XferObject(UID& uid) { XferReference(uid); }

// On a writing stream only the sign is checked. Dividing Remaining by minBytesEach avoids
// overflowing count times size: with 20 bytes left and 4 bytes each, at most 5 items pass. A
// minBytesEach of 0 checks the sign only.
bool IPMStream::CheckCount(int32 count, size_t minBytesEach) {
    if (!IsReading()) return count >= 0;
    if (HasError()) return false;
    if (count < 0 || (minBytesEach > 0 && static_cast<size_t>(count) > Remaining() / minBytesEach)) {
        SetError(kCorruptDataError);
        return false;
    }
    return true;
}

namespace {
// Lists nest this deep at most: deeper data is corrupt (reading it would recurse once per level).
constexpr int32 kMaxScriptDataDepth = 32;
// One counter for every stream and every nested call; the ScriptDataLevel guard keeps it balanced
// on each return path.
int32 gScriptDataDepth = 0;
struct ScriptDataLevel {
    ScriptDataLevel() { ++gScriptDataDepth; }
    ~ScriptDataLevel() { --gScriptDataDepth; }
};
}  // namespace

void IPMStream::XferScriptData(ScriptData& d, bool* notFinite) {
    // The guard is created before the depth test so that the early return also decrements; a 33rd
    // nested level is refused.
    const ScriptDataLevel level;
    if (gScriptDataDepth > kMaxScriptDataDepth) {
        SetError(kCorruptDataError);
        if (IsReading()) d.Clear();
        return;
    }
    // Always written as 1; a reader refuses any other version.
    int16 version = 1;
    XferInt16(version);
    if (IsReading() && version != 1) {
        SetError(kCorruptDataError);
        d.Clear();
        return;
    }
    int16 type = IsWriting() ? static_cast<int16>(d.GetType()) : 0;
    XferInt16(type);
    if (IsWriting()) {
        // Each getter asks for the type switched on, so none fails.
        switch (d.GetType()) {
        case ScriptData::s_empty: break;
        case ScriptData::s_boolean: {
            bool16 b = 0;
            (void)d.GetBoolean(&b);
            XferBool(b);
            break;
        }
        case ScriptData::s_int32: {
            int32 i = 0;
            (void)d.GetInt32(&i);
            XferInt32(i);
            break;
        }
        case ScriptData::s_real: {
            PMReal r;
            (void)d.GetPMReal(&r);
            XferReal(r);
            break;
        }
        case ScriptData::s_string: {
            PMString s;
            (void)d.GetPMString(s);
            XferString(s);
            break;
        }
        case ScriptData::s_enum: {
            ScriptID e;
            (void)d.GetEnumeration(&e);
            uint32 v = e.Get();
            // Enumerations and object references go as raw 4-byte fields; the object's database is
            // not written.
            XferBytes(&v, 4);
            break;
        }
        case ScriptData::s_object: {
            ScriptData::ObjectRef o;
            (void)d.GetObject(&o);
            XferBytes(&o.uid, 4);
            XferBytes(&o.classID, 4);
            break;
        }
        case ScriptData::s_list: {
            std::vector<ScriptData> items;
            (void)d.GetList(items);
            int32 n = static_cast<int32>(items.size());
            XferInt32(n);
            for (auto& it : items) XferScriptData(it);
            break;
        }
        case ScriptData::s_int16: {
            int16 i = 0;
            (void)d.GetInt16(&i);
            XferInt16(i);
            break;
        }
        case ScriptData::s_float: {
            float f = 0;
            (void)d.GetFloat(&f);
            XferBytes(&f, sizeof f);
            break;
        }
        }
        return;
    }
    // Cleared first so that an unknown type or a failed transfer leaves an empty value.
    d.Clear();
    switch (type) {
    case ScriptData::s_empty: break;
    case ScriptData::s_boolean: {
        bool16 b = 0;
        XferBool(b);
        d.SetBoolean(b);
        break;
    }
    case ScriptData::s_int32: {
        int32 i = 0;
        XferInt32(i);
        d.SetInt32(i);
        break;
    }
    case ScriptData::s_real: {
        PMReal r;
        XferReal(r, notFinite);
        d.SetPMReal(r);
        break;
    }
    case ScriptData::s_string: {
        PMString s;
        XferString(s);
        d.SetPMString(s);
        break;
    }
    case ScriptData::s_enum: {
        uint32 v = 0;
        XferBytes(&v, 4);
        d.SetEnumeration(ScriptID(v));
        break;
    }
    case ScriptData::s_object: {
        ScriptData::ObjectRef o;
        // A read object reference belongs to the database of the stream reading it.
        o.database = GetDataBase();
        XferBytes(&o.uid, 4);
        XferBytes(&o.classID, 4);
        d.SetObject(o);
        break;
    }
    case ScriptData::s_list: {
        int32 n = 0;
        XferInt32(n);
        // Each item takes at least 4 bytes (its int16 version and int16 type), so the count is
        // bounded by Remaining/4 before the vector is sized; when it is refused, d stays empty.
        if (!CheckCount(n, 4)) break;
        std::vector<ScriptData> items(static_cast<size_t>(n));
        for (auto& it : items) XferScriptData(it, notFinite);
        d.SetList(items);
        break;
    }
    case ScriptData::s_int16: {
        int16 i = 0;
        XferInt16(i);
        d.SetInt16(i);
        break;
    }
    case ScriptData::s_float: {
        float f = 0;
        XferBytes(&f, sizeof f);
        // With notFinite given, a non-finite float is flagged and becomes 0, as XferReal does for
        // reals.
        if (notFinite && !std::isfinite(f)) {
            *notFinite = true;
            f = 0;
        }
        d.SetFloat(f);
        break;
    }
    default: SetError(kCorruptDataError); break;
    }
    // Any error at this level, including one raised inside a nested list item, empties the value.
    if (HasError()) d.Clear();
}
