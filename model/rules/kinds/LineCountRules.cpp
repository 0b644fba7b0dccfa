// The paragraph line-count rules: a paragraph held to at least, at most or exactly a number of lines
// (the option kLineCountOption). The repair hands the paragraph to the model's step search, which asks the
// rule after every change which way the paragraph must still go.
#include "model/catalogue/RuleOptions.h"
#include "model/rules/CPellixRule.h"
#include "model/rules/kinds/RuleKindSupport.h"
#include "model/rules/kinds/RuleText.h"

#include "larchmoss/TextLayoutHelper.h"

#include "db/IWorkspace.h"
#include "text/IStrand.h"
#include "text/ITextModel.h"

namespace corvane::model {

namespace {

// Base of the three line-count kinds: the kind's Comparison, fixed at construction, decides which
// way Measure asks the paragraph to go, and each subclass supplies only its two message texts.
class CPellixRuleFitParagraphsToLineCount : public CPellixRulePersist {
public:
    enum Comparison : int32 { kAtLeast = 0, kAtMost = 1, kExactly = 2 };

    CPellixRuleFitParagraphsToLineCount(IPMUnknown* boss, Comparison comparison)
        : CPellixRulePersist(boss), fComparison(comparison) {}

    // The option kLineCountOption; -1 when the rule has no options.
    int32 getLineCount() const {
        // Options are read afresh on each call, so a change to the stored line count is seen by
        // the next test.
        const RuleOptions options(this);
        // Measure treats the -1 of a rule without options as not applicable, so such a rule never
        // reports a violation.
        return options.Exist() ? options.Get(kLineCountOption) : -1;
    }

    // Only the first paragraph is measured; its line count is discarded because the step search
    // needs only the direction.
    FixViolationResult getFixViolationResult(const K2Vector<Host::TextRange>& paragraphs) const override {
        int32 lines = 0;
        return Measure(paragraphs, lines);
    }

    bool16 IsFixed(const Host::TextRange& range, PMString* found, PMString* recommended,
                   RangeData* examined) const override {
        InterfacePtr<IWorkspace> workspace = QueryRangeWorkspace(range);
        InterfacePtr<ITextModel> model(range.GetModel(), UseDefaultIID());
        // A range with no workspace or text model is answered as fixed, as is a paragraph whose
        // style the rule does not cover.
        if (!workspace || !model) return kTrue;
        if (!IsAllParaSelected() && !IsContainInStyles(TextModelUtils::GetParagraphStyleAt(model, range.Start())))
            return kTrue;
        int32 lines = 0;
        const FixViolationResult direction = Measure({range}, lines);
        if (found) {
            *found = getFoundErrorMessage();
            // ^1 gets the target and ^2 the measured count, e.g. "at most 3" against a paragraph
            // of 5 lines.
            StringUtils::ReplaceStringParameters(found, ViolationValueText(getLineCount(), ValueUnit::kLines),
                                                 ViolationValueText(lines, ValueUnit::kLines));
            found->SetTranslatable(kFalse);
        }
        if (recommended) {
            *recommended = getRecomendFixMessage();
            recommended->SetTranslatable(kFalse);
        }
        PutRange(examined, ParagraphAround(model, range.Start()));
        // Not applicable counts as fixed; only kNeedsMoreRoom and kNeedsLessRoom are violations.
        return direction == kRuleSatisfied || direction == kNotApplicable;
    }

    ErrorCode Execute(Host::TextRange range, bool16& fixed) override {
        // Without an owning style there are no attributes to adjust, so the repair fails before
        // touching text.
        if (!QueryOwningStyle(this)) return kFailure;
        K2Vector<AttributeChangeInfoManager> managers;
        if (ErrorCode e = createAttributeChangeManagers(GetAttributesToAdjust(), managers); e != kSuccess) return e;
        // `fixed` comes straight from the step search over this one paragraph.
        fixed = fixTextRange({range}, managers);
        return kSuccess;
    }

    virtual PMString getFoundErrorMessage() const = 0;
    virtual PMString getRecomendFixMessage() const = 0;

protected:
    // The key is translated when the text is built, so it follows the current interface language.
    static PMString Translated(const char* key) {
        PMString text;
        text.SetKey(key);
        text.Translate();
        return text;
    }

private:
    // Which way the first paragraph must still go, with the lines it has now.
    FixViolationResult Measure(const K2Vector<Host::TextRange>& paragraphs, int32& lines) const {
        // Reset first so that every early return reports 0 lines.
        lines = 0;
        // An empty vector yields a nil model, which in turn yields a nil strand and not
        // applicable.
        InterfacePtr<ITextModel> model(paragraphs.empty() ? nullptr : paragraphs.front().GetModel(), UseDefaultIID());
        InterfacePtr<IAttributeStrand> strand(
            model ? static_cast<IAttributeStrand*>(model->QueryStrand(kParaAttrStrandBoss, IID_IATTRIBUTESTRAND))
                  : nullptr);
        if (!strand) return kNotApplicable;
        // A failed count, or a paragraph with fewer than one line, gives no direction to move in.
        if (larchmoss::TextLayoutHelper().GetNumberLinesInRange(model, paragraphs.front().GetRange(), &lines, kTrue) !=
                kSuccess ||
            lines < 1)
            return kNotApplicable;
        const int32 target = getLineCount();
        if (target < 0) return kNotApplicable;
        switch (fComparison) {
        case kAtLeast: return lines < target ? kNeedsMoreRoom : kRuleSatisfied;
        case kAtMost: return lines > target ? kNeedsLessRoom : kRuleSatisfied;
        // Example for exactly 4: 3 lines gives kNeedsMoreRoom, 6 gives kNeedsLessRoom and 4 gives
        // kRuleSatisfied.
        case kExactly: return lines == target ? kRuleSatisfied : lines < target ? kNeedsMoreRoom : kNeedsLessRoom;
        }
        // Reached only for a Comparison value outside the three cases.
        return kNotApplicable;
    }

    const Comparison fComparison;
};

// Each generated kind fixes its Comparison and its two message keys and is registered with the
// implementation id k##Name##Impl.
#define LINE_COUNT_RULE(Name, Comparison, FoundKey, RecommendedKey)                                \
    class Name final : public CPellixRuleFitParagraphsToLineCount {                                \
    public:                                                                                        \
        explicit Name(IPMUnknown* boss) : CPellixRuleFitParagraphsToLineCount(boss, Comparison) {} \
        PMString getFoundErrorMessage() const override { return Translated(FoundKey); }            \
        PMString getRecomendFixMessage() const override { return Translated(RecommendedKey); }     \
    };                                                                                             \
    CREATE_PERSIST_PMINTERFACE(Name, k##Name##Impl)

// A paragraph shorter than the option needs more room; at or above it, the rule holds.
LINE_COUNT_RULE(PellixRuleFitParagraphToMinLineCount, kAtLeast, kAtLeastLinesViolationText, kAtLeastLinesFixText);
LINE_COUNT_RULE(PellixRuleFitParagraphToMaxLineCount, kAtMost, kAtMostLinesViolationText, kAtMostLinesFixText);
LINE_COUNT_RULE(PellixRuleFitParagraphToExactLineCount, kExactly, kExactLinesViolationText, kExactLinesFixText);

}  // namespace

}  // namespace corvane::model
