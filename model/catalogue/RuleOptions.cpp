#include "model/catalogue/RuleOptions.h"

#include <algorithm>
#include <cmath>

namespace corvane::model {

namespace {

// The value stored under `key`; empty when the key is missing.
ScriptData Stored(const IPellixRuleData* data, const char* key) {
    ScriptData value;
    if (data) data->GetData(PMString(key), ScriptData(), value, nullptr);
    return value;
}

}  // namespace

RuleOptions::RuleOptions(const IPMUnknown* rule) : fData(rule, UseDefaultIID()) {}

bool RuleOptions::Has(const char* key) const { return fData && fData->KeyExists(PMString(key)); }

double RuleOptions::Real(const char* key, double fallback) const {
    PMReal value;
    if (Stored(fData, key).GetPMReal(&value) != kSuccess || !std::isfinite(value.Get())) return fallback;
    return value.Get();
}

double RuleOptions::RealWithin(const char* key, double fallback, double low, double high) const {
    return std::clamp(Real(key, fallback), low, high);
}

int32 RuleOptions::Int32(const char* key, int32 fallback) const {
    int32 value = 0;
    return Stored(fData, key).GetInt32(&value) == kSuccess ? value : fallback;
}

bool RuleOptions::Boolean(const char* key, bool fallback) const {
    bool16 value = kFalse;
    return Stored(fData, key).GetBoolean(&value) == kSuccess ? value != kFalse : fallback;
}

PMString RuleOptions::String(const char* key, const PMString& missing, const PMString& notAString) const {
    const ScriptData stored = Stored(fData, key);
    if (stored.IsEmpty()) return missing;
    PMString value;
    return stored.GetPMString(value) == kSuccess ? value : notAString;
}

}  // namespace corvane::model
