// Where a column ends. When a unit does not fit, the column ends at the latest break that keeps every keep
// option (keep lines together with its first and last lines, keep with next and with previous, keep rows
// together); when none does, it ends where the unit did not fit and the next column's first unit carries the
// keep-violated flag.
#include "layout/Composer.h"

namespace host::layout {

using Impl = StoryLayout::Impl;

// Lines from `from` to the paragraph's end at `width` (for keep-last decisions).
int32 Impl::LinesFrom(const ParaInfo& para, TextIndex from, double width) {
    if (!para.Ready()) return 1;
    int32 n = 0;
    for (TextIndex i = from; i < para.end && n < 100000; ++n) {
        host::font::Line l = para.breaker.NextLine(i, width, i == para.start);
        if (l.length <= 0) {
            ++n;
            break;
        }
        i += l.length;
    }
    return n;
}

// Whether a column may end between units[b-1] and unit b (units[k] being `cand`, the unit that did not fit).
bool Impl::BreakAllowed(const std::vector<Unit>& units, const Unit& cand, size_t b, std::map<UID, TableInfo>& tables) {
    const size_t k = units.size();
    const Unit& A = units[b - 1];
    const Unit& B = b < k ? units[b] : cand;
    const ParaInfo& P = *B.para;
    if (A.para.get() != B.para.get()) {
        if (A.para->keepWithNext > 0) return false;
        if (P.keepWithPrevious) return false;
        return true;
    }
    if (B.row) {
        auto ti = tables.find(P.table);
        if (ti != tables.end()) {
            if (RowKeepsWithNext(ti->second, B.idx - 1)) return false;
            const int32 n = P.keepRows;
            if (n > 0 && (B.idx < n || ti->second.rows - B.idx < n)) return false;
        }
    } else if (P.keepTogether) {
        if (B.idx >= 0 && B.idx < P.keepFirst) return false;
        int32 remaining = 0;
        for (size_t j = b; j < k; ++j)
            if (units[j].para.get() == &P) ++remaining;
        if (cand.para.get() == &P && !cand.row) remaining += LinesFrom(P, cand.line.first, cand.available);
        if (remaining < P.keepLast) return false;
    }
    // The paragraph before keeps with the first lines of this one.
    if (B.idx >= 0) {
        size_t f = b;
        while (f > 0 && units[f - 1].para.get() == &P) --f;
        if (f > 0 && units[f - 1].para->keepWithNext > B.idx) return false;
    }
    return true;
}

// The end of a filled column: after its last unit when nothing broke it, else at the latest allowed break.
Impl::FillResult Impl::EndFill(FillState& f) {
    FillResult& res = f.res;
    std::vector<Unit>& units = res.units;
    if (!f.broke) {
        res.end.next = std::min(f.pos, f.threadEnd);
        res.end.tableRow = -1;
        return std::move(res);
    }
    size_t b = units.size();
    bool violated = false;
    if (!f.forced && !units.empty()) {
        const size_t k = units.size();
        b = k;
        while (b > 0 && !BreakAllowed(units, f.cand, b, f.tables)) --b;
        if (b == 0) {
            b = k;
            violated = true;
        }
    }
    const ParcelEnd state = b < units.size() ? units[b].StateBefore() : f.cand.StateBefore();
    const bool keptBack = !violated && b < units.size();
    units.resize(b);
    res.end.next = state.next;
    res.end.tableRow = state.tableRow;
    res.end.keepViolated = violated;
    res.end.keptBack = keptBack;
    if (!f.forced) res.end.pendingStart = 0;
    return std::move(res);
}

}  // namespace host::layout
