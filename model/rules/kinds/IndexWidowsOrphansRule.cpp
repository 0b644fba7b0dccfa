// The index widow and orphan rule: an index topic entry, recognised by the paragraph styles that the index
// options name, that a column break isolates from its topic. Section headings are never reported.
#include "model/rules/kinds/IndexLevels.h"
#include "model/rules/kinds/RuleKindSupport.h"
#include "model/rules/kinds/RuleText.h"
#include "model/rules/kinds/TopicRuleKind.h"

#include "layout/ILayoutUtils.h"
#include "layout/IParcel.h"
#include "text/ITextModel.h"

namespace corvane::model {

namespace {

class PellixRuleFixIndexWidowsOrphans final : public TopicRuleKind {
public:
    explicit PellixRuleFixIndexWidowsOrphans(IPMUnknown* boss) : TopicRuleKind(boss) {}

    bool16 IsFixed(const Host::TextRange& range, PMString* found, PMString* recommended,
                   RangeData* examined) const override {
        InterfacePtr<ITextModel> model(range.GetModel(), UseDefaultIID());
        InterfacePtr<ITextParcelList> list(LayoutUtils::QueryTextParcelList(model, range.Start()));
        if (!model || !list) return kTrue;
        PutRange(examined, range.GetRange());
        const EntryLevel levelOf = [&](TextIndex start) { return IndexEntryLevel(model, start); };
        if (levelOf(range.Start()) < 1) return kTrue;
        return !FindViolation(range, levelOf, kIndexWidowedEntryText, kIndexOrphanedEntryText, found, recommended);
    }
};

CREATE_PERSIST_PMINTERFACE(PellixRuleFixIndexWidowsOrphans, kPellixRuleFixIndexWidowsOrphansImpl);

}  // namespace

}  // namespace corvane::model
