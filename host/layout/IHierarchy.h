// The layout hierarchy (IHierarchy 0x2C04) and the geometry of page items (IGeometry).
//
// document -> spreads (ISpreadList on the document) -> spread layers (one per document layer; child 0 is the
// pages layer, which walks skip) -> page items (splines 0x6201, groups) -> the multi-column text item 0x263 of
// a text frame (IMultiColumnTextFrame) -> its text columns 0x227 (ITextFrameColumn, the parcels of its text).
// Pages are the children of a spread's pages layer (child 0).
#pragma once

#include "base/PMRect.h"
#include "base/UIDRef.h"
#include "layout/LayoutIDs.h"
#include "objmodel/IPMUnknown.h"

class IHierarchy : public IPMUnknown {
public:
    enum { kDefaultIID = 0x2C04 };
    virtual int32 GetChildCount() const = 0;
    // The n-th child's UID; kInvalidUID outside the list.
    virtual UID GetChildUID(int32 n) const = 0;
    // The n-th child's hierarchy, with a reference; nil outside the list or when it cannot be had.
    virtual IHierarchy* QueryChild(int32 n) const = 0;
    // Index of `child` among the children; -1 when it is none of them.
    virtual int32 GetChildIndex(UID child) const = 0;
    virtual UID GetParentUID() const = 0;
    virtual IHierarchy* QueryParent() const = 0;
    // The spread the object lies on (itself for a spread); kInvalidUID when it is on none.
    virtual UID GetSpreadUID() const = 0;
    // The spread layer holding the object (itself for a spread layer); kInvalidUID for a spread or none.
    virtual UID GetLayerUID() const = 0;

    // Changing the tree (persistent; PreDirty first: call inside commands or while building a document).
    // Inserts `child` at `at` (-1: at the end) and sets the child's parent.
    virtual void AddChild(UID child, int32 at = -1) = 0;
    virtual bool16 RemoveChild(UID child) = 0;
    virtual void SetParentUID(UID parent) = 0;
};

// Position and size of a page item or a page, in the coordinates of its spread (points, y downward).
class IGeometry : public IPMUnknown {
public:
    enum { kDefaultIID = IID_IGEOMETRY.Get() };
    virtual PMRect GetBounds() const = 0;
    // Persistent; a rectangle with a width or height that is not positive or not finite is refused (false).
    virtual bool16 SetBounds(const PMRect& bounds) = 0;
    // The transform from the item's inner coordinates (origin at the top left of its bounds) to the spread.
    virtual PMMatrix GetInnerToSpread() const = 0;
};
