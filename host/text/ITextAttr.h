// Text attributes: bosses created by class, each with one value interface. An attribute applied to text
// (or put into a style or the document defaults) is immutable: its setter refuses from then on. Attributes
// are reference counted and stay alive while anyone holds them.
//
// Every host attribute class has limits; setting or creating a value outside them fails. Reals compare with
// the tolerance 1e-8 (a value above the maximum by less than that is accepted); the other kinds exactly.
#pragma once

#include "base/PMReal.h"
#include "base/PMString.h"
#include "objmodel/IPMUnknown.h"
#include "text/TextIDs.h"

#include <vector>

// Real-number value (points, fractions, ems). Leading: -1 means auto.
class ITextAttrRealNumber : public IPMUnknown {
public:
    enum { kDefaultIID = 0x1B06 };
    virtual PMReal GetRealNumber() const = 0;
    // False (and nothing changes) when the value is outside the limits or the attribute is applied.
    virtual bool16 SetRealNumber(PMReal value) = 0;
    // The allowed range; false when the class has none.
    virtual bool16 GetLimits(PMReal* minimum, PMReal* maximum) const = 0;
};

class ITextAttrBoolean : public IPMUnknown {
public:
    enum { kDefaultIID = 0x1B02 };
    virtual bool16 GetBoolean() const = 0;
    virtual bool16 SetBoolean(bool16 value) = 0;
    // Always 0 and 1.
    virtual bool16 GetLimits(int16* minimum, int16* maximum) const = 0;
};

class ITextAttrInt16 : public IPMUnknown {
public:
    enum { kDefaultIID = 0x1B07 };
    virtual int16 GetInt16() const = 0;
    virtual bool16 SetInt16(int16 value) = 0;
    virtual bool16 GetLimits(int16* minimum, int16* maximum) const = 0;
};

// A 32-bit value of a table-row attribute (keep rows together).
class ITextAttrRowInt32 : public IPMUnknown {
public:
    enum { kDefaultIID = 0xB602 };
    virtual int32 GetInt32() const = 0;
    virtual bool16 SetInt32(int32 value) = 0;
    virtual bool16 GetLimits(int32* minimum, int32* maximum) const = 0;
};

// Grid alignment: 0 none, 1 baseline, 2 centre, 3 top, 4 bottom.
class ITextAttrGridAlignment : public IPMUnknown {
public:
    enum { kDefaultIID = 0x4218 };
    virtual int32 GetGridAlignment() const = 0;
    virtual bool16 SetGridAlignment(int32 value) = 0;
    virtual bool16 GetLimits(int32* minimum, int32* maximum) const = 0;
};

// A UID (a character style referred to by a paragraph attribute); 0 = none. Resolved in the database of the
// text or style that holds the attribute.
class ITextAttrUID : public IPMUnknown {
public:
    enum { kDefaultIID = 0x1B01 };
    virtual UID GetUIDData() const = 0;
    virtual bool16 SetUIDData(UID value) = 0;
};

// A string value (font family, font style). Never empty.
class ITextAttrString : public IPMUnknown {
public:
    enum { kDefaultIID = 0x70040040 };
    virtual PMString GetString() const = 0;
    virtual bool16 SetString(const PMString& value) = 0;
};

// A paragraph's tab stops, in ascending order of position (points from the column's left edge). Past the last
// stop, tabs go to the composer's default stops.
struct TextTabStop {
    enum Alignment : int16 { kLeft = 0, kCentre = 1, kRight = 2, kDecimal = 3 };
    PMReal position = 0;
    Alignment alignment = kLeft;
    int32 leader = 0;     // a code point drawn across the tab's room; 0: none
    int32 decimal = '.';  // the code point a decimal stop aligns on
    bool operator==(const TextTabStop&) const = default;
};

class ITextAttrTabStops : public IPMUnknown {
public:
    enum { kDefaultIID = 0x70040042 };
    // The most stops a paragraph may have.
    static constexpr int32 kMaxStops = 100;
    virtual std::vector<TextTabStop> GetTabStops() const = 0;
    // Keeps the stops sorted by position. False (and nothing changes) when the attribute is applied, there are
    // more than kMaxStops, a position lies outside the class's limits, an alignment is unknown, or a leader or
    // decimal character is not a printable code point (a leader may be 0).
    virtual bool16 SetTabStops(const std::vector<TextTabStop>& stops) = 0;
};

// Optional on plug-in attribute classes: equality for merging runs. Without it two attributes of one class
// are equal when their persistent implementations stream the same bytes.
class IAttrCompare : public IPMUnknown {
public:
    enum { kDefaultIID = 0x70040031 };
    virtual bool16 IsEqual(const IPMUnknown* other) const = 0;
};

// Registered facts about an attribute class.
struct TextAttrClassInfo {
    enum ValueKind { kNone, kReal, kBoolean, kInt16, kRowInt32, kGrid, kUID, kString, kTabStops };
    ClassID cls;
    ClassID strand;  // kCharAttrStrandBoss or kParaAttrStrandBoss
    ValueKind kind = kNone;
    double minimum = 0;  // limits of the value (booleans 0..1; tab stops: of their positions; strings and UIDs none)
    double maximum = 0;
    double defaultValue = 0;
    const char* defaultString = "";
    const char* name = "";
};

namespace TextAttr {
// The host's facts about a class; nil for a class the host does not know (plug-in classes).
const TextAttrClassInfo* GetHostClassInfo(ClassID cls);
// Every host attribute class, in ascending class order.
const std::vector<TextAttrClassInfo>& GetHostClasses();
// The strand a class lives on: the host's table, else the plug-in attribute's report (IsParagraphAttribute),
// else kInvalidClass.
ClassID GetStrandOf(ClassID cls);
// The strand of an attribute's class, as above, asking the attribute's own report instead of one of a new object.
ClassID GetStrandOf(const IPMUnknown* attr);

// Creating attributes; nil when the class is unknown, has no such value interface, or the value lies outside
// the class's limits (reals with a tolerance of 1e-8). One reference for the caller.
IPMUnknown* CreateReal(ClassID cls, PMReal value);
IPMUnknown* CreateBoolean(ClassID cls, bool16 value);
IPMUnknown* CreateInt16(ClassID cls, int16 value);
IPMUnknown* CreateRowInt32(ClassID cls, int32 value);
IPMUnknown* CreateGrid(ClassID cls, int32 value);
IPMUnknown* CreateUID(ClassID cls, UID value);
IPMUnknown* CreateString(ClassID cls, const PMString& value);
IPMUnknown* CreateTabStops(ClassID cls, const std::vector<TextTabStop>& stops);
// An attribute of any class (host or plug-in) with its initial value (host: the class default).
IPMUnknown* Create(ClassID cls);

// The value of a host attribute as a real (booleans 0/1, strings 0); false when it has no numeric value.
bool GetAsReal(const IPMUnknown* attr, PMReal* value);
// Value equality of two attributes of the same class (host attributes by value, plug-in ones through
// IAttrCompare or their streamed bytes). Same object: true. Different classes or nil: false.
bool AreEqual(const IPMUnknown* a, const IPMUnknown* b);
// The class an attribute was stored as: its own, or for an attribute whose class was unknown when it was read
// (kept as it was, and written back unchanged) the class it was stored with. kInvalidClass for nil.
ClassID GetStoredClass(const IPMUnknown* attr);
// Marks an attribute applied: setters of host value interfaces refuse from now on. Idempotent.
void Freeze(const IPMUnknown* attr);
bool IsFrozen(const IPMUnknown* attr);
}  // namespace TextAttr
