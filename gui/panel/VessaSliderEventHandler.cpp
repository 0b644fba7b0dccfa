// The copy-fit slider's event handler: the mouse sets whole steps counted from the minimum, the arrow keys add
// or take one step; the slider's notification lets the panel apply the value.
#include "gui/panel/SliderRange.h"
#include "gui/plugin/GuiIDs.h"

#include "app/ISession.h"
#include "ui/IActionComponent.h"
#include "ui/IControlView.h"
#include "ui/IEventHandler.h"
#include "ui/IWidgetData.h"

#include <cmath>

namespace corvane::gui {
namespace {

// Mouse presses, drags and arrow keys all end in SetValue on the slider's own data, passing kTrue
// twice, the same in every path.
class VessaSliderEventHandlerImpl final : public DVHostedWidgetEH {
public:
    explicit VessaSliderEventHandlerImpl(IPMUnknown* boss) : DVHostedWidgetEH(boss) {}

    // Press and drag take one path, so a click sets the value at once and a drag keeps it
    // following the pointer.
    bool16 LButtonDn(IEvent* e) override {
        updateSliderByMouseEvent(e);
        return kTrue;
    }
    bool16 MouseDrag(IEvent* e) override {
        updateSliderByMouseEvent(e);
        return kTrue;
    }
    bool16 MouseMove(IEvent*) override {
        InterfacePtr<ICursorMgr> cursor(GetExecutionContextSession(), UseDefaultIID());
        if (cursor) cursor->SetCursorFromHandler(this);
        return kTrue;
    }
    bool16 MouseExit(IEvent*) override {
        InterfacePtr<ICursorMgr> cursor(GetExecutionContextSession(), UseDefaultIID());
        if (cursor) cursor->ResetCursor();
        return kTrue;
    }
    // Up and Right add one step, Down and Left take one; any other key returns kFalse and is left
    // to other handlers, while an arrow is taken even without slider data.
    bool16 KeyDown(IEvent* e) override {
        const VirtualKey key = e ? e->GetVirtualKey() : 0;
        const bool up = key == VirtualKeys::kUpArrow || key == VirtualKeys::kRightArrow;
        const bool down = key == VirtualKeys::kDownArrow || key == VirtualKeys::kLeftArrow;
        if (!up && !down) return kFalse;
        InterfacePtr<ISliderControlData> slider(this, UseDefaultIID());
        if (!slider) return kTrue;
        const PMReal value = slider->GetValue() + (up ? 1 : -1);
        // A step that would pass a bound is dropped, not clamped: at maximum 10, Up computes 11
        // and the slider stays at 10.
        if (up ? value <= slider->GetMaximum() : value >= slider->GetMinimum())  // PMReal's tolerance
            slider->SetValue(value, kTrue, kTrue);
        return kTrue;
    }
    // Key focus is what lets KeyDown receive the arrow keys.
    bool16 CanHaveKeyFocus() const override { return kTrue; }

private:
    void updateSliderByMouseEvent(IEvent* e) {
        InterfacePtr<ISliderControlData> slider(this, UseDefaultIID());
        InterfacePtr<IControlView> view(this, UseDefaultIID());
        if (!slider || !view || !e) return;
        // The pointer's frame position is floored to a whole unit before it is mapped to a value.
        const PMReal x = std::floor(static_cast<float>(view->WindowToFrame(e->GlobalWhere()).X().Get()));
        const PMRect frame = view->GetFrame();
        const PMReal minimum = slider->GetMinimum(), maximum = slider->GetMaximum();
        const PMReal value = SliderValueAt(x, frame.Left(), frame.Right(), minimum, maximum);
        // A position mapped outside the slider's range leaves the value as it was and only shows
        // the range alert with the maximum.
        if (value < minimum || value > maximum) {
            ShowSliderRangeAlert(maximum);
            return;
        }
        slider->SetValue(value, kTrue, kTrue);
    }
};

}  // namespace
}  // namespace corvane::gui

// Registers the handler under this implementation ID so a boss can create it.
CREATE_PMINTERFACE(corvane::gui::VessaSliderEventHandlerImpl, kVessaSilderEventHandlerImpl);
