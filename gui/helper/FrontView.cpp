#include "gui/helper/FrontView.h"

namespace corvane::gui {

// The host offers no front window to plug-ins yet: searches start from the document's first story, and found
// text is selected without scrolling.
UID FrontViewSpread() { return kInvalidUID; }

void ScrollFrontViewTo(const UIDRef& item) { (void)item; }

}  // namespace corvane::gui
