// Parcels and parcel lists: where composed text lives.
//
// A parcel is one area that holds composed lines: a text-frame column (class kFrameItemBoss 0x227, a
// persistent object of the layout), the area of one footnote (kFootnoteParcelBoss 0x2F2) or the content
// area of one table cell (kTableCellParcelBoss 0xB667); the last two are objects in memory that composition
// makes. Each story thread has one parcel list (ITextParcelList 0x276): the primary text's is the story's
// frame list, every footnote and every table cell has its own. The list's parcels hold its thread's text in
// order; text that no parcel holds is overset.
//
// Coordinates: a parcel's bounds (ITextTiler) and the y positions of its wax lines are in the parcel's inner
// coordinates, which are those of the text frame that shows it (origin at the top left of the frame's
// bounds, y downward); GetInnerToSpread maps them to the spread.
//
// Laziness: answers about composed text (keys, ranges, overset) compose the thread first, but only as far
// as the question needs. The damage queries report the state as it is, without composing.
//
// Every query is total: an index of -1, past the end or in overset text, a key of 0 or of another list
// answers "none" (key 0, an invalid range (-1, -1), nil, false).
#pragma once

#include "base/PMRect.h"
#include "base/UIDRef.h"
#include "layout/LayoutIDs.h"
#include "layout/ParcelKey.h"
#include "objmodel/IPMUnknown.h"
#include "text/TextRange.h"

class ITextModel;
class IWaxStrand;
class ITextFrameColumn;
class ITextParcelList;
class IParcelContainer;

class IParcel : public IPMUnknown {
public:
    enum { kDefaultIID = IID_IPARCEL.Get() };
    virtual ParcelKey GetParcelKey() const = 0;
    // The parcel list the parcel belongs to (with a reference); nil once it belongs to none.
    virtual ITextParcelList* QueryParcelList() const = 0;
    // The text-frame column that shows the parcel: the column itself, or for a footnote or cell the column
    // it is composed in (nil while it is not composed).
    virtual ITextFrameColumn* QueryFrame() const = 0;
    // The multi-column item of that column (its UID; kInvalidUID when none).
    virtual UID GetFrameUID() const = 0;
    // The container whose parcels share one area (a frame's columns; a footnote or cell alone).
    virtual IParcelContainer* QueryParcelContainer() const = 0;
    // Bounds in the parcel's inner coordinates (as ITextTiler gives them).
    virtual PMRect GetBounds() const = 0;
    virtual PMMatrix GetInnerToSpread() const = 0;
    // The spread the parcel is shown on; kInvalidUID when it is not shown.
    virtual UID GetSpreadUID() const = 0;
};

// On a parcel (0x204): its area.
class ITextTiler : public IPMUnknown {
public:
    enum { kDefaultIID = 0x204 };
    virtual PMRect GetBounds() const = 0;
};

// Parcels that share one area: the columns of a frame (on the multi-column item), or a footnote or cell
// parcel alone (on the parcel itself). A band groups parcels that start at the same height; this host
// composes every column of a frame in one band, value 0, with no extra amount.
class IParcelContainer : public IPMUnknown {
public:
    enum { kDefaultIID = IID_IPARCELCONTAINER.Get() };
    virtual int32 GetParcelCount() const = 0;
    virtual ParcelKey GetNthParcelKey(int32 n) const = 0;   // kInvalidParcelKey outside
    virtual int32 GetParcelIndex(ParcelKey key) const = 0;  // -1 when not in the container
    virtual PMReal GetBandValue(int32 n) const = 0;
    virtual PMReal GetExtraAmount(int32 n) const = 0;
};

class ITextParcelList : public IPMUnknown {
public:
    enum { kDefaultIID = 0x276 };
    virtual ITextModel* QueryTextModel() const = 0;
    // The story's wax strand (with a reference).
    virtual IWaxStrand* QueryWaxStrand() const = 0;
    // The thread the list composes: [start, end) of the story.
    virtual RangeData GetTextRange() const = 0;
    // The key of the parcel holding the character at `index`; kInvalidParcelKey for overset text, an index
    // outside the thread, or a thread without parcels.
    virtual ParcelKey GetParcelContaining(TextIndex index) const = 0;
    // The text a parcel holds: [start, start + span); RangeData() (-1, -1) for an unknown key.
    virtual RangeData GetParcelTextRange(ParcelKey key) const = 0;
    virtual TextIndex GetParcelTextStart(ParcelKey key) const = 0;  // -1 for an unknown key
    virtual int32 GetParcelTextSpan(ParcelKey key) const = 0;       // 0 for an unknown key
    virtual ParcelKey GetFirstParcelKey() const = 0;
    virtual ParcelKey GetLastParcelKey() const = 0;
    virtual ParcelKey GetNextParcelKey(ParcelKey key) const = 0;  // 0 after the last or for an unknown key
    virtual ParcelKey GetPreviousParcelKey(ParcelKey key) const = 0;
    // Overset: the first character no parcel holds (composing the whole thread); -1 when everything fits.
    virtual TextIndex GetOversetTextStart() const = 0;
    virtual bool16 IsOverset() const = 0;
    // Damage (not composing): a damaged parcel must be recomposed before its lines are current.
    virtual bool16 IsDamaged(ParcelKey key) const = 0;
    virtual bool16 IsAnyDamaged() const = 0;
    // The first text index whose composition is out of date; -1 when none.
    virtual TextIndex GetFirstDamagedIndex() const = 0;
};

// On a parcel list (0x191): its parcels by position.
class IParcelList : public IPMUnknown {
public:
    enum { kDefaultIID = 0x191 };
    virtual int32 GetParcelCount() const = 0;
    // The parcel of `key` (with a reference); nil for an unknown key.
    virtual IParcel* QueryParcel(ParcelKey key) const = 0;
    virtual int32 GetParcelIndex(ParcelKey key) const = 0;  // -1 for an unknown key
    // The key of the n-th parcel; n = -1 asks for the last parcel. kInvalidParcelKey outside the list.
    virtual ParcelKey GetParcelKey(int32 n = -1) const = 0;
};

// On a parcel list (0x28F): composing on demand. Recomposition changes no persistent data and leaves no
// undo step.
class IFrameListComposer : public IPMUnknown {
public:
    enum { kDefaultIID = 0x28F };
    // Composes the damaged parcels up to and including `key` (a key of another list: nothing).
    virtual void RecomposeThruParcel(ParcelKey key) = 0;
    // Composes until the character at `index` is composed (or known to be overset).
    virtual void RecomposeThruTextIndex(TextIndex index) = 0;
    // Composes the whole thread.
    virtual void RecomposeAll() = 0;
};

// On a footnote reference (kFootnoteReferenceBoss 0x24F, interface 0x282): where its footnote is laid out.
class IFootnoteLayout : public IPMUnknown {
public:
    enum { kDefaultIID = 0x282 };
    // The footnote's parcel (with a reference), composing the story through the reference; nil while the
    // reference is overset or not in a story.
    virtual IParcel* QueryFootnoteParcel() const = 0;
    virtual ParcelKey GetFootnoteParcelKey() const = 0;
};
