// The selection suite on the abstract selection: every operation is handed on to the suites of the concrete
// selections behind it, with references to the caller's arguments (select/SuiteForwarding.h).
#include "model/interfaces/IVessaFitTypeSuite.h"

#include "objmodel/CPMUnknown.h"
#include "select/SuiteForwarding.h"

#include <boost/bind/bind.hpp>
#include <boost/ref.hpp>

namespace corvane::model {
namespace {

using boost::ref;
using boost::placeholders::_1;
using Suite = IVessaFitTypeSuite;

// Holds no state of its own: each override binds the matching IVessaFitTypeSuite member with the
// suite as the free argument (_1). The caller's arguments are wrapped in boost::ref, and the bound
// call goes to one of the three private helpers, chosen by return type.
class VessaSuiteASB final : public CPMUnknown<IVessaFitTypeSuite> {
public:
    explicit VessaSuiteASB(IPMUnknown* boss) : CPMUnknown<IVessaFitTypeSuite>(boss) {}

    // Because boost::bind stores the wrapped references rather than copies, each concrete suite
    // sees the caller's own style pointer, element and factor.
    ErrorCode FitType(IVessaStyle* style, IVessaStyle::PellixStyleElement element, PMReal factor) const override {
        return Errors(boost::bind(&Suite::FitType, _1, ref(style), ref(element), ref(factor)));
    }
    ErrorCode RestoreTextStyle() const override { return Errors(boost::bind(&Suite::RestoreTextStyle, _1)); }
    // CanFitType is asked through Any while FitType goes through Errors, so capability answers and
    // operation results are combined by different helpers.
    bool16 CanFitType() const override { return Any(boost::bind(&Suite::CanFitType, _1)); }

    // The bool16 out-parameter is bound with ref, so a concrete suite that writes result writes
    // the caller's variable; a plain bind would store a copy and the caller would never see the
    // answer.
    int32 SelectNextOverset(bool16& result) const override {
        return Codes(boost::bind(&Suite::SelectNextOverset, _1, ref(result)));
    }
    int32 SelectNextOversetInDocument(IDocument* document, bool16& result) const override {
        return Codes(boost::bind(&Suite::SelectNextOversetInDocument, _1, ref(document), ref(result)));
    }
    int32 SelectNextOrphan(int32 option, bool16& result) const override {
        return Codes(boost::bind(&Suite::SelectNextOrphan, _1, ref(option), ref(result)));
    }
    int32 SelectNextOrphanInDocument(IDocument* document, int32 option, bool16& result) const override {
        return Codes(boost::bind(&Suite::SelectNextOrphanInDocument, _1, ref(document), ref(option), ref(result)));
    }

    bool16 CanRemovePellixChangesFromSelectedContext() const override {
        return Any(boost::bind(&Suite::CanRemovePellixChangesFromSelectedContext, _1));
    }
    ErrorCode RemovePellixChangesFromStoryOrSelectionOrEndOfStory(Scope scope) const override {
        return Errors(boost::bind(&Suite::RemovePellixChangesFromStoryOrSelectionOrEndOfStory, _1, ref(scope)));
    }

    bool16 CanFixCurrentAndSelectNextRuleViolation() const override {
        return Any(boost::bind(&Suite::CanFixCurrentAndSelectNextRuleViolation, _1));
    }
    int32 FixCurrentAndSelectNextRuleViolation(IVessaStyle* style, Direction direction, Scope scope,
                                               int32& result) override {
        return Codes(boost::bind(&Suite::FixCurrentAndSelectNextRuleViolation, _1, ref(style), ref(direction),
                                 ref(scope), ref(result)));
    }
    bool16 CanSelectNextRuleViolation(Scope scope) const override {
        return Any(boost::bind(&Suite::CanSelectNextRuleViolation, _1, ref(scope)));
    }
    int32 SelectNextRuleViolation(IVessaStyle* style, const UIDRef& spread, Direction direction, Scope scope,
                                  int32& result) override {
        // spread arrives as a const reference, so it is wrapped in boost::cref; the others go
        // through ref as elsewhere, result included, so the value a concrete suite writes reaches
        // the caller.
        return Codes(boost::bind(&Suite::SelectNextRuleViolation, _1, ref(style), boost::cref(spread), ref(direction),
                                 ref(scope), ref(result)));
    }
    int32 SelectBoundary(IDocument* document, Direction direction, Scope scope) const override {
        return Codes(boost::bind(&Suite::SelectBoundary, _1, ref(document), ref(direction), ref(scope)));
    }
    bool16 CanFixFoundRuleViolations() const override {
        return Any(boost::bind(&Suite::CanFixFoundRuleViolations, _1));
    }
    ErrorCode FixFoundRuleViolations(IVessaStyle* style) const override {
        return Errors(boost::bind(&Suite::FixFoundRuleViolations, _1, ref(style)));
    }
    // unused is still bound and passed on, since the bound call must match the member's full
    // signature.
    ErrorCode FindAllRuleViolations(IVessaStyle* style, IDocument* document, Scope scope, int16 fix,
                                    int16 unused) const override {
        return Errors(boost::bind(&Suite::FindAllRuleViolations, _1, ref(style), ref(document), ref(scope), ref(fix),
                                  ref(unused)));
    }
    bool16 CanFindAllRuleViolations(Scope scope) const override {
        return Any(boost::bind(&Suite::CanFindAllRuleViolations, _1, ref(scope)));
    }

    bool16 CanGetSelectedTable() const override { return Any(boost::bind(&Suite::CanGetSelectedTable, _1)); }
    ErrorCode GetSelectedTable(UIDRef& table, GridArea& cells) const override {
        return Errors(boost::bind(&Suite::GetSelectedTable, _1, ref(table), ref(cells)));
    }
    // This operation returns nothing, so it calls CallEach directly with an explicit void(Suite*)
    // function instead of going through Errors, Codes or Any.
    void GetTextSelectionInformation(bool16* hasText, bool16* isTextFrame, UIDRef* story, RangeData* range,
                                     PMReal* slider) const override {
        // With no hasText there is nothing to report, and no concrete suite is asked.
        if (!hasText) return;
        // The concrete suites write only when they hold the text, so the answer does not depend on which of
        // them is asked last.
        *hasText = kFalse;
        // story, range and slider are not reset: they keep whatever the caller passed unless a
        // concrete suite that holds the text writes them.
        if (isTextFrame) *isTextFrame = kFalse;
        CallEach(boost::function<void(Suite*)>(boost::bind(&Suite::GetTextSelectionInformation, _1, ref(hasText),
                                                           ref(isTextFrame), ref(story), ref(range), ref(slider))),
                 this, IID_IVESSAFITTYPESUITE);
    }
    ErrorCode SelectionChanged(IVessaStyle* style) const override {
        return Errors(boost::bind(&Suite::SelectionChanged, _1, ref(style)));
    }
    bool16 isTextHighlighted() const override { return Any(boost::bind(&Suite::isTextHighlighted, _1)); }
    ErrorCode FindAllViolatedRules(IVessaStyle* style, Scope scope, Host::TextRange& range,
                                   int16 fixCurrentFirst) override {
        return Errors(
            boost::bind(&Suite::FindAllViolatedRules, _1, ref(style), ref(scope), ref(range), ref(fixCurrentFirst)));
    }
    bool16 IsTextOrTextFrameSelected() const override {
        return Any(boost::bind(&Suite::IsTextOrTextFrameSelected, _1));
    }

private:
    // The three helpers differ only in the result type they forward. ErrorCode results go to
    // Process here, int32 results go to Process through Codes, and bool16 questions go to
    // AnyCSBSupports through Any; all pass this object and IID_IVESSAFITTYPESUITE.
    ErrorCode Errors(const boost::function<ErrorCode(Suite*)>& call) const {
        return Process(call, this, IID_IVESSAFITTYPESUITE);
    }
    int32 Codes(const boost::function<int32(Suite*)>& call) const {
        return Process(call, this, IID_IVESSAFITTYPESUITE);
    }
    // Every Can... query comes through here rather than Process, as do isTextHighlighted and
    // IsTextOrTextFrameSelected.
    bool16 Any(const boost::function<bool16(Suite*)>& call) const {
        return AnyCSBSupports(call, this, IID_IVESSAFITTYPESUITE);
    }
};

}  // namespace
}  // namespace corvane::model

CREATE_PMINTERFACE(corvane::model::VessaSuiteASB, kVessaSuiteASBImpl);
