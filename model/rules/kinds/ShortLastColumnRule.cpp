// The short-last-column rule: a story that runs over more than one column and whose last column holds fewer
// lines than a minimum. The repair loosens the paragraphs of the whole story, step by step, until the last
// column holds enough lines, without pushing any text into overset.
#include "model/catalogue/RuleOptions.h"
#include "model/rules/CPellixRule.h"
#include "model/rules/kinds/RuleKindSupport.h"
#include "model/rules/kinds/RuleParagraphs.h"
#include "model/rules/kinds/RuleText.h"
#include "model/rules/kinds/SteppingPasses.h"

#include "larchmoss/TextLayoutHelper.h"

#include "layout/ILayoutUtils.h"
#include "layout/IParcel.h"
#include "text/ITextModel.h"

namespace corvane::model {

namespace {

// Where the story's primary text ends up.
struct LastColumn {
    bool fits = false;  // nothing of the primary text is overset
    int32 index = -1;   // the parcel holding its last character (-1: none)
    RangeData text;     // that parcel's text
};

LastColumn FindLastColumn(const ITextModel* model) {
    LastColumn last;
    const RangeData primary = PrimaryText(model);
    InterfacePtr<ITextParcelList> list(LayoutUtils::QueryTextParcelList(model, primary.End() - 1));
    InterfacePtr<IParcelList> parcels(list, UseDefaultIID());
    if (!list || !parcels) return last;
    last.fits = list->IsOverset() == kFalse;
    const ParcelKey key = list->GetParcelContaining(primary.End() - 1);
    last.index = parcels->GetParcelIndex(key);
    last.text = list->GetParcelTextRange(key);
    return last;
}

class PellixRuleAdjustLastColumn final : public CPellixRulePersist {
public:
    explicit PellixRuleAdjustLastColumn(IPMUnknown* boss) : CPellixRulePersist(boss) {}

    // A story whose primary text fits and runs over at least two columns, asked about from within it.
    bool16 IsRangeValid(const Host::TextRange& range) const override {
        InterfacePtr<ITextModel> model(range.GetModel(), UseDefaultIID());
        if (!model || !range.IsValid() || range.Start() >= PrimaryText(model).End()) return kFalse;
        const LastColumn last = FindLastColumn(model);
        return last.fits && last.index >= 1;
    }

    bool16 IsFixed(const Host::TextRange& range, PMString* found, PMString* recommended,
                   RangeData* examined) const override {
        InterfacePtr<ITextModel> model(range.GetModel(), UseDefaultIID());
        const RuleOptions options(this);
        if (!model || !options.Exist()) return kTrue;
        const LastColumn last = FindLastColumn(model);
        // Outside a repair such a story is not for this rule; a repair must not leave it there.
        if (!last.fits || last.index < 1) return fRepairing ? kFalse : kTrue;
        const bool empty = last.text.Length() == 1 && model->GetChar(last.text.Start()) == TextChar::kParagraphMark;
        int32 lines = 0;
        if (last.text.Length() > 0 &&
            larchmoss::TextLayoutHelper().GetNumberLinesInRange(model, last.text, &lines, kTrue) != kSuccess)
            return kTrue;
        const int32 minimum = options.Get(kMinLineCountInLastColumnOption);
        SetRuleText(found, kShortLastColumnViolationText, ViolationValueText(minimum, ValueUnit::kLines),
                    ViolationValueText(lines, ValueUnit::kLines));
        SetRuleText(recommended, kShortLastColumnFixText);
        PutRange(examined, RangeData(0, model->TotalLength()));
        return empty || lines >= minimum;
    }

    ErrorCode Execute(Host::TextRange range, bool16& fixed) override {
        if (!range.IsValid() || !(range.End() > range.Start())) return kSuccess;
        fixed = IsFixed(range, nullptr, nullptr, nullptr);
        if (fixed) return kSuccess;
        InterfacePtr<ITextModel> model(range.GetModel(), UseDefaultIID());
        InterfacePtr<ITextParcelList> list(LayoutUtils::QueryTextParcelList(model, range.Start()));
        if (!model || !list) return kFailure;
        const Host::TextRange ruleRange(model, list->GetTextRange());
        InterfacePtr<IVessaStyle> style = QueryOwningStyle(this);
        if (!style) return kFailure;
        if (GetAttributesToAdjust().empty()) return kSuccess;
        Paragraphs paragraphs;
        if (CollectRuleParagraphs(this, ruleRange, paragraphs) != kSuccess || paragraphs.empty()) return kSuccess;

        fRepairing = true;
        fixed = RunPassesInOwnAttempt(
            GetAttributesToAdjust(),
            [](const PellixAttributeInfo& record) {
                return record.kind == KeepOptions ? PassRole::kFirstPassOnly : PassRole::kStepped;
            },
            [&](const PellixAttributeInfo& record) {
                return StepRecord(record, style, RecordStep(record), WithoutEdgeSpacing(record, paragraphs, ruleRange));
            },
            [this, &ruleRange] { return IsFixed(ruleRange, nullptr, nullptr, nullptr) != kFalse; },
            [this, &range] {
                fRepairing = false;
                return IsFixed(range, nullptr, nullptr, nullptr) != kFalse;
            });
        fRepairing = false;
        return kSuccess;
    }

private:
    // While a repair runs, a story that no longer fits, or no longer runs over two columns, is not fixed.
    bool fRepairing = false;
};

CREATE_PERSIST_PMINTERFACE(PellixRuleAdjustLastColumn, kPellixRuleAdjustLastColumnImpl);

}  // namespace

}  // namespace corvane::model
