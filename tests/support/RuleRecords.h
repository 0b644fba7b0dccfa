// Short ways to write what a rule adjusts, for tests and benchmarks that make rules by hand.
#pragma once

#include "model/interfaces/IPellixRule.h"

namespace corvane::test {

// An adjustable-attribute record of a rule.
inline IPellixRule::PellixAttributeInfo Record(int32 kind, double steps, double minimum, double maximum) {
    IPellixRule::PellixAttributeInfo info;
    info.kind = kind;
    info.steps = steps;
    info.minimum = minimum;
    info.maximum = maximum;
    return info;
}

}  // namespace corvane::test
