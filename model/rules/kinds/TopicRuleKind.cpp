/*
 * Gives the topic kinds their repair and their shared verdict. Execute runs RepairWidowOrOrphan
 * with IsFixed as the fixed-test, and FindViolation turns FindUnexcusedTopic's widow flag into the
 * widow or orphan texts.
 */
#include "model/rules/kinds/TopicRuleKind.h"

#include "model/rules/kinds/RuleText.h"
#include "model/rules/kinds/WidowOrphanRepair.h"

namespace corvane::model {

ErrorCode TopicRuleKind::Execute(Host::TextRange range, bool16& fixed) {
    // Keep lines and keep options never act while tightening. When loosening, they act in the
    // first pass whatever their steps and are stepped after it. They come after all other records.
    const uint32 keeps = KindBit(KeepLinesTogether) | KindBit(KeepOptions);
    return RepairWidowOrOrphan(
        this, range, KeepPasses{keeps, 0, keeps, true},
        /*needsRuleData*/ true, [this, &range] { return IsFixed(range, nullptr, nullptr, nullptr) != kFalse; }, fixed);
}

bool TopicRuleKind::FindViolation(const Host::TextRange& entry, const EntryLevel& levelOf, const char* widowKey,
                                  const char* orphanKey, PMString* found, PMString* recommended) const {
    bool widow = false;
    if (!FindUnexcusedTopic(entry, levelOf, RuleOptions(this), widow)) return false;
    SetRuleText(found, widow ? widowKey : orphanKey);
    SetRuleText(recommended, widow ? kWidowedEntryFixText : kOrphanedEntryFixText);
    return true;
}

}  // namespace corvane::model
