// Glue between the composition engine and the objects that show it (layout-internal).
#pragma once

#include "layout/StoryLayout.h"

#include <vector>

class IDataBase;
class ISpread;
class ITextModel;
class PMMatrix;
class PMRect;

namespace host::layout {

// Ties an in-memory parcel or parcel-list object to the engine's record of it (nil: cut loose).
void BindTransientParcel(IPMUnknown* boss, Parcel* parcel);
void BindTransientList(IPMUnknown* boss, ThreadLayout* thread);

// The areas of the columns of a frame list's frames, in threading order.
void CollectColumnAreas(IDataBase* db, UID frameList, std::vector<ParcelArea>* out);

// The page of `spread` under the middle of `bounds` (inner coordinates that `innerToSpread` takes to the
// spread's); kInvalidUID when no page is there or there is no spread.
UID PageUnderMiddle(const ISpread* spread, const PMMatrix& innerToSpread, const PMRect& bounds);

// The primary-text index of the character that owns a thread dictionary: a footnote reference, or (table)
// the anchor of a table model. -1 when it is not anchored in the story.
TextIndex AnchorIndex(ITextModel* model, UID dict, bool table);

// The engine record behind a parcel object (nil when none) and behind a parcel list object.
Parcel* ParcelOf(const IPMUnknown* parcelObject);
ThreadLayout* ThreadOfList(const IPMUnknown* listObject);

// The size of the frame of an inline anchored object; false (and 0 x 0) for an object that takes no room in
// the text (custom position, no frame, not an anchored object).
bool AnchoredObjectSize(IDataBase* db, UID anchored, double* width, double* height);

// Table set-up for the table's creator and the row-attribute command.
void SetupTableModel(IPMUnknown* table, UID story, UID frame, int32 rows, int32 cols);

}  // namespace host::layout
