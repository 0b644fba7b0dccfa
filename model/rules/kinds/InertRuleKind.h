// A rule kind that can be chosen, stored, copied and scripted like every other but finds nothing: every
// range is fixed. Asked to repair a range, it answers fixed and changes nothing.
#pragma once

#include "model/rules/CPellixRule.h"

namespace corvane::model {

template <class Base>
class InertRuleKind : public Base {
public:
    explicit InertRuleKind(IPMUnknown* boss) : Base(boss) {}

    bool16 IsFixed(const Host::TextRange&, PMString*, PMString*, RangeData*) const override { return kTrue; }
    ErrorCode Execute(Host::TextRange range, bool16& fixed) override {
        if (range.IsValid() && range.End() > range.Start()) fixed = kTrue;
        return kSuccess;
    }
};

}  // namespace corvane::model
