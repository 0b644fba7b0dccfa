// The contents widow and orphan rule: in a table of contents generated from one of the rule's contents
// styles, an entry that a column break isolates from its topic. The rule's style list holds contents
// styles, not paragraph styles; a rule for all paragraphs, or one whose list names no contents style the
// document has, examines every contents style of the document.
#include "model/catalogue/PossibleAttributes.h"
#include "model/rules/kinds/ContentsStories.h"
#include "model/rules/kinds/RuleKindSupport.h"
#include "model/rules/kinds/RuleText.h"
#include "model/rules/kinds/TopicRuleKind.h"

#include "layout/ILayoutUtils.h"
#include "layout/IParcel.h"
#include "text/ITextModel.h"

namespace corvane::model {

namespace {

class PellixRuleFixTocWidowsOrphans final : public TopicRuleKind {
public:
    explicit PellixRuleFixTocWidowsOrphans(IPMUnknown* boss) : TopicRuleKind(boss) {}

    bool16 IsFixed(const Host::TextRange& range, PMString* found, PMString* recommended,
                   RangeData* examined) const override {
        InterfacePtr<ITextModel> model(range.GetModel(), UseDefaultIID());
        IDataBase* db = ::GetDataBase(model);
        InterfacePtr<ITextParcelList> list(LayoutUtils::QueryTextParcelList(model, range.Start()));
        if (!db || !list) return kTrue;
        PutRange(examined, range.GetRange());
        const UID contents = FindContentsStyleOfStory(ExaminedContentsStyles(this, db), ::GetUID(model));
        if (!contents.IsValid()) return kTrue;
        const EntryLevel levelOf = [&](TextIndex start) {
            return ContentsEntryLevel(db, contents, TextModelUtils::GetParagraphStyleAt(model, start));
        };
        return !FindViolation(range, levelOf, kContentsWidowedEntryText, kContentsOrphanedEntryText, found,
                              recommended);
    }
};

CREATE_PERSIST_PMINTERFACE(PellixRuleFixTocWidowsOrphans, kPellixRuleFixTocWidowsOrphansImpl);

}  // namespace

}  // namespace corvane::model
