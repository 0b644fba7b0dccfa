// The command data of the modify-style and copy-style commands: every limit field of a style, starting at
// zero, and the rules as references (in practice rule placeholders).
#include "model/interfaces/IPellixStyleCmdData.h"
#include "model/limits/StyleLimitAccessors.h"

#include "objmodel/CPMUnknown.h"

namespace corvane::model {
namespace {

class PellixStyleCmdData final : public CPMUnknown<IPellixStyleCmdData> {
public:
    explicit PellixStyleCmdData(IPMUnknown* boss) : CPMUnknown<IPellixStyleCmdData>(boss) {}

    VESSA_NAME_AND_SLIDER_ACCESSORS(fLimits, NoChangeHook)
#define PELLIX_COPYFIT_ELEMENT(Element, ...) VESSA_COPYFIT_ACCESSORS(Element, fLimits, NoChangeHook)
#define PELLIX_ADJUSTMENT_ELEMENT(Element, ...) VESSA_ADJUSTMENT_ACCESSORS(Element, fLimits, NoChangeHook)
#include "model/interfaces/StyleElements.def"

    const RuleList& GetPellixRules() const override { return fRules; }
    void SetPellixRules(const RuleList& rules) override {
        if (&rules != &fRules) fRules = rules;
    }

private:
    static void NoChangeHook() {}

    StyleLimits fLimits;
    RuleList fRules;
};

}  // namespace
}  // namespace corvane::model

CREATE_PMINTERFACE(corvane::model::PellixStyleCmdData, kPellixStyleCmdDataImpl);
