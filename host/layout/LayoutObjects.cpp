// Helpers shared by the layout's persistent objects: streaming lists and rectangles, transforms and frames.
#include "layout/LayoutObjects.h"

#include "db/IPMStream.h"
#include "layout/IHierarchy.h"

#include <cmath>

namespace host::layout {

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

bool IsFinite(const PMRect& r) {
    return std::isfinite(r.Left().Get()) && std::isfinite(r.Top().Get()) && std::isfinite(r.Right().Get()) &&
           std::isfinite(r.Bottom().Get());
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
