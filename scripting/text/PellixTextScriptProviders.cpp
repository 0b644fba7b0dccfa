// The tracked change amounts of text in scripts: per tracked attribute, the summed change of a text's character
// runs or paragraphs, by rule fixes or by copy-fit, as a list of [attribute class, amount] items. Writing one
// set replaces it and keeps everything else the tracker holds (the other set, the layout changes and what the
// text had before its first change). Served for scripting version 5.0 ('tfCh', 'tfPa') and from 6.0 on (the
// same two and 'trcc', 'trpc', 'tscc', 'tspc'); at 6.0 a write is applied after the request, in one step.
#include "model/interfaces/IPellixChangesTracker.h"
#include "model/interfaces/ModelIDs.h"
#include "objmodel/ObjectModel.h"
#include "objmodel/Utils.h"
#include "script/IScriptProvider.h"
#include "script/IScriptUtils.h"
#include "script/TextAttrScriptUtility.h"
#include "scripting/ScriptingIDs.h"
#include "scripting/plugin/ProviderSupport.h"
#include "scripting/text/ChangeAmounts.h"
#include "text/ITextAttr.h"

#include <cmath>
#include <memory>

namespace {

using Tracker = IPellixChangesTracker;

ScriptData Amounts(const Tracker* tracker, Tracker::PellixChangesType type) {
    std::vector<ScriptData> items;
    for (auto it = tracker ? tracker->GetIterator(type) : nullptr; it && it->HasNext();) {
        ClassID cls;
        PMReal amount;
        it->Next(&cls, &amount);
        ScriptData item;
        item.SetList({ScriptData::FromInt32(int32(cls.Get())), ScriptData::FromReal(amount)});
        items.push_back(item);
    }
    ScriptData list;
    list.SetList(items);
    return list;
}

// A new tracker holding what `old` holds but the amounts of `type`.
InterfacePtr<Tracker> CopyWithout(const Tracker* old, ClassID cls, Tracker::PellixChangesType type) {
    InterfacePtr<Tracker> tracker(CreateObject2<Tracker>(cls));
    if (!tracker || !old) return tracker;
    for (Tracker::PellixChangesType kept : {Tracker::kRuleFixChanges, Tracker::kCopyfitChanges}) {
        for (const Tracker::LayoutChange& c : old->GetLayoutChanges(kept))
            tracker->IncrementLayoutChange(c.target, c.original, c.delta, kept, c.originalBottom);
        if (kept == type) continue;
        for (auto it = old->GetIterator(kept); it && it->HasNext();) {
            ClassID attribute;
            PMReal amount;
            it->Next(&attribute, &amount);
            tracker->IncrementAttributeChange(attribute, amount, kept);
        }
    }
    for (const ClassID& attribute : old->GetOriginalAttributes()) {
        Tracker::Original original;
        if (old->GetOriginal(attribute, original)) tracker->SetOriginal(attribute, original);
    }
    return tracker;
}

// The error of item `n` of a change-amount list that does not hold the two values of an item.
ErrorCode ReportItemSize(IScriptRequestData* data, ScriptID property, size_t n, size_t size) {
    return ReportError(
        data, kScriptIndexOutOfRangeError, property,
        PMString("Item " + std::to_string(n) + " of " + ScriptIDText(property) + " holds " + std::to_string(size) +
                 (size == 1 ? " value" : " values") + "; an item holds two: an attribute class and an amount"));
}

// The strand whose attributes a tracked-change attribute class records.
ClassID StrandTrackedBy(ClassID tracker) {
    return tracker == kPellixParaChangesAttrBoss ? kParaAttrStrandBoss : kCharAttrStrandBoss;
}

// The error of item `n`, whose class is no attribute of the runs the property's amounts are kept on: removing
// such an amount would change an attribute the runs do not hold, and could never take the amount away.
ErrorCode ReportForeignClass(IScriptRequestData* data, ScriptID property, size_t n, int32 cls, ClassID tracker) {
    return ReportError(data, kScriptValueOutOfRangeError, property,
                       PMString("Item " + std::to_string(n) + " of " + ScriptIDText(property) + " names the class " +
                                std::to_string(cls) + ", which is no " +
                                (tracker == kPellixParaChangesAttrBoss ? "paragraph" : "character") + " attribute"));
}

// Adds the items of `value` to `tracker` as amounts of `type`, up to the first that is not an item (reported; the
// items before it stay added). An item is [attribute class, finite amount], the class one of an attribute of the
// runs `tracker` is kept on, the amounts of a class adding up to no more than the span of the attribute's limits.
ErrorCode AddItems(IScriptRequestData* data, ScriptID property, const ScriptData& value, Tracker* tracker,
                   ClassID trackerClass, Tracker::PellixChangesType type) {
    std::vector<ScriptData> items;
    if (value.GetList(items) != kSuccess) return ReportWrongKind(data, property);
    for (size_t n = 0; n < items.size(); ++n) {
        std::vector<ScriptData> pair;
        if (items[n].GetList(pair) != kSuccess) return ReportWrongKind(data, property);
        if (pair.size() != 2) return ReportItemSize(data, property, n, pair.size());
        int32 cls = -1;
        PMReal amount;
        if (pair[0].GetInt32(&cls) != kSuccess || pair[1].GetPMReal(&amount) != kSuccess)
            return ReportWrongKind(data, property);
        if (!std::isfinite(amount.Get())) return ReportOutOfRange(data, property, pair[1]);
        if (cls <= 0 || TextAttr::GetStrandOf(ClassID(uint32(cls))) != StrandTrackedBy(trackerClass))
            return ReportForeignClass(data, property, n, cls, trackerClass);
        // Items of one class add up: the sum is what the tracker keeps.
        const ClassID attribute{static_cast<uint32>(cls)};
        if (!IsPossibleChangeAmount(attribute, tracker->GetAttributeChange(attribute, type).Get() + amount.Get()))
            return ReportOutOfRange(data, property, pair[1]);
        tracker->IncrementAttributeChange(ClassID(uint32(cls)), amount, type);
    }
    return kSuccess;
}

class PellixTextScriptProvider : public CScriptProvider {
public:
    PellixTextScriptProvider(IPMUnknown* boss, bool applyAfterRequest)
        : CScriptProvider(boss), fApplyAfterRequest(applyAfterRequest) {}

    ErrorCode PreAccessProperty(ScriptID, IScriptRequestData* data, IScript* text) override {
        fUtility = data ? std::make_unique<TextAttrScriptUtility>(text, data->GetRequestContext()) : nullptr;
        return kSuccess;
    }

    ErrorCode PostAccessProperty(ScriptID, IScriptRequestData* data, IScript*) override {
        std::unique_ptr<TextAttrScriptUtility> utility = std::move(fUtility);
        if (!utility || !data || !data->IsPropertyPut()) return kSuccess;
        return utility->ApplyScriptCmd();
    }

    ErrorCode AccessProperty(ScriptID property, IScriptRequestData* data, IScript* text) override {
        const ChangeAmountProperty* p = FindChangeAmountProperty(property);
        if (!p || !data || !text) return CScriptProvider::AccessProperty(property, data, text);
        Utils<IScriptUtils> utils;
        if (!utils || !utils->IsRequestContextAccepted(data->GetRequestContext())) return kPellixChangesContextError;
        TextAttrScriptUtility own(text, data->GetRequestContext());
        TextAttrScriptUtility& utility = fUtility ? *fUtility : own;
        IPMUnknown* found = nullptr;
        (void)utility.GetAttributeReport(p->tracker, IID_IPELLIXCHANGESTRACKER, &found);  // none: no changes
        InterfacePtr<Tracker> old(static_cast<Tracker*>(found));
        if (data->IsPropertyGet()) {
            data->AppendReturnData(property, Amounts(old, p->type));
            return kSuccess;
        }
        if (!data->IsPropertyPut()) return kSuccess;
        ScriptData value;
        if (ErrorCode e = ExtractPutValue(property, data, &value); e != kSuccess) return e;
        std::vector<ScriptData> items;
        if (value.GetList(items) != kSuccess) return ReportWrongKind(data, property);
        InterfacePtr<Tracker> tracker = CopyWithout(old, p->tracker, p->type);
        if (!tracker) return kFailure;
        const ErrorCode result = AddItems(data, property, value, tracker, p->tracker, p->type);
        utility.AddAttribute(tracker);
        if (!fApplyAfterRequest || !fUtility) {
            if (ErrorCode e = utility.ApplyScriptCmd(); e != kSuccess) return e;
        }
        return result;
    }

private:
    bool fApplyAfterRequest;
    std::unique_ptr<TextAttrScriptUtility> fUtility;
};

class PellixTextScriptProvider50 final : public PellixTextScriptProvider {
public:
    explicit PellixTextScriptProvider50(IPMUnknown* boss) : PellixTextScriptProvider(boss, false) {}
};

class PellixTextScriptProvider60 final : public PellixTextScriptProvider {
public:
    explicit PellixTextScriptProvider60(IPMUnknown* boss) : PellixTextScriptProvider(boss, true) {}
};

}  // namespace

CREATE_PMINTERFACE(PellixTextScriptProvider50, kPellixTextScriptProvider50Impl);
CREATE_PMINTERFACE(PellixTextScriptProvider60, kPellixTextScriptProvider60Impl);
