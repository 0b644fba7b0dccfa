// The base of the contents and index widow and orphan kinds: a topic entry that a column break cuts off from
// its group, excused by the rule's options when it is long enough, and the repair that tightens first and
// loosens after, with the keep records applied last and only while loosening.
#pragma once

#include "model/catalogue/RuleOptions.h"
#include "model/rules/CPellixRule.h"
#include "model/rules/kinds/TopicBreaks.h"

namespace corvane::model {

class TopicRuleKind : public CPellixRulePersist {
public:
    explicit TopicRuleKind(IPMUnknown* boss) : CPellixRulePersist(boss) {}

    ErrorCode Execute(Host::TextRange range, bool16& fixed) override;

protected:
    // The decision for an entry with the levels of its list; writes the texts of the violation found, with
    // `widowKey` or `orphanKey` as the violation text. True when there is one.
    bool FindViolation(const Host::TextRange& entry, const EntryLevel& levelOf, const char* widowKey,
                       const char* orphanKey, PMString* found, PMString* recommended) const;
};

}  // namespace corvane::model
