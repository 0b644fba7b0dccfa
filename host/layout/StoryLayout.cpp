// A story layout: its threads and parcels, and composition on demand. A query composes the first damaged
// parcels of a thread one at a time (the composer, Composer.h, fills and commits each) only as far as it needs.
#include "layout/Composer.h"

#include "layout/ISpread.h"
#include "layout/ITextFrame.h"
#include "layout/LayoutInternal.h"
#include "objmodel/IDataBase.h"
#include "objmodel/ObjectModel.h"
#include "text/IFootnoteOptions.h"
#include "text/IStyles.h"

#include <algorithm>
#include <limits>

namespace host::layout {

using Impl = StoryLayout::Impl;

namespace {
uint32 gNextKey = 0;
uint64 gLayoutGeneration = 1;
}  // namespace

ParcelKey NewParcelKey() { return ParcelKey(++gNextKey); }
uint64 LayoutGeneration() { return gLayoutGeneration; }
void BumpLayoutGeneration() { ++gLayoutGeneration; }

// ---- Parcels and threads ------------------------------------------------------------------------------------------

Parcel::~Parcel() {
    for (auto& line : lines) line->LeaveParcel();
    for (auto& line : heldLines) line->LeaveParcel();
    if (boss) BindTransientParcel(boss, nullptr);
}

ThreadLayout::~ThreadLayout() {
    if (listBoss) BindTransientList(listBoss, nullptr);
}

bool ThreadLayout::Range(TextIndex* start, TextIndex* end) const {
    ITextModel* model = story ? story->Model() : nullptr;
    if (!model) return false;
    StoryThreadInfo info;
    const bool found = kind == ThreadKind::kPrimary ? model->GetNthStoryThread(0, &info) != 0
                                                    : model->FindStoryThreadByKey(dict, key, &info) != 0;
    if (!found) return false;
    *start = info.start;
    *end = info.end;
    return true;
}

TextIndex Parcel::Start() const {
    if (kind == ParcelKind::kColumn || !thread || !thread->story || start < 0 || thread->story->Ending()) return start;
    const uint64 stamp = thread->story->TextStamp();
    if (startStamp != stamp) {
        TextIndex s = -1, e = -1;
        auto* self = const_cast<Parcel*>(this);
        self->start = thread->Range(&s, &e) ? s : -1;
        self->end.next = self->start >= 0 ? self->start + span : -1;
        startStamp = stamp;
    }
    return start;
}

bool ThreadLayout::Damaged() const {
    if (firstDamaged < parcels.size() || kind == ThreadKind::kPrimary) return firstDamaged < parcels.size();
    const ThreadLayout* primary = story ? story->PrimaryAsItStands() : nullptr;
    if (!primary) return true;
    const Parcel* p = parcels.empty() ? nullptr : parcels.front().get();
    if (!p || !p->placed) return primary->Damaged();
    // The column it was last found in is most likely where it still is (no search on a walk over the lines).
    const size_t hint = p->columnHint;
    int32 column = -1;
    if (hint < primary->parcels.size() && primary->parcels[hint]->area.column == p->area.column)
        column = static_cast<int32>(hint);
    else if ((column = primary->ColumnIndex(p->area.column)) >= 0)
        p->columnHint = static_cast<size_t>(column);
    return column < 0 || static_cast<size_t>(column) >= primary->firstDamaged;
}

bool ThreadLayout::IsDamaged(size_t parcelIndex) const {
    return kind == ThreadKind::kPrimary ? parcelIndex >= firstDamaged : Damaged();
}

Parcel* ThreadLayout::Find(ParcelKey k) const {
    const int32 i = IndexOf(k);
    return i < 0 ? nullptr : parcels[static_cast<size_t>(i)].get();
}

int32 ThreadLayout::IndexOf(ParcelKey k) const {
    const auto found = k.IsValid() ? fByKey.find(k) : fByKey.end();
    return found == fByKey.end() ? -1 : static_cast<int32>(found->second);
}

int32 ThreadLayout::IndexOf(const Parcel* parcel) const {
    if (!parcel || parcel->thread != this) return -1;
    if (parcel->index < parcels.size() && parcels[parcel->index].get() == parcel)
        return static_cast<int32>(parcel->index);
    return IndexOf(parcel->key);
}

int32 ThreadLayout::ColumnIndex(UID column) const {
    const auto found = column.IsValid() ? fByColumn.find(column.Get()) : fByColumn.end();
    return found == fByColumn.end() ? -1 : static_cast<int32>(found->second);
}

Parcel* ThreadLayout::FindColumn(UID column) const {
    const int32 i = ColumnIndex(column);
    return i < 0 ? nullptr : parcels[static_cast<size_t>(i)].get();
}

void ThreadLayout::Reindex() {
    fByKey.clear();
    fByColumn.clear();
    fUnchained.clear();
    for (size_t i = 0; i < parcels.size(); ++i) {
        parcels[i]->index = i;
        fByKey.emplace(parcels[i]->key, i);
        if (parcels[i]->kind == ParcelKind::kColumn && parcels[i]->area.column.IsValid())
            fByColumn.emplace(parcels[i]->area.column.Get(), i);
        CheckChained(i);
    }
}

void ThreadLayout::CheckChained(size_t index) {
    if (index >= parcels.size()) return;
    const Parcel& p = *parcels[index];
    if (p.start >= 0 && (index == 0 || p.begin == parcels[index - 1]->end))
        fUnchained.erase(index);
    else
        fUnchained.insert(index);
}

void ThreadLayout::NoteComposed(size_t index) {
    CheckChained(index);
    CheckChained(index + 1);
}

void ThreadLayout::NoteLinesTaken(size_t index) {
    if (index >= parcels.size()) return;
    parcels[index]->begin = ParcelEnd{kLinesTaken};
    CheckChained(index);
}

void ThreadLayout::NoteChange(TextIndex from, TextIndex to) {
    // Stretches that meet the new one merge with it.
    auto first = std::lower_bound(changed.begin(), changed.end(), from,
                                  [](const auto& stretch, TextIndex at) { return stretch.second < at; });
    auto last = first;
    while (last != changed.end() && last->first <= to) {
        from = std::min(from, last->first);
        to = std::max(to, last->second);
        ++last;
    }
    first = changed.erase(first, last);
    changed.insert(first, {from, to});
}

bool ThreadLayout::Touches(TextIndex start, TextIndex end) const {
    const auto stretch = std::lower_bound(changed.begin(), changed.end(), start,
                                          [](const auto& s, TextIndex at) { return s.second < at; });
    return stretch != changed.end() && stretch->first < end;
}

// ---- StoryLayout ---------------------------------------------------------------------------------------------------

StoryLayout::StoryLayout(IDataBase* db, UID frameList)
    : fDB(db), fFrameList(frameList), fImpl(std::make_unique<Impl>(*this)) {
    fPrimary = std::make_unique<ThreadLayout>();
    fPrimary->story = this;
    fPrimary->kind = ThreadKind::kPrimary;
}

StoryLayout::~StoryLayout() {
    fImpl->ForgetSlidingLines();
    if (fModel && fAttached) fModel->RemoveListener(this);
    fAttached = false;
    fEnding = true;
    fThreads.clear();
    fByOrdinal.clear();
    fPrimary.reset();
}

UID StoryLayout::GetStoryUID() const {
    InterfacePtr<IFrameList> fl(fDB, fFrameList, UseDefaultIID());
    return fl ? fl->GetTextModelUID() : kInvalidUID;
}

ITextModel* StoryLayout::Model() {
    // A story deleted from its database stays in memory while anyone holds it; the layout lets go of it as
    // when it is destroyed, and answers for what the frame list names now (nothing, or the story an undo
    // brings back).
    if (fModel && !::GetDataBase(fModel)) {
        InterfacePtr<ITextModel> deleted(std::move(fModel));
        if (fAttached) deleted->RemoveListener(this);
        ModelGoing(deleted);
        fGone = false;
        DamageAll();
    }
    if (!fModel && !fGone) {
        InterfacePtr<IFrameList> fl(fDB, fFrameList, UseDefaultIID());
        if (!fl) return nullptr;
        fModel = InterfacePtr<ITextModel>(fl->QueryTextModel());
        if (!fModel) return nullptr;
        fImpl->reader.SetModel(fModel);
        fPrimary->dict = fl->GetTextModelUID();
        Attach();
    }
    return fModel;
}

void StoryLayout::Attach() {
    if (fModel && !fAttached) {
        fModel->AddListener(this);
        fAttached = true;
    }
}

void StoryLayout::ModelGoing(const ITextModel* model) {
    fImpl->ForgetSlidingLines();
    fAttached = false;
    fEnding = true;
    fThreads.clear();
    fByOrdinal.clear();
    if (fPrimary) {
        for (auto& p : fPrimary->parcels) {
            for (auto& l : p->lines) l->LeaveParcel();
            p->lines.clear();
        }
    }
    fImpl->reader.SetModel(nullptr);
    fModel.forget();  // the story is being destroyed: its reference is no longer ours to give back
    fGone = true;
    fEnding = false;
}

void StoryLayout::SetStory(UID story) {
    if (fModel && fAttached) fModel->RemoveListener(this);
    fAttached = false;
    fGone = false;
    fModel.reset();
    fThreads.clear();
    fByOrdinal.clear();
    fPrimary->dict = story;
    DamageAll();
}

ThreadLayout* StoryLayout::Primary() {
    Model();
    CheckLayout();
    return fPrimary.get();
}

ThreadLayout* StoryLayout::ThreadOf(UID dict, int32 key) {
    ITextModel* model = Model();
    if (!model) return nullptr;
    if (dict == fPrimary->dict && key == 0) return Primary();
    const uint64 k = (uint64(dict.Get()) << 32) | uint32(key);
    auto it = fThreads.find(k);
    if (it != fThreads.end()) return it->second.get();
    StoryThreadInfo info;
    if (!model->FindStoryThreadByKey(dict, key, &info)) return nullptr;
    auto t = std::make_unique<ThreadLayout>();
    t->story = this;
    t->dict = dict;
    t->key = key;
    const ClassID cls = fDB ? fDB->GetClass(dict) : kInvalidClass;
    t->kind = cls == kTableModelBoss ? ThreadKind::kCell : ThreadKind::kFootnote;
    t->listBoss.reset(CreateObject(kTextParcelListBoss, IID_ITEXTPARCELLIST));
    if (t->listBoss) BindTransientList(t->listBoss, t.get());
    ThreadLayout* raw = t.get();
    fThreads.emplace(k, std::move(t));
    return raw;
}

ThreadLayout* StoryLayout::ThreadAtOrdinal(int32 ordinal) {
    ITextModel* model = Model();
    StoryThreadInfo info;
    if (!model || !model->GetNthStoryThread(ordinal, &info)) return nullptr;
    if (ordinal == 0) return Primary();
    const auto n = static_cast<size_t>(ordinal);
    ThreadLayout* t = n < fByOrdinal.size() ? fByOrdinal[n].thread : nullptr;
    if (!t || t->dict != info.dictUID || t->key != info.key) {
        t = ThreadOf(info.dictUID, info.key);
        if (!t) return nullptr;
        if (n >= fByOrdinal.size()) fByOrdinal.resize(n + 1);
        fByOrdinal[n].thread = t;
        t->ordinal = ordinal;
    }
    fByOrdinal[n].parcel = t->parcels.empty() ? nullptr : t->parcels.front().get();
    return t;
}

namespace {
template <class T>
void Prefetch(const T* p) {
    if (p) __builtin_prefetch(p);
}
}  // namespace

void StoryLayout::PrefetchThreadsAfter(int32 ordinal) const {
    // Each stage reads only what an earlier stage brought in at an earlier thread: the thread and its parcel
    // four threads ahead, the parcel's list of lines three ahead, its first line and its column two ahead.
    const auto at = [&](int32 ahead) {
        const auto n = static_cast<size_t>(ordinal + ahead);
        return n < fByOrdinal.size() ? fByOrdinal[n] : ThreadEntry{};
    };
    const ThreadEntry far = at(4);
    Prefetch(far.thread);
    Prefetch(far.parcel);
    if (const Parcel* p = at(3).parcel) Prefetch(p->lines.data());
    if (const Parcel* p = at(2).parcel; p && !p->lines.empty()) {
        Prefetch(p->lines.front().get());
        if (p->columnHint < fPrimary->parcels.size()) Prefetch(fPrimary->parcels[p->columnHint].get());
    }
}

int32 StoryLayout::OrdinalOf(const ThreadLayout* t) {
    ITextModel* model = Model();
    if (!t || !model) return -1;
    if (t->kind == ThreadKind::kPrimary) return 0;
    StoryThreadInfo info;
    if (t->ordinal > 0 && model->GetNthStoryThread(t->ordinal, &info) && info.dictUID == t->dict && info.key == t->key)
        return t->ordinal;
    if (!model->FindStoryThreadByKey(t->dict, t->key, &info)) return -1;
    t->ordinal = info.ordinal;
    return info.ordinal;
}

ThreadLayout* StoryLayout::ThreadAt(TextIndex index) {
    ITextModel* model = Model();
    if (!model || index < 0) return nullptr;
    StoryThreadInfo info;
    if (!model->FindStoryThread(index, &info)) return nullptr;
    if (info.ordinal == 0) return Primary();
    return ThreadOf(info.dictUID, info.key);
}

void Impl::ReadSettings() {
    IDataBase* db = story.fDB;
    footBefore = footBetween = 0;
    InterfacePtr<IPMUnknown> ws(StyleUtils::QueryWorkspace(db));
    if (InterfacePtr<IFootnoteOptions> fo(ws, UseDefaultIID()); fo) {
        footBefore = std::max(0.0, fo->GetSpaceBeforeFirstFootnote().Get());
        footBetween = std::max(0.0, fo->GetSpaceBetweenFootnotes().Get());
    }
    gridStart = gridIncrement = 0;
    if (db) {
        InterfacePtr<IBaselineGrid> grid(db, db->GetRootUID(), UseDefaultIID());
        if (grid) {
            gridStart = grid->GetStart();
            gridIncrement = grid->GetIncrement();
        }
    }
}

bool StoryLayout::ComposeNext(ThreadLayout* t) {
    ITextModel* model = Model();
    const size_t i = t->firstDamaged;
    if (!model || i >= t->parcels.size()) return false;
    TextIndex ts = 0, te = 0;
    if (!t->Range(&ts, &te)) return false;
    fImpl->ReadSettings();
    ParcelEnd in;
    if (i == 0)
        in.next = ts;
    else
        in = t->parcels[i - 1]->end;
    if (in.next < ts) in.next = ts;
    Parcel* p = t->parcels[i].get();
    const ParcelEnd oldEnd = p->end;
    const bool wasComposed = p->start >= 0;
    // The parcel's old lines can be reused when it holds no table: those before the damage when it starts as
    // before, and those after the change when a new line meets them.
    const bool reuse = wasComposed && p->tableParts.empty() && t->damageFrom >= 0;
    // Past a change, lines that only move keep their breaks (ComposeSlide.cpp).
    const bool slide =
        t->kind == ThreadKind::kPrimary && t->changeEnd >= 0 && t->changeEnd != std::numeric_limits<TextIndex>::max();
    fImpl->slideThread = slide ? t : nullptr;
    fImpl->offeredThrough = i;
    if (slide && wasComposed) fImpl->OfferLines(*p);
    // A change that shortens the text before pulls the next column's lines back into this one: they slide too
    // (and those of the columns after it, when it pulls back more: see OfferLinesThrough).
    if (slide && i + 1 < t->parcels.size() && t->parcels[i + 1]->start >= 0) {
        fImpl->OfferLines(*t->parcels[i + 1]);
        fImpl->offeredThrough = i + 1;
    }
    const TextIndex keepBefore = reuse && p->begin == in ? t->damageFrom : -1;
    std::vector<InterfacePtr<WaxLine>> old;
    if (reuse) old = p->lines;
    auto fill = fImpl->Fill(t, i, in, te, Impl::OldLines{reuse ? &old : nullptr, keepBefore, t->changeEnd});
    old.clear();  // the units hold the lines they keep: the parcel holds the others alone again (see Commit)
    fImpl->Commit(t, i, in, std::move(fill));
    fImpl->GiveBackUnits(std::move(fill.units));
    t->NoteComposed(i);
    ++fComposedParcels;
    t->firstDamaged = i + 1;
    // Past the change, the same end state means the parcels that follow are still right (a change that ends
    // where the parcel ends lies in the next parcel's first line too: a deletion there) ...
    if (wasComposed && p->end == oldEnd && p->end.next > t->changeEnd && t->changeEnd >= 0) {
        // ... provided each of them was composed from the end of the one before (a query that stopped early
        // may have left a later parcel composed from an end that has changed since).
        if (t->ChainedAfter(i)) t->firstDamaged = t->parcels.size();
    }
    if (t->firstDamaged >= t->parcels.size()) {
        fImpl->ForgetSlidingLines();
        t->changeEnd = -1;
        t->changed.clear();
        t->damageFrom = std::numeric_limits<TextIndex>::max();
    }
    return true;
}

void StoryLayout::ComposeThrough(ThreadLayout* t, TextIndex index) {
    if (!t) return;
    if (t->kind == ThreadKind::kPrimary) {
        ComposePrimaryThrough(t, index, nullptr);
        return;
    }
    ITextModel* model = Model();
    const TextIndex anchor = model ? AnchorIndex(model, t->dict, t->kind == ThreadKind::kCell) : -1;
    if (anchor < 0) return;
    // A footnote is placed with the line of its reference; a cell with its row, in the column that places the row,
    // not after the rest of the table (a long table's later columns wait until they are asked about).
    if (t->kind == ThreadKind::kCell)
        ComposePrimaryThrough(Primary(), anchor + 1, t);
    else
        ComposePrimaryThrough(Primary(), anchor, nullptr);
}

void StoryLayout::ComposePrimaryThrough(ThreadLayout* t, TextIndex index, const ThreadLayout* placing) {
    if (!t) return;
    CheckLayout();
    while (t->firstDamaged < t->parcels.size() && !(placing && !placing->Damaged())) {
        const size_t i = t->firstDamaged;
        TextIndex ts = 0, te = 0;
        if (!t->Range(&ts, &te)) return;
        const TextIndex start = i == 0 ? ts : t->parcels[i - 1]->end.next;
        if (start > index && i > 0) break;
        if (!ComposeNext(t)) break;
    }
}

void StoryLayout::ComposeThroughParcel(ThreadLayout* t, ParcelKey key) {
    if (!t) return;
    if (t->kind != ThreadKind::kPrimary) {
        if (t->Find(key) || t->parcels.empty()) ComposeAll(t);
        return;
    }
    CheckLayout();  // a new layout may place the parcel elsewhere in the list
    const int32 idx = t->IndexOf(key);
    if (idx >= 0) ComposeThroughParcel(t, static_cast<size_t>(idx));
}

void StoryLayout::ComposeThroughParcel(ThreadLayout* t, size_t parcelIndex) {
    if (!t || parcelIndex >= t->parcels.size()) return;
    if (t->kind != ThreadKind::kPrimary) {
        ComposeAll(t);
        return;
    }
    CheckLayout();  // a new layout keeps the list's order (a parcel past its end is left alone)
    while (t->firstDamaged <= parcelIndex && t->firstDamaged < t->parcels.size())
        if (!ComposeNext(t)) break;
}

void StoryLayout::ComposeAll(ThreadLayout* t) {
    if (!t) return;
    if (t->kind != ThreadKind::kPrimary) {
        TextIndex s, e;
        if (t->Range(&s, &e)) ComposeThrough(t, s);
        return;
    }
    CheckLayout();
    while (t->firstDamaged < t->parcels.size())
        if (!ComposeNext(t)) break;
}

void StoryLayout::ComposeEverything() { ComposeAll(Primary()); }
}  // namespace host::layout
