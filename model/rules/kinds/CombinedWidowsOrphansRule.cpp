// The combined widow or orphan rule: up to four widow and orphan tests on each paragraph, each switched on by
// its own workspace preference: a paragraph split so that one line stands alone, a table split so that one
// part holds a single row, a contents entry cut off from its group, an index entry cut off from its topic. A
// violation of any switched-on test is a violation of the rule. The repair tightens, then loosens, as the
// paragraph kind does. The rule does not look at its paragraph styles.
#include "model/rules/CPellixRule.h"
#include "model/rules/kinds/EntryBreaks.h"
#include "model/rules/kinds/ParagraphSplitTests.h"
#include "model/rules/kinds/RuleKindSupport.h"
#include "model/rules/kinds/RuleText.h"
#include "model/rules/kinds/TableRowSplit.h"
#include "model/rules/kinds/WidowOrphanRepair.h"

namespace corvane::model {

namespace {

RuleVerdict ParagraphVerdict(const Host::TextRange& range) {
    const char* found = ParagraphSplitViolation(range);
    return found ? RuleVerdict{found, kWidowsOrOrphansFixText} : RuleVerdict{};
}

RuleVerdict ContentsVerdict(const Host::TextRange& range) {
    UIDList entryStyles;
    if (!IsTOCEntry(range, entryStyles) || !FindWidowedContentsEntry(range, entryStyles)) return {};
    return {kContentsWidowedEntryText, kWidowedEntryFixText};
}

RuleVerdict IndexVerdict(const Host::TextRange& range) {
    bool widow = false;
    if (!FindCutOffIndexEntry(range, widow)) return {};
    return widow ? RuleVerdict{kIndexWidowedEntryText, kWidowedEntryFixText}
                 : RuleVerdict{kIndexOrphanedEntryText, kOrphanedEntryFixText};
}

class PellixRuleFixWidowsOrOrphans final : public CPellixRulePersist {
public:
    explicit PellixRuleFixWidowsOrOrphans(IPMUnknown* boss) : CPellixRulePersist(boss) {}

    bool16 IsFixed(const Host::TextRange& range, PMString* found, PMString* recommended, RangeData*) const override {
        InterfacePtr<IPellixPreferences> preferences = QueryWidowOrphanChecking(this, range);
        if (!preferences) return kTrue;
        // Each part that finds a violation writes both texts: the last one's stand.
        PMString violation, recommendation;
        bool violated = false;
        const struct {
            bool on;
            RuleVerdict (*test)(const Host::TextRange&);
        } parts[] = {{preferences->GetWidowsAndOrphansParagraphsEnabled() != kFalse, ParagraphVerdict},
                     {preferences->GetWidowsAndOrphansTablesEnabled() != kFalse, LoneTableRowVerdict},
                     {preferences->GetWidowsAndOrphansTableOfContentEnabled() != kFalse, ContentsVerdict},
                     {preferences->GetWidowsAndOrphansIndexesEnabled() != kFalse, IndexVerdict}};
        for (const auto& part : parts) {
            if (!part.on) continue;
            const RuleVerdict verdict = part.test(range);
            if (!verdict.found) continue;
            violated = true;
            SetRuleText(&violation, verdict.found);
            SetRuleText(&recommendation, verdict.recommended);
        }
        // The paragraph part names its recommendation even when it finds nothing.
        if (parts[0].on && recommendation.IsEmpty()) SetRuleText(&recommendation, kWidowsOrOrphansFixText);
        violation.SetTranslatable(kFalse);
        recommendation.SetTranslatable(kFalse);
        if (found) *found = violation;
        if (recommended) *recommended = recommendation;
        return !violated;
    }

    ErrorCode Execute(Host::TextRange range, bool16& fixed) override {
        // Keep lines and keep rows are set from their records, in the first pass only.
        const uint32 keeps = KindBit(KeepLinesTogether) | KindBit(KeepRowsTogether);
        return RepairWidowOrOrphan(
            this, range, KeepPasses{keeps, keeps, 0, false}, true,
            [this, &range] { return IsFixed(range, nullptr, nullptr, nullptr) != kFalse; }, fixed);
    }
};

CREATE_PERSIST_PMINTERFACE(PellixRuleFixWidowsOrOrphans, kPellixRuleFixWidowsOrOrphansImpl);

}  // namespace

}  // namespace corvane::model
