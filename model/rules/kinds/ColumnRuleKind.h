// The base of the column kinds that judge text-frame columns and table cells, never footnotes.
#pragma once

#include "model/rules/CPellixRule.h"

#include "layout/LayoutIDs.h"

namespace corvane::model {

class ColumnRuleKind : public CPellixRulePersist {
public:
    explicit ColumnRuleKind(IPMUnknown* boss) : CPellixRulePersist(boss) {}

    bool16 IsRangeValid(const Host::TextRange& range) const override {
        const ClassID parcel = getParcelType(range);
        return parcel == kFrameItemBoss || parcel == kTableCellParcelBoss;
    }
};

}  // namespace corvane::model
