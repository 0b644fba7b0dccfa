// The move-rule command's data: from and to indices (both -1 at first) and a category it carries.
#include "model/interfaces/IPellixRuleIntCmdData.h"

#include "objmodel/CPMUnknown.h"

namespace corvane::model {
namespace {

class PellixRuleIntCmdData final : public CPMUnknown<IPellixRuleIntCmdData> {
public:
    explicit PellixRuleIntCmdData(IPMUnknown* boss) : CPMUnknown<IPellixRuleIntCmdData>(boss) {}

    int32 GetFirstInt() const override { return fFirst; }
    int32 GetSecondInt() const override { return fSecond; }
    // Setters store any value as given; MovePellixRuleCmd checks both indices against the style's
    // rule count, so with 3 rules only 0 to 2 pass.
    void SetFirstInt(int32 value) override { fFirst = value; }
    void SetSecondInt(int32 value) override { fSecond = value; }
    IPellixRule::RuleCategory GetCategory() const override { return fCategory; }
    void SetCategory(IPellixRule::RuleCategory category) override { fCategory = category; }

private:
    // Left at -1, the move command fails with kPellixMoveRuleSourceError before changing the
    // style; an unset second index likewise fails with kPellixMoveRuleTargetError.
    int32 fFirst = -1;
    int32 fSecond = -1;
    IPellixRule::RuleCategory fCategory = IPellixRule::kNoRuleCategory;
};

}  // namespace
}  // namespace corvane::model

CREATE_PMINTERFACE(corvane::model::PellixRuleIntCmdData, kPellixRuleIntCmdDataImpl);
