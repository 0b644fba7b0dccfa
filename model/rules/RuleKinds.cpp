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

// Every kind of model/interfaces/RuleKinds.def, registered under its implementation.
#define PELLIX_RULE_KIND(Class, Implementation, ClassOffset, ImplOffset, Script, Category) \
    class Class final : public RuleKind<IPellixRule::k##Category##Rule> {                  \
    public:                                                                                \
        using RuleKind::RuleKind;                                                          \
    };                                                                                     \
    CREATE_PERSIST_PMINTERFACE(Class, k##Implementation##Impl);
#include "model/interfaces/RuleKinds.def"

}  // namespace
