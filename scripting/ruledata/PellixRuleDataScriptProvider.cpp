// A rule's options in scripts: one entry object ('ctdo') per key of the rule's data, in key order, showing
// its key, the kind of its value and the value; writing the value, or 'crel' on the collection, sets the
// option through the facade (one model command). An option keeps the kind of value it holds, and holds
// scalars only: a value that cannot be read as that kind is refused.
#include "model/interfaces/ICorvaneFacade.h"
#include "model/interfaces/IPellixRule.h"
#include "model/interfaces/IPellixRuleData.h"
#include "objmodel/IDataBase.h"
#include "objmodel/Utils.h"
#include "script/IScriptProvider.h"
#include "script/IScriptUtils.h"
#include "script/ScriptDispatch.h"
#include "scripting/ScriptingIDs.h"
#include "scripting/plugin/ProviderSupport.h"
#include "scripting/ruledata/IPellixScriptDataProxy.h"
#include "scripting/ruledata/RuleDataKinds.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<PMString> KeysOf(const IPellixRuleData* options) {
    std::vector<PMString> keys;
    if (options) options->GetAllKeys(keys);
    return keys;
}

// The rule an entry was made under, with its options.
InterfacePtr<IPellixRuleData> OptionsOfEntry(IScript* entry, const IScriptRequestData* data) {
    return InterfacePtr<IPellixRuleData>(
        static_cast<IPellixRuleData*>(entry->QueryParent(IID_IPELLIXRULEDATA, data->GetRequestContext())));
}

// `value` as a scalar of its own kind. False when it is none.
bool StoredValue(const ScriptData& value, ScriptData* out) {
    const RuleDataKind* kind = FindRuleDataKind(value.GetKind());
    return kind && ScriptDispatch::ConvertToKind(value, {kind->declared}, out);
}

// Sets option `key` of the rule whose options are `options` to `value` (given for `property`) through the
// facade. A value that is no scalar is refused here; the model refuses a value that is not finite or that the
// option does not take (FitOptionValue), reported as out of range or of the wrong kind, whatever the option held.
ErrorCode SetOption(IScriptRequestData* data, ScriptID property, const IPellixRuleData* options, const PMString& key,
                    const ScriptData& value, ScriptData* stored) {
    if (!StoredValue(value, stored)) {
        if (IsStorableOptionValue(value)) return ReportWrongKind(data, property);
        *stored = value;
    }
    Utils<ICorvaneFacade> facade;
    if (!facade) return kFailure;
    const ErrorCode result = facade->SetPellixRuleData(RefOf(options), key, *stored);
    // As the option holds it: the model keeps a whole number of lines as an integer, a distance as a real.
    if (result == kSuccess) options->GetData(key, *stored, *stored, nullptr);
    return ReportOptionRefusal(data, property, value, result);
}

class PellixScriptDataProxy final : public CPMUnknown<IPellixScriptDataProxy> {
public:
    using CPMUnknown::CPMUnknown;
    void SetData(const PMString& key, const ScriptData& value) override {
        fKey = key;
        fValue = value;
    }
    void GetData(PMString& key, ScriptData& value) const override {
        key = fKey;
        value = fValue;
    }
    PMString GetKey() const override { return fKey; }
    ScriptData GetValue() const override { return fValue; }

private:
    PMString fKey;
    ScriptData fValue;
};

class PellixRuleDataScriptProvider final : public RepresentScriptProvider {
public:
    using RepresentScriptProvider::RepresentScriptProvider;

    ErrorCode HandleMethod(ScriptID method, IScriptRequestData* data, IScript* target) override {
        if (!data || !target) return kFailure;
        if (method == kCreateMethod) return CreateOption(data, target);
        return RepresentScriptProvider::HandleMethod(method, data, target);
    }

    ErrorCode AccessProperty(ScriptID property, IScriptRequestData* data, IScript* entry) override {
        if (!data || !entry) return kFailure;
        InterfacePtr<IPellixScriptDataProxy> proxy(entry, UseDefaultIID());
        if (property != kNameProperty && property != kKindProperty && property != kValueProperty)
            return RepresentScriptProvider::AccessProperty(property, data, entry);
        if (!proxy) return property == kValueProperty && data->IsPropertyPut() ? kPellixRuleDataScriptError : kFailure;
        // The option as the rule holds it now (the entry keeps what it was made with).
        InterfacePtr<IPellixRuleData> options = OptionsOfEntry(entry, data);
        ScriptData current = proxy->GetValue();
        if (options) options->GetData(proxy->GetKey(), current, current, nullptr);
        if (data->IsPropertyGet()) {
            ScriptData shown;
            if (property == kNameProperty) {
                shown = ScriptData::FromString(proxy->GetKey());
            } else if (property == kKindProperty) {
                if (const RuleDataKind* kind = FindRuleDataKind(current.GetKind())) shown.SetEnumeration(kind->enumerator);
            } else {
                shown = current;
            }
            data->AppendReturnData(property, shown);
            return kSuccess;
        }
        if (!data->IsPropertyPut() || property != kValueProperty) return kSuccess;  // the key and kind stay
        ScriptData value, stored;
        if (ErrorCode e = ExtractPutValue(property, data, &value); e != kSuccess) return e;
        if (!options) return kFailure;
        const ErrorCode result = SetOption(data, property, options, proxy->GetKey(), value, &stored);
        if (result == kSuccess) proxy->SetData(proxy->GetKey(), stored);
        return result;
    }

    int32 GetNumObjects(IScriptRequestData* data, IScript* rule) override {
        if (!data || !rule || data->GetDesiredType() != kRuleDataScriptType) return 0;
        InterfacePtr<IPellixRuleData> options(rule, UseDefaultIID());
        return int32(KeysOf(options).size());
    }

    ErrorCode AppendNthObject(IScriptRequestData* data, IScript* rule, int32 n, ScriptList& objects) override {
        if (!data || !rule || data->GetDesiredType() != kRuleDataScriptType) return kFailure;
        InterfacePtr<IPellixRuleData> options(rule, UseDefaultIID());
        if (!options) return kFailure;
        const std::vector<PMString> keys = KeysOf(options);
        if (n < 0 || size_t(n) >= keys.size()) return ReportIndex(data, n, int32(keys.size()));
        Utils<IScriptUtils> utils;
        InterfacePtr<IScript> entry(utils ? utils->CreateProxyScriptObject(kPellixRuleDataProxyBoss, kRuleDataScriptType,
                                                                           rule, n, data->GetRequestContext())
                                          : nullptr);
        InterfacePtr<IPellixScriptDataProxy> proxy(entry, UseDefaultIID());
        if (!proxy) return kFailure;
        ScriptData value;
        options->GetData(keys[size_t(n)], ScriptData(), value, nullptr);
        proxy->SetData(keys[size_t(n)], value);
        objects.push_back(entry);
        return kSuccess;
    }

private:
    // Sets the option named by 'pnam' to 'ptrd' and returns its entry.
    ErrorCode CreateOption(IScriptRequestData* data, IScript* rule) {
        InterfacePtr<IPellixRuleData> options(rule, UseDefaultIID());
        if (!options) return kFailure;
        ScriptData keyValue, value, stored;
        PMString key;
        if (ErrorCode e = ExtractPutValue(kNameProperty, data, &keyValue); e != kSuccess) return e;
        if (keyValue.GetPMString(key) != kSuccess || key.empty()) return ReportWrongKind(data, kNameProperty);
        if (ErrorCode e = ExtractPutValue(kValueProperty, data, &value); e != kSuccess) return e;
        if (ErrorCode e = SetOption(data, kValueProperty, options, key, value, &stored); e != kSuccess) return e;
        const std::vector<PMString> keys = KeysOf(options);
        const auto at = std::find(keys.begin(), keys.end(), key);
        if (at == keys.end()) return kFailure;
        ScriptList entries;
        if (ErrorCode e = AppendNthObject(data, rule, int32(at - keys.begin()), entries); e != kSuccess) return e;
        data->AppendReturnData(kCreateMethod, MakeObjectData(entries.front()));
        return kSuccess;
    }
};

}  // namespace

CREATE_PMINTERFACE(PellixScriptDataProxy, kPellixScriptDataProxyImpl);
CREATE_PMINTERFACE(PellixRuleDataScriptProvider, kPellixRuleDataScriptProviderImpl);
