// The fifteen rule kinds as the model knows them: their classes, categories and streams. Each kind answers
// IPellixRule on the shared persistent base; detecting and repairing its problem is the kind's own work,
// which this file does not do: until a kind has it, the kind finds no violation and repairs nothing.
#include "model/rules/CPellixRule.h"

namespace {

template <IPellixRule::RuleCategory kCategory>
class RuleKind : public CPellixRulePersist {
public:
    explicit RuleKind(IPMUnknown* boss) : CPellixRulePersist(boss) {}

    RuleCategory GetCategory() const override { return kCategory; }
    ErrorCode Execute(Host::TextRange, bool16& fixed) override {
        fixed = kFalse;
        return kSuccess;
    }
    bool16 IsFixed(const Host::TextRange&, PMString*, PMString*, RangeData*) const override { return kTrue; }
    FixViolationResult getFixViolationResult(const K2Vector<Host::TextRange>&) const override { return kNotApplicable; }
};

using StoryRule = RuleKind<IPellixRule::kStoryRule>;
using ColumnRule = RuleKind<IPellixRule::kColumnRule>;
using ParagraphRule = RuleKind<IPellixRule::kParagraphRule>;

#define PELLIX_RULE_KIND(Name, Base)                    \
    class Name final : public Base {                    \
    public:                                             \
        explicit Name(IPMUnknown* boss) : Base(boss) {} \
    };                                                  \
    CREATE_PERSIST_PMINTERFACE(Name, k##Name##Impl)

PELLIX_RULE_KIND(PellixRuleFixStoryOversets, StoryRule);
PELLIX_RULE_KIND(PellixRuleBalanceColumns, ColumnRule);
PELLIX_RULE_KIND(PellixRuleFixParagraphWidows, ParagraphRule);
PELLIX_RULE_KIND(PellixRuleFitParagraphToMinLineCount, ParagraphRule);
PELLIX_RULE_KIND(PellixRuleFitParagraphToMaxLineCount, ParagraphRule);
PELLIX_RULE_KIND(PellixRuleFitParagraphToExactLineCount, ParagraphRule);
PELLIX_RULE_KIND(PellixRuleFillColumnHoles, ColumnRule);
PELLIX_RULE_KIND(PellixRuleAdjustLastColumn, StoryRule);
PELLIX_RULE_KIND(PellixRuleFixWidowsOrOrphans, ParagraphRule);
PELLIX_RULE_KIND(PellixRuleFixKeepViolations, ColumnRule);
PELLIX_RULE_KIND(PellixRuleFixTableWidowsOrphans, ParagraphRule);
PELLIX_RULE_KIND(PellixRuleFixIndexWidowsOrphans, ParagraphRule);
PELLIX_RULE_KIND(PellixRuleFixParagraphsWidowsOrphans, ParagraphRule);
PELLIX_RULE_KIND(PellixRuleFixListWidowsOrphans, ParagraphRule);
PELLIX_RULE_KIND(PellixRuleFixTocWidowsOrphans, ParagraphRule);

}  // namespace
