// The change tracker: per text run, the summed deltas of each changed attribute, by kind of change.
#include "model/interfaces/IPellixChangesTracker.h"

#include "db/IPMStream.h"
#include "objmodel/CPMUnknown.h"
#include "text/TextIDs.h"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace {

// How close a delta must come to a whole number of copy-fit steps to stand for them: applied deltas carry
// the rounding of the values they were applied to (0.0599999 is three steps of 0.02).
constexpr double kStepTolerance = 1e-6;

using LayoutTarget = IPellixChangesTracker::LayoutTarget;
using LayoutChange = IPellixChangesTracker::LayoutChange;
using Original = IPellixChangesTracker::Original;

// The entries of one kind, each key once, in ascending key order. A tracker holds a few entries and there is one
// per changed run of a story (and per undo step that changed it): one block per set, rather than a block per entry.
template <class Key, class Value>
class SortedEntries {
public:
    using Entry = std::pair<Key, Value>;
    using const_iterator = typename std::vector<Entry>::const_iterator;
    using iterator = typename std::vector<Entry>::iterator;

    bool empty() const { return fEntries.empty(); }
    size_t size() const { return fEntries.size(); }
    void clear() { fEntries.clear(); }
    iterator begin() { return fEntries.begin(); }
    iterator end() { return fEntries.end(); }
    const_iterator begin() const { return fEntries.begin(); }
    const_iterator end() const { return fEntries.end(); }

    // The first entry whose key comes after `key`.
    const_iterator upper_bound(const Key& key) const {
        return std::upper_bound(fEntries.begin(), fEntries.end(), key,
                                [](const Key& k, const Entry& e) { return k < e.first; });
    }
    iterator find(const Key& key) {
        auto it = LowerBound(key);
        return it != fEntries.end() && !(key < it->first) ? it : fEntries.end();
    }
    const_iterator find(const Key& key) const {
        auto it = std::lower_bound(fEntries.begin(), fEntries.end(), key,
                                   [](const Entry& e, const Key& k) { return e.first < k; });
        return it != fEntries.end() && !(key < it->first) ? it : fEntries.end();
    }
    // Adds the entry unless the key has one (that one stands).
    void emplace(const Key& key, const Value& value) {
        if (fEntries.empty()) fEntries.reserve(kFirstBlock);
        auto it = LowerBound(key);
        if (it != fEntries.end() && !(key < it->first)) return;
        fEntries.insert(it, Entry{key, value});
    }
    // The value of `key`, added as a default value when the key has none.
    Value& operator[](const Key& key) {
        if (fEntries.empty()) fEntries.reserve(kFirstBlock);
        auto it = LowerBound(key);
        if (it != fEntries.end() && !(key < it->first)) return it->second;
        return fEntries.insert(it, Entry{key, Value{}})->second;
    }
    void erase(iterator it) { fEntries.erase(it); }
    void erase(const Key& key) {
        if (auto it = find(key); it != fEntries.end()) fEntries.erase(it);
    }

private:
    // Room for the entries of a typical run (a few attributes), made at once.
    static constexpr size_t kFirstBlock = 4;

    iterator LowerBound(const Key& key) {
        return std::lower_bound(fEntries.begin(), fEntries.end(), key,
                                [](const Entry& e, const Key& k) { return e.first < k; });
    }

    std::vector<Entry> fEntries;
};

using ChangeMap = SortedEntries<ClassID, PMReal>;
using LayoutMap = SortedEntries<LayoutTarget, LayoutChange>;
using OriginalMap = SortedEntries<ClassID, Original>;

// The versions of the block that follows the two attribute sets in the stream: 1 holds the layout entries,
// 2 the layout entries and then the originals. A tracker with neither writes no block, as trackers did
// before there were any; one written before originals were kept reads as keeping none.
constexpr int32 kLayoutBlockVersion = 1;
constexpr int32 kOriginalsBlockVersion = 2;

double Rounded(double x) { return std::floor(x + 0.5); }

class PellixChangesTracker final : public CPMUnknown<IPellixChangesTracker> {
public:
    explicit PellixChangesTracker(IPMUnknown* boss) : CPMUnknown<IPellixChangesTracker>(boss) {}

    bool16 IsEmpty(const PellixChangesType& type) const override {
        return Changes(type).empty() && Layout(type).empty();
    }
    boost::shared_ptr<IPellixChangeIterator> GetIterator(const PellixChangesType& type) const override;

    PMReal GetAttributeChange(const ClassID& attribute, const PellixChangesType& type) const override {
        const ChangeMap& m = Changes(type);
        auto it = m.find(attribute);
        return it == m.end() ? PMReal(0.0) : it->second;
    }

    void IncrementAttributeChange(const ClassID& attribute, const PMReal& delta,
                                  const PellixChangesType& type) override {
        PreDirty();
        ChangeMap& m = Changes(type);
        auto it = m.find(attribute);
        if (it == m.end()) {
            m.emplace(attribute, delta);
            return;
        }
        PMReal sum = it->second + delta;
        if (std::fabs(sum.Get()) < PMReal::kTolerance)
            m.erase(it);
        else
            it->second = sum;
    }

    PMReal GetSliderCount(PMReal incWord, PMReal incLetter, PMReal incGlyph, PMReal incTracking) const override {
        std::vector<double> counts;
        AppendSpacingCount(counts, incWord, kTextAttrWordSpaceMinBoss, kTextAttrWordSpaceMaxBoss);
        AppendSpacingCount(counts, incLetter, kTextAttrLetterSpaceMinBoss, kTextAttrLetterSpaceMaxBoss);
        AppendSpacingCount(counts, incGlyph, kTextAttrGlyphScaleMinBoss, kTextAttrGlyphScaleMaxBoss);
        if (std::fabs(incTracking.Get()) >= PMReal::kTolerance) {
            double c = GetAttributeChange(kTextAttrTrackingBoss, kCopyfitChanges).Get();
            double count = std::fabs(c) < PMReal::kTolerance ? 0.0 : Rounded(c * 1000.0 / incTracking.Get());
            if (std::fabs(count) >= PMReal::kTolerance) counts.push_back(count);
        }
        // The smallest count; of near-equal ones the earlier stands.
        double pick = 0.0;
        for (size_t i = 0; i < counts.size(); ++i)
            if (i == 0 || counts[i] < pick - PMReal::kTolerance) pick = counts[i];
        return pick;
    }

    std::vector<LayoutChange> GetLayoutChanges(const PellixChangesType& type) const override {
        std::vector<LayoutChange> out;
        out.reserve(Layout(type).size());
        for (const auto& [target, change] : Layout(type)) out.push_back(change);
        return out;
    }

    void IncrementLayoutChange(const LayoutTarget& target, const PMReal& original, const PMReal& delta,
                               const PellixChangesType& type, const PMReal& originalBottom) override {
        PreDirty();
        LayoutMap& m = Layout(type);
        auto it = m.find(target);
        if (it == m.end()) {
            m.emplace(target, LayoutChange{target, original, delta, originalBottom});
            return;
        }
        const PMReal sum = it->second.delta + delta;
        if (std::fabs(sum.Get()) < PMReal::kTolerance)
            m.erase(it);
        else
            it->second.delta = sum;
    }

    bool16 GetOriginal(const ClassID& attribute, Original& original) const override {
        auto it = fOriginals.find(attribute);
        if (it == fOriginals.end()) return kFalse;
        original = it->second;
        return kTrue;
    }
    void SetOriginal(const ClassID& attribute, const Original& original) override {
        PreDirty();
        fOriginals[attribute] = original;
    }
    void ForgetOriginal(const ClassID& attribute) override {
        PreDirty();
        fOriginals.erase(attribute);
    }
    std::vector<ClassID> GetOriginalAttributes() const override {
        std::vector<ClassID> out;
        out.reserve(fOriginals.size());
        for (const auto& [attribute, original] : fOriginals) out.push_back(attribute);
        return out;
    }

    void CopyFrom(const IPellixChangesTracker* other) override {
        const auto* from = dynamic_cast<const PellixChangesTracker*>(other);
        if (!from || from == this) return;
        PreDirty();
        fCopyfit = from->fCopyfit;
        fRuleFix = from->fRuleFix;
        fCopyfitLayout = from->fCopyfitLayout;
        fRuleFixLayout = from->fRuleFixLayout;
        fOriginals = from->fOriginals;
    }

    StoredState GetStoredState() const override { return fStored; }

    void ReadWrite(IPMStream* s, ImplementationID) {
        XferChanges(s, fCopyfit);
        XferChanges(s, fRuleFix);
        XferLayoutBlock(s);
        if (s->IsReading())
            fStored = !s->HasError()                       ? kReadCleanly
                      : s->GetError() == kDataVersionError ? kReadOfLaterVersion
                                                           : kReadDamaged;
    }

    const ChangeMap& Changes(PellixChangesType type) const { return type == kCopyfitChanges ? fCopyfit : fRuleFix; }

private:
    ChangeMap& Changes(PellixChangesType type) { return type == kCopyfitChanges ? fCopyfit : fRuleFix; }
    const LayoutMap& Layout(PellixChangesType type) const {
        return type == kCopyfitChanges ? fCopyfitLayout : fRuleFixLayout;
    }
    LayoutMap& Layout(PellixChangesType type) { return type == kCopyfitChanges ? fCopyfitLayout : fRuleFixLayout; }

    // The block after the attribute sets: a version, then for the copy-fit set and the rule-fix set a count
    // and the layout entries (kind, object, index, original value, delta; version 2 adds the original
    // bottom), then (version 2) a count and the originals (class, overridden as a 32-bit 0 or 1, value) in
    // class order. Data that ends before the
    // block (written before there were layout entries) reads as no layout entries and no originals, a
    // block of version 1 as no originals; a block of a later version is refused.
    void XferLayoutBlock(IPMStream* s) {
        int32 version = kOriginalsBlockVersion;
        if (s->IsReading()) {
            fCopyfitLayout.clear();
            fRuleFixLayout.clear();
            fOriginals.clear();
            if (s->HasError() || s->Remaining() == 0) return;
        } else if (fCopyfitLayout.empty() && fRuleFixLayout.empty() && fOriginals.empty()) {
            return;
        }
        s->XferInt32(version);
        if (s->IsReading() && version != kLayoutBlockVersion && version != kOriginalsBlockVersion) {
            s->SetError(kDataVersionError);
            return;
        }
        XferLayout(s, fCopyfitLayout, version);
        XferLayout(s, fRuleFixLayout, version);
        if (version == kOriginalsBlockVersion) XferOriginals(s, fOriginals);
    }

    static void XferOriginals(IPMStream* s, OriginalMap& m) {
        int32 n = static_cast<int32>(m.size());
        s->XferInt32(n);
        if (s->IsWriting()) {
            for (auto& [attribute, original] : m) {
                ClassID key = attribute;
                XferOriginal(s, key, original);
            }
            return;
        }
        constexpr size_t kEntryBytes = 2 * sizeof(int32) + sizeof(double);
        if (n < 1 || !s->CheckCount(n, kEntryBytes)) return;
        for (int32 i = 0; i < n && !s->HasError(); ++i) {
            ClassID attribute;
            Original original;
            XferOriginal(s, attribute, original);
            if (s->HasError()) return;
            if (!s->CheckRange(original.overridden, kFalse, kTrue)) return;
            m.emplace(attribute, original);
        }
    }

    static void XferOriginal(IPMStream* s, ClassID& attribute, Original& original) {
        ClassID c = attribute;
        s->XferClassID(c);
        attribute = c;
        int32 overridden = original.overridden;
        s->XferInt32(overridden);
        original.overridden = static_cast<bool16>(overridden);
        s->XferReal(original.value);
    }

    static void XferLayout(IPMStream* s, LayoutMap& m, int32 version) {
        int32 n = static_cast<int32>(m.size());
        s->XferInt32(n);
        if (s->IsWriting()) {
            for (auto& [target, change] : m) XferLayoutChange(s, change, version);
            return;
        }
        const size_t entryBytes = version == kLayoutBlockVersion ? 3 * sizeof(int32) + 2 * sizeof(double)
                                                                 : 4 * sizeof(int32) + 3 * sizeof(double);
        if (n < 1 || !s->CheckCount(n, entryBytes)) return;
        for (int32 i = 0; i < n && !s->HasError(); ++i) {
            LayoutChange change;
            XferLayoutChange(s, change, version);
            if (s->HasError()) return;
            // Only the kinds this tracker knows, each object and row once (the first entry stands).
            if (!s->CheckRange(change.target.kind, kFrameHeight, kTableRowKeep)) return;
            m.emplace(change.target, change);
        }
    }

    // An entry: kind, object, index, original value, delta, and from version 2 on whether the original
    // bottom is known (a 32-bit 0 or 1) and the bottom (0 when not known).
    static void XferLayoutChange(IPMStream* s, LayoutChange& change, int32 version) {
        int32 kind = change.target.kind;
        s->XferInt32(kind);
        change.target.kind = static_cast<LayoutKind>(kind);
        s->XferReference(change.target.object);
        s->XferInt32(change.target.index);
        s->XferReal(change.original);
        s->XferReal(change.delta);
        if (version < kOriginalsBlockVersion) return;
        int32 known = std::isfinite(change.originalBottom.Get()) ? 1 : 0;
        s->XferInt32(known);
        PMReal bottom = known ? change.originalBottom : PMReal(0);
        s->XferReal(bottom);
        if (s->IsReading() && s->CheckRange(known, 0, 1))
            change.originalBottom = known ? bottom : PMReal(std::numeric_limits<double>::quiet_NaN());
    }

    // Copy-fit applies a spacing or scaling increment (in percent) divided by 100: a delta stands for a
    // number of slider steps when it is a whole multiple of that step. The maximum attribute's count
    // replaces the minimum's when both tell one.
    void AppendSpacingCount(std::vector<double>& counts, PMReal increment, ClassID minAttr, ClassID maxAttr) const {
        const double inc = increment.Get();
        if (std::fabs(inc) < PMReal::kTolerance) return;
        const double step = inc / 100.0;
        double count = 0.0;
        for (ClassID attr : {minAttr, maxAttr}) {
            const double delta = GetAttributeChange(attr, kCopyfitChanges).Get();
            if (std::fabs(delta) < PMReal::kTolerance) continue;
            const double r = std::fmod(std::fabs(delta), std::fabs(step));
            if (std::min(r, std::fabs(step) - r) < kStepTolerance) count = Rounded(delta / step);
        }
        if (std::fabs(count) >= PMReal::kTolerance) counts.push_back(count);
    }

    static void XferChanges(IPMStream* s, ChangeMap& m) {
        int32 n = static_cast<int32>(m.size());
        s->XferInt32(n);
        if (s->IsWriting()) {
            for (auto& [attr, delta] : m) {
                ClassID c = attr;
                s->XferClassID(c);
                s->XferReal(delta);
            }
            return;
        }
        m.clear();
        if (n < 1 || !s->CheckCount(n, sizeof(uint32) + sizeof(double))) return;
        for (int32 i = 0; i < n && !s->HasError(); ++i) {
            ClassID attr;
            PMReal delta;
            s->XferClassID(attr);
            s->XferReal(delta);
            if (!s->HasError()) m.emplace(attr, delta);
        }
    }

    ChangeMap fCopyfit;
    ChangeMap fRuleFix;
    LayoutMap fCopyfitLayout;
    LayoutMap fRuleFixLayout;
    OriginalMap fOriginals;
    StoredState fStored = kMadeInMemory;
};

// Walks one change set in key order. It holds a reference to its tracker and finds each next entry by key,
// so it stays valid however long it is kept.
class PellixChangeIterator final : public IPellixChangeIterator {
public:
    PellixChangeIterator(const PellixChangesTracker* tracker, IPellixChangesTracker::PellixChangesType type)
        : fTracker(tracker), fType(type) {
        tracker->AddRef();
    }
    ~PellixChangeIterator() override { fTracker->Release(); }
    PellixChangeIterator(const PellixChangeIterator&) = delete;
    PellixChangeIterator& operator=(const PellixChangeIterator&) = delete;

    bool16 HasNext() const override { return Current() != fTracker->Changes(fType).end(); }

    void Next(ClassID* attribute, PMReal* delta) override {
        if (!attribute || !delta) return;
        auto it = Current();
        if (it == fTracker->Changes(fType).end()) return;
        *attribute = it->first;
        *delta = it->second;
        fLast = it->first;
    }

private:
    ChangeMap::const_iterator Current() const {
        const ChangeMap& m = fTracker->Changes(fType);
        return fLast ? m.upper_bound(*fLast) : m.begin();
    }

    const PellixChangesTracker* fTracker;
    IPellixChangesTracker::PellixChangesType fType;
    std::optional<ClassID> fLast;
};

boost::shared_ptr<IPellixChangeIterator> PellixChangesTracker::GetIterator(const PellixChangesType& type) const {
    return boost::make_shared<PellixChangeIterator>(this, type);
}

}  // namespace

CREATE_PERSIST_PMINTERFACE(PellixChangesTracker, kPellixChangesTrackerImpl);
