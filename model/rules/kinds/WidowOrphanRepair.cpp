/*
 * Runs a widow or orphan repair. It requires the rule's text model and owning style, and its
 * options when asked, and returns at once when the fixed-test already passes. Otherwise it orders
 * the rule's adjustable records and hands them, with pass roles built per direction from
 * KeepPasses, to TightenThenLoosenRecords over the working range.
 */
#include "model/rules/kinds/WidowOrphanRepair.h"

#include "model/interfaces/IPellixRuleData.h"
#include "model/rules/kinds/RuleKindSupport.h"
#include "model/rules/kinds/SteppingPasses.h"

#include "larchmoss/TextLayoutHelper.h"

#include "text/ITextModel.h"

#include <algorithm>

namespace corvane::model {

namespace {

using Info = IPellixRule::PellixAttributeInfo;

// The bounds keep the shift in KindBit within 32 bits; a kind outside 0 to 31 belongs to no set.
bool In(uint32 kinds, int32 kind) { return kind >= 0 && kind < 32 && (kinds & KindBit(kind)) != 0; }

// Direction -1 is the tightening attempt. With TopicRuleKind's settings, a keep-options record
// gets kNever when tightening and kFirstPassThenStepped otherwise, and every other record gets
// kStepped. The lambda copies keeps, so it does not depend on the caller's struct.
PassRoleOf RolesFor(const KeepPasses& keeps, int32 direction) {
    return [keeps, direction](const Info& record) {
        if (direction == -1 && In(keeps.skippedWhileTightening, record.kind)) return PassRole::kNever;
        if (!In(keeps.firstPassAlways, record.kind)) return PassRole::kStepped;
        return In(keeps.neverAfterFirst, record.kind) ? PassRole::kFirstPassOnly : PassRole::kFirstPassThenStepped;
    };
}

IPellixRule::AttributeList OrderedRecords(const IPellixRule* rule, const KeepPasses& keeps) {
    IPellixRule::AttributeList records = rule->GetAttributesToAdjust();
    // Example: records A, keep lines, B, keep options become A, B, keep lines, keep options. The
    // order within each group is kept, and keep rows together is not moved.
    if (keeps.keepsLast)
        std::stable_partition(records.begin(), records.end(), [](const Info& r) {
            return r.kind != IPellixRule::KeepLinesTogether && r.kind != IPellixRule::KeepOptions;
        });
    return records;
}

}  // namespace

ErrorCode RepairWidowOrOrphan(const IPellixRule* rule, const Host::TextRange& range, const KeepPasses& keeps,
                              bool needsRuleData, const FixedTest& isFixed, bool16& fixed) {
    InterfacePtr<ITextModel> model(range.GetModel(), UseDefaultIID());
    InterfacePtr<const IPellixRuleData> data(rule, UseDefaultIID());
    InterfacePtr<IVessaStyle> style = QueryOwningStyle(rule);
    if (!model || !style || (needsRuleData && !data)) return kFailure;
    StoryThreadInfo thread;
    // A range outside any story thread is left as it is, and `fixed` is not touched.
    if (!range.IsValid() || !model->FindStoryThread(range.Start(), &thread)) return kSuccess;
    // Nothing to repair: nothing changes.
    if (isFixed()) {
        fixed = kTrue;
        return kSuccess;
    }
    // The text of the column that holds the range's start, through the range, gives or takes the room the
    // paragraph needs: the columns before it stay as they are.
    const Paragraphs working{Host::TextRange(model, RepairWorkingRange(model, range))};
    // Only the first working paragraph is counted, and the count is not used further: it only
    // gates the repair on the layout being readable.
    int32 lines = -1;
    if (larchmoss::TextLayoutHelper().GetNumberLinesInRange(model, working.front().GetRange(), &lines, kTrue) !=
            kSuccess ||
        lines < 0)
        return kSuccess;

    const IPellixRule::AttributeList records = OrderedRecords(rule, keeps);
    fixed = TightenThenLoosenRecords(
        records, style, [&keeps](int32 direction) { return RolesFor(keeps, direction); }, working, isFixed);
    return kSuccess;
}

}  // namespace corvane::model
