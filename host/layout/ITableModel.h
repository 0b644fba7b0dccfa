// Tables anchored in text.
//
// A table sits in a paragraph of its own in the primary text: the paragraph's first character U+0016 owns
// the table frame (kTableFrameBoss 0xB651, ITableFrame 0xB62E), which names the table model (kTableModelBoss:
// ITableModel 0xB606, ITableTextModel 0xB64F, ITableFrameLayout 0xB65F, ITableRowAttributes 0xB63B, and the
// dictionary of its cell threads, ITextStoryThreadDict 0x26C). Each cell's text is a story thread of the
// table's story, keyed by the cell, composed into the cell's parcel (kTableCellParcelBoss 0xB667).
//
// Rows break between frames: composition places rows in the story's columns in order and starts a new part
// of the table (a table "frame") in the next column when a row does not fit. Keep options of rows: a row
// whose keep-rows-together attribute (0xB6A1) is 1 or more stays in the same part as the row after it; the
// table's paragraph attribute 0xB6A1 of value N keeps the first N and the last N rows together.
#pragma once

#include "base/K2Vector.h"
#include "base/PMReal.h"
#include "base/UIDRef.h"
#include "layout/LayoutIDs.h"
#include "layout/ParcelKey.h"
#include "objmodel/IPMUnknown.h"

#include <boost/shared_ptr.hpp>

class ITextModel;
class ITextStoryThread;
class AttributeBossList;

struct GridAddress {
    int32 row = 0;
    int32 col = 0;
    friend bool operator==(const GridAddress&, const GridAddress&) = default;
};

// Rows [topRow, bottomRow) x columns [leftCol, rightCol). The zero area (all 0) stands for "no area".
struct GridArea {
    int32 topRow = 0;
    int32 leftCol = 0;
    int32 bottomRow = 0;
    int32 rightCol = 0;
    bool IsZero() const { return topRow == 0 && leftCol == 0 && bottomRow == 0 && rightCol == 0; }
    friend bool operator==(const GridArea&, const GridArea&) = default;
};

// A run of rows: [start, start + count).
struct RowRange {
    int32 start = 0;
    int32 count = 0;
    int32 End() const { return start + count; }
    friend bool operator==(const RowRange&, const RowRange&) = default;
};

class ITableModel : public IPMUnknown {
public:
    enum { kDefaultIID = 0xB606 };
    virtual int32 GetRowCount() const = 0;
    virtual int32 GetColumnCount() const = 0;
    virtual RowRange GetTotalRows() const = 0;
    // Cells in the table's order: row by row, left to right.
    virtual int32 GetCellCount() const = 0;
    virtual GridAddress GetNthCell(int32 n) const = 0;  // {-1, -1} outside
    // The thread key of a cell's text (in this table's dictionary); -1 outside the table.
    virtual int32 GetCellThreadKey(const GridAddress& cell) const = 0;
    // The story thread of a cell's content (with a reference); nil outside the table.
    virtual ITextStoryThread* QueryCellContentThread(const GridAddress& cell) const = 0;
    // The cell whose text holds the story index `index`; false when none does.
    virtual bool16 FindCell(TextIndex index, GridAddress* cell) const = 0;

    // Sizes, in points. Column widths sum to the table's width. A row is at least its minimum height and
    // grows to hold its tallest cell (content plus the cell insets above and below).
    virtual PMReal GetColumnWidth(int32 col) const = 0;  // 0 outside
    virtual PMReal GetRowMinHeight(int32 row) const = 0;
    virtual PMReal GetCellInset() const = 0;
    // Persistent setters (PreDirty): false for values out of range (a width below 1 pt, a negative height
    // or inset, a column or row outside the table).
    virtual bool16 SetColumnWidth(int32 col, PMReal width) = 0;
    virtual bool16 SetRowMinHeight(int32 row, PMReal height) = 0;
    virtual bool16 SetCellInset(PMReal inset) = 0;
};

// On the table frame owned by the anchor character (0xB62E).
class ITableFrame : public IPMUnknown {
public:
    enum { kDefaultIID = 0xB62E };
    virtual UIDRef GetModelRef() const = 0;
    virtual ITableModel* QueryModel() const = 0;
    virtual void SetModel(UID model) = 0;
};

// On a table model (0xB64F): the story that holds it.
class ITableTextModel : public IPMUnknown {
public:
    enum { kDefaultIID = 0xB64F };
    virtual ITextModel* QueryTextModel() const = 0;
    virtual UIDRef GetTextModelRef() const = 0;
    // The index of the table's anchor character in the primary text; -1 when the table is not anchored.
    virtual TextIndex GetAnchorIndex() const = 0;
};

// On a table model (0xB65F): the parts of the table in composition order, one per parcel it occupies (its
// "frames"), composing the story through the table.
class ITableFrameLayout : public IPMUnknown {
public:
    enum { kDefaultIID = 0xB65F };
    virtual int32 GetFrameCount() const = 0;
    // The text column (parcel) holding the n-th part; UIDRef() outside.
    virtual UIDRef GetNthFrameRef(int32 n) const = 0;
    virtual ParcelKey GetNthFrameParcelKey(int32 n) const = 0;
    // The rows of the n-th part ({0, 0} outside).
    virtual RowRange GetNthFrameRows(int32 n) const = 0;
    // The part holding a row; -1 when the row is not composed (overset) or outside the table.
    virtual int32 GetFrameIndexOfRow(int32 row) const = 0;
};

// On a table model (0xB63B): row attributes (keep rows together, 0xB6A1).
class ITableRowAttributes : public IPMUnknown {
public:
    enum { kDefaultIID = 0xB63B };
    // Sets the attributes of `attrs` on the rows of `rows` (clipped to the table). Persistent (PreDirty): use
    // it inside a command (kApplyRowAttributesCmdBoss does). False when nothing could be applied.
    virtual bool16 ApplyRowAttributes(const RowRange& rows, const AttributeBossList& attrs) = 0;
    // Takes the attribute of class `cls` off the rows of `rows` (clipped to the table), so that they have none.
    // Persistent (PreDirty): use it inside a command (kApplyRowAttributesCmdBoss does). False when nothing could
    // be cleared.
    virtual bool16 ClearRowAttributes(const RowRange& rows, ClassID cls) = 0;
    // The attribute of class `cls` on `row` (interface iid, with a reference); nil when the row has none.
    virtual IPMUnknown* QueryRowAttribute(int32 row, ClassID cls, PMIID iid) const = 0;
};
