// The balance-columns rule: a column kind that finds nothing and changes nothing.
#include "model/rules/kinds/ColumnRuleKind.h"
#include "model/rules/kinds/InertRuleKind.h"

namespace corvane::model {

namespace {

class PellixRuleBalanceColumns final : public InertRuleKind<ColumnRuleKind> {
public:
    explicit PellixRuleBalanceColumns(IPMUnknown* boss) : InertRuleKind(boss) {}
};

CREATE_PERSIST_PMINTERFACE(PellixRuleBalanceColumns, kPellixRuleBalanceColumnsImpl);

}  // namespace

}  // namespace corvane::model
