// Attribute resolution: the resolver, the compose scanner and the run iterator.
#include "text/IComposeScanner.h"

#include "objmodel/ObjectModel.h"
#include "text/IStyles.h"
#include "text/ITextAttr.h"
#include "text/StoryCore.h"
#include "text/TextAttributeRunIterator.h"

#include <algorithm>
#include <map>

namespace host::text {

namespace {
// Process-wide style generation, starting at 1. Each AttrResolver stores the value it last saw,
// and FlatStyle drops its cache when the stored value differs.
uint64 gStyleGeneration = 1;
}  // namespace

uint64 TextStyleGeneration() { return gStyleGeneration; }
// Bumping does not touch any cache directly. Each resolver notices the new value and clears its
// flattened styles on its next FlatStyle call.
void BumpTextStyleGeneration() { ++gStyleGeneration; }

// Returns one frozen default object per class, created on first request and kept in the map for
// the rest of the process. It returns nullptr for a class without host class info. A failed
// creation is not stored, so a later call tries again.
const IPMUnknown* HostDefaultAttr(ClassID cls) {
    static auto& defaults = *new std::map<ClassID, InterfacePtr<IPMUnknown>>;  // objects: never destroyed at exit
    auto it = defaults.find(cls);
    if (it != defaults.end()) return it->second.get();
    if (!TextAttr::GetHostClassInfo(cls)) return nullptr;
    InterfacePtr<IPMUnknown> attr(TextAttr::Create(cls));
    if (!attr) return nullptr;  // the host's classes are not registered yet
    TextAttr::Freeze(attr);
    return (defaults[cls] = std::move(attr)).get();
}

// ---- AttrResolver --------------------------------------------------------------------------------------------

const AttrResolver::Flat& AttrResolver::FlatStyle(UID style) const {
    // Any generation change empties the whole cache, so no flattened style outlives a style edit
    // that bumped the counter.
    if (fGeneration != TextStyleGeneration()) {
        fCache.clear();
        fGeneration = TextStyleGeneration();
    }
    auto it = fCache.find(style);
    if (it != fCache.end()) return it->second;
    Flat flat;
    std::map<ClassID, const IPMUnknown*> merged;
    // The merged map stores raw pointers into the lists. Pushing each list into flat.holders keeps
    // those objects alive for as long as the cached entry exists. A later list overwrites an
    // earlier one per class.
    auto take = [&](const AttrListPtr& list) {
        if (!list) return;
        flat.holders.push_back(list);
        for (int32 i = 0; i < list->CountBosses(); ++i) merged[list->GetClassN(i)] = list->GetBossN(i);
    };
    if (fDataBase) {
        if (InterfacePtr<ITextAttributes> defaults(StyleUtils::QueryDefaultTextAttributes(fDataBase)); defaults)
            take(defaults->GetAttributes());
        // An invalid style resolves like the root paragraph style, but it is cached under the
        // invalid UID as its own entry.
        UID start = style.IsValid() ? style : StyleUtils::GetRootParagraphStyle(fDataBase);
        K2Vector<UID> chain = StyleUtils::GetBasedOnChain(fDataBase, start);
        // The chain runs from the style itself to the root, so walking it backwards lets nearer
        // styles overwrite farther ones. Example: the root sets size 12 and the style sets 10, so
        // the merged value is 10. The document defaults, taken first, lose to both.
        for (auto c = chain.rbegin(); c != chain.rend(); ++c) {
            InterfacePtr<ITextAttributes> attrs(fDataBase, *c, UseDefaultIID());
            if (attrs) take(attrs->GetAttributes());
        }
    }
    // Copying from the std::map leaves flat.attrs in ascending ClassID order. ResolveInStyle and
    // ResolveAll binary-search it on that basis.
    flat.attrs.assign(merged.begin(), merged.end());
    return fCache.emplace(style, std::move(flat)).first->second;
}

// Looks only at the flattened style and falls back to the host default, which may be nullptr for
// an unknown class.
const IPMUnknown* AttrResolver::ResolveInStyle(ClassID cls, UID style) const {
    const Flat& flat = FlatStyle(style);
    auto it = std::lower_bound(flat.attrs.begin(), flat.attrs.end(), cls,
                               [](const std::pair<ClassID, const IPMUnknown*>& e, ClassID c) { return e.first < c; });
    if (it != flat.attrs.end() && it->first == cls) return it->second;
    return HostDefaultAttr(cls);
}

// byClass must be sorted by class, and each of its second values indexes `out`. Precedence is:
// character overrides, then paragraph overrides, then the flattened style, then the host default.
void AttrResolver::ResolveAll(std::span<const std::pair<ClassID, uint32>> byClass, const AttrListPtr& charAttrs,
                              const ParaVal& para, std::span<const IPMUnknown*> out) const {
    std::fill(out.begin(), out.end(), nullptr);
    const auto classLess = [](const std::pair<ClassID, uint32>& a, const std::pair<ClassID, uint32>& b) {
        return a.first < b.first;
    };
    // The first object of a class in the character overrides, else in the paragraph's.
    auto take = [&](const AttrListPtr& list) {
        if (!list) return;
        for (int32 i = 0; i < list->CountBosses(); ++i) {
            const IPMUnknown* a = list->GetBossN(i);
            auto [lo, hi] =
                std::equal_range(byClass.begin(), byClass.end(), std::make_pair(::GetClass(a), 0u), classLess);
            // A slot already filled is kept. This makes the character list win over the paragraph
            // list, and the first object of a class win within a list. Example: byClass
            // {(A,1),(B,0)}, chars hold B, para holds A and B: out[0] is the character B and
            // out[1] is the paragraph A.
            for (; lo != hi; ++lo)
                if (!out[lo->second]) out[lo->second] = a;
        }
    };
    take(charAttrs);
    take(para.attrs);
    // The rest from the style: both lists are in class order.
    const Flat& flat = FlatStyle(para.style);
    // Because byClass ascends, each lower_bound starts where the previous one stopped, so the
    // style list is scanned once in total.
    auto f = flat.attrs.begin();
    for (const auto& [cls, slot] : byClass) {
        if (out[slot]) continue;
        f = std::lower_bound(f, flat.attrs.end(), cls,
                             [](const std::pair<ClassID, const IPMUnknown*>& e, ClassID c) { return e.first < c; });
        out[slot] = f != flat.attrs.end() && f->first == cls ? f->second : HostDefaultAttr(cls);
    }
}

// Same precedence as ResolveAll for a single class, using the lists' own class lookup instead of a
// sorted request.
const IPMUnknown* AttrResolver::Resolve(ClassID cls, const AttrListPtr& charAttrs, const ParaVal& para) const {
    if (charAttrs)
        if (const IPMUnknown* a = charAttrs->GetByClassID(cls)) return a;
    if (para.attrs)
        if (const IPMUnknown* a = para.attrs->GetByClassID(cls)) return a;
    return ResolveInStyle(cls, para.style);
}

// Returns nullptr when either strand cannot locate `pos`, for example a position past the story's
// end.
const IPMUnknown* StoryCore::ResolveAt(TextIndex pos, ClassID cls) const {
    int32 co = 0, cs = 0, po = 0, ps = 0;
    if (!data.Chars().Locate(pos, &co, &cs) || !data.Paras().Locate(pos, &po, &ps)) return nullptr;
    return Resolver().Resolve(cls, data.Chars().Value(co), data.Paras().Value(po));
}

}  // namespace host::text

using namespace host::text;

// ---- TextAttributeRunIterator ----------------------------------------------------------------------------------

struct TextAttributeRunIterator::Impl {
    StoryCorePtr core;
    InterfacePtr<ITextModel> model;
    // Clamped to the story by Init. Seek skips empty ranges.
    std::vector<std::pair<TextIndex, TextIndex>> ranges;
    std::vector<ClassID> classes;
    std::vector<std::pair<ClassID, uint32>> byClass;  // the classes in ascending order, with their places
    size_t rangeIndex = 0;
    // -1 while no run is loaded.
    TextIndex runStart = -1, runEnd = -1;
    // Indexed like `classes`, one resolved value per requested class.
    std::vector<const IPMUnknown*> values;
    std::vector<const IPMUnknown*> following;  // Load's values of the stretches after the run's first one
    // The run's values as a list, made when first asked for (most walkers read values by index only).
    mutable AttributeBossList list;
    // Cleared whenever `values` changes (Load, Seek), so List() rebuilds from the current run.
    mutable bool listMade = false;
    bool valid = false;

    // The resolved values at `pos` and the end of the stretch over which they cannot change (the nearer end
    // of the character run and the paragraph).
    TextIndex ValuesAt(TextIndex pos, std::vector<const IPMUnknown*>& out) const {
        const StoryData& d = core->data;
        int32 co = 0, cs = 0, po = 0, ps = 0;
        d.Chars().Locate(pos, &co, &cs);
        d.Paras().Locate(pos, &po, &ps);
        const AttrListPtr& chars = d.Chars().Value(co);
        const ParaVal& para = d.Paras().Value(po);
        out.resize(classes.size());
        core->Resolver().ResolveAll(byClass, chars, para, out);
        return std::min(cs + d.Chars().Length(co), ps + d.Paras().Length(po));
    }

    // Both vectors are sized to classes.size() by ValuesAt. Identical pointers match without
    // calling TextAttr::AreEqual.
    static bool Same(const std::vector<const IPMUnknown*>& a, const std::vector<const IPMUnknown*>& b) {
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i] != b[i] && !TextAttr::AreEqual(a[i], b[i])) return false;
        return true;
    }

    // Finds the run starting at `pos` of the current range.
    void Load(TextIndex pos) {
        // Stretches with equal values are merged into one run, clipped at the range's end.
        // Example: for range [0,30), stretches ending at 12 and 20 with the same values, then a
        // different stretch from 20, give the run [0,20).
        const TextIndex end = ranges[rangeIndex].second;
        runStart = pos;
        TextIndex next = std::min(end, ValuesAt(pos, values));
        while (next < end) {
            TextIndex stretch = ValuesAt(next, following);
            if (!Same(values, following)) break;
            next = std::min(end, stretch);
        }
        runEnd = next;
        listMade = false;
        valid = true;
    }

    const AttributeBossList& List() const {
        if (!listMade) {
            list.Clear();
            for (const IPMUnknown* v : values) list.AppendAttribute(v);
            listMade = true;
        }
        return list;
    }

    // Advances past empty ranges and loads the first run of the next non-empty one. When no range
    // is left, `valid` stays false and the iterator tests false.
    void Seek() {
        valid = false;
        while (rangeIndex < ranges.size() && ranges[rangeIndex].first >= ranges[rangeIndex].second) ++rangeIndex;
        if (rangeIndex < ranges.size()) {
            Load(ranges[rangeIndex].first);
        } else {
            values.clear();
            listMade = false;
        }
    }

    // Sorting the (class, index) pairs orders duplicates of a class by ascending index.
    // ResolveAll's equal_range relies on the class order.
    template <class It>
    void SetClasses(It begin, It end) {
        classes.assign(begin, end);
        byClass.clear();
        for (size_t i = 0; i < classes.size(); ++i) byClass.emplace_back(classes[i], static_cast<uint32>(i));
        std::sort(byClass.begin(), byClass.end());
    }

    // Starts the walk over `ranges` of story `m`.
    void Init(const IPMUnknown* m) {
        // With no core or a dead story the ranges are emptied and Seek is not run, so the iterator
        // starts out invalid.
        core = GetStoryCore(m);
        if (!core || !core->Alive()) {
            ranges.clear();
            return;
        }
        model.reset(static_cast<ITextModel*>(m->QueryInterface(IID_ITEXTMODEL)));
        const TextIndex total = core->data.Length();
        for (auto& [s, e] : ranges) {
            // Example: with total 100, a range (-5, 200) becomes (0, 100) and a range (50, 20)
            // becomes (50, 50), which Seek then skips as empty.
            s = std::clamp(s, 0, total);
            e = std::clamp(e, s, total);
        }
        Seek();
    }

    // Walks are made by the ten thousand while composing: the state of finished ones is kept, with the room
    // its buffers have, for the next ones. Nothing of a finished walk is kept but that room.
    static constexpr size_t kSpares = 16;

    static std::vector<std::unique_ptr<Impl>>& Spares() {
        static auto& spares = *new std::vector<std::unique_ptr<Impl>>;  // used by iterators destroyed at exit
        return spares;
    }

    // Reuses a pooled Impl when one is available, so its vectors keep their capacity. Otherwise a
    // fresh one is made.
    static std::unique_ptr<Impl> Take() {
        auto& spares = Spares();
        if (spares.empty()) return std::make_unique<Impl>();
        std::unique_ptr<Impl> impl = std::move(spares.back());
        spares.pop_back();
        return impl;
    }

    // Reset runs before pooling, which releases the story and model references even when the pool
    // is full and the Impl is destroyed.
    static void GiveBack(std::unique_ptr<Impl> impl) {
        if (!impl) return;
        impl->Reset();
        auto& spares = Spares();
        if (spares.size() >= kSpares) return;
        spares.reserve(kSpares);
        spares.push_back(std::move(impl));
    }

    // The state of a new iterator, keeping the buffers' room.
    void Reset() {
        // clear() empties the vectors but leaves their capacity, which is what the pool keeps.
        core.reset();
        model.reset();
        ranges.clear();
        classes.clear();
        byClass.clear();
        rangeIndex = 0;
        runStart = runEnd = -1;
        values.clear();
        following.clear();
        list.Clear();
        listMade = false;
        valid = false;
    }
};

TextAttributeRunIterator::TextAttributeRunIterator(const K2Vector<Host::TextRange>& ranges,
                                                   const K2Vector<ClassID>& classes)
    : TextAttributeRunIterator(ranges.begin(), ranges.end(), classes.begin(), classes.end()) {}

// Only valid ranges of the first range's model are kept. Ranges of other models are dropped.
TextAttributeRunIterator::TextAttributeRunIterator(K2Vector<Host::TextRange>::const_iterator rangesBegin,
                                                   K2Vector<Host::TextRange>::const_iterator rangesEnd,
                                                   K2Vector<ClassID>::const_iterator classesBegin,
                                                   K2Vector<ClassID>::const_iterator classesEnd)
    : fImpl(Impl::Take()) {
    fImpl->SetClasses(classesBegin, classesEnd);
    // With no ranges the model is never set, and the iterator tests false from the start.
    if (rangesBegin == rangesEnd) return;
    const IPMUnknown* model = rangesBegin->GetModel();
    for (auto it = rangesBegin; it != rangesEnd; ++it)
        if (it->GetModel() == model && it->IsValid()) fImpl->ranges.emplace_back(it->Start(), it->End());
    fImpl->Init(model);
}

// A null model or a negative start leaves the iterator invalid. `end` is clamped later by Init.
TextAttributeRunIterator::TextAttributeRunIterator(const ITextModel* model, TextIndex start, TextIndex end,
                                                   const K2Vector<ClassID>& classes)
    : fImpl(Impl::Take()) {
    fImpl->SetClasses(classes.begin(), classes.end());
    if (model && start >= 0) {
        fImpl->ranges.emplace_back(start, end);
        fImpl->Init(model);
    }
}

// Returns the state to the pool. A moved-from iterator has a null fImpl, which GiveBack ignores.
TextAttributeRunIterator::~TextAttributeRunIterator() { Impl::GiveBack(std::move(fImpl)); }
TextAttributeRunIterator::TextAttributeRunIterator(TextAttributeRunIterator&&) noexcept = default;
TextAttributeRunIterator& TextAttributeRunIterator::operator=(TextAttributeRunIterator&&) noexcept = default;

TextAttributeRunIterator::operator bool() const { return fImpl && fImpl->valid; }

// Stops the walk once the story is no longer alive. Otherwise it loads the next run inside the
// current range, or moves on to the next range.
TextAttributeRunIterator& TextAttributeRunIterator::operator++() {
    if (!fImpl || !fImpl->valid) return *this;
    if (!fImpl->core->Alive()) {
        fImpl->valid = false;
        return *this;
    }
    if (fImpl->runEnd < fImpl->ranges[fImpl->rangeIndex].second) {
        fImpl->Load(fImpl->runEnd);
    } else {
        ++fImpl->rangeIndex;
        fImpl->Seek();
    }
    return *this;
}

// The list is built from `values` on first use and reused until the run changes.
const AttributeBossList* TextAttributeRunIterator::operator->() const { return &fImpl->List(); }
const AttributeBossList& TextAttributeRunIterator::operator*() const { return fImpl->List(); }

// classIndex is the position in the classes as passed to the constructor.
const IPMUnknown* TextAttributeRunIterator::GetAttribute(int32 classIndex) const {
    if (!*this || classIndex < 0 || static_cast<size_t>(classIndex) >= fImpl->values.size()) return nullptr;
    return fImpl->values[static_cast<size_t>(classIndex)];
}

const IPMUnknown* TextAttributeRunIterator::GetAttributeOf(ClassID cls) const {
    if (!*this) return nullptr;
    // A linear search, so with a class requested twice the first position's value is returned.
    const auto at = std::find(fImpl->classes.begin(), fImpl->classes.end(), cls);
    return at != fImpl->classes.end() ? fImpl->values[static_cast<size_t>(at - fImpl->classes.begin())] : nullptr;
}

RangeData TextAttributeRunIterator::GetRunRange() const {
    return *this ? RangeData(fImpl->runStart, fImpl->runEnd) : RangeData();
}
TextIndex TextAttributeRunIterator::GetRunStart() const { return *this ? fImpl->runStart : -1; }
TextIndex TextAttributeRunIterator::GetRunEnd() const { return *this ? fImpl->runEnd : -1; }
// Answers from fImpl even after the walk has ended.
ITextModel* TextAttributeRunIterator::GetModel() const { return fImpl ? fImpl->model.get() : nullptr; }

// ---- the compose scanner -------------------------------------------------------------------------------------

namespace {

class ComposeScanner final : public CPMUnknown<IComposeScanner> {
public:
    using CPMUnknown::CPMUnknown;

    // The first value comes from ResolveAt. The uniform answer comes from walking [start, max(end,
    // start + 1)) one step. If the first run reaches the range's end, Seek finds no further range
    // and the iterator turns false, giving kTrue. Example: start 5 with end 5 checks [5, 6).
    IPMUnknown* QueryAttributeAt(TextIndex start, TextIndex end, ClassID cls, PMIID iid,
                                 bool16* uniform) const override {
        if (uniform) *uniform = kFalse;
        StoryCorePtr core = GetStoryCore(this);
        if (!core || start < 0 || start >= core->data.Length()) return nullptr;
        const IPMUnknown* first = core->ResolveAt(start, cls);
        if (!first) return nullptr;
        if (uniform) {
            // Only asked for: the walk reaches the end of the range or the first change.
            InterfacePtr<ITextModel> model(this, UseDefaultIID());
            TextAttributeRunIterator it(model, start, std::max(end, start + 1), K2Vector<ClassID>{cls});
            ++it;
            *uniform = !it ? kTrue : kFalse;
        }
        // QueryInterface returns the interface with a reference, which the caller owns.
        return first->QueryInterface(iid);
    }

    // Each class gets its own walk, so the output is grouped by class in the order asked. Within a
    // class, values follow text order.
    int32 QueryAttributesInRange(TextIndex start, TextIndex end, const K2Vector<ClassID>& classes,
                                 AttributeBossList* out) const override {
        StoryCorePtr core = GetStoryCore(this);
        if (!out || !core || start < 0 || start >= core->data.Length()) return 0;
        InterfacePtr<ITextModel> model(this, UseDefaultIID());
        int32 added = 0;
        for (ClassID cls : classes) {
            std::vector<const IPMUnknown*> seen;
            for (TextAttributeRunIterator it(model, start, std::max(end, start + 1), K2Vector<ClassID>{cls}); it;
                 ++it) {
                const IPMUnknown* a = it.GetAttribute(0);
                // Duplicates are detected by TextAttr::AreEqual, and only among values of the same
                // class. Null values are skipped.
                if (!a || std::any_of(seen.begin(), seen.end(),
                                      [a](const IPMUnknown* s) { return TextAttr::AreEqual(a, s); }))
                    continue;
                seen.push_back(a);
                out->AppendAttribute(a);
                ++added;
            }
        }
        return added;
    }

    bool16 GetComposedAutoLeading(TextIndex position, PMReal* factor) const override {
        InterfacePtr<ITextAttrRealNumber> value(static_cast<ITextAttrRealNumber*>(QueryAttributeAt(
            position, SaturatedEnd(position, 1), kTextAttrAutoLeadingBoss, IID_ITEXTATTRREALNUMBER, nullptr)));
        // No resolved value, such as for a position outside the story, gives kFalse and leaves
        // `factor` untouched.
        if (!value) return kFalse;
        if (factor) *factor = value->GetRealNumber();
        return kTrue;
    }
};

}  // namespace

CREATE_PMINTERFACE(ComposeScanner, kComposeScannerImpl);
