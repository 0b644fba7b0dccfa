// The balance-columns rule: a kind that can be chosen, stored, copied and scripted like every other, but
// that finds nothing and changes nothing: every column is fixed.
#include "model/rules/kinds/ColumnRuleKind.h"

namespace corvane::model {

namespace {

class PellixRuleBalanceColumns final : public ColumnRuleKind {
public:
    explicit PellixRuleBalanceColumns(IPMUnknown* boss) : ColumnRuleKind(boss) {}

    bool16 IsFixed(const Host::TextRange&, PMString*, PMString*, RangeData*) const override { return kTrue; }
    ErrorCode Execute(Host::TextRange range, bool16& fixed) override {
        if (range.IsValid() && range.End() > range.Start()) fixed = kTrue;
        return kSuccess;
    }
    FixViolationResult getFixViolationResult(const K2Vector<Host::TextRange>&) const override { return kNotApplicable; }
};

CREATE_PERSIST_PMINTERFACE(PellixRuleBalanceColumns, kPellixRuleBalanceColumnsImpl);

}  // namespace

}  // namespace corvane::model
