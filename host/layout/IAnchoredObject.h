// Anchored objects: an object owned by a U+FFFC of a story's text (class kAnchoredObjectBoss 0x262 in the
// owned-item strand) whose hierarchy (IHierarchy 0x2C04) has one child, a spline 0x6201: a graphic frame,
// or a text frame whose multi-column item is threaded into a story of its own. The frame's parent is the
// anchored object; it lies on no spread (its geometry is its own size, from (0, 0)).
//
// An inline object is composed as one character as wide as its frame; the frame's height becomes its line's
// ascent when it is taller, and the line moves down so that the frame stays below the line before it. An
// object placed by its owner elsewhere (custom), or an anchored object of a class without this interface,
// takes no room in the text. A change of the frame's size recomposes the paragraph holding the object.
#pragma once

#include "layout/LayoutIDs.h"
#include "objmodel/IPMUnknown.h"

class IAnchoredObjectData : public IPMUnknown {
public:
    enum { kDefaultIID = IID_IANCHOREDOBJECTDATA.Get() };
    enum Position : int32 { kInline = 0, kCustom = 1 };
    virtual Position GetPosition() const = 0;
    // Persistent (PreDirty first: call inside a command or while building a document).
    virtual void SetPosition(Position position) = 0;
};
