// What the plug-in asks of the front window and the active selection: the selection and its fitting suite, the
// spread the window shows, scrolling it to a page item, and handing it to the selection to show the selected text.
#pragma once

#include "base/UIDRef.h"
#include "objmodel/IPMUnknown.h"

class ISelectionManager;
class IVessaFitTypeSuite;

namespace corvane::gui {

// The front document's active selection; nil when no document is open.
InterfacePtr<ISelectionManager> ActiveSelection();
// The active selection's fitting suite; nil without a selection or when the selection does not offer it.
InterfacePtr<IVessaFitTypeSuite> ActiveSuite();

// The spread the front window shows; kInvalidUID without a window.
UID FrontViewSpread();
// Scrolls the front window so that the middle of the page item `item` shows at the window's scale; nothing
// without a window.
void ScrollFrontViewTo(const UIDRef& item);
// Hands the front layout view to the selection, which scrolls it to show the selected text (from its start, or
// from the character `seen` of the selected story when one is given); nothing without a window or a text
// selection.
void ShowSelectionInFrontView(ISelectionManager* selection, TextIndex seen = -1);

}  // namespace corvane::gui
