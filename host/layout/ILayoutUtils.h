// Layout services on the utilities object, and helpers for reaching a story's composition.
#pragma once

#include "base/PMRect.h"
#include "base/UIDRef.h"
#include "cmd/ICommand.h"
#include "layout/LayoutIDs.h"
#include "layout/ParcelKey.h"
#include "objmodel/IPMUnknown.h"
#include "text/TextRange.h"

#include <boost/shared_ptr.hpp>

class IHierarchy;
class ITextModel;
class ITextParcelList;
class IFrameList;
class IWaxStrand;
class IParcel;
class AttributeBossList;
struct RowRange;

// Layout utilities (0x832).
class ILayoutUtils : public IPMUnknown {
public:
    enum { kDefaultIID = 0x832 };
    // The page that owns a page item: the page of its spread whose bounds hold the centre of the item's
    // bounds (else the nearest page); items below a text column are asked about through their spline.
    // kInvalidUID when the item lies on no spread or the spread has no page.
    virtual UID GetOwnerPageUID(const IHierarchy* item) const = 0;
    virtual UIDRef GetOwnerPageRef(const UIDRef& item) const = 0;
};

// Page-item types (0x2C38).
class IPageItemTypeUtils : public IPMUnknown {
public:
    enum { kDefaultIID = 0x2C38 };
    enum PageItemType : int32 { kOther = 0, kTextFrame = 1, kGraphicFrame = 2, kGroup = 3 };
    // kTextFrame for a spline whose child is a multi-column text item, kGraphicFrame for another spline,
    // kGroup for a group; kOther for anything else or nothing.
    virtual int32 GetPageItemType(const UIDRef& item) const = 0;
    virtual bool16 IsGroup(const UIDRef& item) const = 0;
    virtual bool16 IsTextFrame(const UIDRef& item) const = 0;
    // True when the item lies on a master spread.
    virtual bool16 IsOnMasterPage(const IHierarchy* item) const = 0;
};

// Composition utilities (0x28A).
class ICompositionUtils : public IPMUnknown {
public:
    enum { kDefaultIID = 0x28A };
    // The host's recompose-through-index command for a parcel list ("Recompose Cmd"; it changes no
    // persistent data and leaves no undo step). One reference for the caller; nil for a nil list.
    virtual ICommand* CreateRecomposeThruTextIndexCmd(const ITextParcelList* list, TextIndex index) const = 0;
    // True when text of the story's primary thread does not fit its frames (composing the whole thread).
    virtual bool16 IsStoryOverset(const ITextModel* model) const = 0;
};

namespace LayoutUtils {
// The story's frame list (with a reference); nil when the story has none.
IFrameList* QueryFrameList(const ITextModel* model);
// The parcel list of the thread holding `index` (with a reference); nil for an index outside the story or
// a story without a frame list.
ITextParcelList* QueryTextParcelList(const ITextModel* model, TextIndex index);
// The story's wax strand (with a reference).
IWaxStrand* QueryWaxStrand(const ITextModel* model);
// The parcel holding the character at `index` (with a reference), composing through it; nil when none.
IParcel* QueryParcelContaining(const ITextModel* model, TextIndex index);
// The story (text model UID) of a text frame, column or frame list; kInvalidUID when none.
UID GetStoryOf(const IPMUnknown* layoutObject);
// The page that shows a parcel: the page under its middle, since a frame across the spine of facing pages has
// columns on both pages; the frame's page for a parcel off every page; kInvalidUID when neither is known.
UID GetPageOf(const IParcel* parcel);
// The page that shows the character at `index` of the story, which `parcel` holds, for a column across the spine
// whose lines stand on either page: the page under the end of the line's set text for its last character, under
// the middle of the line's set text (the page holding most of it) for any other; as GetPageOf(parcel) when no
// page lies there or no line of the parcel holds it.
UID GetPageOfText(const IParcel* parcel, const ITextModel* model, TextIndex index);
}  // namespace LayoutUtils

namespace LayoutCmdUtils {
// Each runs one undoable command and returns its result; on failure nothing changes.
// Moves or resizes a page item (a spline or a page); damages the composition of the stories it affects.
ErrorCode SetBounds(const UIDRef& item, const PMRect& bounds);
// Applies row attributes to rows of a table.
ErrorCode ApplyRowAttributes(const UIDRef& table, const RowRange& rows,
                             const boost::shared_ptr<AttributeBossList>& attrs);
// Takes the row attribute of class `cls` off rows of a table, so that they have none.
ErrorCode ClearRowAttributes(const UIDRef& table, const RowRange& rows, ClassID cls);
// Makes an inline anchored object holding a frame of width x height and inserts it at `at` of `story`
// (through the text command that inserts owned items). With `frameStory`, the frame is a text frame threaded
// into that story (not `story` itself). `anchored` (may be nil) gets the new object, kInvalidUID on failure.
ErrorCode InsertAnchoredObject(const UIDRef& story, TextIndex at, PMReal width, PMReal height,
                               UID frameStory = kInvalidUID, UID* anchored = nullptr);
}  // namespace LayoutCmdUtils
