/*
 * Serves a rule's list objects and their elements as proxy script objects made for each request. A
 * list provider answers for one list per rule, at index 0, whose parent is the rule. An element
 * provider answers for CountOf(rule) elements whose parent is the list, and each proxy carries its
 * position in a CPellixIndex. Subclasses supply CountOf and use Find to get an element's rule,
 * index and count back. No code here changes the rule: 'crel' only hands out the list, or an
 * element one past the end.
 */
#include "scripting/rules/RuleListObjects.h"

#include "objmodel/Utils.h"
#include "script/IScriptUtils.h"
#include "scripting/plugin/ProviderSupport.h"

namespace {

// Holds the position of an element proxy. It is 0 until MakeElement sets it.
class CPellixIndex final : public CPMUnknown<IPellixIndex> {
public:
    using CPMUnknown::CPMUnknown;
    int32 GetIndex() const override { return fIndex; }
    void SetIndex(int32 index) override { fIndex = index; }

private:
    int32 fIndex = 0;
};

// Returns nullptr when the script utils cannot be had. data must not be null, because its request
// context is read.
InterfacePtr<IScript> MakeProxy(ClassID cls, ScriptID type, IScript* parent, int32 n, const IScriptRequestData* data) {
    Utils<IScriptUtils> utils;
    return InterfacePtr<IScript>(utils ? utils->CreateProxyScriptObject(cls, type, parent, n, data->GetRequestContext())
                                       : nullptr);
}

}  // namespace

// ---- lists ---------------------------------------------------------------------------------------------------

InterfacePtr<IPellixRule> RuleListProvider::RuleOfList(IScript* list, const IScriptRequestData* data) {
    // This asks the list's parent for IPellixRule without checking the list's type, unlike
    // RuleElementProvider::RuleOf.
    if (!list || !data) return InterfacePtr<IPellixRule>();
    return InterfacePtr<IPellixRule>(
        static_cast<IPellixRule*>(list->QueryParent(IID_IPELLIXRULE, data->GetRequestContext())));
}

ErrorCode RuleListProvider::HandleMethod(ScriptID method, IScriptRequestData* data, IScript* target) {
    if (!data) return kFailure;
    if (method != kCreateMethod) return RepresentScriptProvider::HandleMethod(method, data, target);
    // A rule has one list: 'crel' gives it, and the rule does not change.
    ScriptList objects;
    // The target is the rule. AppendNthObject checks the desired type and the rule, and any error
    // it gives comes back unchanged.
    if (ErrorCode e = AppendNthObject(data, target, 0, objects); e != kSuccess) return e;
    data->AppendReturnData(kCreateMethod, MakeObjectData(objects.front()));
    return kSuccess;
}

int32 RuleListProvider::GetNumObjects(IScriptRequestData* data, IScript* parent) {
    InterfacePtr<IPellixRule> rule(parent, UseDefaultIID());
    // Gives 1 only for a rule parent asked for this provider's list type. Any other type sees no
    // list.
    return data && rule && data->GetDesiredType() == fType ? 1 : 0;
}

ErrorCode RuleListProvider::AppendNthObject(IScriptRequestData* data, IScript* parent, int32 n, ScriptList& objects) {
    if (!data || !parent || data->GetDesiredType() != fType) return kFailure;
    InterfacePtr<IPellixRule> rule(parent, UseDefaultIID());
    if (!rule) return kFailure;
    // Any index other than 0 is reported against a count of 1.
    if (n != 0) return ReportIndex(data, n, 1);
    InterfacePtr<IScript> list = MakeProxy(fClass, fType, parent, n, data);
    if (!list) return kFailure;
    objects.push_back(list);
    return kSuccess;
}

// ---- elements ------------------------------------------------------------------------------------------------

InterfacePtr<IPellixRule> RuleElementProvider::RuleOf(IScript* list, const IScriptRequestData* data) const {
    // The list must be of this provider's list type, so an element provider never takes elements
    // from the other list of the same rule.
    if (!list || !data || list->GetObjectType(data->GetRequestContext()) != fListType)
        return InterfacePtr<IPellixRule>();
    return InterfacePtr<IPellixRule>(
        static_cast<IPellixRule*>(list->QueryParent(IID_IPELLIXRULE, data->GetRequestContext())));
}

RuleElementProvider::Element RuleElementProvider::Find(IScript* element, const IScriptRequestData* data) const {
    Element found;
    InterfacePtr<IPellixIndex> index(element, UseDefaultIID());
    // With no IPellixIndex the result keeps index -1, count 0 and no rule. With an index but no
    // rule, the index is set and the count stays 0.
    if (!element || !data || !index) return found;
    InterfacePtr<IScript> list(static_cast<IScript*>(element->QueryParent(IID_ISCRIPT, data->GetRequestContext())));
    found.rule = RuleOf(list, data);
    found.index = index->GetIndex();
    // The count is read now, so an index equal to the count marks an element one past the end, as
    // 'crel' makes.
    found.count = found.rule ? CountOf(found.rule) : 0;
    return found;
}

InterfacePtr<IScript> RuleElementProvider::MakeElement(IScriptRequestData* data, IScript* list, int32 n) const {
    InterfacePtr<IScript> element = MakeProxy(fClass, fType, list, n, data);
    InterfacePtr<IPellixIndex> index(element, UseDefaultIID());
    // A null proxy, or one without IPellixIndex, gives nullptr, so no element goes out without its
    // position.
    if (!index) return InterfacePtr<IScript>();
    index->SetIndex(n);
    return element;
}

ErrorCode RuleElementProvider::HandleMethod(ScriptID method, IScriptRequestData* data, IScript* target) {
    if (!data) return kFailure;
    if (method != kCreateMethod) return RepresentScriptProvider::HandleMethod(method, data, target);
    // An element one past the end: nothing changes until a property of it is written.
    InterfacePtr<IPellixRule> rule = RuleOf(target, data);
    if (!rule) return kFailure;
    // With 3 entries the new element gets index 3, which AppendNthObject would refuse. It exists
    // only through this return value.
    InterfacePtr<IScript> element = MakeElement(data, target, CountOf(rule));
    if (!element) return kFailure;
    data->AppendReturnData(kCreateMethod, MakeObjectData(element));
    return kSuccess;
}

int32 RuleElementProvider::GetNumObjects(IScriptRequestData* data, IScript* parent) {
    if (!data || data->GetDesiredType() != fType) return 0;
    InterfacePtr<IPellixRule> rule = RuleOf(parent, data);
    return rule ? CountOf(rule) : 0;
}

ErrorCode RuleElementProvider::AppendNthObject(IScriptRequestData* data, IScript* parent, int32 n,
                                               ScriptList& objects) {
    if (!data || data->GetDesiredType() != fType) return kFailure;
    InterfacePtr<IPellixRule> rule = RuleOf(parent, data);
    if (!rule) return kFailure;
    // Valid positions run from 0 to CountOf minus 1. When the list is empty, every n is reported
    // against a count of 0.
    if (n < 0 || n >= CountOf(rule)) return ReportIndex(data, n, CountOf(rule));
    InterfacePtr<IScript> element = MakeElement(data, parent, n);
    if (!element) return kFailure;
    objects.push_back(element);
    return kSuccess;
}

CREATE_PMINTERFACE(CPellixIndex, kPellixIndexedImpl);
