// The two style implementations: VessaStyle in memory (rules held by reference, in practice rule
// placeholders) and VessaStylePersist in a workspace database (rules are owned objects listed by UID).
#include "model/interfaces/IPellixRule.h"
#include "model/styles/CVessaStyle.h"
#include "model/styles/StyleNameIndex.h"

#include "db/IPMStream.h"
#include "objmodel/IDataBase.h"

#include <vector>

namespace corvane::model {
namespace {

// Range checks shared by both rule lists: equal indices succeed without change, anything else must lie
// inside the list.
ErrorCode CheckMove(int32 from, int32 to, int32 count) {
    if (from == to) return kSuccess;
    if (from < 0 || to < 0 || from >= count || to >= count) return kPellixMoveRuleTargetError;
    return kSuccess;
}

// Takes the element at `from` out and inserts it so that it stands at `to` of the resulting list.
template <class Vec>
void MoveElement(Vec& v, int32 from, int32 to) {
    if (from == to) return;
    auto item = std::move(v[static_cast<size_t>(from)]);
    v.erase(v.begin() + from);
    v.insert(v.begin() + to, std::move(item));
}

class VessaStyle : public CVessaStyle {
public:
    explicit VessaStyle(IPMUnknown* boss) : CVessaStyle(boss) {}

    int32 GetPellixRuleCount() const override { return static_cast<int32>(fRules.size()); }

    IPellixRule* QueryNthPellixRule(int32 index) const override {
        if (index < 0 || index >= GetPellixRuleCount()) return nullptr;
        IPellixRule* rule = fRules[static_cast<size_t>(index)].get();
        rule->AddRef();
        return rule;
    }

    ErrorCode AddPellixRule(IPellixRule* rule) override {
        if (!rule) return kFailure;
        if (FindEqual(rule) >= 0) return kPellixDuplicateRuleError;
        rule->AddRef();
        fRules.emplace_back(rule);
        return kSuccess;
    }

    // Removes the first listed rule equal to the argument (equality, not identity).
    ErrorCode RemovePellixRule(IPellixRule* rule) override {
        int32 at = rule ? FindEqual(rule) : -1;
        if (at < 0) return kPellixRuleNotFoundError;
        fRules.erase(fRules.begin() + at);
        return kSuccess;
    }

    ErrorCode MovePellixRule(int32 from, int32 to) override {
        ErrorCode err = CheckMove(from, to, GetPellixRuleCount());
        if (err == kSuccess) MoveElement(fRules, from, to);
        return err;
    }

private:
    int32 FindEqual(const IPellixRule* rule) const {
        for (size_t i = 0; i < fRules.size(); ++i)
            if (fRules[i]->IsEqual(rule)) return static_cast<int32>(i);
        return -1;
    }

    std::vector<InterfacePtr<IPellixRule>> fRules;
};

class VessaStylePersist : public CVessaStyle {
public:
    explicit VessaStylePersist(IPMUnknown* boss) : CVessaStyle(boss), fRules(::GetDataBase(this)) {}

    int32 GetPellixRuleCount() const override { return fRules.Length(); }

    IPellixRule* QueryNthPellixRule(int32 index) const override {
        if (index < 0 || index >= fRules.Length()) return nullptr;
        return static_cast<IPellixRule*>(InstantiateObject(fRules.GetDataBase(), fRules.At(index), IID_IPELLIXRULE));
    }

    ErrorCode AddPellixRule(IPellixRule* rule) override {
        if (!rule || !::GetUID(rule).IsValid()) return kFailure;
        for (int32 i = 0; i < fRules.Length(); ++i) {
            InterfacePtr<IPellixRule> listed(QueryNthPellixRule(i));
            if (listed && listed->IsEqual(rule)) return kPellixDuplicateRuleError;
        }
        WillChange();
        fRules.Append(::GetUID(rule));
        return kSuccess;
    }

    // Removes the listed object itself: its UID, in the style's own database (a rule of another database
    // that happens to have a listed UID is another object). The rule object stays in the database.
    ErrorCode RemovePellixRule(IPellixRule* rule) override {
        const bool ours = rule && ::GetUID(rule).IsValid() && ::GetDataBase(rule) == fRules.GetDataBase();
        const int32 at = ours ? fRules.Location(::GetUID(rule)) : -1;
        if (at < 0) return kPellixRuleNotFoundError;
        WillChange();
        fRules.Remove(at);
        return kSuccess;
    }

    const UIDList& ListedRules() const { return fRules; }

    // The name table's index learns of the new name.
    void SetName(const PMString& name) override {
        CVessaStyle::SetName(name);
        NoteStyleNameChanged(::GetDataBase(this), ::GetUID(this));
    }

    ErrorCode MovePellixRule(int32 from, int32 to) override {
        ErrorCode err = CheckMove(from, to, fRules.Length());
        if (err != kSuccess || from == to) return err;
        WillChange();
        UID moved = fRules.At(from);
        fRules.Remove(from);
        fRules.Insert(moved, to);
        return kSuccess;
    }

    // Stream: the name, the slider limit, the eight copy-fit limits, the adjustment triples except space
    // between, the owned rule UIDs; then, in a block of its own that older data lack, the space-between
    // triple and the keep-lines values.
    void ReadWrite(IPMStream* s, ImplementationID) {
        if (s->IsReading() && HoldsTheOlderForm(s->GetDataBase())) {
            s->SetError(kDataVersionError);
            return;
        }
        s->XferString(fLimits.name);
        s->XferReal(fLimits.sliderLimit);
        for (CopyfitRange& r : fLimits.copyfit) {
            s->XferReal(r.minimum);
            s->XferReal(r.maximum);
        }
        for (int e = 0; e < kAdjustmentCount; ++e)
            if (e != kAdjustSpaceBetween) XferAdjustment(s, fLimits.adjustments[static_cast<size_t>(e)]);
        XferRules(s);
        XferKeptFields(s);
        // Read back (opened, undone, redone, rolled back): the name may be another now.
        if (s->IsReading()) NoteStyleNameChanged(::GetDataBase(this), ::GetUID(this));
    }

protected:
    void WillChange() override { PreDirty(); }

private:
    // Style data written before version 2.4 (and data of 2.2 once converted) hold forty limits whose meaning
    // the present fields do not share: such a document is refused by its version instead of being misread.
    static bool HoldsTheOlderForm(const IDataBase* db) {
        static constexpr PluginDataVersion kFirstPresentForm{2, 4};
        const PluginDataVersion version = db ? db->GetPluginVersion(kCorvaneModelPluginID) : PluginDataVersion{};
        return version != PluginDataVersion{} && version < kFirstPresentForm;
    }

    static void XferAdjustment(IPMStream* s, Adjustment& a) {
        s->XferReal(a.steps);
        s->XferReal(a.minimum);
        s->XferReal(a.maximum);
    }

    // The block that keeps the space-between limits and keep-lines values across save and open. Data
    // written before it existed end after the rule UIDs: those fields then keep their values.
    void XferKeptFields(IPMStream* s) {
        static constexpr int32 kKeptFieldsVersion = 1;
        int32 version = kKeptFieldsVersion;
        if (s->IsReading() && (s->HasError() || s->Remaining() == 0)) return;
        s->XferInt32(version);
        if (s->IsReading() && version < kKeptFieldsVersion) {
            s->SetError(kCorruptDataError);
            return;
        }
        XferAdjustment(s, fLimits.adjustments[kAdjustSpaceBetween]);
        s->XferInt32(fKeepLinesStart);
        s->XferInt32(fKeepLinesEnd);
    }

    void XferRules(IPMStream* s) {
        int32 n = fRules.Length();
        s->XferInt32(n);
        if (s->IsWriting()) {
            for (int32 i = 0; i < n; ++i) {
                UID uid = fRules.At(i);
                s->XferObject(uid);
            }
            return;
        }
        IDataBase* db = ::GetDataBase(this);
        fRules = UIDList(db);
        if (n <= 0 || !s->CheckCount(n, sizeof(uint32))) return;
        for (int32 i = 0; i < n && !s->HasError(); ++i) {
            UID uid;
            s->XferObject(uid);
            // Bring the rule in with its style; keep the UID even when it cannot be instantiated.
            if (db && !s->IsRestoring()) {
                InterfacePtr<IPellixRule> rule(db, uid, IID_IPELLIXRULE);
            }
            fRules.Append(uid);
        }
    }

    UIDList fRules;
};

}  // namespace

UIDList ListedRuleUIDs(const IVessaStyle* style) {
    const auto* persistent = dynamic_cast<const VessaStylePersist*>(style);
    return persistent ? persistent->ListedRules() : UIDList(::GetDataBase(style));
}

CREATE_PMINTERFACE(VessaStyle, kVessaStyleImpl);
CREATE_PERSIST_PMINTERFACE(VessaStylePersist, kVessaStylePersistImpl);

}  // namespace corvane::model
