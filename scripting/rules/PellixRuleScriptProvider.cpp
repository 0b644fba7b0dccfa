// The rules of fitting styles in scripts: a style's rule collections (every rule, and the rules of one kind),
// a rule's kind, adjusted attributes and line count, and new and delete. Every change is one model command
// through the facade.
#include "model/interfaces/ICorvaneFacade.h"
#include "model/interfaces/IPellixPrivateUtils.h"
#include "model/interfaces/IPellixRule.h"
#include "model/interfaces/IPellixRuleData.h"
#include "model/interfaces/IVessaStyle.h"
#include "objmodel/IDataBase.h"
#include "objmodel/Utils.h"
#include "script/IScriptProvider.h"
#include "script/IScriptUtils.h"
#include "scripting/ScriptingIDs.h"
#include "scripting/plugin/ProviderSupport.h"
#include "scripting/rules/RuleKinds.h"
#include "scripting/rules/RuleRuns.h"
#include "text/IStyles.h"

namespace {

// These are the property IDs this provider answers itself. Every other property, and every get or
// put it does not handle, goes to RepresentScriptProvider.
constexpr ScriptID kKindProperty = MakeScriptID("rltp");
constexpr ScriptID kAttributesProperty = MakeScriptID("tral");
constexpr ScriptID kLineCountProperty = MakeScriptID("trlc");
constexpr ScriptID kParagraphStylesProperty = MakeScriptID("trsl");
// This is the key under which a rule's line count is stored in its IPellixRuleData. LineCount
// reads it and the line-count put writes it.
constexpr const char* kLineCountKey = "line_count";

// The class of a rule kind's object type; kInvalidClass for 'tfRl' and anything else.
ClassID ClassOfType(ScriptID type) {
    // The first row with a matching type wins. Each type appears once in the table.
    for (const ScriptRuleKind& k : ScriptRuleKinds())
        if (k.type == type) return k.cls;
    return kInvalidClass;
}

// The rules of `style` that a collection of `type` holds, in the style's order.
std::vector<InterfacePtr<IPellixRule>> RulesOf(const IVessaStyle* style, ScriptID type) {
    std::vector<InterfacePtr<IPellixRule>> rules;
    if (!style) return rules;
    // The base type takes every rule, so it needs no class. Any other type must map to a rule
    // class, or the collection is empty. Example: 'tfOr' gives ClassID 0xBA415, and only rules of
    // that class are kept.
    const ClassID cls = type == kRuleScriptType ? kInvalidClass : ClassOfType(type);
    if (type != kRuleScriptType && !cls.IsValid()) return rules;
    for (int32 i = 0, n = style->GetPellixRuleCount(); i < n; ++i) {
        InterfacePtr<IPellixRule> rule(style->QueryNthPellixRule(i));
        // A null rule at index i ends the walk, so no later rule is listed. Count and nth object
        // still agree, because both come from this function.
        if (!rule) break;
        if (type == kRuleScriptType || GetClass(rule) == cls) rules.push_back(rule);
    }
    return rules;
}

class PellixRuleScriptProvider final : public RepresentScriptProvider {
public:
    using RepresentScriptProvider::RepresentScriptProvider;

    // The target is the object the method was called on. It is the parent style for create, the
    // rule for delete, and text, a story or a document for the find, fix and remove methods. Every
    // other method goes to the base provider.
    ErrorCode HandleMethod(ScriptID method, IScriptRequestData* data, IScript* target) override {
        if (!data || !target) return kFailure;
        if (method == kCreateMethod) return NewRule(data, target);
        if (method == kDeleteMethod) return DeleteRule(target);
        if (method == kFindViolationsMethod || method == kFixViolationsMethod)
            return RunRulesFromScript(data, target, method == kFixViolationsMethod);
        if (method == kRemoveChangesMethod) return RemoveChangesFromScript(data, target);
        return RepresentScriptProvider::HandleMethod(method, data, target);
    }

    ErrorCode AccessProperty(ScriptID property, IScriptRequestData* data, IScript* target) override {
        if (!target || !data) return kFailure;
        // Every property here needs a rule target. A target without IPellixRule fails before the
        // base provider sees it, even for a property this provider does not answer.
        InterfacePtr<IPellixRule> rule(target, UseDefaultIID());
        if (!rule) return kFailure;
        if (data->IsPropertyGet()) {
            if (property == kKindProperty) {
                // A class with no row in the kind table gives enumerator 0, and that value is
                // returned as it is.
                data->AppendReturnData(property, Enumeration(RuleKindEnumerator(GetClass(rule))));
            } else if (property == kAttributesProperty) {
                std::vector<ScriptData> items;
                // An attribute kind with no enumerator becomes an empty item rather than being
                // dropped. The list therefore always has one item per attribute the rule adjusts.
                for (const auto& info : rule->GetAttributesToAdjust()) items.push_back(RuleAttributeItem(info.kind));
                ScriptData list;
                list.SetList(items);
                data->AppendReturnData(property, list);
            } else if (property == kLineCountProperty) {
                data->AppendReturnData(property, ScriptData::FromInt32(LineCount(rule)));
            } else if (property == kParagraphStylesProperty) {
                std::vector<ScriptData> items;
                const UIDList& styles = rule->GetStyles();
                for (int32 n = 0; n < styles.Length(); ++n)
                    items.push_back(MakeObjectData(ScriptObjectOf(GetDataBase(rule), styles[n])));
                ScriptData list;
                list.SetList(items);
                data->AppendReturnData(property, list);
            } else {
                return RepresentScriptProvider::AccessProperty(property, data, target);
            }
            return kSuccess;
        }
        // A request that is neither a get nor a put succeeds with nothing done.
        if (!data->IsPropertyPut()) return kSuccess;
        if (property != kAttributesProperty && property != kLineCountProperty && property != kParagraphStylesProperty)
            return RepresentScriptProvider::AccessProperty(property, data, target);
        ScriptData value;
        if (ErrorCode e = ExtractPutValue(property, data, &value); e != kSuccess) return e;
        Utils<ICorvaneFacade> facade;
        if (!facade) return kFailure;
        if (property == kLineCountProperty) {
            // The model takes a whole number of lines (and stores it as a 32-bit integer, as the line-count rules
            // read it); what it refuses is reported as out of range or of the wrong kind.
            PMReal number;
            // This check only rejects values that cannot be read as a number. The value itself,
            // not the converted number, goes to the model.
            if (value.GetPMReal(&number) != kSuccess) return ReportWrongKind(data, property);
            const ErrorCode e = facade->SetPellixRuleData(RefOf(rule), PMString(kLineCountKey), value);
            return ReportOptionRefusal(data, property, value, e);
        }
        // The style and attribute puts each rebuild the whole rule through ModifyPellixRule. The
        // part that is not being set is passed back unchanged.
        if (property == kParagraphStylesProperty) return PutParagraphStyles(data, rule, value);
        return PutAttributes(data, rule, value);
    }

    int32 GetNumObjects(IScriptRequestData* data, IScript* parent) override {
        if (!data || !parent) return 0;
        InterfacePtr<IVessaStyle> style(parent, UseDefaultIID());
        // The count and the nth object both come from RulesOf with the requested type, so they
        // index the same filtered list.
        return int32(RulesOf(style, data->GetDesiredType()).size());
    }

    ErrorCode AppendNthObject(IScriptRequestData* data, IScript* parent, int32 n, ScriptList& objects) override {
        if (!data || !parent) return kFailure;
        InterfacePtr<IVessaStyle> style(parent, UseDefaultIID());
        const auto rules = RulesOf(style, data->GetDesiredType());
        // n counts within the filtered list. Example: if the style holds [overset, minimum line
        // count, minimum line count] and the minimum line count collection is asked for, n 1 is
        // the style's third rule.
        if (n < 0 || size_t(n) >= rules.size()) return kScriptIndexOutOfRangeError;
        InterfacePtr<IScript> object(rules[size_t(n)], UseDefaultIID());
        if (!object) return kFailure;
        objects.push_back(object);
        return kSuccess;
    }

private:
    static ScriptData Enumeration(ScriptID id) {
        ScriptData d;
        d.SetEnumeration(id);
        return d;
    }

    // Gives -1 when the rule has no database or option data, when the key is absent, or when the
    // stored value is not a 32-bit integer. A rule that never had a line count therefore reads as
    // -1.
    static int32 LineCount(const IPellixRule* rule) {
        InterfacePtr<IPellixRuleData> options(rule, UseDefaultIID());
        if (!GetDataBase(rule) || !options) return -1;
        ScriptData value;
        bool found = false;
        // The empty ScriptData is the default value. Only found tells whether the key was present.
        options->GetData(PMString(kLineCountKey), ScriptData(), value, &found);
        int32 count = -1;
        return found && value.GetInt32(&count) == kSuccess ? count : -1;
    }

    // Replaces the attributes by the listed kinds with the style's default limits. A value that is not a list
    // is refused (it would otherwise remove every attribute); an item that names no attribute stops the list.
    ErrorCode PutAttributes(IScriptRequestData* data, IPellixRule* rule, const ScriptData& value) {
        std::vector<ScriptData> items;
        if (value.GetList(items) != kSuccess) return ReportWrongKind(data, kAttributesProperty);
        Utils<ICorvaneFacade> facade;
        Utils<IPellixPrivateUtils> utils;
        InterfacePtr<IVessaStyle> style(rule->GetPellixStyle(), UseDefaultIID());
        if (!facade || !utils || !style) return kFailure;
        ICorvaneFacade::AttributeVector attributes;
        for (const ScriptData& item : items) {
            // An item that is not an enumeration ends the loop, and items after it are ignored. An
            // enumeration that names no attribute is skipped, and the loop goes on.
            ScriptID e{0};
            if (item.GetEnumeration(&e) != kSuccess) break;
            if (const ScriptRuleAttribute* a = FindRuleAttribute(e))
                attributes.push_back(utils->getDefaultAttributeInfo(a->kind, style));
        }
        // The rule's paragraph styles and all-paragraph switch are passed back as they are, so
        // only the attributes change.
        return facade->ModifyPellixRule(rule->GetPellixStyle(), RefOf(rule), rule->GetStyles(),
                                        rule->IsAllParaSelected(), attributes);
    }

    // Replaces the paragraph styles by the listed ones, each a paragraph style of the rule's own database; a
    // list with anything else is refused whole. The all-paragraph-styles switch stays as it is.
    ErrorCode PutParagraphStyles(IScriptRequestData* data, IPellixRule* rule, const ScriptData& value) {
        std::vector<ScriptData> items;
        if (value.GetList(items) != kSuccess) return ReportWrongKind(data, kParagraphStylesProperty);
        // The list is built against the rule's database, which the check below requires every
        // style to share.
        UIDList styles(GetDataBase(rule));
        for (const ScriptData& item : items) {
            InterfacePtr<IStyleInfo> style = ObjectOfValue<IStyleInfo>(item);
            // A null object, a style that is not a paragraph style, or a style from another
            // database rejects the whole list before any change is made.
            if (!style || style->GetStyleKind() != IStyleInfo::kParagraphStyle ||
                GetDataBase(style) != GetDataBase(rule))
                return ReportWrongKind(data, kParagraphStylesProperty);
            styles.Append(GetUID(style));
        }
        Utils<ICorvaneFacade> facade;
        if (!facade) return kFailure;
        // The current attributes are copied through unchanged, so only the styles change.
        const auto& attributes = rule->GetAttributesToAdjust();
        return facade->ModifyPellixRule(rule->GetPellixStyle(), RefOf(rule), styles, rule->IsAllParaSelected(),
                                        ICorvaneFacade::AttributeVector(attributes.begin(), attributes.end()));
    }

    ErrorCode NewRule(IScriptRequestData* data, IScript* parent) {
        InterfacePtr<IVessaStyle> style(parent, UseDefaultIID());
        Utils<ICorvaneFacade> facade;
        if (!style || !facade) return kFailure;
        const UIDRef styleRef = RefOf(style);
        UIDRef created;
        // The class comes from the requested type. For the base type or a type with no kind row it
        // is kInvalidClass, which is passed on as it is. The new rule starts with an empty style
        // list in the style's database and no attributes.
        const ErrorCode result = facade->CreatePellixRule(styleRef, created, ClassOfType(data->GetDesiredType()),
                                                          UIDList(styleRef.GetDataBase()), 1, {});
        if (result == kSuccess) {
            // The created rule is returned only on success. If it cannot be had as IScript,
            // success is still returned, with no value.
            InterfacePtr<IScript> object(created.GetDataBase(), created.GetUID(), IID_ISCRIPT);
            if (object) data->AppendReturnData(kCreateMethod, MakeObjectData(object));
        }
        return result;
    }

    ErrorCode DeleteRule(IScript* target) {
        InterfacePtr<IPellixRule> rule(target, UseDefaultIID());
        Utils<ICorvaneFacade> facade;
        if (!rule || !facade) return kFailure;
        // Only this rule is deleted, as a one-element list, from its own style.
        return facade->DeletePellixRules(rule->GetPellixStyle(), UIDList(RefOf(rule)));
    }
};

}  // namespace

CREATE_PMINTERFACE(PellixRuleScriptProvider, kPellixRuleScriptProviderImpl);
