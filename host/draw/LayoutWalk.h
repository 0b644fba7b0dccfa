// Walking a composed document for drawing and reporting: its pages in order, the text frames on a page,
// and every parcel of a story with the wax lines it holds.
#pragma once

#include "base/PMRect.h"
#include "base/UIDRef.h"
#include "layout/IWaxStrand.h"
#include "layout/ParcelKey.h"
#include "objmodel/IPMUnknown.h"

#include <vector>

class IDataBase;
class ITextModel;

namespace host::draw {

struct PageInfo {
    UID page;
    UID spread;
    PMRect bounds;  // spread coordinates
};

// The document's pages in reading order: spreads in order, each spread's pages left to right. Empty for a
// database whose root is not a document.
std::vector<PageInfo> CollectPages(IDataBase* db);

struct FrameInfo {
    UID spline;            // the page item
    bool graphic = false;  // a graphic frame: no text item, nothing else below
    UID frameItem;         // a text frame's multi-column text item
    PMRect bounds;         // the page item's bounds, spread coordinates (an inline frame: its own, from 0, 0)
    UID story;             // kInvalidUID for an unthreaded frame
    int32 columnCount = 0;
    std::vector<ParcelKey> columns;  // the columns' parcel keys, left to right
};

// The text and graphic frames whose bounds meet the page, in drawing order (document layers in order, each
// layer's items back to front, groups opened).
std::vector<FrameInfo> CollectFrames(IDataBase* db, const PageInfo& page);

// The frame a page item (or the frame of an inline object) is; false for an item that is neither a text nor a
// graphic frame.
bool DescribeFrame(IDataBase* db, UID spline, FrameInfo* frame);

// One parcel of a story and its composed lines.
struct ParcelLines {
    ClassID parcelClass;  // kFrameItemBoss (a column), kFootnoteParcelBoss, kTableCellParcelBoss
    ParcelKey key;
    UID frameItem;  // the multi-column item that shows it
    UID column;     // the column it lies in (for a column: itself)
    PMRect bounds;  // inner coordinates of the frame
    PMMatrix innerToSpread;
    PMReal cellInset = 0;  // cells: the table's inset around the cell's content area
    UID threadDict;        // the thread's dictionary: the story, the footnote reference, or the table
    TextIndex threadStart = -1;
    std::vector<InterfacePtr<IWaxLine>> lines;  // in text order
    int32 tableParts = 0;                       // of `lines`, those that stand for a part of a table
    int32 tableRows = 0;                        // rows of those parts
};

// Every parcel of every thread of the story (primary text, footnotes, cells) with its lines, composing the
// story completely. Parcels that are not shown (no frame) are left out.
std::vector<ParcelLines> CollectStoryParcels(const ITextModel* model);

}  // namespace host::draw
