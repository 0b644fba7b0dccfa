// The rule kinds whose detection and repair are not written yet: they answer IPellixRule on the shared
// persistent base with their class's category, find no violation and repair nothing. Every other kind of
// model/interfaces/RuleKinds.def registers its own implementation in a file of its own (model/rules/kinds).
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

#define PELLIX_RULE_KIND_TO_COME(Class, Implementation, Category)         \
    class Class final : public RuleKind<IPellixRule::k##Category##Rule> { \
    public:                                                               \
        using RuleKind::RuleKind;                                         \
    };                                                                    \
    CREATE_PERSIST_PMINTERFACE(Class, k##Implementation##Impl);

PELLIX_RULE_KIND_TO_COME(PellixRuleFixWidowsOrOrphans, PellixRuleFixWidowsOrOrphans, Paragraph)

}  // namespace
