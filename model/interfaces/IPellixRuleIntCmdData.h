// The data of the move-rule command: the index to move from, the index to move to, and a rule category
// (carried, not read by the command). Both indices start at -1.
#pragma once

#include "model/interfaces/IPellixRule.h"

class IPellixRuleIntCmdData : public IPMUnknown {
public:
    enum { kDefaultIID = kIPellixRuleIntCmdDataIIDValue };

    virtual int32 GetFirstInt() const = 0;
    virtual int32 GetSecondInt() const = 0;
    virtual void SetFirstInt(int32 value) = 0;
    virtual void SetSecondInt(int32 value) = 0;
    virtual IPellixRule::RuleCategory GetCategory() const = 0;
    virtual void SetCategory(IPellixRule::RuleCategory category) = 0;
};
