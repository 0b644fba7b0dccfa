#include "model/copying/StyleCopying.h"

#include "model/catalogue/RuleCatalogue.h"
#include "model/commands/FacadeOperations.h"
#include "model/commands/RulePlaceholders.h"
#include "model/commands/StyleRules.h"
#include "model/copying/ParagraphStyleMapping.h"
#include "model/interfaces/IPellixRuleData.h"
#include "model/interfaces/IPellixStyleCmdData.h"
#include "model/interfaces/IVessaStyle.h"
#include "model/limits/StyleFields.h"
#include "model/objects/ModelObjects.h"

#include "cmd/CommandData.h"
#include "objmodel/IDataBase.h"
#include "objmodel/ObjectModel.h"

#include <vector>

namespace corvane::model {
namespace {

using RuleList = std::vector<InterfacePtr<IPellixRule>>;

UIDRef RefOf(const IPMUnknown* object) { return UIDRef(::GetDataBase(object), ::GetUID(object)); }

// The kind, paragraph styles and flag that a rule has in a persistent target style.
struct RuleSettings {
    ClassID kind;
    UIDList styles;
    int16 allParaStyles = 0;
};

bool SettingsInTarget(const IPellixRule* rule, bool sourcePersistent, IDataBase* target,
                      ICorvaneFacade::LoadOptions options, RuleSettings& out) {
    out.kind = RuleKindOf(rule, sourcePersistent);
    if (!out.kind.IsValid()) return false;
    MappedParagraphStyles mapped = MapRuleParagraphStyles(rule, target, options, sourcePersistent);
    out.styles = mapped.styles;
    out.allParaStyles = mapped.allParaStyles;
    return true;
}

// Whether the persistent style lists a rule equal to one of these settings with the options of `optionsFrom`:
// rules that became equal on their way into the style (their paragraph styles mapped to the same ones) are one
// rule. Compared as placeholders without owning style, which answer their kind from their class-ID data.
bool HoldsEqualRule(const IVessaStyle* style, const RuleSettings& settings, const IPellixRule::AttributeList& attributes,
                    const IPellixRule* optionsFrom) {
    InterfacePtr<IPellixRule> probe(
        CreateRuleDataHolder(settings.kind, UIDRef(), attributes, settings.styles, settings.allParaStyles, optionsFrom));
    if (!probe) return false;
    for (const InterfacePtr<IPellixRule>& listed : RulesOf(style)) {
        InterfacePtr<IPellixRule> copy(CreateRuleDataHolder(RuleKindOf(listed, true), UIDRef(),
                                                            listed->GetAttributesToAdjust(), listed->GetStyles(),
                                                            listed->IsAllParaSelected(), listed));
        if (copy && copy->IsEqual(probe)) return true;
    }
    return false;
}

// Copies the source's rules into a persistent target, one create-rule command each (with its options). A rule
// equal to one the target has by then is merged into it.
ErrorCode CopyRulesToPersistent(const RuleList& rules, bool sourcePersistent, IVessaStyle* target,
                                ICorvaneFacade::LoadOptions options) {
    const UIDRef targetRef = RefOf(target);
    for (const InterfacePtr<IPellixRule>& rule : rules) {
        RuleSettings settings;
        if (!SettingsInTarget(rule, sourcePersistent, targetRef.GetDataBase(), options, settings))
            return kPellixCreateRuleFailedError;
        if (HoldsEqualRule(target, settings, rule->GetAttributesToAdjust(), rule)) continue;
        InterfacePtr<const IPellixRuleData> ruleOptions(rule, UseDefaultIID());
        UIDRef created;
        if (ErrorCode e = CreateRule(targetRef, created, settings.kind, settings.styles, settings.allParaStyles,
                                     rule->GetAttributesToAdjust(), ruleOptions);
            e != kSuccess)
            return e;
    }
    return kSuccess;
}

// Copies the source's rules into an in-memory target as placeholders.
ErrorCode CopyRulesToMemory(const RuleList& rules, bool sourcePersistent, IVessaStyle* target) {
    for (const InterfacePtr<IPellixRule>& rule : rules) {
        const ClassID kind = RuleKindOf(rule, sourcePersistent);
        InterfacePtr<IPellixRule> holder(CreateRuleDataHolder(kind, UIDRef(), rule->GetAttributesToAdjust(),
                                                              rule->GetStyles(), rule->IsAllParaSelected(), rule));
        if (!kind.IsValid() || !holder) return kPellixCreateRuleFailedError;
        if (ErrorCode e = target->AddPellixRule(holder); e != kSuccess) return e;
    }
    return kSuccess;
}

ErrorCode CopyRules(const IVessaStyle* source, IVessaStyle* target, ICorvaneFacade::LoadOptions options) {
    const RuleList rules = RulesOf(source);
    const bool sourcePersistent = IsStylePersistent(source);
    if (IsStylePersistent(target)) return CopyRulesToPersistent(rules, sourcePersistent, target, options);
    return CopyRulesToMemory(rules, sourcePersistent, target);
}

// Placeholders of the data as they would stand in one style: each of a rule kind, none equal to another.
bool CanBecomeRules(const IPellixStyleCmdData* data) {
    InterfacePtr<IVessaStyle> trial(CreateObject2<IVessaStyle>(kVessaStyleInMemoryBoss));
    if (!trial) return false;
    for (const InterfacePtr<IPellixRule>& holder : data->GetPellixRules()) {
        const ClassID kind = RuleKindOf(holder, false);
        if (!holder || corvane::model::RuleCategory(kind) == IPellixRule::kNoRuleCategory) return false;
        InterfacePtr<IPellixRule> copy(CreateRuleDataHolder(kind, UIDRef(), holder->GetAttributesToAdjust(),
                                                            holder->GetStyles(), holder->IsAllParaSelected(), holder));
        if (!copy || trial->AddPellixRule(copy) != kSuccess) return false;
    }
    return true;
}

// Makes a persistent rule of each placeholder, directly in the style's database. Placeholders that became
// equal on their way into the style are merged into one rule.
ErrorCode RulesFromPlaceholders(const IPellixStyleCmdData* data, IVessaStyle* style) {
    const UIDRef styleRef = RefOf(style);
    IDataBase* db = styleRef.GetDataBase();
    for (const InterfacePtr<IPellixRule>& holder : data->GetPellixRules()) {
        // Placeholders made from a style of another workspace name that workspace's paragraph styles.
        const MappedParagraphStyles mapped =
            MapRuleParagraphStyles(holder, db, ICorvaneFacade::kOverwriteExisting, /*import*/ false);
        const RuleSettings settings{RuleKindOf(holder, false), mapped.styles, mapped.allParaStyles};
        if (HoldsEqualRule(style, settings, holder->GetAttributesToAdjust(), holder)) continue;
        InterfacePtr<IPellixRule> rule = NewPersistent<IPellixRule>(db, settings.kind);
        if (!rule) return kPellixCreateRuleFailedError;
        rule->SetStyles(mapped.styles);
        rule->SetAllParaSelected(mapped.allParaStyles);
        rule->SetAttributesToAdjust(holder->GetAttributesToAdjust());
        rule->SetPellixStyle(styleRef);
        CopyRuleData(holder, rule);
        if (ErrorCode e = style->AddPellixRule(rule); e != kSuccess) return e;
    }
    return kSuccess;
}

}  // namespace

ErrorCode CopyStyle(const IVessaStyle* source, IVessaStyle* target, ICorvaneFacade::LoadOptions options) {
    if (!source || !target) return kFailure;
    CopyStyleFields(*source, *target);
    if (ErrorCode e = DeleteStyleRules(target); e != kSuccess) return e;
    return CopyRules(source, target, options);
}

ErrorCode CopyCmdDataToStyle(const IPellixStyleCmdData* data, IVessaStyle* style) {
    if (!data || !style) return kFailure;
    if (!CanBecomeRules(data)) return kPellixDuplicateRuleError;
    CopyStyleFields(*data, *style);
    if (ErrorCode e = DeleteStyleRules(style); e != kSuccess) return e;
    if (IsStylePersistent(style)) return RulesFromPlaceholders(data, style);
    for (const InterfacePtr<IPellixRule>& holder : data->GetPellixRules()) {
        InterfacePtr<IPellixRule> copy(CreateRuleDataHolder(RuleKindOf(holder, false), UIDRef(),
                                                            holder->GetAttributesToAdjust(), holder->GetStyles(),
                                                            holder->IsAllParaSelected(), holder));
        if (!copy) return kPellixCreateRuleFailedError;
        if (ErrorCode e = style->AddPellixRule(copy); e != kSuccess) return e;
    }
    return kSuccess;
}

}  // namespace corvane::model
