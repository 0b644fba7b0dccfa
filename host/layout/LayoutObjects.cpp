// Helpers shared by the layout's persistent objects: streaming lists and rectangles, transforms and frames.
#include "layout/LayoutObjects.h"

#include "base/InputLimits.h"
#include "db/IPMStream.h"
#include "layout/IHierarchy.h"

#include <algorithm>

namespace host::layout {

// The count is written from list.size() and read back into n. When reading, CheckCount refuses a
// count the stream cannot hold at 4 bytes per entry, and the list is left empty. Owned entries are
// streamed as objects, the others as references.
void XferUIDList(IPMStream* s, std::vector<UID>& list, bool owned) {
    int32 n = static_cast<int32>(list.size());
    s->XferInt32(n);
    if (s->IsReading()) {
        if (!s->CheckCount(n, sizeof(uint32))) {
            list.clear();
            return;
        }
        list.assign(static_cast<size_t>(n), kInvalidUID);
    }
    for (UID& u : list) {
        if (owned)
            s->XferObject(u);
        else
            s->XferReference(u);
    }
}

void XferRect(IPMStream* s, PMRect& r) {
    PMReal l = r.Left(), t = r.Top(), rr = r.Right(), b = r.Bottom();
    s->XferReal(l);
    s->XferReal(t);
    s->XferReal(rr);
    s->XferReal(b);
    if (s->IsReading()) r = PMRect(l, t, rr, b);
}

// The lower bound is 0 for distances and minus the largest coordinate otherwise. The negated range
// test also fails for NaN.
bool InLayout(const PMRect& r, bool distances) {
    const double lo = distances ? 0 : -host::limits::kLargestCoordinate;
    for (PMReal v : {r.Left(), r.Top(), r.Right(), r.Bottom()})
        if (!(v.Get() >= lo && v.Get() <= host::limits::kLargestCoordinate)) return false;
    return true;
}

void CheckRect(IPMStream* s, const PMRect& r, bool distances) {
    if (s->IsReading() && !InLayout(r, distances)) s->SetError(kCorruptDataError);
}

// Sorts its own copy of the list, so any duplicates end up next to each other. An empty list gives
// true.
bool AllDifferent(std::vector<UID> uids) {
    std::sort(uids.begin(), uids.end());
    return std::adjacent_find(uids.begin(), uids.end()) == uids.end();
}

PMMatrix InnerToSpreadOf(IDataBase* db, UID item) {
    InterfacePtr<IGeometry> g(db, item, UseDefaultIID());
    return g ? g->GetInnerToSpread() : PMMatrix();
}

UID SplineOfFrame(IDataBase* db, UID multiColumn) {
    InterfacePtr<IHierarchy> h(db, multiColumn, UseDefaultIID());
    return h ? h->GetParentUID() : kInvalidUID;
}

}  // namespace host::layout
