// Parcel lists, parcels, tilers, parcel containers and the footnote layout: the interfaces through which
// the plug-ins read a story's composition.
#include "layout/IHierarchy.h"
#include "layout/IParcel.h"
#include "layout/ITextFrame.h"
#include "layout/IWaxStrand.h"
#include "layout/LayoutInternal.h"
#include "objmodel/HostClasses.h"
#include "objmodel/IDataBase.h"
#include "objmodel/ObjectModel.h"
#include "text/IStoryThreads.h"
#include "text/ITextModel.h"

#include <algorithm>

namespace host::layout {

namespace {

// ---- ITextParcelList ----

class TextParcelList final : public CPMUnknown<ITextParcelList> {
public:
    explicit TextParcelList(IPMUnknown* boss) : CPMUnknown<ITextParcelList>(boss) {}

    // The bound thread wins. Without one, the thread is found only when this boss also answers
    // IFrameList: the story layout is looked up by this object's own UID, and its primary thread
    // is used. Without a frame list the answer is nil.
    ThreadLayout* Thread() const {
        if (fThread) return fThread;
        InterfacePtr<IFrameList> fl(this, UseDefaultIID());
        if (!fl) return nullptr;
        StoryLayout* layout = GetStoryLayout(::GetDataBase(this), ::GetUID(this));
        return layout ? layout->Primary() : nullptr;
    }
    // Set through BindTransientList. Once set, Thread never looks the story layout up again.
    void Bind(ThreadLayout* t) { fThread = t; }

    // The model is returned with a reference added, which the caller must release. It is nil when
    // there is no thread or the thread has no story.
    ITextModel* QueryTextModel() const override {
        ThreadLayout* t = Thread();
        ITextModel* m = t && t->story ? t->story->Model() : nullptr;
        if (m) m->AddRef();
        return m;
    }
    // The InterfacePtr releases the model reference taken by QueryTextModel. The strand comes back
    // already queried for IID_IWAXSTRAND.
    IWaxStrand* QueryWaxStrand() const override {
        InterfacePtr<ITextModel> m(QueryTextModel());
        return m ? static_cast<IWaxStrand*>(m->QueryStrand(kWaxStrandBoss, IID_IWAXSTRAND)) : nullptr;
    }
    // This gives an empty RangeData when there is no thread or the thread reports no range.
    RangeData GetTextRange() const override {
        ThreadLayout* t = Thread();
        TextIndex s, e;
        return t && t->Range(&s, &e) ? RangeData(s, e) : RangeData();
    }
    // This neither composes nor calls CheckLayout. It gives the invalid key when no parcel holds
    // the index.
    ParcelKey GetParcelContaining(TextIndex index) const override {
        ThreadLayout* t = Thread();
        Parcel* p = t ? t->story->ParcelContaining(t, index) : nullptr;
        return p ? p->key : ParcelKey();
    }
    // Composed composes through the parcel first, so the range reflects current text. A negative
    // start gives an empty range. For example, start 100 with span 40 gives [100, 140).
    RangeData GetParcelTextRange(ParcelKey key) const override {
        Parcel* p = Composed(key);
        return p && p->Start() >= 0 ? RangeData(p->Start(), p->Start() + p->span) : RangeData();
    }
    TextIndex GetParcelTextStart(ParcelKey key) const override {
        Parcel* p = Composed(key);
        return p ? p->Start() : -1;
    }
    int32 GetParcelTextSpan(ParcelKey key) const override {
        Parcel* p = Composed(key);
        return p ? p->span : 0;
    }
    // First and last keys read the parcel list as it stands, without composing or checking the
    // layout.
    ParcelKey GetFirstParcelKey() const override {
        ThreadLayout* t = Thread();
        return t && !t->parcels.empty() ? t->parcels.front()->key : ParcelKey();
    }
    ParcelKey GetLastParcelKey() const override {
        ThreadLayout* t = Thread();
        return t && !t->parcels.empty() ? t->parcels.back()->key : ParcelKey();
    }
    // IndexOf gives -1 for an unknown key. The last parcel has no next one, so it yields the
    // invalid key.
    ParcelKey GetNextParcelKey(ParcelKey key) const override {
        ThreadLayout* t = Thread();
        const int32 i = t ? t->IndexOf(key) : -1;
        return i >= 0 && static_cast<size_t>(i) + 1 < t->parcels.size() ? t->parcels[static_cast<size_t>(i) + 1]->key
                                                                        : ParcelKey();
    }
    // Both index 0 and an unknown key (-1) fail `i > 0`, and yield the invalid key.
    ParcelKey GetPreviousParcelKey(ParcelKey key) const override {
        ThreadLayout* t = Thread();
        const int32 i = t ? t->IndexOf(key) : -1;
        return i > 0 ? t->parcels[static_cast<size_t>(i) - 1]->key : ParcelKey();
    }
    TextIndex GetOversetTextStart() const override {
        ThreadLayout* t = Thread();
        return t ? t->story->OversetStart(t) : -1;
    }
    // The story is overset exactly when OversetStart reports a non-negative start.
    bool16 IsOverset() const override { return GetOversetTextStart() >= 0; }
    // CheckLayout runs before damage is read, so the answer covers changes not yet noted. An
    // unknown key is reported as not damaged.
    bool16 IsDamaged(ParcelKey key) const override {
        ThreadLayout* t = Thread();
        const int32 i = t ? t->IndexOf(key) : -1;
        if (i < 0) return kFalse;
        t->story->CheckLayout();
        return t->IsDamaged(static_cast<size_t>(i));
    }
    bool16 IsAnyDamaged() const override {
        ThreadLayout* t = Thread();
        if (!t) return kFalse;
        t->story->CheckLayout();
        return t->Damaged();
    }
    // For a thread other than the primary one, any damage is reported at the start of its range.
    // For the primary thread, damage starts where the parcel before the first damaged one ends,
    // clamped into the range. For example, with range [0, 500), firstDamaged 2 and parcel 1 ending
    // with next 230, the answer is 230; with firstDamaged 0 it is 0.
    TextIndex GetFirstDamagedIndex() const override {
        ThreadLayout* t = Thread();
        if (!t) return -1;
        t->story->CheckLayout();
        if (!t->Damaged()) return -1;
        TextIndex s, e;
        if (!t->Range(&s, &e)) return -1;
        if (t->kind != ThreadKind::kPrimary) return s;
        const size_t i = t->firstDamaged;
        const TextIndex from = i == 0 ? s : t->parcels[i - 1]->end.next;
        return std::clamp(from, s, e);
    }

private:
    // Finds the parcel, then composes the story through it. On a thread other than the primary
    // one, a parcel that composition did not place is treated as absent. Primary-thread parcels
    // are returned placed or not.
    Parcel* Composed(ParcelKey key) const {
        ThreadLayout* t = Thread();
        Parcel* p = t ? t->Find(key) : nullptr;
        if (!p) return nullptr;
        t->story->ComposeThroughParcel(t, key);
        if (t->kind != ThreadKind::kPrimary && !p->placed) return nullptr;
        return p;
    }

    // Nil unless bound, in which case Thread resolves through the frame list.
    ThreadLayout* fThread = nullptr;
};
CREATE_PMINTERFACE(TextParcelList, kTextParcelListImpl);

// The downcast relies on the boss's ITextParcelList being TextParcelList. kTextParcelListBoss
// below registers it together with the parcel list and composer, so those two reach the same
// thread.
ThreadLayout* ListThread(const IPMUnknown* any) {
    InterfacePtr<ITextParcelList> tpl(any, UseDefaultIID());
    return tpl ? static_cast<TextParcelList*>(tpl.get())->Thread() : nullptr;
}

// ---- IParcelList ----

class ParcelList final : public CPMUnknown<IParcelList> {
public:
    explicit ParcelList(IPMUnknown* boss) : CPMUnknown<IParcelList>(boss) {}
    // CheckLayout runs first, so the count matches current layout state.
    int32 GetParcelCount() const override {
        ThreadLayout* t = ListThread(this);
        if (t) t->story->CheckLayout();
        return t ? static_cast<int32>(t->parcels.size()) : 0;
    }
    // A column parcel is backed by its persistent column object, instantiated from the database by
    // area.column. Footnote and cell parcels answer through their transient boss, or nil when they
    // have none.
    IParcel* QueryParcel(ParcelKey key) const override {
        ThreadLayout* t = ListThread(this);
        Parcel* p = t ? t->Find(key) : nullptr;
        if (!p) return nullptr;
        if (p->kind == ParcelKind::kColumn) {
            return static_cast<IParcel*>(InstantiateObject(t->story->GetDataBase(), p->area.column, IID_IPARCEL));
        }
        return p->boss ? static_cast<IParcel*>(p->boss->QueryInterface(IID_IPARCEL)) : nullptr;
    }
    int32 GetParcelIndex(ParcelKey key) const override {
        ThreadLayout* t = ListThread(this);
        return t ? t->IndexOf(key) : -1;
    }
    // An n of -1 asks for the last parcel; any other index outside the list gives the invalid key.
    ParcelKey GetParcelKey(int32 n) const override {
        ThreadLayout* t = ListThread(this);
        if (!t) return ParcelKey();
        t->story->CheckLayout();
        if (n == -1) return t->parcels.empty() ? ParcelKey() : t->parcels.back()->key;
        return n >= 0 && static_cast<size_t>(n) < t->parcels.size() ? t->parcels[static_cast<size_t>(n)]->key
                                                                    : ParcelKey();
    }
};
CREATE_PMINTERFACE(ParcelList, kParcelListImpl);

// ---- IFrameListComposer ----

class FrameListComposer final : public CPMUnknown<IFrameListComposer> {
public:
    explicit FrameListComposer(IPMUnknown* boss) : CPMUnknown<IFrameListComposer>(boss) {}
    // Each recompose request is forwarded to the story layout for this list's thread. Without a
    // thread it does nothing.
    void RecomposeThruParcel(ParcelKey key) override {
        if (ThreadLayout* t = ListThread(this)) t->story->ComposeThroughParcel(t, key);
    }
    void RecomposeThruTextIndex(TextIndex index) override {
        if (ThreadLayout* t = ListThread(this)) t->story->ComposeThrough(t, index);
    }
    void RecomposeAll() override {
        if (ThreadLayout* t = ListThread(this)) t->story->ComposeAll(t);
    }
};
CREATE_PMINTERFACE(FrameListComposer, kFrameListComposerImpl);

// ---- Parcels ----

class ParcelCommon : public CPMUnknown<IParcel> {
public:
    explicit ParcelCommon(IPMUnknown* boss) : CPMUnknown<IParcel>(boss) {}
    // Each subclass finds its Parcel record in its own way; nil means the parcel is unknown, and
    // every query then answers with its empty value.
    virtual Parcel* Record() const = 0;

    ParcelKey GetParcelKey() const override {
        Parcel* p = Record();
        return p ? p->key : ParcelKey();
    }
    // A thread bound to a list boss answers through that boss. Otherwise the story's frame list
    // object is instantiated from the database.
    ITextParcelList* QueryParcelList() const override {
        Parcel* p = Record();
        if (!p || !p->thread) return nullptr;
        if (p->thread->listBoss)
            return static_cast<ITextParcelList*>(p->thread->listBoss->QueryInterface(IID_ITEXTPARCELLIST));
        StoryLayout* s = p->thread->story;
        return s ? static_cast<ITextParcelList*>(
                       InstantiateObject(s->GetDataBase(), s->GetFrameListUID(), IID_ITEXTPARCELLIST))
                 : nullptr;
    }
    // Parcels other than columns have a frame only once composition placed them. A parcel without
    // a valid column gives nil.
    ITextFrameColumn* QueryFrame() const override {
        Parcel* p = Record();
        if (!p || !p->thread || !p->area.column.IsValid()) return nullptr;
        if (p->kind != ParcelKind::kColumn && !p->placed) return nullptr;
        return static_cast<ITextFrameColumn*>(
            InstantiateObject(p->thread->story->GetDataBase(), p->area.column, IID_ITEXTFRAMECOLUMN));
    }
    // Frame and spread UIDs follow the same rule as QueryFrame: columns always, other parcels only
    // when placed.
    UID GetFrameUID() const override {
        Parcel* p = Record();
        return p && (p->kind == ParcelKind::kColumn || p->placed) ? p->area.frame : kInvalidUID;
    }
    // A column's container is its frame object (area.frame), so all columns of one frame share it.
    // Any other parcel answers with the container on its own boss.
    IParcelContainer* QueryParcelContainer() const override {
        Parcel* p = Record();
        if (!p) return nullptr;
        if (p->kind == ParcelKind::kColumn && p->thread)
            return static_cast<IParcelContainer*>(
                InstantiateObject(p->thread->story->GetDataBase(), p->area.frame, IID_IPARCELCONTAINER));
        return static_cast<IParcelContainer*>(QueryInterface(IID_IPARCELCONTAINER));
    }
    PMRect GetBounds() const override {
        Parcel* p = Record();
        return p ? p->area.bounds : PMRect();
    }
    PMMatrix GetInnerToSpread() const override {
        Parcel* p = Record();
        return p ? p->area.innerToSpread : PMMatrix();
    }
    UID GetSpreadUID() const override {
        Parcel* p = Record();
        return p && (p->kind == ParcelKind::kColumn || p->placed) ? p->area.spread : kInvalidUID;
    }
};

class ColumnParcel final : public ParcelCommon {
public:
    explicit ColumnParcel(IPMUnknown* boss) : ParcelCommon(boss) {}
    // Walks from the column object to its parent multi-column frame, then to that frame's frame
    // list and the story layout. It then looks this column's UID up on the primary thread. Any
    // missing step gives nil.
    Parcel* Record() const override {
        IDataBase* db = ::GetDataBase(this);
        InterfacePtr<IHierarchy> h(this, UseDefaultIID());
        InterfacePtr<IMultiColumnTextFrame> mc(db, h ? h->GetParentUID() : kInvalidUID, UseDefaultIID());
        StoryLayout* layout = mc ? GetStoryLayout(db, mc->GetFrameListUID()) : nullptr;
        ThreadLayout* t = layout ? layout->Primary() : nullptr;
        if (!t) return nullptr;
        return t->FindColumn(::GetUID(this));
    }
};
CREATE_PMINTERFACE(ColumnParcel, kColumnParcelImpl);

class TransientParcel final : public ParcelCommon {
public:
    explicit TransientParcel(IPMUnknown* boss) : ParcelCommon(boss) {}
    // Nil until BindTransientParcel gives it a record.
    Parcel* Record() const override { return fParcel; }
    void Bind(Parcel* p) { fParcel = p; }

private:
    Parcel* fParcel = nullptr;
};
CREATE_PMINTERFACE(TransientParcel, kTransientParcelImpl);

class Tiler final : public CPMUnknown<ITextTiler> {
public:
    explicit Tiler(IPMUnknown* boss) : CPMUnknown<ITextTiler>(boss) {}
    // The tiler's bounds are those of the parcel on the same boss, or an empty rect when the boss
    // has none.
    PMRect GetBounds() const override {
        InterfacePtr<IParcel> p(this, UseDefaultIID());
        return p ? p->GetBounds() : PMRect();
    }
};
CREATE_PMINTERFACE(Tiler, kTilerImpl);

// The columns of a frame share one band; a footnote or cell parcel is a container of its own.
class ParcelContainer final : public CPMUnknown<IParcelContainer> {
public:
    explicit ParcelContainer(IPMUnknown* boss) : CPMUnknown<IParcelContainer>(boss) {}
    // The key list is rebuilt on every call, so counts and indices follow the current hierarchy.
    int32 GetParcelCount() const override { return static_cast<int32>(Keys().size()); }
    ParcelKey GetNthParcelKey(int32 n) const override {
        const auto keys = Keys();
        return n >= 0 && static_cast<size_t>(n) < keys.size() ? keys[static_cast<size_t>(n)] : ParcelKey();
    }
    // An invalid key gives -1 even if such a key were in the list.
    int32 GetParcelIndex(ParcelKey key) const override {
        const auto keys = Keys();
        auto it = std::find(keys.begin(), keys.end(), key);
        return key.IsValid() && it != keys.end() ? static_cast<int32>(it - keys.begin()) : -1;
    }
    PMReal GetBandValue(int32) const override { return 0; }
    PMReal GetExtraAmount(int32) const override { return 0; }

private:
    // A boss that is itself a parcel (footnote or cell) contains only its own key. Otherwise the
    // keys are those of the hierarchy's children in child order, for example a frame's columns.
    // Children whose key is invalid are skipped.
    std::vector<ParcelKey> Keys() const {
        std::vector<ParcelKey> keys;
        if (InterfacePtr<IParcel> self(this, UseDefaultIID()); self) {
            if (self->GetParcelKey().IsValid()) keys.push_back(self->GetParcelKey());
            return keys;
        }
        InterfacePtr<IHierarchy> h(this, UseDefaultIID());
        for (int32 c = 0; h && c < h->GetChildCount(); ++c) {
            InterfacePtr<IParcel> p(::GetDataBase(this), h->GetChildUID(c), UseDefaultIID());
            if (p && p->GetParcelKey().IsValid()) keys.push_back(p->GetParcelKey());
        }
        return keys;
    }
};
CREATE_PMINTERFACE(ParcelContainer, kParcelContainerImpl);

// ---- Footnote layout (on the footnote reference) ----

class FootnoteLayout final : public CPMUnknown<IFootnoteLayout> {
public:
    explicit FootnoteLayout(IPMUnknown* boss) : CPMUnknown<IFootnoteLayout>(boss) {}
    IParcel* QueryFootnoteParcel() const override {
        Parcel* p = Placed();
        return p && p->boss ? static_cast<IParcel*>(p->boss->QueryInterface(IID_IPARCEL)) : nullptr;
    }
    ParcelKey GetFootnoteParcelKey() const override {
        Parcel* p = Placed();
        return p ? p->key : ParcelKey();
    }

private:
    // The footnote's thread is found through the text model of the story thread dictionary, by
    // this reference's UID. The story is composed through the thread's start so that its first
    // parcel exists. That parcel counts only if composition placed it.
    Parcel* Placed() const {
        InterfacePtr<ITextStoryThreadDict> dict(this, UseDefaultIID());
        InterfacePtr<ITextModel> model(dict ? dict->QueryTextModel() : nullptr);
        StoryLayout* layout = GetStoryLayout(model);
        ThreadLayout* t = layout ? layout->ThreadOf(::GetUID(this), 0) : nullptr;
        if (!t) return nullptr;
        TextIndex s, e;
        if (!t->Range(&s, &e)) return nullptr;
        layout->ComposeThrough(t, s);
        return !t->parcels.empty() && t->parcels.front()->placed ? t->parcels.front().get() : nullptr;
    }
};
CREATE_PMINTERFACE(FootnoteLayout, kFootnoteLayoutImpl);

}  // namespace

// Assumes the boss's IParcel is TransientParcel; a boss without IParcel is left unchanged.
void BindTransientParcel(IPMUnknown* boss, Parcel* parcel) {
    InterfacePtr<IParcel> p(boss, UseDefaultIID());
    if (p) static_cast<TransientParcel*>(p.get())->Bind(parcel);
}

// Assumes the boss's ITextParcelList is TextParcelList; a boss without one is left unchanged.
void BindTransientList(IPMUnknown* boss, ThreadLayout* thread) {
    InterfacePtr<ITextParcelList> l(boss, UseDefaultIID());
    if (l) static_cast<TextParcelList*>(l.get())->Bind(thread);
}

// Every parcel implementation here derives from ParcelCommon, which the downcast relies on to
// reach the record.
Parcel* ParcelOf(const IPMUnknown* parcelObject) {
    InterfacePtr<IParcel> p(parcelObject, UseDefaultIID());
    return p ? static_cast<ParcelCommon*>(p.get())->Record() : nullptr;
}

ThreadLayout* ThreadOfList(const IPMUnknown* listObject) { return ListThread(listObject); }

// Gives each footnote reference the footnote layout interface.
HOST_ADDIN({kFootnoteReferenceBoss, {{IID_IFOOTNOTELAYOUT, kFootnoteLayoutImpl}}});
// One boss carries all three list interfaces, which is what lets ListThread reach the thread from
// ParcelList and FrameListComposer.
HOST_CLASS({kTextParcelListBoss,
            kInvalidClass,
            {{IID_ITEXTPARCELLIST, kTextParcelListImpl},
             {IID_IPARCELLIST, kParcelListImpl},
             {IID_IFRAMELISTCOMPOSER, kFrameListComposerImpl}},
            "kTextParcelListBoss"});
// Footnote and table cell parcels use the same three implementations and differ only in their
// class.
HOST_CLASS(
    {kFootnoteParcelBoss,
     kInvalidClass,
     {{IID_IPARCEL, kTransientParcelImpl}, {IID_ITEXTTILER, kTilerImpl}, {IID_IPARCELCONTAINER, kParcelContainerImpl}},
     "kFootnoteParcelBoss"});
HOST_CLASS(
    {kTableCellParcelBoss,
     kInvalidClass,
     {{IID_IPARCEL, kTransientParcelImpl}, {IID_ITEXTTILER, kTilerImpl}, {IID_IPARCELCONTAINER, kParcelContainerImpl}},
     "kTableCellParcelBoss"});

}  // namespace host::layout
