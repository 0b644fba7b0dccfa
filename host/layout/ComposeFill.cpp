// Filling a column: units (text lines and table rows) from the top until one does not fit or the thread ends.
// A recomposed parcel reuses what it can of its previous lines: those before the damage stay, and past the
// change, a new line that starts and sits where an old one did brings the old ones back.
#include "layout/Composer.h"

#include "layout/IHierarchy.h"

#include <cmath>

namespace host::layout {

using Impl = StoryLayout::Impl;

bool Impl::FillState::PlaceOrBreak(Unit&& u, double limit) {
    if (u.Bottom() <= limit + kFitTolerance && !u.TooWide()) {
        res.units.push_back(std::move(u));
        return true;
    }
    cand = std::move(u);
    broke = true;
    return false;
}

bool Impl::FillState::Skips(int16 sp) const {
    if (!prevParcel) return false;
    if (sp == 2) return prevParcel->area.frame == area.frame;
    if (sp == 3) return prevParcel->area.page == area.page;
    return false;
}

Impl::FillResult Impl::Fill(ThreadLayout* t, size_t index, const ParcelEnd& in, TextIndex threadEnd,
                            const OldLines& old) {
    const Parcel* parcel = t->parcels[index].get();
    FillState f(in, threadEnd, index > 0 ? t->parcels[index - 1].get() : nullptr, parcel->area, old);
    f.res.end = in;
    f.res.end.keepViolated = false;
    f.res.end.keptBack = false;
    if (!ColumnOf(*parcel, &f.col)) return std::move(f.res);  // no room at all
    // A start position that this parcel cannot honour: it stays empty.
    if (in.pendingStart && f.Skips(in.pendingStart)) {
        f.res.end.keepViolated = in.keepViolated;
        return std::move(f.res);
    }
    f.res.end.pendingStart = 0;
    // A column mostly holds about as many units as it did before: made at that size once, not grown step by step.
    f.res.units = std::move(spareUnits);
    f.res.units.reserve(parcel->lines.size() + 8);

    KeepLinesBeforeDamage(f);
    std::shared_ptr<ParaInfo> para;
    while (f.pos < threadEnd && !f.broke) {
        // The paragraph of the line before, while the line is in it (nothing changes the text while a column fills).
        if (!para || f.pos < para->start || f.pos >= para->end) para = reader.Get(f.pos);
        if (!para || para->end <= f.pos) break;
        if (StartsElsewhere(f, para)) {
            if (f.leftEmpty) return std::move(f.res);
            break;
        }
        if (para->table.IsValid())
            FillTableRows(f, para);
        else
            FillLine(f, para);
    }
    return EndFill(f);
}

bool Impl::ColumnOf(const Parcel& parcel, Column* col) const {
    const ParcelArea& area = parcel.area;
    *col = Column{
        &parcel, area.bounds.Left(), area.bounds.Right(), area.bounds.Top(), area.bounds.Bottom(), &area.exclusions, 0};
    if (area.page.IsValid()) {
        InterfacePtr<IGeometry> pg(story.fDB, area.page, UseDefaultIID());
        if (pg) col->pageTop = pg->GetBounds().Top() - area.innerToSpread.Ty();
    }
    return !(col->right - col->left < 1 || col->bottom <= col->top);
}

void Impl::KeepLinesBeforeDamage(FillState& f) {
    if (!f.old.lines) return;
    const std::vector<InterfacePtr<WaxLine>>& old = *f.old.lines;
    std::vector<Unit>& units = f.res.units;
    while (f.oldNext < old.size() && old[f.oldNext]->TextOrigin() + old[f.oldNext]->GetTextSpan() <= f.old.keepBefore) {
        units.push_back(KeptUnit(f.col, old[f.oldNext], units.empty() ? nullptr : &units.back()));
        if (units.size() == 1) FitNotesBelowFirstLine(f.col, &units.back());
        for (const auto& n : units.back().notes) {
            ++f.noteCount;
            f.noteHeights += n.second->height;
        }
        if (!units.back().para) {
            units.clear();  // the old lines do not match the text: compose the parcel afresh
            f.oldNext = 0;
            f.old.lines = nullptr;
            break;
        }
        ++f.oldNext;
    }
    if (!units.empty()) f.pos = units.back().line.first + units.back().line.length;
}

// A unit standing for a line of the previous composition (its footnotes are composed again: they are placed
// anew with the column).
Impl::Unit Impl::KeptUnit(const Column& col, const InterfacePtr<WaxLine>& line, const Unit* prev) {
    Unit u;
    u.kept = line;
    u.line.first = line->TextOrigin();
    u.line.length = line->GetTextSpan();
    u.para = reader.Get(u.line.first);
    u.baseline = line->GetYPosition();
    u.ascent = line->GetAscent();
    u.descent = line->GetDescent();
    u.leading = line->GetLeading();
    u.available = line->GetWidth(IWaxLine::kAvailableWidth);
    if (u.para && prev && prev->para.get() == u.para.get() && !prev->row)
        u.idx = prev->idx >= 0 ? prev->idx + 1 : -1;
    else
        u.idx = u.para && u.line.first == u.para->start ? 0 : -1;
    if (u.para && !u.para->footnotes.empty()) AddNotes(col, &u);
    return u;
}

// A paragraph with a start position (next column, frame or page) ends a column that holds something; a
// column that cannot honour it stays empty.
bool Impl::StartsElsewhere(FillState& f, const std::shared_ptr<ParaInfo>& para) {
    const bool paraStart = f.pos == para->start && f.row < 0;
    if (!paraStart || para->startPosition == 0) return false;
    if (!f.res.units.empty()) {
        f.forced = true;
        f.broke = true;
        f.cand = Unit();
        f.cand.para = para;
        f.cand.line.first = f.pos;
        f.res.end.pendingStart = para->startPosition >= 2 ? para->startPosition : 0;
        return true;
    }
    if (f.Skips(para->startPosition)) {
        f.res.end.pendingStart = para->startPosition;
        f.res.end.keepViolated = f.in.keepViolated;
        f.leftEmpty = true;
        return true;
    }
    return false;
}

// The next line of `para` with its footnotes, placed when it fits above them.
void Impl::FillLine(FillState& f, const std::shared_ptr<ParaInfo>& para) {
    std::vector<Unit>& units = f.res.units;
    const Unit* prev = units.empty() ? nullptr : &units.back();
    Unit u;
    if (!Slide(f, para, prev, &u)) u = MakeLine(f.col, para, f.pos, prev);
    if (prev && prev->para.get() == para.get() && !prev->row)
        u.idx = prev->idx >= 0 ? prev->idx + 1 : -1;
    else
        u.idx = u.line.first == para->start ? 0 : -1;
    AddNotes(f.col, &u);
    if (units.empty()) FitNotesBelowFirstLine(f.col, &u);
    int32 count = f.noteCount;
    double heights = f.noteHeights;
    for (const auto& n : u.notes) {
        ++count;
        heights += n.second->height;
    }
    const double limit = NotesLimit(f.col, count, heights) - (count > 0 ? para->minSpaceBeforeFootnote : 0);
    const TextIndex next = u.line.first + u.line.length;
    const bool noNotes = u.notes.empty();
    if (!f.PlaceOrBreak(std::move(u), limit)) return;
    f.noteCount = count;
    f.noteHeights = heights;
    f.pos = next;
    if (f.old.lines && !f.rejoined && noNotes && f.noteCount == 0 && next > f.old.changeEnd && next < f.threadEnd)
        RejoinOldLines(f, next);
}

// Past the change, a line that starts and sits where an old one did brings the old ones back.
void Impl::RejoinOldLines(FillState& f, TextIndex next) {
    const std::vector<InterfacePtr<WaxLine>>& old = *f.old.lines;
    std::vector<Unit>& units = f.res.units;
    while (f.oldNext < old.size() && old[f.oldNext]->TextOrigin() < next) ++f.oldNext;
    if (f.oldNext >= old.size() || old[f.oldNext]->TextOrigin() != next || old[f.oldNext]->IsTablePart()) return;
    std::shared_ptr<ParaInfo> np = reader.Get(next);
    if (!np || np->table.IsValid() || (next == np->start && np->startPosition != 0)) return;
    // The probe slides when it can (breaking it again would cost what bringing the old lines back saves).
    Unit probe;
    if (!Slide(f, np, &units.back(), &probe)) probe = MakeLine(f.col, np, next, &units.back());
    const WaxLine& o = *old[f.oldNext];
    const bool same = probe.notes.empty() && np->footnotes.empty() && probe.line.length == o.GetTextSpan() &&
                      std::fabs(probe.baseline - o.GetYPosition()) < 1e-9 &&
                      std::fabs(probe.x + probe.line.origin - o.GetXPosition()) < 1e-9;
    if (!same) return;
    f.rejoined = true;
    for (; f.oldNext < old.size(); ++f.oldNext) {
        const InterfacePtr<WaxLine>& l = old[f.oldNext];
        // Lines an earlier column took leave a gap: the text after it is set again.
        const Unit& last = units.back();
        if (l->IsTablePart() || l->TextOrigin() != last.line.first + last.line.length) break;
        Unit k = KeptUnit(f.col, l, &units.back());
        if (!k.para || !k.para->footnotes.empty()) break;
        units.push_back(std::move(k));
    }
    f.pos = units.back().line.first + units.back().line.length;
}

}  // namespace host::layout
