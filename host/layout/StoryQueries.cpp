// Answers of a story layout: the parcel and line holding a text index, the overset start, the lines before and
// after a line in story order, the parts of a table. Each composes only as far as it needs.
#include "layout/Composer.h"

#include "layout/LayoutInternal.h"

#include <algorithm>

namespace host::layout {

Parcel* StoryLayout::ParcelContaining(ThreadLayout* t, TextIndex index) {
    if (!t || index < 0) return nullptr;
    TextIndex ts, te;
    if (!t->Range(&ts, &te) || index < ts || index >= te) return nullptr;
    ComposeThrough(t, index);
    if (t->kind != ThreadKind::kPrimary) {
        if (t->parcels.empty()) return nullptr;
        Parcel* p = t->parcels.front().get();
        return p->placed && index >= p->Start() && index < p->Start() + p->span ? p : nullptr;
    }
    const size_t limit = std::min(t->firstDamaged, t->parcels.size());
    auto begin = t->parcels.begin(), end = t->parcels.begin() + static_cast<std::ptrdiff_t>(limit);
    auto it =
        std::upper_bound(begin, end, index, [](TextIndex i, const std::unique_ptr<Parcel>& p) { return i < p->start; });
    while (it != begin) {
        --it;
        Parcel* p = it->get();
        if (p->start < 0) continue;
        if (index >= p->start && index < p->start + p->span) return p;
        if (p->span > 0) break;
    }
    return nullptr;
}

TextIndex StoryLayout::OversetStart(ThreadLayout* t) {
    if (!t) return -1;
    TextIndex ts, te;
    if (!t->Range(&ts, &te)) return -1;
    ComposeAll(t);
    if (t->kind != ThreadKind::kPrimary) {
        if (t->parcels.empty() || !t->parcels.front()->placed) return ts;
        const Parcel* p = t->parcels.front().get();
        return p->Start() + p->span < te ? p->Start() + p->span : -1;
    }
    if (t->parcels.empty()) return te > ts ? ts : -1;
    const TextIndex end = t->parcels.back()->end.next;
    return end >= 0 && end < te ? end : -1;
}

WaxLine* StoryLayout::LineAt(TextIndex index, Parcel** parcelOut, size_t* lineOut) {
    ThreadLayout* t = ThreadAt(index);
    Parcel* p = ParcelContaining(t, index);
    if (!p) return nullptr;
    const TextIndex rel = index - p->Start();
    auto it = std::upper_bound(p->lines.begin(), p->lines.end(), rel,
                               [](TextIndex r, const InterfacePtr<WaxLine>& l) { return r < l->RelStart(); });
    while (it != p->lines.begin()) {
        --it;
        WaxLine* line = it->get();
        if (rel >= line->RelStart() && rel < line->RelStart() + std::max(1, line->GetTextSpan())) {
            if (parcelOut) *parcelOut = p;
            if (lineOut) *lineOut = static_cast<size_t>(it - p->lines.begin());
            return line;
        }
        if (line->GetTextSpan() > 0) break;
    }
    return nullptr;
}

namespace {

// Asks the processor to load the start of `line` (its text range, parcel and count) into the cache.
void Prefetch(const WaxLine* line) {
    __builtin_prefetch(line);
    __builtin_prefetch(reinterpret_cast<const char*>(line) + 64);
}

// The parcel holding `line`, with the line's index there and its text origin (read first: finding the parcel
// may compose, which can replace the line; the line now at its text then stands for it); nil for no line or one
// the layout does not hold. The middle parts of a table hold no text and start where the next part does: a line
// the layout still holds is found by itself, not by its text.
Parcel* ParcelOfLine(StoryLayout& layout, const WaxLine* line, size_t* index, TextIndex* origin) {
    if (!line) return nullptr;
    // A line of a parcel that is composed and up to date is where it says it is: no search (a walk over every
    // line then costs the same per line however long the story).
    if (layout.IsCurrent(line)) {
        *origin = line->TextOrigin();
        *index = line->Index();
        return line->GetParcel();
    }
    *origin = line->TextOrigin();
    Parcel* p = nullptr;
    WaxLine* at = layout.LineAt(*origin, &p, index);
    if (!at) return nullptr;
    Parcel* own = line->GetParcel();
    if (at == line || !own) return p;
    const auto found = std::find_if(own->lines.begin(), own->lines.end(),
                                    [line](const InterfacePtr<WaxLine>& l) { return l.get() == line; });
    if (found == own->lines.end()) return p;
    *index = static_cast<size_t>(found - own->lines.begin());
    return own;
}

}  // namespace

bool StoryLayout::IsCurrent(const WaxLine* line) {
    if (!Model()) return false;
    CheckLayout();
    Parcel* p = line->GetParcel();
    ThreadLayout* t = p ? p->thread : nullptr;
    const int32 i = t ? t->IndexOf(p) : -1;
    return i >= 0 && !t->IsDamaged(static_cast<size_t>(i)) && !p->damaged && line->Index() < p->lines.size() &&
           p->lines[line->Index()].get() == line;
}

WaxLine* StoryLayout::NextLine(const WaxLine* line) {
    size_t li = 0;
    TextIndex origin = -1;
    Parcel* p = ParcelOfLine(*this, line, &li, &origin);
    if (!p) return nullptr;
    if (li + 1 < p->lines.size()) {
        // A walk over the lines asks for the one after next soon: start bringing it in now, so that the lines of a
        // long story cost the same per line as those of a short one.
        if (li + 2 < p->lines.size()) Prefetch(p->lines[li + 2].get());
        return p->lines[li + 1].get();
    }
    ThreadLayout* t = p->thread;
    const int32 pi = t->IndexOf(p);
    for (size_t j = static_cast<size_t>(pi) + 1; pi >= 0 && j < t->parcels.size(); ++j) {
        ComposeThroughParcel(t, j);
        if (j < t->parcels.size() && !t->parcels[j]->lines.empty()) return t->parcels[j]->lines.front().get();
    }
    // The next thread in story order.
    ITextModel* model = Model();
    const int32 ordinal = OrdinalOfLine(t, origin);
    if (!model || ordinal < 0) return nullptr;
    for (int32 n = ordinal + 1; n < model->CountStoryThreads(); ++n) {
        if (WaxLine* l = FirstLineOfThread(n)) return l;
    }
    return nullptr;
}

int32 StoryLayout::OrdinalOfLine(const ThreadLayout* t, TextIndex origin) {
    const int32 ordinal = OrdinalOf(t);
    if (ordinal >= 0) return ordinal;
    ITextModel* model = Model();
    StoryThreadInfo info;
    return model && model->FindStoryThread(origin, &info) ? info.ordinal : -1;
}

WaxLine* StoryLayout::FirstLineOfThread(int32 ordinal) {
    // A footnote or cell placed in a column that is up to date: its first line is its parcel's first.
    PrefetchThreadsAfter(ordinal);
    if (ThreadLayout* t = ThreadAtOrdinal(ordinal); t && t->kind != ThreadKind::kPrimary && !t->parcels.empty()) {
        const Parcel* p = t->parcels.front().get();
        if (p->placed && p->span > 0 && !p->lines.empty() && !t->Damaged()) {
            WaxLine* first = p->lines.front().get();
            if (first->RelStart() == 0 && first->GetTextSpan() > 0) return first;
        }
    }
    ITextModel* model = Model();
    StoryThreadInfo info;
    return model && model->GetNthStoryThread(ordinal, &info) ? LineAt(info.start) : nullptr;
}

WaxLine* StoryLayout::PrevLine(const WaxLine* line) {
    size_t li = 0;
    TextIndex origin = -1;
    Parcel* p = ParcelOfLine(*this, line, &li, &origin);
    if (!p) return nullptr;
    if (li > 0) return p->lines[li - 1].get();
    ThreadLayout* t = p->thread;
    const int32 pi = t->IndexOf(p);
    for (int32 j = pi - 1; j >= 0; --j)
        if (!t->parcels[static_cast<size_t>(j)]->lines.empty())
            return t->parcels[static_cast<size_t>(j)]->lines.back().get();
    ITextModel* model = Model();
    StoryThreadInfo info;
    if (!model || !model->FindStoryThread(origin, &info)) return nullptr;
    for (int32 n = info.ordinal - 1; n >= 0; --n) {
        StoryThreadInfo prev;
        if (!model->GetNthStoryThread(n, &prev)) break;
        // The last composed line of that thread.
        for (TextIndex i = prev.end - 1; i >= prev.start;) {
            Parcel* pp = nullptr;
            if (WaxLine* l = LineAt(i, &pp)) return l;
            ThreadLayout* pt = ThreadAt(prev.start);
            const TextIndex overset = OversetStart(pt);
            if (overset < 0 || overset <= prev.start) break;
            i = overset - 1;
        }
    }
    return nullptr;
}

std::vector<TablePart> StoryLayout::TablePartsOf(UID table) {
    std::vector<TablePart> parts;
    ITextModel* model = Model();
    if (!model) return parts;
    const TextIndex anchor = AnchorIndex(model, table, true);
    if (anchor < 0) return parts;
    ThreadLayout* t = Primary();
    ComposeThrough(t, anchor + 1);
    for (size_t i = 0; i < std::min(t->firstDamaged, t->parcels.size()); ++i)
        for (const TablePart& part : t->parcels[i]->tableParts)
            if (part.table == table) parts.push_back(part);
    return parts;
}

}  // namespace host::layout
