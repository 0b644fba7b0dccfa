/*
 * Reads and empties a style's rule list through the style's count and nth-rule queries.
 * IsStylePersistent picks the path DeleteStyleRules takes: a persistent style's rule UIDs are
 * gathered by GetRulesInStyle and passed to DeleteRules, while an in-memory style removes each
 * rule itself.
 */
#include "model/commands/StyleRules.h"

#include "model/commands/FacadeOperations.h"
#include "model/interfaces/IVessaStyle.h"

#include "objmodel/ObjectModel.h"

namespace corvane::model {

std::vector<InterfacePtr<IPellixRule>> RulesOf(const IVessaStyle* style) {
    std::vector<InterfacePtr<IPellixRule>> rules;
    // The nil check sits in the loop condition, so a nil style yields an empty vector; nil rules
    // are skipped.
    for (int32 i = 0; style && i < style->GetPellixRuleCount(); ++i)
        if (InterfacePtr<IPellixRule> rule(style->QueryNthPellixRule(i)); rule) rules.push_back(rule);
    return rules;
}

int16 IsStylePersistent(const IVessaStyle* style) {
    if (!style) return 0;
    return ObjectModel::GetImplementation(::GetClass(style), IID_IVESSASTYLE) != kVessaStyleImpl ? 1 : 0;
}

ErrorCode GetRulesInStyle(const UIDRef& style, UIDList& rules) {
    InterfacePtr<IVessaStyle> target(style, UseDefaultIID());
    if (!style.GetDataBase() || !target) return kFailure;
    // Resetting to the style's database drops whatever the list held before.
    rules = UIDList(style.GetDataBase());
    for (int32 i = 0; i < target->GetPellixRuleCount(); ++i) {
        InterfacePtr<IPellixRule> rule(target->QueryNthPellixRule(i));
        rules.Append(::GetUID(rule));
    }
    return kSuccess;
}

ErrorCode DeleteStyleRules(IVessaStyle* style) {
    if (!style) return kFailure;
    if (IsStylePersistent(style)) {
        const UIDRef ref(::GetDataBase(style), ::GetUID(style));
        UIDList rules;
        if (ErrorCode e = GetRulesInStyle(ref, rules); e != kSuccess) return e;
        return DeleteRules(ref, rules);
    }
    // Walking backwards keeps the indices of rules not yet removed valid: with 3 rules, removing
    // index 2 leaves 0 and 1 in place.
    for (int32 i = style->GetPellixRuleCount() - 1; i >= 0; --i) {
        InterfacePtr<IPellixRule> rule(style->QueryNthPellixRule(i));
        if (ErrorCode e = style->RemovePellixRule(rule); e != kSuccess) return e;
    }
    return kSuccess;
}

ErrorCode VerifyStyleContainsRules(const IVessaStyle* style) {
    if (!style) return kFailure;
    return style->GetPellixRuleCount() == 0 ? kPellixStyleContainsNoRules : kSuccess;
}

}  // namespace corvane::model
