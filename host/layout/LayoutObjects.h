// Helpers shared by the layout's object implementations (layout-internal).
#pragma once

#include "base/PMRect.h"
#include "base/UIDRef.h"

#include <utility>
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

// How the master applied to a page of a document spread lays its items on the page: the master spread, the master
// page that stands for the page (the one at the same place on its spread, the master's last when it has fewer)
// and the move from that master page to the page (spread coordinates). False when no master applies (and on a
// master's own pages).
struct MasterPlacement {
    UID master;
    PMRect masterPage;
    PMMatrix move;
};
bool MasterPageFor(IDataBase* db, UID spread, UID page, MasterPlacement* placement);

// The wrap areas that the masters applied to a document spread's pages lay on it (spread coordinates): each
// master page's wrapping items, cut to that master page and moved onto every page it stands for.
void CollectMasterWrapAreas(IDataBase* db, UID spread, std::vector<std::pair<UID, PMRect>>* out);

}  // namespace host::layout
