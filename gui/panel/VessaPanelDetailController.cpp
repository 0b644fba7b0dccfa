// The fitting panel's two detail levels: level 2 shows the sections at the height 281, level 1 hides them and
// moves the groups below them up (height 206). The section toggles of the panel's observer keep their own
// state.
#include "gui/panel/VessaPanelObserver.h"
#include "gui/plugin/GuiIDs.h"

#include "objmodel/CPMUnknown.h"
#include "ui/IControlView.h"
#include "ui/IPanelMgr.h"


namespace corvane::gui {
namespace {

using namespace VessaWidgets;

class VessaPanelDetailController final : public CPMUnknown<IPanelDetailController> {
public:
    explicit VessaPanelDetailController(IPMUnknown* boss) : CPMUnknown<IPanelDetailController>(boss) {}

    void RotateDetailLevel() override {
        fLevel = fLevel + 1 > kLevels ? 1 : static_cast<int16>(fLevel + 1);
        resizeDialog();
    }
    void ShowDetailLevel(int16 level) override {
        if (level < 1 || level > kLevels) return;
        fLevel = level;
        resizeDialog();
    }
    int16 GetDetailLevel() const override { return fLevel; }
    int16 GetNumDetailLevels() const override { return kLevels; }
    int16 GetDefaultDetailLevel() const override { return kLevels; }

private:
    static constexpr int16 kLevels = 2;

    void resizeDialog() {
        InterfacePtr<IPanelControlData> panel(this, UseDefaultIID());
        InterfacePtr<IControlView> self(this, UseDefaultIID());
        if (!panel || !self) return;
        IControlView* upper = panel->FindWidget(kUpperContent);
        IControlView* values = panel->FindWidget(kUpperValues);
        IControlView* lower = panel->FindWidget(kLowerContent);
        IControlView* search = panel->FindWidget(kSearchGroup);
        IControlView* results = panel->FindWidget(kResultsGroup);
        if (!upper || !values || !lower || !search || !results) return;
        PMReal height = 0;
        if (fLevel == 2) {
            height = 281;
        } else if (fLevel == 1) {
            MoveGroupTop(search, 122);
            MoveGroupTop(results, 162);
            height = 206;
        }
        self->Resize(PMPoint(254, height), kTrue);
        const bool shown = fLevel == 2;
        for (IControlView* section : {upper, values, lower}) section->Show(shown);
        IControlView* upperCollapse = panel->FindWidget(kUpperCollapse);
        IControlView* upperExpand = panel->FindWidget(kUpperExpand);
        IControlView* lowerCollapse = panel->FindWidget(kLowerCollapse);
        IControlView* lowerExpand = panel->FindWidget(kLowerExpand);
        if (!upperCollapse || !upperExpand || !lowerCollapse || !lowerExpand) return;
        upperExpand->Show(kTrue);
        upperCollapse->Hide();
        lowerExpand->Show(!shown);
        lowerCollapse->Show(shown);
    }

    int16 fLevel = kLevels;
};

}  // namespace
}  // namespace corvane::gui

CREATE_PMINTERFACE(corvane::gui::VessaPanelDetailController, kVessaPanelDetailControllerImpl);
