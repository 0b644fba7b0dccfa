// The repair that the widow and orphan rule kinds (and the runt kind) share: tighten, then loosen.
//
// Each attempt is an abortable command sequence of its own inside the runner's sequence for the violation.
// It walks the rule's attribute records in passes: in each pass every record that acts moves its attributes
// by one step on the working range (tightening by minus the record's step, loosening by plus it), and the
// rule's own IsFixed is asked after every move whether the violation is gone. A record of n steps acts
// ceil(n / 2) times per attempt; an attempt runs as many passes as its largest record needs, at least one.
// When tightening does not fix the violation it is rolled back with its change trackers and loosening is
// tried; an attempt that does not fix it leaves nothing behind.
//
// The working range runs from the start of the story thread that holds the violation's range to the end of
// that range. A step moves every run of an attribute from its own current value (automatic leading counts
// as its computed value), so headings and body text keep their difference. The keep records (keep lines
// together, keep options, keep rows together) are never stepped: they set their attributes to the record's
// values. Every change is tracked as a rule-fix change of its run.
//
// The kinds differ only in when their keep records act; KeepTreatment says how for one kind.
#pragma once

#include "model/interfaces/IPellixRule.h"

#include "base/K2Vector.h"
#include "text/TextRange.h"

#include <array>

namespace corvane::model {

// How one rule kind treats the keep records (kinds 15 keep lines together, 16 keep options, 17 keep rows
// together), indexed by kind - 15. A keep record that a field does not name is a numeric record for the
// passes: it acts while its steps say so.
struct KeepTreatment {
    // Acts in the first pass whatever its steps, without raising the number of passes.
    std::array<bool, 3> firstPassAlways{};
    // Never acts after the first pass.
    std::array<bool, 3> onlyFirstPass{};
    // Never acts while tightening.
    std::array<bool, 3> notWhileTightening{};
    // Keep-lines and keep-options records come after all other records, each group in its stored order.
    bool keepsLast = false;
};

// The kinds' treatments.
extern const KeepTreatment kParagraphWidowOrphanKeeps;  // paragraph and combined kinds
extern const KeepTreatment kTableWidowOrphanKeeps;
extern const KeepTreatment kListWidowOrphanKeeps;
extern const KeepTreatment kContentsWidowOrphanKeeps;
extern const KeepTreatment kIndexWidowOrphanKeeps;

class WidowOrphanRepair {
public:
    explicit WidowOrphanRepair(const KeepTreatment& keeps) : fKeeps(keeps) {}

    // The repair of `rule` on `range`: 1 (nothing changed, `fixed` as it was) without a text model or
    // owning style, or without rule data when `needsRuleData`; 0 once the attempts ran, or when the working
    // range's lines cannot be counted (nothing changed then). `fixed` tells whether an attempt fixed it.
    ErrorCode Execute(const IPellixRule& rule, const Host::TextRange& range, bool16& fixed, bool needsRuleData);

    // One attempt's passes over `ranges`; true when the rule reported the violation gone.
    bool16 fixTextByApplyingAttributes(const IPellixRule& rule, const K2Vector<Host::TextRange>& ranges);
    // One step of one record on every range; false when the violation was gone after a range.
    bool16 handleAttribute(const IPellixRule& rule, const IPellixRule::PellixAttributeInfo& record,
                           const K2Vector<Host::TextRange>& ranges);

    // The working members of the current repair.
    const Host::TextRange& RuleRange() const { return fRuleRange; }
    int32 Direction() const { return fDirection; }
    int32 LineCount() const { return fLineCount; }

private:
    // Whether `record` acts in pass `pass`; raises `maxPasses` in the first pass.
    bool Acts(const IPellixRule::PellixAttributeInfo& record, int32 pass, double& maxPasses) const;
    // The records in the order the kind walks them.
    IPellixRule::AttributeList Ordered(const IPellixRule::AttributeList& records) const;
    bool16 RuleIsFixed(const IPellixRule& rule) const;

    const KeepTreatment& fKeeps;
    Host::TextRange fRuleRange;
    int32 fDirection = -1;
    int32 fLineCount = 0;
};

}  // namespace corvane::model
