// Committing a filled column: its units become the parcel's wax lines (lines reused from the previous
// composition stay as they are), consecutive rows of a table make one table part with its cells placed as
// cell parcels, and the footnotes of its lines go to the column's bottom as footnote parcels.
#include "layout/Composer.h"

#include "layout/LayoutInternal.h"
#include "objmodel/ObjectModel.h"

#include <algorithm>

namespace host::layout {

using Impl = StoryLayout::Impl;

void Impl::Commit(ThreadLayout* t, size_t index, const ParcelEnd& in, FillResult&& fill) {
    Parcel* p = t->parcels[index].get();
    // The footnotes and cells of the column keep their lines until it is known whether they go where they were.
    const std::vector<Parcel*> held = Unplace(p, true);
    DropLines(p, fill.units);
    p->start = in.next;
    PlaceSlidLines(p, fill.units);
    // Reused lines keep the text they hold: their offsets follow the parcel's new start.
    for (const Unit& u : fill.units)
        if (u.kept) u.kept->SetTextOrigin(u.line.first);
    p->begin = in;
    p->end = fill.end;
    p->span = std::max(0, fill.end.next - in.next);
    p->damaged = false;

    std::vector<std::pair<UID, std::shared_ptr<Flow>>> notes;
    for (size_t i = 0; i < fill.units.size(); ++i) {
        Unit& u = fill.units[i];
        const bool violated = i == 0 && in.keepViolated;
        if (!u.kept && u.row) {
            i = CommitTablePart(p, fill.units, i, violated);
            continue;
        }
        if (u.kept) {
            if (u.slid) u.kept->SetKeepsViolated(violated);
            p->lines.push_back(u.kept);
        } else
            CommitLine(p, u, violated);
        for (auto& n : u.notes) notes.push_back(n);
    }
    for (size_t i = 0; i < p->lines.size(); ++i) p->lines[i]->SetIndex(i);
    if (!notes.empty()) PlaceFootnotes(p, notes);
    for (Parcel* gone : held) DropHeldLines(gone);  // not placed here again
    LetGoOfUnplacedNotes(fill.units);
}

// A footnote goes only in the column that holds its reference. One whose reference a line of this column holds
// but that did not fit here is placed nowhere; where an earlier composition (a repair tried and rolled back) set
// it in another column, it leaves that column now, which composes again without it, rather than when that
// column's turn comes: until then it would stand as placed there, and the room it took there as taken.
void Impl::LetGoOfUnplacedNotes(const std::vector<Unit>& units) {
    for (const Unit& u : units) {
        if (u.row || !u.para) continue;
        const TextIndex end = u.line.first + u.line.length;
        for (const auto& [at, ref] : u.para->footnotes) {
            if (at < u.line.first || at >= end) continue;
            const bool here =
                std::any_of(u.notes.begin(), u.notes.end(), [&](const auto& n) { return n.first == ref; });
            ThreadLayout* nt = here ? nullptr : story.ThreadOf(ref, 0);
            Parcel* note = nt && !nt->parcels.empty() ? nt->parcels.front().get() : nullptr;
            if (!note || !note->placed) continue;
            if (ThreadLayout* primary = story.PrimaryAsItStands()) {
                const int32 from = primary->ColumnIndex(note->area.column);
                if (from >= 0) primary->NoteLinesTaken(static_cast<size_t>(from));
            }
            DropHeldLines(note);
            for (auto& l : note->lines) l->LeaveParcel();
            note->lines.clear();
            note->placed = false;
            note->span = 0;
        }
    }
}

// The parcel's previous lines go before its new ones are made (so that these reuse the memory those leave), but
// for those the units keep.
void Impl::DropLines(Parcel* p, const std::vector<Unit>& units) {
    const bool anyKept = std::any_of(units.begin(), units.end(), [](const Unit& u) { return u.kept; });
    for (auto& l : p->lines) {
        bool reused = false;
        for (size_t i = 0; anyKept && !reused && i < units.size(); ++i) reused = units[i].kept.get() == l.get();
        if (!reused) l->LeaveParcel();
    }
    p->lines.clear();
}

void Impl::CommitLine(Parcel* p, Unit& u, bool violated) {
    const bool first = u.line.first == u.para->start;
    const bool last = u.line.first + u.line.length >= u.para->end;
    InterfacePtr<WaxLine> w(new WaxLine(p, std::move(u.line), u.x, u.baseline, u.leading, u.available));
    w->SetParagraphEnds(first, last);
    if (violated) w->SetKeepsViolated(true);
    p->lines.push_back(std::move(w));
}

// Consecutive rows of one table, from units[i], make one part: one wax line and its cells. Answers the index of
// the part's last row.
size_t Impl::CommitTablePart(Parcel* p, const std::vector<Unit>& units, size_t i, bool violated) {
    const Unit& u = units[i];
    size_t j = i;
    while (j + 1 < units.size() && units[j + 1].row && units[j + 1].para.get() == u.para.get()) ++j;
    const Unit& last = units[j];
    const ParaInfo& para = *u.para;
    InterfacePtr<ITableModel> tm(story.fDB, para.table, UseDefaultIID());
    const int32 rows = tm ? tm->GetRowCount() : 0;
    const bool firstPart = u.idx == 0, lastPart = last.idx + 1 >= rows;
    const TextIndex origin = firstPart ? para.start : para.start + 1;
    const int32 span = (firstPart ? 1 : 0) + (lastPart ? std::max(0, para.end - para.start - 1) : 0);
    double width = 0;
    for (double w : u.cellWidth) width += w;
    const double left = p->area.bounds.Left();
    InterfacePtr<WaxLine> w(new WaxLine(p, origin, span, left, last.Bottom(), width, last.Bottom() - u.top));
    w->SetParagraphEnds(firstPart, lastPart);
    if (violated) w->SetKeepsViolated(true);
    p->lines.push_back(std::move(w));
    p->tableParts.push_back(TablePart{para.table, p->key, u.idx, last.idx - u.idx + 1});
    for (size_t r = i; r <= j; ++r) PlaceCells(p, units[r], tm, para.table);
    return j;
}

// The cells of a row, placed as cell parcels inside their insets.
void Impl::PlaceCells(Parcel* p, const Unit& row, ITableModel* tm, UID table) {
    const double inset = tm ? std::max(0.0, tm->GetCellInset().Get()) : 0;
    for (size_t c = 0; c < row.cells.size(); ++c) {
        const int32 key = tm ? tm->GetCellThreadKey(GridAddress{row.idx, static_cast<int32>(c)}) : -1;
        if (key < 0) continue;
        Parcel* cp = TransientParcel(table, key, ParcelKind::kCell);
        if (!cp) continue;
        PMRect cell(row.cellLeft[c] + inset, row.top + inset, row.cellLeft[c] + row.cellWidth[c] - inset,
                    row.top + row.height - inset);
        PlaceFlow(cp, row.cells[c], p->area, cell, 0);
        p->children.emplace_back(table, key);
    }
}

// Footnotes at the bottom of the column, in reference order.
void Impl::PlaceFootnotes(Parcel* p, const std::vector<std::pair<UID, std::shared_ptr<Flow>>>& notes) {
    const ParcelArea& area = p->area;
    const double left = area.bounds.Left(), right = area.bounds.Right(), bottom = area.bounds.Bottom();
    double heights = 0;
    for (const auto& n : notes) heights += n.second->height;
    const double height = FootArea(static_cast<int32>(notes.size()), heights);
    double y = FootBottom(area.exclusions, left, right, bottom, height) - height + footBefore;
    for (const auto& [ref, flow] : notes) {
        Parcel* fp = TransientParcel(ref, 0, ParcelKind::kFootnote);
        if (!fp) continue;
        PlaceFlow(fp, flow, area, PMRect(left, y, right, y + flow->height), 0);
        p->children.emplace_back(ref, 0);
        y += flow->height + footBetween;
    }
}

// The parcel of a footnote or cell thread (made on first use, with its object in memory).
Parcel* Impl::TransientParcel(UID dict, int32 key, ParcelKind kind) {
    ThreadLayout* t = story.ThreadOf(dict, key);
    if (!t) return nullptr;
    if (t->parcels.empty()) {
        auto p = std::make_unique<Parcel>();
        p->key = NewParcelKey();
        p->kind = kind;
        p->thread = t;
        p->boss.reset(
            CreateObject(kind == ParcelKind::kFootnote ? kFootnoteParcelBoss : kTableCellParcelBoss, IID_IPARCEL));
        if (p->boss) BindTransientParcel(p->boss, p.get());
        t->parcels.push_back(std::move(p));
        t->Reindex();
    }
    return t->parcels.front().get();
}

void Impl::PlaceFlow(Parcel* p, const std::shared_ptr<Flow>& composed, const ParcelArea& columnArea,
                     const PMRect& bounds, double yOffset) {
    const Flow& flow = *composed;
    // A footnote or cell that another column holds goes from it: that column must be composed again, even where
    // the columns before it end as they did, or it would keep the row or reference while the note or cell is
    // here, and leave it unplaced once this column lets it go (an attempt rolled back before the other column
    // was composed).
    if (p->placed && !(p->area.column == columnArea.column))
        if (ThreadLayout* primary = story.PrimaryAsItStands()) {
            const int32 from = primary->ColumnIndex(p->area.column);
            if (from >= 0) primary->NoteLinesTaken(static_cast<size_t>(from));
        }
    for (auto& l : p->lines) l->LeaveParcel();
    p->lines.clear();
    ParcelArea area = columnArea;
    area.exclusions.clear();
    area.bounds = bounds;
    TextIndex s, e;
    const TextIndex start = p->thread->Range(&s, &e) ? s : -1;
    // The lines held from the column's last commit are these very lines when the flow and its place are the same.
    const bool same = !p->heldLines.empty() && p->placedFlow.get() == composed.get() && p->placedOffset == yOffset &&
                      p->area == area && p->start == start;
    if (same) p->lines.swap(p->heldLines);
    DropHeldLines(p);
    p->placedFlow = composed;
    p->placedOffset = yOffset;
    p->area = std::move(area);
    p->start = start;
    p->startStamp = story.TextStamp();
    p->span = p->start >= 0 ? std::max(0, flow.end - flow.origin) : 0;
    const TextIndex moved = p->start >= 0 ? p->start - flow.origin : 0;  // since the flow was composed
    for (size_t i = same ? flow.lines.size() : 0; i < flow.lines.size(); ++i) {
        const FlowLine& fl = flow.lines[i];
        ++story.fPlacedFlowLines;
        host::font::Line copy = fl.line;
        copy.first += moved;
        for (auto& run : copy.runs) run.firstIndex += moved;
        InterfacePtr<WaxLine> w(new WaxLine(p, std::move(copy), bounds.Left() + fl.x,
                                            bounds.Top() + yOffset + fl.baseline, fl.leading, fl.available));
        w->SetParagraphEnds(fl.first, fl.last);
        w->SetIndex(p->lines.size());
        p->lines.push_back(std::move(w));
    }
    p->end.next = p->start + p->span;
    p->damaged = false;
    p->placed = true;
    p->thread->firstDamaged = p->thread->parcels.size();
    p->thread->changeEnd = -1;
    p->thread->changed.clear();
}

std::vector<Parcel*> Impl::Unplace(Parcel* column, bool hold) {
    std::vector<Parcel*> held;
    for (const auto& [dict, key] : column->children) {
        ThreadLayout* t = story.ThreadOf(dict, key);
        if (!t || t->parcels.empty()) continue;
        Parcel* p = t->parcels.front().get();
        if (p->area.column != column->area.column) continue;  // placed elsewhere since
        DropHeldLines(p);
        if (hold && !p->lines.empty()) {
            p->heldLines.swap(p->lines);
            held.push_back(p);
        }
        for (auto& l : p->lines) l->LeaveParcel();
        p->lines.clear();
        p->placed = false;
        p->span = 0;
    }
    column->children.clear();
    column->tableParts.clear();
    return held;
}

void Impl::DropHeldLines(Parcel* p) {
    for (auto& l : p->heldLines) l->LeaveParcel();
    p->heldLines.clear();
}

}  // namespace host::layout
