// The repair of the widow and orphan kinds: tighten the text from the start of the column that holds the
// paragraph's start through the paragraph, pass after pass, and, when that does not remove the violation, roll it back and loosen
// instead. Each attempt is an abortable sequence of its own inside the runner's sequence for the violation.
#pragma once

#include "model/interfaces/IPellixRule.h"
#include "model/rules/kinds/AttributeStepper.h"

namespace corvane::model {

// How the three keep records (keep lines together 15, keep options 16, keep rows together 17) take part in
// a kind's passes; every other record is stepped. Each field is a set of kinds, as bits (1 << kind).
struct KeepPasses {
    uint32 firstPassAlways = 0;         // act in the first pass whatever their steps
    uint32 neverAfterFirst = 0;         // never act after the first pass
    uint32 skippedWhileTightening = 0;  // never act in the tightening attempt
    bool keepsLast = false;             // keep lines and keep options come after all other records
};

constexpr uint32 KindBit(int32 kind) { return 1u << kind; }

// Repairs the violation of `rule` on `range`; `isFixed` tests the range. Returns 1 without a text model or
// owning style (and, when `needsRuleData`, without rule options), 0 otherwise; `fixed` is set once an
// attempt ran, and left alone when the range's lines cannot be counted. A range that `isFixed` already
// answers for is fixed without a change.
ErrorCode RepairWidowOrOrphan(const IPellixRule* rule, const Host::TextRange& range, const KeepPasses& keeps,
                              bool needsRuleData, const FixedTest& isFixed, bool16& fixed);

}  // namespace corvane::model
