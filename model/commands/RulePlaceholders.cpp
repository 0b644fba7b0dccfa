/*
 * Builds and copies rule data holders: objects that carry a rule's kind, paragraph styles,
 * all-styles flag, owning style, attributes to adjust and options. CopyStyleToCmdData uses them to
 * place a style's fields and one holder per rule into a style command's data. RuleKindOf reads a
 * kind either from a rule object's class or from a holder's IClassIDData.
 */
#include "model/commands/RulePlaceholders.h"

#include "model/commands/StyleRules.h"
#include "model/interfaces/IPellixRuleData.h"
#include "model/interfaces/IPellixStyleCmdData.h"
#include "model/interfaces/IVessaStyle.h"
#include "model/limits/StyleFields.h"

#include "cmd/CommandData.h"
#include "objmodel/ObjectModel.h"

namespace corvane::model {

IPellixRule* CreateRuleDataHolder(ClassID ruleKind, const UIDRef& owningStyle,
                                  const IPellixRule::AttributeList& attributes, const UIDList& paraStyles,
                                  int16 allParaStyles, const IPellixRule* optionsFrom) {
    InterfacePtr<IPellixRule> holder(CreateObject2<IPellixRule>(kPellixRuleDataHolderBoss));
    if (!holder) return nullptr;
    holder->SetStyles(paraStyles);
    holder->SetAllParaSelected(allParaStyles);
    holder->SetAttributesToAdjust(attributes);
    holder->SetPellixStyle(owningStyle);
    // The kind and the options are set only when the holder has IClassIDData; the other settings
    // are set either way.
    if (InterfacePtr<IClassIDData> kind(holder, UseDefaultIID()); kind) {
        kind->Set(ruleKind);
        CopyRuleData(optionsFrom, holder);
    }
    // The caller owns the returned reference.
    return holder.forget();
}

void CopyRuleDataHolder(const IPellixRule* source, IPellixRule* target) {
    if (!source || !target) return;
    target->SetStyles(source->GetStyles());
    target->SetAllParaSelected(source->IsAllParaSelected());
    target->SetPellixStyle(source->GetPellixStyle());
    target->SetAttributesToAdjust(source->GetAttributesToAdjust());
    InterfacePtr<IClassIDData> to(target, UseDefaultIID());
    InterfacePtr<const IClassIDData> from(source, UseDefaultIID());
    if (to && from) {
        to->Set(from->GetClassID());
        // The options are copied only when both sides have IClassIDData, just as the kind is.
        CopyRuleData(source, target);
    }
}

void CopyRuleData(const IPellixRule* source, IPellixRule* target) {
    InterfacePtr<const IPellixRuleData> from(source, UseDefaultIID());
    InterfacePtr<IPellixRuleData> to(target, UseDefaultIID());
    if (from && to) to->CopyFrom(from);
}

ClassID RuleKindOf(const IPellixRule* rule, bool isRuleObject) {
    if (!rule) return kInvalidClass;
    // A rule object's kind is its own class; a holder keeps its kind in IClassIDData.
    if (isRuleObject) return ::GetClass(rule);
    InterfacePtr<const IClassIDData> kind(rule, UseDefaultIID());
    return kind ? kind->GetClassID() : kInvalidClass;
}

ErrorCode CopyStyleToCmdData(const IVessaStyle* style, IPellixStyleCmdData* data) {
    if (!style || !data) return kFailure;
    CopyStyleFields(*style, *data);
    const bool persistent = IsStylePersistent(style);
    IPellixStyleCmdData::RuleList holders;
    for (const InterfacePtr<IPellixRule>& rule : RulesOf(style)) {
        // A persistent style's rules are read as rule objects, any other style's rules by their
        // IClassIDData.
        const ClassID kind = RuleKindOf(rule, persistent);
        // The first rule without a kind or without a holder ends the list; the holders made before
        // it still go to the data, and kSuccess is returned.
        if (!kind.IsValid()) break;
        // The holder gets no owning style (an empty UIDRef); the rule's attributes, styles, flag
        // and options are taken over.
        InterfacePtr<IPellixRule> holder(CreateRuleDataHolder(kind, UIDRef(), rule->GetAttributesToAdjust(),
                                                              rule->GetStyles(), rule->IsAllParaSelected(), rule));
        if (!holder) break;
        holders.push_back(holder);
    }
    data->SetPellixRules(holders);
    return kSuccess;
}

}  // namespace corvane::model
