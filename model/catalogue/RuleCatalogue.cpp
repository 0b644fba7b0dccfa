/*
 * Looks up facts about rule kinds in a table expanded from RuleKinds.def: category and scripting
 * code per boss class. It also tells which kinds repair and where their repair starts, the name
 * key of a category, and the kind of a given rule. All lookups are linear scans of the table. A
 * class not in the table gets kNoRuleCategory, a zero script code or false.
 */
#include "model/catalogue/RuleCatalogue.h"

#include "model/interfaces/IVessaStyle.h"

#include "cmd/CommandData.h"
#include "objmodel/ObjectModel.h"

#include <algorithm>
#include <array>

namespace corvane::model {

namespace {

struct RuleKindEntry {
    ClassID kind;
    IPellixRule::RuleCategory category;
    ScriptID scriptID;
};

// One entry per RuleKinds.def row. The Category column selects the k...Rule constant, and Script
// becomes a 32-bit code, with an empty code giving 0.
constexpr RuleKindEntry kRuleKinds[] = {
#define PELLIX_RULE_KIND(Class, Implementation, ClassOffset, ImplOffset, Script, Category, ...) \
    {k##Class##Boss, IPellixRule::k##Category##Rule, FourCharCode(Script)},
#include "model/interfaces/RuleKinds.def"
};

const RuleKindEntry* FindKind(ClassID kind) {
    auto it = std::find_if(std::begin(kRuleKinds), std::end(kRuleKinds),
                           [kind](const RuleKindEntry& e) { return e.kind == kind; });
    return it == std::end(kRuleKinds) ? nullptr : &*it;
}

}  // namespace

IPellixRule::RuleCategory RuleCategory(ClassID ruleKind) {
    const RuleKindEntry* e = FindKind(ruleKind);
    return e ? e->category : IPellixRule::kNoRuleCategory;
}

ScriptID RuleScriptID(ClassID ruleKind) {
    const RuleKindEntry* e = FindKind(ruleKind);
    return e ? e->scriptID : ScriptID(0);
}

// An invalid code returns at once, so kinds whose Script is empty can never be matched through it.
ClassID RuleClassOfScriptID(ScriptID scriptID) {
    if (!scriptID.IsValid()) return kInvalidClass;
    for (const RuleKindEntry& e : kRuleKinds)
        if (e.scriptID == scriptID) return e.kind;
    return kInvalidClass;
}

bool RuleKindRepairs(ClassID ruleKind) {
    // A class must be a known rule kind, and neither the list widow/orphan kind nor the
    // column-balancing kind.
    return FindKind(ruleKind) && ruleKind != kPellixRuleFixListWidowsOrphansBoss &&
           ruleKind != kPellixRuleBalanceColumnsBoss;
}

// Only the keep-violations kind starts two columns earlier; every other kind, known or not, gives
// 0.
int32 RepairColumnsBefore(ClassID ruleKind) { return ruleKind == kPellixRuleFixKeepViolationsBoss ? 2 : 0; }

bool RepairWorksFromColumnStart(ClassID ruleKind) {
    for (ClassID kind : {kPellixRuleFixKeepViolationsBoss, kPellixRuleFixParagraphWidowsOrphansBoss,
                         kPellixRuleFixWidowsOrOrphansBoss, kPellixRuleFixTableWidowsOrphansBoss,
                         kPellixRuleFixIndexWidowsOrphansBoss, kPellixRuleFixTocWidowsOrphansBoss})
        if (ruleKind == kind) return true;
    return false;
}

PMString RuleCategoryName(IPellixRule::RuleCategory category) {
    switch (category) {
    case IPellixRule::kParagraphRule: return "0xBA400kParagraphRulesStringKey";
    case IPellixRule::kColumnRule: return "0xBA400kColumnRulesStringKey";
    case IPellixRule::kStoryRule: return "0xBA400kStoryRulesStringKey";
    default: return PMString();
    }
}

ClassID RuleClassOf(const IPellixRule* rule) {
    if (!rule) return kInvalidClass;
    const UIDRef& styleRef = rule->GetPellixStyle();
    // When the rule's style reference names a style, its class is trusted only if that style's
    // IVessaStyle implementation is not kVessaStyleImpl. A style with that implementation gives
    // kInvalidClass.
    if (InterfacePtr<IVessaStyle> style(styleRef, UseDefaultIID()); style) {
        // A rule listed by a persistent style is a rule object: its class is its kind.
        const bool persistent = ObjectModel::GetImplementation(::GetClass(style), IID_IVESSASTYLE) != kVessaStyleImpl;
        return persistent ? ::GetClass(rule) : kInvalidClass;
    }
    // A placeholder names the kind it stands for in its class-ID data.
    InterfacePtr<const IClassIDData> classData(rule, UseDefaultIID());
    return classData ? classData->GetClassID() : kInvalidClass;
}

}  // namespace corvane::model
