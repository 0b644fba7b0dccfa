// Text frames, their columns, a story's frame list, and text wrap.
//
// A text frame is a spline page item (kSplineItemBoss 0x6201) whose child 0 is a multi-column item
// (kMultiColumnItemBoss 0x263, IMultiColumnTextFrame 0xCA12); the multi-column item's children are its text
// columns (kFrameItemBoss 0x227, ITextFrameColumn 0xCA13), which are the parcels of the story's primary
// text. The geometry of the columns follows from the frame: the frame's bounds less its insets, divided into
// `column count` columns separated by `gutter`. A story's frames are threaded in the order of its frame list
// (IFrameList on kFrameListBoss, the object ITextModel::GetFrameListUID names).
//
// Text positions that these interfaces report come from composition: asking for them composes the story
// through the frame asked about (lazily, only as far as needed).
#pragma once

#include "base/PMRect.h"
#include "base/UIDRef.h"
#include "layout/LayoutIDs.h"
#include "layout/ParcelKey.h"
#include "objmodel/IPMUnknown.h"

class ITextModel;
class IFrameList;
class IWaxStrand;
class ITextParcelList;

class IMultiColumnTextFrame : public IPMUnknown {
public:
    enum { kDefaultIID = 0xCA12 };
    // The story whose text the frame shows (with a reference); nil when the frame is not threaded.
    virtual ITextModel* QueryTextModel() const = 0;
    virtual UID GetTextModelUID() const = 0;
    virtual IFrameList* QueryFrameList() const = 0;
    // The first text index the frame holds and how many characters it holds. A frame that holds no text
    // (it lies behind the last composed text, or the story is not threaded) starts where the text held by the
    // frames before it ends, with span 0; -1 when the frame has no story.
    virtual TextIndex TextStart() const = 0;
    virtual int32 TextSpan() const = 0;
    // This frame's index in its story's frame list; -1 when not threaded.
    virtual int32 GetFrameIndex() const = 0;

    // Columns and insets (persistent setters; the columns follow at once).
    virtual int32 GetColumnCount() const = 0;
    virtual PMReal GetGutter() const = 0;
    // Insets from the frame's edges: left = left inset, top = top inset, right = right inset, bottom =
    // bottom inset.
    virtual PMRect GetInsets() const = 0;
    // False (nothing changes) for a count below 1 or above 64, a negative gutter or inset, or columns
    // that would not be at least 1 pt wide.
    virtual bool16 SetColumns(int32 count, PMReal gutter) = 0;
    virtual bool16 SetInsets(const PMRect& insets) = 0;
    // The column rectangles in the frame's inner coordinates (origin at the top left of the frame bounds).
    virtual PMRect GetColumnBounds(int32 column) const = 0;

    // Object-model internal: the frame list threading the frame (set by IFrameList::InsertFrame).
    virtual UID GetFrameListUID() const = 0;
    virtual void SetFrameListUID(UID frameList) = 0;
};

// One column of a text frame (0xCA13). The same object is the parcel of the text it holds (IParcel).
class ITextFrameColumn : public IPMUnknown {
public:
    enum { kDefaultIID = 0xCA13 };
    // The story (with a reference); nil when the frame is not threaded.
    virtual ITextModel* QueryTextModel() const = 0;
    virtual UID GetTextModelUID() const = 0;
    // The column's text, as for IMultiColumnTextFrame.
    virtual TextIndex TextStart() const = 0;
    virtual int32 TextSpan() const = 0;
    // The multi-column item that owns the column (with a reference).
    virtual IMultiColumnTextFrame* QueryMultiColumnTextFrame() const = 0;
    // Index of the column within its frame.
    virtual int32 GetColumnIndex() const = 0;
};

// A story's frames in threading order.
class IFrameList : public IPMUnknown {
public:
    enum { kDefaultIID = IID_IFRAMELIST.Get() };
    virtual ITextModel* QueryTextModel() const = 0;
    virtual UID GetTextModelUID() const = 0;
    virtual int32 GetFrameCount() const = 0;
    // The n-th multi-column item; kInvalidUID / nil outside the list.
    virtual UID GetNthFrameUID(int32 n) const = 0;
    virtual IMultiColumnTextFrame* QueryNthFrame(int32 n) const = 0;
    virtual int32 GetFrameIndex(UID frame) const = 0;
    // Index of the frame holding the character at `index` of the primary text (composing through it); -1
    // for an index outside the primary text, in overset text, or in footnote or table text.
    virtual int32 GetFrameIndexContaining(TextIndex index) const = 0;
    // The story's wax strand and the parcel list of its primary text (with a reference).
    virtual IWaxStrand* QueryWaxStrand() const = 0;
    virtual ITextParcelList* QueryTextParcelList() const = 0;

    // Threading (persistent; damages the story's composition from the first frame that changes).
    virtual void SetTextModelUID(UID story) = 0;
    virtual void InsertFrame(UID frame, int32 at = -1) = 0;
    virtual bool16 RemoveFrame(UID frame) = 0;
};

// The text wrap (stand-off) of a page item: with kBoundingBox, text of other frames keeps off the item's
// bounds grown by the offsets.
class ITextWrap : public IPMUnknown {
public:
    enum { kDefaultIID = IID_ITEXTWRAP.Get() };
    enum Mode : int32 { kNone = 0, kBoundingBox = 1 };
    virtual Mode GetMode() const = 0;
    // Offsets added to each side of the bounds (left, top, right, bottom as distances, not coordinates).
    virtual PMRect GetOffsets() const = 0;
    // Persistent; negative offsets are refused (false).
    virtual bool16 Set(Mode mode, const PMRect& offsets) = 0;
};

// On a page item (0x3702): the area its wrap keeps text off, in spread coordinates.
class IWrapBounds : public IPMUnknown {
public:
    enum { kDefaultIID = 0x3702 };
    // The item's bounds grown by its wrap offsets; an empty rectangle when the item does not wrap.
    virtual PMRect GetWrapBounds() const = 0;
};

// On a multi-column item (0x27D): the page items whose wrap affects one of its columns, from two sources:
// 0 the page items of the frame's own spread, 1 those of the master spread applied to the frame's page.
class ITextWrapRefs : public IPMUnknown {
public:
    enum { kDefaultIID = 0x27D };
    enum Source : int32 { kSpreadItems = 0, kMasterItems = 1 };
    // True when the source has any wrapping item that overlaps one of the frame's columns.
    virtual bool16 HasWrapRefs(Source source) const = 0;
    // Appends the wrapping items of `source` that overlap the parcel `key` (a column of this frame), in
    // front-to-back order; returns how many were appended (0 for a key of another frame).
    virtual int32 GetWrapRefs(ParcelKey key, Source source, UIDList* out) const = 0;
    // The top of the item's wrap area in the parcel's inner coordinates; 0 when item or parcel is unknown.
    virtual PMReal GetWrapTop(UID item, ParcelKey key) const = 0;
    // The transform that places the item's wrap area over the parcel `key`, when it has one besides its bounds: a
    // master's item is moved from its master page onto the parcel's page. False for the frame's own spread's items.
    virtual bool16 GetWrapMatrix(UID item, ParcelKey key, PMMatrix* matrix) const = 0;
};

// Made on request for a frame (class kFrameOptionFlagBoss 0x1B91E, interface 0x2A8): a per-frame flag that
// tells whether the frame's columns are balanced. This host does not balance columns: the flag is false.
class IFrameOptionFlag : public IPMUnknown {
public:
    enum { kDefaultIID = 0x2A8 };
    virtual void SetFrame(const UIDRef& frame) = 0;
    virtual bool16 GetFlag() const = 0;
};
