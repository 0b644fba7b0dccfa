// The story overset rule: a story whose primary text does not fit its frames. The repair tightens every
// paragraph of the story within the rule's styles by the fewest steps of its records, taken in the passes'
// order, that make the story fit (searched, since every test composes the whole story); when the records'
// steps run out, everything is rolled back.
#include "model/rules/CPellixRule.h"
#include "model/rules/kinds/RuleKindSupport.h"
#include "model/rules/kinds/RuleParagraphs.h"
#include "model/rules/kinds/RuleText.h"
#include "model/rules/kinds/SteppingPasses.h"

#include "db/IWorkspace.h"
#include "layout/ILayoutUtils.h"
#include "layout/IParcel.h"
#include "layout/LayoutIDs.h"
#include "text/ITextModel.h"

namespace corvane::model {

namespace {

class PellixRuleFixStoryOversets final : public CPellixRulePersist {
public:
    explicit PellixRuleFixStoryOversets(IPMUnknown* boss) : CPellixRulePersist(boss) {}

    // Where a frame shows the range's start, or the range starts at the story's first overset character (a
    // story whose very first character does not fit is still checked).
    bool16 IsRangeValid(const Host::TextRange& range) const override {
        if (CPellixRule::IsRangeValid(range)) return kTrue;
        InterfacePtr<ITextModel> model(range.GetModel(), UseDefaultIID());
        InterfacePtr<ITextParcelList> list(LayoutUtils::QueryTextParcelList(model, range.Start()));
        return list && range.IsValid() && list->GetOversetTextStart() == range.Start();
    }

    bool16 IsFixed(const Host::TextRange& range, PMString* found, PMString* recommended,
                   RangeData* examined) const override {
        InterfacePtr<IWorkspace> workspace = QueryRangeWorkspace(range);
        InterfacePtr<ITextModel> model(range.GetModel(), UseDefaultIID());
        if (!workspace || !model) return kTrue;
        // Whether a story fits is told by its primary text: asked about a footnote's parcel, the rule finds
        // nothing, so that one story that does not fit is not reported once more for each of its notes.
        if (getParcelType(range) == kFootnoteParcelBoss) return kTrue;
        // Checked when any paragraph of the range has one of the rule's styles.
        if (!HasRuleParagraph(this, range)) return kTrue;
        const RangeData primary = PrimaryText(model);
        InterfacePtr<ITextParcelList> list(LayoutUtils::QueryTextParcelList(model, primary.End() - 1));
        if (!list) return kTrue;
        const bool overset = list->IsOverset() != kFalse;
        SetRuleText(found, kStoryOversetsViolationText);
        SetRuleText(recommended, kStoryOversetsFixText);
        PutRange(examined, primary);
        return !overset;
    }

    ErrorCode Execute(Host::TextRange range, bool16& fixed) override {
        if (!(range.End() > range.Start())) return kFailure;
        InterfacePtr<ITextModel> model(range.GetModel(), UseDefaultIID());
        InterfacePtr<ITextParcelList> list(LayoutUtils::QueryTextParcelList(model, range.Start()));
        if (!model || !list) return kFailure;
        // The whole story, footnote and table text included, is tightened.
        const Host::TextRange story(model, RangeData(0, model->TotalLength()));
        fixed = IsFixed(story, nullptr, nullptr, nullptr);
        if (fixed) return kSuccess;
        Paragraphs paragraphs;
        if (CollectRuleParagraphs(this, story, paragraphs) != kSuccess) return kFailure;
        if (paragraphs.empty()) return kSuccess;
        InterfacePtr<IVessaStyle> style = QueryOwningStyle(this);
        if (!style) return kFailure;

        const auto isFixed = [this, &range] { return IsFixed(range, nullptr, nullptr, nullptr) != kFalse; };
        // Each test composes the whole story, so the steps are searched rather than tested one by one, by the
        // characters of the primary text that no frame holds.
        const auto oversetCharacters = [&model] {
            const RangeData primary = PrimaryText(model);
            InterfacePtr<ITextParcelList> primaryList(LayoutUtils::QueryTextParcelList(model, primary.End() - 1));
            const TextIndex start = primaryList ? primaryList->GetOversetTextStart() : -1;
            return start < 0 ? 0.0 : static_cast<double>(primary.End() - start);
        };
        fixed = RunInOwnAttempt(
            [&] {
                return SearchSteppingPasses(
                    GetAttributesToAdjust(), SteppedAlike,
                    [&](const std::vector<const PellixAttributeInfo*>& records) {
                        // The moves between two tests: the text is walked once.
                        std::vector<RecordStepMove> moves;
                        for (const PellixAttributeInfo* record : records)
                            moves.push_back({record, -RecordStep(*record)});
                        StepRecordsTogether(moves, style, paragraphs);
                    },
                    isFixed, oversetCharacters);
            },
            isFixed);
        return kSuccess;
    }
};

CREATE_PERSIST_PMINTERFACE(PellixRuleFixStoryOversets, kPellixRuleFixStoryOversetsImpl);

}  // namespace

}  // namespace corvane::model
