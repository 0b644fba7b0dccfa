// A rule's options: the in-memory store (command data, rule placeholders), the persistent store of rule
// objects, and the command that changes a rule's options.
#include "model/interfaces/IPellixRuleData.h"

#include "cmd/ICommand.h"
#include "db/IPMStream.h"
#include "objmodel/CPMUnknown.h"

#include <map>

namespace {

class CPellixRuleData : public CPMUnknown<IPellixRuleData> {
public:
    explicit CPellixRuleData(IPMUnknown* boss) : CPMUnknown<IPellixRuleData>(boss) {}

    PMString AnInvalidKey() const override { return PMString(); }
    bool KeyExists(const PMString& key) const override { return fEntries.count(key) != 0; }
    int32 GetValueType(const PMString& key) const override {
        auto it = fEntries.find(key);
        return it == fEntries.end() ? ScriptData::s_empty : it->second.GetType();
    }
    void GetData(const PMString& key, const ScriptData& defaultValue, ScriptData& out, bool* found) const override {
        auto it = fEntries.find(key);
        const bool present = it != fEntries.end();
        out = present ? it->second : defaultValue;
        if (found) *found = present;
    }
    void GetAllKeys(std::vector<PMString>& keys) const override {
        for (const auto& [key, value] : fEntries) keys.push_back(key);
    }
    PMString GetKey() const override { return fEntries.empty() ? AnInvalidKey() : fEntries.begin()->first; }
    void SetData(const PMString& key, const ScriptData& value) override {
        if (!IsStorableOptionValue(value)) return;
        WillChange();
        fEntries[key] = value;
    }
    void RemoveKey(const PMString& key) override {
        WillChange();
        fEntries.erase(key);
    }
    void RemoveAllKeys() override {
        WillChange();
        fEntries.clear();
    }
    void CopyFrom(const IPellixRuleData* other) override {
        if (!other || other == this) return;
        WillChange();
        std::vector<PMString> keys;
        other->GetAllKeys(keys);
        fEntries.clear();
        for (const PMString& key : keys) {
            ScriptData value;
            other->GetData(key, ScriptData(), value, nullptr);
            if (IsStorableOptionValue(value)) fEntries.emplace(key, value);
        }
    }
    bool IsEqual(const IPellixRuleData* other) const override {
        if (!other) return false;
        std::vector<PMString> keys;
        other->GetAllKeys(keys);
        if (keys.size() != fEntries.size()) return false;
        auto mine = fEntries.begin();
        for (const PMString& key : keys) {
            ScriptData value;
            other->GetData(key, ScriptData(), value, nullptr);
            if (!(mine->first == key) || !(mine->second == value)) return false;
            ++mine;
        }
        return true;
    }

protected:
    virtual void WillChange() {}

    std::map<PMString, ScriptData> fEntries;
};

class PellixRuleData final : public CPellixRuleData {
public:
    explicit PellixRuleData(IPMUnknown* boss) : CPellixRuleData(boss) {}
};

class PellixRuleDataPersist final : public CPellixRuleData {
public:
    explicit PellixRuleDataPersist(IPMUnknown* boss) : CPellixRuleData(boss) {}

    // Stream: the entry count, then each key and value in key order. A key read twice keeps its first value.
    // An option holding a number that is not finite, as a document saved before such numbers were refused may,
    // is left out when read: the rule then goes by its default for that option.
    void ReadWrite(IPMStream* s, ImplementationID) {
        if (s->IsWriting()) {
            int32 count = static_cast<int32>(fEntries.size());
            s->XferInt32(count);
            for (auto& [key, value] : fEntries) {
                PMString k = key;
                s->XferString(k);
                s->XferScriptData(value);
            }
            return;
        }
        fEntries.clear();
        int32 count = -1;
        s->XferInt32(count);
        if (count < 1 || !s->CheckCount(count, kMinEntryBytes)) return;
        for (int32 i = 0; i < count && !s->HasError(); ++i) {
            PMString key;
            ScriptData value;
            bool notFinite = false;
            s->XferString(key);
            s->XferScriptData(value, &notFinite);
            if (!s->HasError() && !notFinite) fEntries.emplace(key, value);
        }
    }

protected:
    void WillChange() override { PreDirty(); }

private:
    // A key (length, translatable flag) and a value (format version, type) take at least this much.
    static constexpr size_t kMinEntryBytes = sizeof(int32) + sizeof(bool16) + 2 * sizeof(int16);
};

}  // namespace

CREATE_PMINTERFACE(PellixRuleData, kPellixRuleDataImpl);
CREATE_PERSIST_PMINTERFACE(PellixRuleDataPersist, kPellixRuleDataPersistImpl);
