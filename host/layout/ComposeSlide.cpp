// Sliding: when a change moves the lines after it (a paragraph gained or lost a line), the paragraphs that follow
// keep their line breaks. Recomposition offers the lines it lets go of, and those of the next columns (text that the
// change pulls back); a later line that starts at the same text index, in a paragraph that no change touched since
// the lines were composed, at the same width and with no wrap in either column, takes one of them as it is, moved
// to its new place, instead of being broken again. Lines holding an inline object are set anew (the object's size
// may have changed); a footnote reference's mark keeps its width, since a change that renumbers references counts
// as changed text as far as the last of them. Everything that depends on the column (stacking, the baseline grid,
// keeps, footnotes) is worked out for a slid line as for a new one.
#include "layout/Composer.h"

#include <algorithm>
#include <cmath>

namespace host::layout {

using Impl = StoryLayout::Impl;

void Impl::OfferLines(const Parcel& p) {
    // A parcel whose area changed holds lines set for the old one; lines beside a wrap may be narrowed or moved.
    if (p.begin.next == kBeganInOtherArea || !p.area.exclusions.empty()) return;
    sliding.erase(sliding.begin(), sliding.begin() + static_cast<std::ptrdiff_t>(slidingFrom));
    slidingFrom = 0;
    const double left = p.area.bounds.Left();
    for (const auto& l : p.lines) {
        if (l->IsTablePart()) continue;
        SlidingLine offered{l->TextOrigin(), l, l->GetXPosition().Get() - left};
        // Lines come in text order, mostly after those offered already (a parcel offered again holds the same).
        if (sliding.empty() || sliding.back().origin < offered.origin) {
            sliding.push_back(std::move(offered));
            continue;
        }
        const auto at = std::lower_bound(sliding.begin(), sliding.end(), offered.origin,
                                         [](const SlidingLine& s, TextIndex origin) { return s.origin < origin; });
        if (at->origin == offered.origin)
            *at = std::move(offered);
        else
            sliding.insert(at, std::move(offered));
    }
}

Impl::SlidingLine* Impl::OfferedAt(TextIndex origin) {
    const auto at = std::lower_bound(sliding.begin() + static_cast<std::ptrdiff_t>(slidingFrom), sliding.end(), origin,
                                     [](const SlidingLine& s, TextIndex o) { return s.origin < o; });
    return at != sliding.end() && at->origin == origin && at->line ? &*at : nullptr;
}

void Impl::OfferLinesThrough(TextIndex pos) {
    if (!slideThread) return;
    const auto& parcels = slideThread->parcels;
    for (size_t n = offeredThrough + 1; n < parcels.size(); ++n) {
        const Parcel& q = *parcels[n];
        if (q.start < 0 || q.start > pos) break;
        OfferLines(q);
        offeredThrough = n;
    }
}

bool Impl::Slide(const FillState& f, const std::shared_ptr<ParaInfo>& para, const Unit* prev, Unit* u) {
    if (!slideThread || slideThread->Touches(para->start, para->end) || para->table.IsValid() ||
        !f.col.exclusions->empty())
        return false;
    // Lines before the column's text are behind it.
    while (slidingFrom < sliding.size() && sliding[slidingFrom].origin < f.pos) ++slidingFrom;
    if (slidingFrom == sliding.size()) OfferLinesThrough(f.pos);
    const SlidingLine* found = OfferedAt(f.pos);
    if (!found) return false;
    const WaxLine& l = *found->line;
    const double width = std::max(1.0, f.col.right - f.col.left);
    const TextIndex end = f.pos + l.GetTextSpan();
    if (l.IsTablePart() || l.GetTextSpan() <= 0 || l.TextOrigin() != f.pos || end > para->end ||
        std::fabs(l.GetWidth(IWaxLine::kAvailableWidth).Get() - width) > 1e-9 || para->HoldsInline(f.pos, end) ||
        (l.IsFirstLineOfParagraph() != 0) != (f.pos == para->start) ||
        (l.IsLastLineOfParagraph() != 0) != (end >= para->end))
        return false;
    u->para = para;
    u->kept = found->line;
    u->slid = true;
    u->line.first = f.pos;
    u->line.length = l.GetTextSpan();
    u->line.origin = found->offset;
    u->line.width = l.GetWidth(IWaxLine::kContentWidth).Get();
    u->line.ascent = l.GetAscent().Get();
    u->line.descent = l.GetDescent().Get();
    u->ascent = u->line.ascent > 0 ? u->line.ascent : para->Ascent();
    u->descent = u->line.descent > 0 ? u->line.descent : para->Descent();
    // The line's largest point size only counts when no run gives a leading (its runs are read only then).
    u->leading = para->RunsLeading(f.pos, u->line.length);
    if (u->leading <= 0) {
        for (const auto& r : l.Runs()) u->line.maxPointSize = std::max(u->line.maxPointSize, r.PointSize());
        u->leading = para->LineLeading(u->line);
    }
    StackLine(f.col, *para, f.pos, prev, f.col.top, 0, u);
    u->x = f.col.left;
    u->available = width;
    return true;
}

void Impl::PlaceSlidLines(Parcel* p, const std::vector<Unit>& units) {
    std::vector<Parcel*> sources;  // the columns lines were pulled back from
    for (const Unit& u : units) {
        if (!u.slid) continue;
        if (Parcel* from = u.kept->GetParcel();
            from && from != p && std::find(sources.begin(), sources.end(), from) == sources.end())
            sources.push_back(from);
        u.kept->MoveTo(p, u.line.first, u.x + u.line.origin, u.baseline, u.leading);
        if (SlidingLine* offered = OfferedAt(u.line.first); offered && offered->line.get() == u.kept.get())
            offered->line.reset();
    }
    // A line pulled back from a later column belongs to this one alone from now on. That column no longer holds
    // what it was composed with (the lines it has left may not even follow each other): when a query stops
    // before it, a later composition that ends this one where it ended before must not take it as right.
    for (Parcel* from : sources) {
        std::erase_if(from->lines, [from](const InterfacePtr<WaxLine>& l) { return l->GetParcel() != from; });
        if (from->thread) from->thread->NoteLinesTaken(static_cast<size_t>(from->thread->IndexOf(from)));
    }
}

}  // namespace host::layout
