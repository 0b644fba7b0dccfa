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

#include <algorithm>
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
bool HoldsEqualRule(const IVessaStyle* style, const RuleSettings& settings,
                    const IPellixRule::AttributeList& attributes, const IPellixRule* optionsFrom) {
    InterfacePtr<IPellixRule> probe(CreateRuleDataHolder(settings.kind, UIDRef(), attributes, settings.styles,
                                                         settings.allParaStyles, optionsFrom));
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

// A rule the command data asks of a persistent style: its kind and settings mapped into the style's database,
// and the placeholder it comes from (which carries the attributes and options).
struct WantedRule {
    RuleSettings settings;
    InterfacePtr<IPellixRule> holder;
    int32 existing = -1;  // the index of the style's rule that will be it; -1: a new one
};

// What of a rule object differs from what is wanted: every attribute record's values count, not only its kinds.
struct Differences {
    bool styles = false, allParaStyles = false, attributes = false, options = false;
    bool Any() const { return styles || allParaStyles || attributes || options; }
};
Differences DifferencesOf(const IPellixRule* rule, const WantedRule& wanted) {
    Differences d;
    d.styles = !(rule->GetStyles() == wanted.settings.styles);
    d.allParaStyles = rule->IsAllParaSelected() != wanted.settings.allParaStyles;
    const IPellixRule::AttributeList &have = rule->GetAttributesToAdjust(),
                                     &want = wanted.holder->GetAttributesToAdjust();
    d.attributes = !std::equal(have.begin(), have.end(), want.begin(), want.end(),
                               [](const auto& a, const auto& b) { return a.HasSameValues(b); });
    InterfacePtr<const IPellixRuleData> mine(rule, UseDefaultIID()), theirs(wanted.holder, UseDefaultIID());
    d.options = mine && theirs && !mine->IsEqual(theirs);
    return d;
}

bool HoldsValues(const IPellixRule* rule, const WantedRule& wanted) {
    return RuleKindOf(rule, true) == wanted.settings.kind && !DifferencesOf(rule, wanted).Any();
}

// Gives a rule object of the wanted kind the wanted settings and options, changing only what differs.
void Update(IPellixRule* rule, const WantedRule& wanted) {
    const Differences d = DifferencesOf(rule, wanted);
    if (d.styles) rule->SetStyles(wanted.settings.styles);
    if (d.allParaStyles) rule->SetAllParaSelected(wanted.settings.allParaStyles);
    if (d.attributes) rule->SetAttributesToAdjust(wanted.holder->GetAttributesToAdjust());
    if (d.options) CopyRuleData(wanted.holder, rule);
}

// The rules the data's placeholders become in the style, in order. Placeholders that became equal on their way
// into the style (their paragraph styles mapped to the same ones) are one rule.
std::vector<WantedRule> WantedRules(const IPellixStyleCmdData* data, IDataBase* db) {
    std::vector<WantedRule> wanted;
    std::vector<InterfacePtr<IPellixRule>> probes;
    for (const InterfacePtr<IPellixRule>& holder : data->GetPellixRules()) {
        // Placeholders made from a style of another workspace name that workspace's paragraph styles.
        const MappedParagraphStyles mapped =
            MapRuleParagraphStyles(holder, db, ICorvaneFacade::kOverwriteExisting, /*import*/ false);
        WantedRule w{{RuleKindOf(holder, false), mapped.styles, mapped.allParaStyles}, holder};
        InterfacePtr<IPellixRule> probe(CreateRuleDataHolder(w.settings.kind, UIDRef(), holder->GetAttributesToAdjust(),
                                                             w.settings.styles, w.settings.allParaStyles, holder));
        if (!probe) continue;
        if (std::any_of(probes.begin(), probes.end(), [&](const auto& p) { return p->IsEqual(probe); })) continue;
        probes.push_back(probe);
        wanted.push_back(std::move(w));
    }
    return wanted;
}

// Makes the persistent style's rules those of the placeholders, keeping the rule objects (and so the UIDs that
// scripts and the user interface hold) wherever it can: a rule that already holds what is wanted stays as it
// is, one of the wanted kind that holds something else is changed, and only the wanted rules left are made
// anew; rules no longer wanted are deleted. Every change is the current command's, undone with it.
ErrorCode RulesFromPlaceholders(const IPellixStyleCmdData* data, IVessaStyle* style) {
    const UIDRef styleRef = RefOf(style);
    IDataBase* db = styleRef.GetDataBase();
    std::vector<WantedRule> wanted = WantedRules(data, db);
    const RuleList existing = RulesOf(style);
    std::vector<bool> used(existing.size(), false);
    auto take = [&](WantedRule& w, auto&& fits) {
        for (size_t i = 0; i < existing.size() && w.existing < 0; ++i)
            if (!used[i] && fits(existing[i])) {
                used[i] = true;
                w.existing = static_cast<int32>(i);
            }
    };
    // Rules that hold what is wanted first, wherever they stand; then rules of the wanted kind, in order.
    for (WantedRule& w : wanted) take(w, [&](const IPellixRule* r) { return HoldsValues(r, w); });
    for (WantedRule& w : wanted) take(w, [&](const IPellixRule* r) { return RuleKindOf(r, true) == w.settings.kind; });

    UIDList unused(db);
    for (size_t i = 0; i < existing.size(); ++i)
        if (!used[i]) unused.Append(::GetUID(existing[i]));
    if (ErrorCode e = DeleteRules(styleRef, unused); e != kSuccess) return e;

    std::vector<InterfacePtr<IPellixRule>> rules;
    for (WantedRule& w : wanted) {
        InterfacePtr<IPellixRule> rule;
        if (w.existing >= 0) {
            rule = existing[static_cast<size_t>(w.existing)];
            Update(rule, w);
        } else {
            rule = NewPersistent<IPellixRule>(db, w.settings.kind);
            if (!rule) return kPellixCreateRuleFailedError;
            rule->SetStyles(w.settings.styles);
            rule->SetAllParaSelected(w.settings.allParaStyles);
            rule->SetAttributesToAdjust(w.holder->GetAttributesToAdjust());
            rule->SetPellixStyle(styleRef);
            CopyRuleData(w.holder, rule);
        }
        rules.push_back(std::move(rule));
    }

    // The list in the wanted order; left alone when it is already.
    const RuleList listed = RulesOf(style);
    const bool inOrder = std::equal(listed.begin(), listed.end(), rules.begin(), rules.end(),
                                    [](const auto& a, const auto& b) { return ::GetUID(a) == ::GetUID(b); });
    if (inOrder) return kSuccess;
    for (const InterfacePtr<IPellixRule>& rule : listed)
        if (ErrorCode e = style->RemovePellixRule(rule); e != kSuccess) return e;
    for (const InterfacePtr<IPellixRule>& rule : rules)
        if (ErrorCode e = style->AddPellixRule(rule); e != kSuccess) return e;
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
    if (IsStylePersistent(style)) return RulesFromPlaceholders(data, style);
    if (ErrorCode e = DeleteStyleRules(style); e != kSuccess) return e;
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
