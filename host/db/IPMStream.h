// A stream that persistent implementations read and write their data through, symmetrically.
//
// A reading stream never reads past its end: a transfer that would, sets the stream's error
// (kCorruptDataError), leaves zero/empty values and makes every later transfer a no-op. Counts read from a
// stream must be checked with CheckCount before anything is allocated for them, and values outside their
// field's domain refused with CheckRange.
#pragma once

#include "base/CoreTypes.h"
#include "base/PMReal.h"
#include "base/PMString.h"
#include "base/ScriptData.h"

#include <cstddef>

class IDataBase;

class IPMStream {
public:
    virtual ~IPMStream() = default;

    virtual bool16 IsReading() const = 0;
    virtual bool16 IsWriting() const = 0;
    // True while the host restores an object's before-image (rollback, undo, redo): readers must not
    // repair or convert anything then, the image is exactly what was there before.
    virtual bool16 IsRestoring() const { return kFalse; }
    // True while the host writes an object into a file (saving), false while it takes a before-image: data
    // that saving brings up to date (a format number) is written as it is in memory into a before-image.
    virtual bool16 IsSaving() const { return kFalse; }
    // The database whose object is being read or written (nil for streams outside any database).
    virtual IDataBase* GetDataBase() const = 0;

    virtual void XferBytes(void* data, size_t n) = 0;
    // Bytes left to read (0 for writing streams).
    virtual size_t Remaining() const = 0;
    virtual ErrorCode GetError() const = 0;
    virtual void SetError(ErrorCode e) = 0;
    bool HasError() const { return GetError() != kSuccess; }

    void XferByte(uchar& v) { XferBytes(&v, 1); }
    void XferInt16(int16& v) { XferBytes(&v, sizeof v); }
    void XferBool(bool16& v) { XferBytes(&v, sizeof v); }
    void XferInt32(int32& v) { XferBytes(&v, sizeof v); }
    void XferInt64(int64& v) { XferBytes(&v, sizeof v); }
    // A real number. A reading stream refuses one that is not finite (NaN, an infinity): the stream's error is
    // set and the value becomes 0. Nothing the host or a plug-in keeps may be such a number. A reader that
    // repairs such a number itself passes `notFinite`: the value becomes 0, *notFinite true, and the stream
    // goes on.
    void XferReal(PMReal& v, bool* notFinite = nullptr);
    void XferString(PMString& s);
    void XferClassID(ClassID& c);
    void XferImplementationID(ImplementationID& id);
    // A UID the object only refers to.
    void XferReference(UID& uid);
    // A UID the object owns: the owned object is saved, loaded and deleted together with its owner.
    virtual void XferObject(UID& uid);
    // A scripting value, with a leading format version (1). `notFinite` as for XferReal, for every number the
    // value holds (a float as well).
    void XferScriptData(ScriptData& d, bool* notFinite = nullptr);

    // For a reading stream: false (and the stream's error set) when `count` items of at least
    // `minBytesEach` bytes cannot be in what is left of the stream, or when count is negative.
    bool CheckCount(int32 count, size_t minBytesEach);
    // For a reading stream: false, and the stream's error set, when `value` lies outside [lo, hi] (or is not a
    // number). Readers check the domain of a field with it, so that a damaged file is refused rather than
    // quietly repaired. Always true for a writing stream.
    bool CheckRange(double value, double lo, double hi);
};
