// The runt rule: a paragraph whose last line is too short, by a number of characters or by a share of the
// column width. The repair tightens the paragraph step by step and, when that does not pull the runt up,
// rolls back and loosens it instead.
#include "model/catalogue/RuleOptions.h"
#include "model/rules/CPellixRule.h"
#include "model/rules/kinds/RuleKindSupport.h"
#include "model/rules/kinds/RuleText.h"
#include "model/rules/kinds/SteppingPasses.h"

#include "larchmoss/TextLayoutHelper.h"

#include "db/IWorkspace.h"
#include "layout/ILayoutUtils.h"
#include "layout/IParcel.h"
#include "text/ITextModel.h"
#include "utils/BrqWidowUtils.h"

#include <cmath>

namespace corvane::model {

namespace {

// The rule's thresholds.
struct RuntOptions {
    bool byCharacters;
    int32 characters;
    double percent;

    explicit RuntOptions(const RuleOptions& options)
        : byCharacters(options.Get(kRuntsBasedOnCharactersOption)),
          // Held to a range an integer can hold before it is truncated to whole characters.
          characters(static_cast<int32>(std::trunc(options.GetWithin(kRuntCharactersOption, 0, 100000)))),
          percent(options.Get(kRuntLineLengthOption)) {}

    PMString Text(double value) const {
        return ViolationValueText(value, byCharacters ? ValueUnit::kCharacters : ValueUnit::kPercent);
    }
};

class PellixRuleFixParagraphWidows final : public CPellixRulePersist {
public:
    explicit PellixRuleFixParagraphWidows(IPMUnknown* boss) : CPellixRulePersist(boss) {}

    bool16 IsFixed(const Host::TextRange& range, PMString* found, PMString* recommended,
                   RangeData* examined) const override {
        InterfacePtr<IWorkspace> workspace = QueryRangeWorkspace(range);
        InterfacePtr<ITextModel> model(range.GetModel(), UseDefaultIID());
        InterfacePtr<ITextParcelList> parcels(LayoutUtils::QueryTextParcelList(model, range.Start()));
        if (!workspace || !model || !parcels || !range.IsValid()) return kTrue;
        if (!IsAllParaSelected() && !IsContainInStyles(TextModelUtils::GetParagraphStyleAt(model, range.Start())))
            return kTrue;
        const RuleOptions stored(this);
        if (!stored.Exist()) return kTrue;
        const RuntOptions options(stored);
        PMReal measured = options.characters;
        const bool16 runt = IsRunt(model, range.Start(), options, measured);
        PutRange(examined, ParagraphAround(model, range.Start()));
        if (!runt) return kTrue;
        // The texts describe a violation: a paragraph that holds the rule gets none.
        SetRuleText(found, kRuntViolationText,
                    options.Text(options.byCharacters ? options.characters : options.percent),
                    options.Text(measured.Get()));
        SetRuleText(recommended, kRuntFixText);
        return kFalse;
    }

    ErrorCode Execute(Host::TextRange range, bool16& fixed) override {
        InterfacePtr<ITextModel> model(range.GetModel(), UseDefaultIID());
        const RuleOptions stored(this);
        InterfacePtr<IVessaStyle> style = QueryOwningStyle(this);
        if (!model || !style || !stored.Exist()) return kFailure;
        PMReal measured;
        if (!range.IsValid() || !IsRunt(model, range.Start(), RuntOptions(stored), measured)) return kSuccess;
        int32 lines = -1;
        if (larchmoss::TextLayoutHelper().GetNumberLinesInRange(model, range.GetRange(), &lines, kTrue) != kSuccess ||
            lines < 0)
            return kSuccess;
        fRuleRange = range;
        fixed = TightenThenLoosenRecords(
            GetAttributesToAdjust(), style, [](int32) { return PassRoleOf(SteppedAlike); }, Paragraphs{range},
            [this] { return IsFixedNow(); });
        return kSuccess;
    }

private:
    static bool16 IsRunt(const ITextModel* model, TextIndex at, const RuntOptions& options, PMReal& measured) {
        return BrqWidowUtils::IsContainWidowInLine(at, model, options.byCharacters ? kTrue : kFalse, options.percent,
                                                   options.characters, nullptr, nullptr, nullptr, measured);
    }

    bool IsFixedNow() const { return IsFixed(fRuleRange, nullptr, nullptr, nullptr) != kFalse; }

    Host::TextRange fRuleRange;
};

CREATE_PERSIST_PMINTERFACE(PellixRuleFixParagraphWidows, kPellixRuleFixParagraphWidowsImpl);

}  // namespace

}  // namespace corvane::model
