// The layouts of the edit-style dialog's three panels.
#include "gui/dialogs/DialogIDs.h"

#include "ui/CDialogController.h"

namespace corvane::gui {
namespace {

// One panel creator per layout: the template argument is the layout's resource ID, which
// GetPanelRsrcID hands back unchanged, so the three aliases below differ only in that ID.
template <int32 Layout>
class StylePanelCreator final : public CPanelCreator {
public:
    explicit StylePanelCreator(IPMUnknown* boss) : CPanelCreator(boss) {}
    int32 GetPanelRsrcID() const override { return Layout; }
};

using CopyfitSliderSettingsPanelCreator = StylePanelCreator<kCopyfitSliderSettingsPanelLayoutID>;
using RulesPanelCreator = StylePanelCreator<kRulesPanelLayoutID>;
using RuleLimitsPanelCreator = StylePanelCreator<kRuleLimitsPanelLayoutID>;

}  // namespace
}  // namespace corvane::gui

using namespace corvane::gui;
// Each instantiation is registered once, under the implementation ID named after its panel.
CREATE_PMINTERFACE(CopyfitSliderSettingsPanelCreator, kCopyfitSliderSettingsPanelCreatorImpl);
CREATE_PMINTERFACE(RulesPanelCreator, kRulesPanelCreatorImpl);
CREATE_PMINTERFACE(RuleLimitsPanelCreator, kRuleLimitsPanelCreatorImpl);
