// Helpers shared by the layout's object implementations (layout-internal).
#pragma once

#include "base/PMRect.h"
#include "base/UIDRef.h"

#include <vector>

class IPMStream;
class IDataBase;

namespace host::layout {

// Streams a list of UIDs (owned objects or references), checking the count against the stream.
void XferUIDList(IPMStream* s, std::vector<UID>& list, bool owned);
void XferRect(IPMStream* s, PMRect& r);
// Whether every side of `r` is within the largest coordinate of a layout, and with `distances` (margins,
// insets, offsets) not below 0. Not a number is in no layout.
bool InLayout(const PMRect& r, bool distances);
// For a reading stream: refuses (sets the stream's error) a rectangle that is not InLayout.
void CheckRect(IPMStream* s, const PMRect& r, bool distances);
// Whether no UID appears twice.
bool AllDifferent(std::vector<UID> uids);
// The inner-to-spread transform of a page item (identity when it has no geometry).
PMMatrix InnerToSpreadOf(IDataBase* db, UID item);
// The spline that holds a multi-column item.
UID SplineOfFrame(IDataBase* db, UID multiColumn);
// Every page item of a spread whose text wrap is on (groups looked into), front to back.
void CollectWrapItems(IDataBase* db, UID spread, std::vector<UID>* out);

}  // namespace host::layout
