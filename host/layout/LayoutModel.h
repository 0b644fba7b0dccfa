// Building a document's layout: layers, spreads and pages, master spreads, text and graphic frames, threading
// frames into stories, and tables anchored in text. These change persistent data directly: call them while
// building a document (the document description does), or inside a command to make them undoable.
#pragma once

#include "base/PMRect.h"
#include "base/PMString.h"
#include "base/UIDRef.h"
#include "layout/ITextFrame.h"

#include <string>
#include <vector>

class IDataBase;

namespace host::layout::LayoutModel {

// The document's layers: the pages layer (index 0) and one content layer are made on first use. Returns the
// content layer (the last document layer).
UID EnsureLayers(IDataBase* db);

// A spread appended to the document with `pageCount` pages of `width` x `height` placed side by side, each
// with `margins` (left, top, right, bottom distances) and the master spread `master` (0: none).
UID CreateSpread(IDataBase* db, int32 pageCount, PMReal width, PMReal height, const PMRect& margins,
                 UID master = kInvalidUID);
// A master spread of that name with its pages.
UID CreateMasterSpread(IDataBase* db, const PMString& name, int32 pageCount, PMReal width, PMReal height,
                       const PMRect& margins);
// The n-th page of a spread (kInvalidUID outside).
UID GetPage(IDataBase* db, UID spread, int32 n);

// A text frame (a spline holding a multi-column item with its columns) on the spread's content layer, with
// bounds in spread coordinates. Returns the multi-column item (IMultiColumnTextFrame); its parent is the
// spline. kInvalidUID for bounds without area or columns that do not fit.
UID CreateTextFrame(IDataBase* db, UID spread, const PMRect& bounds, int32 columns = 1, PMReal gutter = 12,
                    const PMRect& insets = PMRect());
// A graphic frame (a spline without text) with a text wrap.
UID CreateGraphicFrame(IDataBase* db, UID spread, const PMRect& bounds, ITextWrap::Mode wrap = ITextWrap::kNone,
                       const PMRect& wrapOffsets = PMRect());
// An anchored object (IAnchoredObject.h) holding a frame of width x height points, inline, not yet in any
// text: insert it with ITextModel::InsertOwnedItem (U+FFFC, kAnchoredObjectBoss), or make and insert one in
// a single undoable step with LayoutCmdUtils::InsertAnchoredObject. A graphic frame; with `textFrame`, a text
// frame of one column whose multi-column item it gets (thread it with ThreadFrame). kInvalidUID for a size
// that is not positive, not finite or above 8640 points (or too narrow for a text column).
UID CreateAnchoredObject(IDataBase* db, PMReal width, PMReal height, UID* textFrame = nullptr);
// Appends a text frame (multi-column item) to a story's frame list, creating the list when the story has
// none. kInvalidParameterError when either is missing or the frame is threaded already.
ErrorCode ThreadFrame(IDataBase* db, UID story, UID multiColumn);

// A table of rows x columns anchored at `at` of `story`'s primary text, which must be the start of an empty
// paragraph (it becomes U+0016 followed by the paragraph mark). Cell texts are given row by row (missing ones
// are empty; paragraphs separated by '\r'), in paragraph style `cellStyle` (0: the root style). Column widths
// in points (empty: the column's width split evenly). The cells' threads go after the story's other threads, or,
// with `firstThread` 1 or more, from that thread ordinal on (1: right after the primary text). Returns the
// table model; kInvalidUID on failure.
UID CreateTable(IDataBase* db, UID story, TextIndex at, int32 rows, int32 columns,
                const std::vector<std::u32string>& cellTexts, const std::vector<PMReal>& columnWidths = {},
                UID cellStyle = kInvalidUID, int32 firstThread = -1);

}  // namespace host::layout::LayoutModel
