// Damage: what a change of text, layout or an inline object's size leaves to recompose. A text change damages
// the thread's parcels from the one holding the start of the paragraph before the change; lines after the
// change inside that parcel move with the text. A new layout (frames, columns, wrap) rebuilds the primary
// parcels, keeping those whose areas stayed and their composition.
#include "layout/Composer.h"

#include "layout/ISpread.h"
#include "layout/LayoutInternal.h"
#include "objmodel/IDataBase.h"
#include "text/IStrand.h"

#include <algorithm>
#include <limits>

namespace host::layout {

using Impl = StoryLayout::Impl;

void StoryLayout::DamageAll() {
    fImpl->ForgetSlidingLines();
    fPrimary->firstDamaged = 0;
    fPrimary->changeEnd = std::numeric_limits<TextIndex>::max();
    fPrimary->damageFrom = -1;
    for (auto& [k, t] : fThreads) t->firstDamaged = 0;
    fImpl->reader.Clear();
    fImpl->flowCache.clear();
}

void StoryLayout::CheckLayout() {
    if (fLayoutGen == LayoutGeneration()) return;
    fLayoutGen = LayoutGeneration();
    RebuildPrimaryParcels();
    // A new baseline grid moves every grid-aligned line.
    std::pair<double, double> grid{0, 0};
    if (fDB) {
        InterfacePtr<IBaselineGrid> g(fDB, fDB->GetRootUID(), UseDefaultIID());
        if (g) grid = {g->GetStart().Get(), g->GetIncrement().Get()};
    }
    if (grid != fGrid) {
        fGrid = grid;
        DamageAll();
    }
    fImpl->CheckInlineSizes();
}

void StoryLayout::RebuildPrimaryParcels() {
    fImpl->ForgetSlidingLines();
    std::vector<ParcelArea> areas;
    CollectColumnAreas(fDB, fFrameList, &areas);
    ThreadLayout* t = fPrimary.get();
    std::vector<std::unique_ptr<Parcel>> old;
    old.swap(t->parcels);
    std::unordered_map<uint32, size_t> oldByColumn;  // a column keeps its parcel
    for (size_t i = 0; i < old.size(); ++i) oldByColumn.emplace(old[i]->area.column.Get(), i);
    size_t firstChange = areas.size();
    for (size_t i = 0; i < areas.size(); ++i) {
        std::unique_ptr<Parcel> p;
        if (auto found = oldByColumn.find(areas[i].column.Get()); found != oldByColumn.end())
            p = std::move(old[found->second]);
        if (!p) {
            p = std::make_unique<Parcel>();
            p->kind = ParcelKind::kColumn;
            auto key = fColumnKeys.find(areas[i].column.Get());
            p->key = key != fColumnKeys.end() ? key->second : NewParcelKey();
            fColumnKeys[areas[i].column.Get()] = p->key;
        }
        p->thread = t;
        const bool same = i < old.size() && p->area == areas[i] && !p->damaged && p->start >= 0;
        if (!same && firstChange == areas.size()) firstChange = i;
        if (!(p->area == areas[i])) {
            p->area = areas[i];
            // Its old lines belong to another area (its footnotes and cells move with it).
            p->begin = ParcelEnd{kBeganInOtherArea};
        }
        t->parcels.push_back(std::move(p));
    }
    // Parcels that went: their footnotes and cells are no longer placed.
    for (auto& o : old) {
        if (!o) continue;
        fImpl->Unplace(o.get());
        if (firstChange > t->parcels.size()) firstChange = t->parcels.size();
    }
    if (old.size() != t->parcels.size() && firstChange == areas.size())
        firstChange = std::min(old.size(), areas.size());
    t->Reindex();
    // From a changed parcel on, the composition may differ all the way down: also when text damage before it
    // (or in it) already asks for recomposition, that must not stop where the text's own change ends.
    const bool changed = firstChange < areas.size() || old.size() != areas.size();
    if (changed && firstChange <= t->firstDamaged) {
        t->firstDamaged = firstChange;
        t->changeEnd = std::numeric_limits<TextIndex>::max();
        t->damageFrom = -1;
    } else if (changed) {
        t->changeEnd = std::numeric_limits<TextIndex>::max();
    }
    t->firstDamaged = std::min(t->firstDamaged, t->parcels.size());
    if (t->parcels.empty()) t->firstDamaged = 0;
}

void StoryLayout::Damage(ThreadLayout* t, TextIndex start, TextIndex changeEnd) {
    ITextModel* model = Model();
    if (!t || !model) return;
    fImpl->ForgetSlidingLines();  // offered lines name text positions from before the change
    if (t->kind != ThreadKind::kPrimary) {
        t->firstDamaged = 0;
        const TextIndex anchor = AnchorIndex(model, t->dict, t->kind == ThreadKind::kCell);
        if (anchor >= 0) Damage(fPrimary.get(), anchor, anchor + 2);
        return;
    }
    // From the parcel holding the changed paragraph's start. Lines before that paragraph stay as they are; the
    // column break before it is decided again (keep options look across it), and when the paragraph opens its
    // parcel, that break belongs to the parcel before.
    TextIndex from = start;
    TextIndex ps = -1;
    int32 plen = 0;
    if (model->GetParagraph(start, &ps, &plen)) from = ps;
    // Paragraphs kept with the changed one go where it goes: the break before the first of them is decided again.
    from = KeptChainStart(model, from);
    // The parcels before the first damaged one are composed and in text order: the one holding `from` is found by
    // a binary search. One at or after the first damaged parcel changes nothing, unless that parcel starts with
    // the changed paragraph.
    const size_t limit = std::min(t->firstDamaged, t->parcels.size());
    const auto begin = t->parcels.begin();
    const auto after = std::upper_bound(begin, begin + static_cast<std::ptrdiff_t>(limit), from,
                                        [](TextIndex i, const std::unique_ptr<Parcel>& p) { return i < p->start; });
    size_t idx = after == begin ? 0 : static_cast<size_t>(after - begin) - 1;
    // A damaged parcel still holds the start it had when it was composed: the composed parcel before it may hold
    // that text by now (text pulled back into it), and then the change is that parcel's.
    const Parcel* lastComposed = after == begin ? nullptr : t->parcels[idx].get();
    const bool heldByComposed =
        lastComposed && lastComposed->start >= 0 && from < lastComposed->start + lastComposed->span;
    if (static_cast<size_t>(after - begin) == limit && !heldByComposed && limit < t->parcels.size() &&
        t->parcels[limit]->start >= 0 && t->parcels[limit]->start <= from)
        idx = limit;
    // When the changed paragraph opens its parcel, the break before it is the parcel before's to decide. The first
    // damaged parcel may still hold a start it was composed with before (a query stopped at the composed one
    // before it): it starts where that one ends now.
    if (idx > 0 && idx < t->parcels.size() && (t->parcels[idx]->start == from || t->parcels[idx - 1]->end.next == from))
        --idx;
    // When keep options ended the parcel before early, the lines they moved on may owe that to a paragraph further
    // into this parcel (one kept with the one before it): a change there that takes the keep away lets the parcel
    // before take them back, and the text as it is now no longer shows the chain. That break is decided again.
    else if (idx > 0 && idx < t->parcels.size() && t->parcels[idx - 1]->end.keptBack)
        --idx;
    if (idx < t->firstDamaged) t->firstDamaged = idx;
    t->changeEnd = std::max(t->changeEnd, changeEnd);
    t->NoteChange(from, changeEnd);
    t->damageFrom = t->damageFrom < 0 ? t->damageFrom : std::min(t->damageFrom, from);
    // Footnotes and cells placed in damaged parcels are damaged with them (ThreadLayout::Damaged).
}

void StoryLayout::TextChanged(const ITextModel* model, TextIndex start, int32 length, int32 delta) {
    if (!fModel || model != fModel.get()) return;
    ++fTextStamp;
    fImpl->ForgetSlidingLines();
    // A change that moved text moves every paragraph after it (they are kept by where they start); one that did
    // not (attributes, or text replaced by as much) leaves those it does not reach as they were.
    if (delta != 0)
        fImpl->reader.Invalidate(start);
    else
        fImpl->reader.InvalidateInPlace(start, length);
    auto shift = [&](TextIndex& i) {
        if (i > start) i = std::max(start, i + delta);
    };
    // The primary thread's parcels hold absolute positions: they move with the text. Footnote and cell parcels
    // follow their threads' starts (Parcel::Start): only the one holding the change has lines to move.
    ThreadLayout* t = ThreadAt(start);
    if (!t) t = ThreadAt(std::max(0, start - 1));
    if (t && t->kind != ThreadKind::kPrimary && !t->parcels.empty()) {
        Parcel* p = t->parcels.front().get();
        p->Start();
        for (auto& l : p->lines) {
            const TextIndex origin = l->TextOrigin();
            if (delta != 0 && (origin > start || (delta > 0 && origin == start)))
                l->ShiftText(std::max(start, origin + delta) - origin);
        }
    }
    // The thread's composed flows go whether or not it was ever placed: a note left out for want of room is
    // judged again by its flow's height, which must be that of its text as it now is.
    if (t && t->kind != ThreadKind::kPrimary) fImpl->DropFlows(t->dict, t->key);
    auto shiftThread = [&](ThreadLayout& t) {
        for (auto& p : t.parcels) {
            // Lines are relative to their parcel's start. Where the start moves by the change, so do they;
            // in the parcel holding the change, and in one whose start a deletion swallows, each line moves
            // with its own text.
            const bool holdsChange = p->start >= 0 && p->start <= start && start < p->start + std::max(1, p->span);
            const bool startSwallowed = p->start > start && p->start + delta < start;
            if (delta != 0 && (holdsChange || startSwallowed)) {
                const TextIndex oldStart = p->start;
                TextIndex newStart = oldStart;
                shift(newStart);
                for (auto& l : p->lines) {
                    const TextIndex origin = l->TextOrigin();
                    TextIndex moved = origin;
                    if (origin > start || (delta > 0 && origin == start)) moved = std::max(start, origin + delta);
                    l->ShiftText((moved - newStart) - (origin - oldStart));
                }
            }
            if (p->start >= 0) shift(p->start);
            if (p->begin.next >= 0) shift(p->begin.next);
            if (p->end.next >= 0) shift(p->end.next);
            if (p->start >= 0 && p->end.next >= 0) p->span = std::max(0, p->end.next - p->start);
        }
        if (t.changeEnd >= 0 && t.changeEnd != std::numeric_limits<TextIndex>::max()) shift(t.changeEnd);
        if (t.damageFrom >= 0 && t.damageFrom != std::numeric_limits<TextIndex>::max()) shift(t.damageFrom);
        for (auto& [from, to] : t.changed) {
            shift(from);
            shift(to);
        }
    };
    if (delta != 0) shiftThread(*fPrimary);  // a change of attributes moves nothing
    if (!t) {
        DamageAll();
        return;
    }
    Damage(t, start, start + std::max(0, length));
    // References added or removed renumber the footnotes after them: their marks, as wide as their figures, are
    // set again as far as the last of them (the paragraphs read hold the marks' widths too).
    const TextIndex renumbered = fImpl->reader.Footnotes().TextChanged(start, length, delta);
    if (renumbered >= 0) {
        fImpl->reader.Invalidate(start);
        Damage(fPrimary.get(), start, renumbered + 1);
        fImpl->flowCache.clear();  // the notes' numbers take other room before their text
    }
}

void Impl::CheckInlineSizes() {
    auto& sizes = reader.InlineSizes();
    ITextModel* model = sizes.empty() ? nullptr : Model();
    if (!model) return;
    InterfacePtr<IOwnedItemStrand> owned(
        static_cast<IOwnedItemStrand*>(model->QueryStrand(kOwnedItemStrandBoss, IID_IOWNEDITEMSTRAND)));
    std::vector<TextIndex> changed;
    for (auto it = sizes.begin(); it != sizes.end();) {
        double width = 0, height = 0;
        AnchoredObjectSize(story.fDB, UID(it->first), &width, &height);
        if (it->second == std::make_pair(width, height)) {
            ++it;
            continue;
        }
        const TextIndex at = owned ? owned->GetOwnedItemPosition(UID(it->first)) : -1;
        if (at >= 0) changed.push_back(at);
        it = sizes.erase(it);
    }
    for (TextIndex at : changed) {
        reader.Invalidate(at);
        flowCache.clear();
        story.Damage(story.ThreadAt(at), at, at + 1);
    }
}

}  // namespace host::layout
