// The fitting panel's detail levels: level 2 shows both sections, with the groups below each moved down by its
// height as the section's toggle does; level 1 hides them and moves the groups up. Other levels are ignored. The
// section toggles show what the level shows, so that the next click on one folds what it shows.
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
        const bool shown = fLevel == 2;
        // Level 2 lays the panel out as both sections expanded, level 1 as both collapsed.
        const PanelGeometry geometry = PanelGeometryFor(!shown, !shown);
        MoveGroupTop(search, geometry.searchTop);
        MoveGroupTop(results, geometry.resultsTop);
        self->Resize(PMPoint(kPanelWidth, geometry.height), kTrue);
        for (IControlView* section : {upper, values, lower}) section->Show(shown);
        IControlView* upperCollapse = panel->FindWidget(kUpperCollapse);
        IControlView* upperExpand = panel->FindWidget(kUpperExpand);
        IControlView* lowerCollapse = panel->FindWidget(kLowerCollapse);
        IControlView* lowerExpand = panel->FindWidget(kLowerExpand);
        if (!upperCollapse || !upperExpand || !lowerCollapse || !lowerExpand) return;
        upperCollapse->Show(shown);
        upperExpand->Show(!shown);
        lowerCollapse->Show(shown);
        lowerExpand->Show(!shown);
    }

    int16 fLevel = kLevels;
};

}  // namespace
}  // namespace corvane::gui

CREATE_PMINTERFACE(corvane::gui::VessaPanelDetailController, kVessaPanelDetailControllerImpl);
