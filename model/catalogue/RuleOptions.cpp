#include "model/catalogue/RuleOptions.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <string_view>

namespace corvane::model {

namespace {

// The key as the store takes it. The rules read their options on every test of a paragraph, and the keys are
// few: each is made once (a lookup by its text makes nothing).
const PMString& KeyOf(const char* key) {
    static std::map<std::string, PMString, std::less<>> keys;  // goes with the plug-in
    const std::string_view text = key ? key : "";
    auto it = keys.find(text);
    if (it == keys.end()) it = keys.emplace(std::string(text), PMString(text)).first;
    return it->second;
}

// The value stored under `key`; empty when the key is missing.
ScriptData Stored(const IPellixRuleData* data, const char* key) {
    ScriptData value;
    if (data) data->GetData(KeyOf(key), ScriptData(), value, nullptr);
    return value;
}

}  // namespace

RuleOptions::RuleOptions(const IPMUnknown* rule) : fData(rule, UseDefaultIID()) {}

int32 RuleOptions::Get(const RuleOption<int32>& option) const {
    int32 value = 0;
    return Stored(fData, option.key).GetInt32(&value) == kSuccess ? value : option.fallback;
}

double RuleOptions::Get(const RuleOption<double>& option) const {
    PMReal value;
    if (Stored(fData, option.key).GetPMReal(&value) != kSuccess || !std::isfinite(value.Get())) return option.fallback;
    return value.Get();
}

bool RuleOptions::Get(const RuleOption<bool>& option) const {
    bool16 value = kFalse;
    return Stored(fData, option.key).GetBoolean(&value) == kSuccess ? value != kFalse : option.fallback;
}

PMString RuleOptions::Get(const RuleOption<const char*>& option) const {
    PMString value;
    return Stored(fData, option.key).GetPMString(value) == kSuccess ? value : PMString(option.fallback);
}

double RuleOptions::GetWithin(const RuleOption<double>& option, double low, double high) const {
    return std::clamp(Get(option), low, high);
}

}  // namespace corvane::model
