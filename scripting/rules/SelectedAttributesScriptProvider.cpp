// A rule's adjusted attributes one by one: the list object 'sabl' of a rule and its elements 'rsar', each with
// the kind, steps, minimum, maximum and increment of the attribute at its position. Writes are made on the
// rule itself (the persistent rule marks itself changed), not through a model command.
#include "model/interfaces/IPellixPrivateUtils.h"
#include "model/interfaces/IVessaStyle.h"
#include "objmodel/Utils.h"
#include "scripting/plugin/ProviderSupport.h"
#include "scripting/rules/RuleKinds.h"
#include "scripting/rules/RuleListObjects.h"

#include <cmath>

namespace {

constexpr ScriptID kKindProperty = MakeScriptID("rsap");
constexpr ScriptID kMinimumProperty = MakeScriptID("rapn");
constexpr ScriptID kStepsProperty = MakeScriptID("raps");
constexpr ScriptID kMaximumProperty = MakeScriptID("rapx");
constexpr ScriptID kIncrementProperty = MakeScriptID("rapi");

// The keep kinds hold keep values, not steps and limits.
bool IsKeepKind(int32 kind) {
    return kind == IPellixRule::KeepLinesTogether || kind == IPellixRule::KeepOptions ||
           kind == IPellixRule::KeepRowsTogether;
}

// A limit accepts -1000 to 1000 and steps above 0 up to 1000 (with a tolerance of 1e-8); NaN and infinities
// neither.
bool Accepted(ScriptID property, double v) {
    if (!std::isfinite(v)) return false;
    if (property == kStepsProperty) return v > 1e-8 && v <= 1000 + 1e-8;
    return v >= -1000 - 1e-8 && v <= 1000 + 1e-8;
}

class PellixRuleSelectedAttributeListProvider final : public RuleListProvider {
public:
    explicit PellixRuleSelectedAttributeListProvider(IPMUnknown* boss)
        : RuleListProvider(boss, kSelectedAttributeListScriptType, kPellixRuleSelectedAttributeListBoss) {}
};

class PellixRuleSelectedAttributeProvider final : public RuleElementProvider {
public:
    explicit PellixRuleSelectedAttributeProvider(IPMUnknown* boss)
        : RuleElementProvider(boss, kSelectedAttributeListScriptType, kSelectedAttributeScriptType,
                              kPellixRuleSelectedAttributeBoss) {}

    ErrorCode AccessProperty(ScriptID property, IScriptRequestData* data, IScript* target) override {
        if (!data || !target) return kFailure;
        const bool limit = property == kMinimumProperty || property == kStepsProperty || property == kMaximumProperty;
        if (!limit && property != kKindProperty && property != kIncrementProperty)
            return RepresentScriptProvider::AccessProperty(property, data, target);
        if (data->IsPropertyPut() && property == kIncrementProperty)
            return RepresentScriptProvider::AccessProperty(property, data, target);
        const Element e = Find(target, data);
        if (!e.rule) return kFailure;
        IPellixRule::AttributeList attributes = e.rule->GetAttributesToAdjust();
        const bool inList = e.index >= 0 && e.index < e.count;
        if (data->IsPropertyGet()) {
            if (!inList) return ReportIndex(data, e.index, e.count);
            data->AppendReturnData(property, Shown(property, attributes[size_t(e.index)]));
            return kSuccess;
        }
        if (!data->IsPropertyPut()) return kSuccess;
        ScriptData value;
        if (ErrorCode r = ExtractPutValue(property, data, &value); r != kSuccess) return r;
        if (property == kKindProperty) {
            // Appends the listed kinds; an element one past the end may do so too.
            if (e.index < 0 || e.index > e.count) return ReportIndex(data, e.index, e.count);
            if (ErrorCode r = AppendKinds(data, e.rule, value, &attributes); r != kSuccess) return r;
        } else {
            // Only the attribute at the element's own position changes.
            if (!inList) return ReportIndex(data, e.index, e.count);
            IPellixRule::PellixAttributeInfo& info = attributes[size_t(e.index)];
            PMReal v;
            if (value.GetPMReal(&v) != kSuccess || IsKeepKind(info.kind)) return ReportWrongKind(data, property);
            if (!Accepted(property, v.Get())) return ReportOutOfRange(data, property, value);
            (property == kMinimumProperty ? info.minimum : property == kStepsProperty ? info.steps : info.maximum) = v;
        }
        e.rule->SetAttributesToAdjust(attributes);
        return kSuccess;
    }

protected:
    int32 CountOf(const IPellixRule* rule) const override { return int32(rule->GetAttributesToAdjust().size()); }

private:
    static ScriptData Shown(ScriptID property, const IPellixRule::PellixAttributeInfo& info) {
        if (property == kKindProperty) {
            ScriptData kinds;
            kinds.SetList({RuleAttributeItem(info.kind)});
            return kinds;
        }
        if (property == kMinimumProperty) return ScriptData::FromReal(info.minimum);
        if (property == kStepsProperty) return ScriptData::FromReal(info.steps);
        if (property == kMaximumProperty) return ScriptData::FromReal(info.maximum);
        // The increment; no steps, no increment.
        return ScriptData::FromReal(info.steps == 0 ? PMReal(0) : (info.maximum - info.minimum) / info.steps);
    }

    // Appends an attribute with the style's default steps and limits for each listed kind, up to the first
    // item that is no enumerator; an enumerator of no attribute is passed over.
    static ErrorCode AppendKinds(IScriptRequestData* data, const IPellixRule* rule, const ScriptData& value,
                                 IPellixRule::AttributeList* attributes) {
        std::vector<ScriptData> items;
        if (value.GetList(items) != kSuccess) return ReportWrongKind(data, kKindProperty);
        InterfacePtr<IVessaStyle> style(rule->GetPellixStyle(), UseDefaultIID());
        Utils<IPellixPrivateUtils> utils;
        if (!style || !utils) return kFailure;
        for (const ScriptData& item : items) {
            ScriptID e{0};
            if (item.GetEnumeration(&e) != kSuccess) break;
            if (const ScriptRuleAttribute* a = FindRuleAttribute(e))
                attributes->push_back(utils->getDefaultAttributeInfo(a->kind, style));
        }
        return kSuccess;
    }
};

}  // namespace

CREATE_PMINTERFACE(PellixRuleSelectedAttributeListProvider, kPellixRuleSelectedAttributeListProviderImpl);
CREATE_PMINTERFACE(PellixRuleSelectedAttributeProvider, kPellixRuleSelectedAttributeProviderImpl);
