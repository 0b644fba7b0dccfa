/*
 * Thin wrappers over the front-view and selection utilities. Each call looks up the utility, the
 * front layout view or the active selection afresh. When one is missing, the call returns nil or
 * kInvalidUID or does nothing, so callers need no window check of their own.
 */
#include "gui/helper/FrontView.h"

#include "model/interfaces/IVessaFitTypeSuite.h"

#include "app/IFrontViewUtils.h"
#include "cmd/ICommand.h"
#include "layout/IHierarchy.h"
#include "objmodel/Utils.h"
#include "select/ISelection.h"
#include "ui/IControlView.h"
#include "ui/IWidgetData.h"

namespace corvane::gui {

InterfacePtr<ISelectionManager> ActiveSelection() {
    Utils<ISelectionUtils> selections;
    // Without the selection utility the result is nil rather than a failed call.
    return InterfacePtr<ISelectionManager>(selections ? selections->QueryActiveSelection() : nullptr);
}

InterfacePtr<IVessaFitTypeSuite> ActiveSuite() {
    InterfacePtr<ISelectionManager> selection = ActiveSelection();
    return InterfacePtr<IVessaFitTypeSuite>(selection.get(), UseDefaultIID());
}

UID FrontViewSpread() {
    Utils<IFrontViewUtils> front;
    InterfacePtr<IControlView> view(front ? front->QueryFrontLayoutView() : nullptr);
    // The spread is asked for only once a view exists, and a view exists only when the utility
    // does.
    return view ? front->GetCurrentSpread(view.get()) : kInvalidUID;
}

void ScrollFrontViewTo(const UIDRef& item) {
    Utils<IFrontViewUtils> front;
    InterfacePtr<IControlView> view(front ? front->QueryFrontLayoutView() : nullptr);
    InterfacePtr<IViewScale> scales(view.get(), UseDefaultIID());
    InterfacePtr<IGeometry> geometry(item, UseDefaultIID());
    InterfacePtr<IHierarchy> hierarchy(item, UseDefaultIID());
    // A missing utility or window leaves no view and so no scales, so this return covers those
    // cases too before the utility is used below.
    if (!scales || !geometry) return;
    // The larger of the view's two scales, so that the item keeps the size it shows at.
    const PMReal scale = scales->GetXScale() > scales->GetYScale() ? scales->GetXScale() : scales->GetYScale();
    const PMRect bounds = geometry->GetBounds();
    // The middle of the page item: bounds of left 0, right 200, top 100 and bottom 300 give the
    // point (100, 200).
    const PMPoint centre((bounds.Left() + bounds.Right()) / 2, (bounds.Top() + bounds.Bottom()) / 2);
    // The item's spread is passed when it has a hierarchy, and kInvalidUID otherwise.
    InterfacePtr<ICommand> scroll(front->MakeScrollToPointCmd(view.get(), 2, 1, 0, scale, centre,
                                                              hierarchy ? hierarchy->GetSpreadUID() : kInvalidUID));
    if (scroll) (void)CmdUtils::ProcessCommand(scroll.get());  // a view change: nothing to undo or report
}

// A negative `seen`, or a story scroll that reports failure, falls back to scrolling the whole
// selection into view.
void ShowSelectionInFrontView(ISelectionManager* selection, TextIndex seen) {
    Utils<IFrontViewUtils> front;
    InterfacePtr<IControlView> view(front ? front->QueryFrontLayoutView() : nullptr);
    InterfacePtr<ITextSelectionSuite> text(selection, UseDefaultIID());
    if (!view || !text) return;
    // A view change only.
    if (seen < 0 || !text->ScrollSelectedStoryIntoView(view.get(), seen)) (void)text->ScrollSelectionIntoView(view.get());
}

}  // namespace corvane::gui
