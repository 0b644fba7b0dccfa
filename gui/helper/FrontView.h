// What the helper asks of the front window: the spread it shows and scrolling it to a page item.
#pragma once

#include "base/UIDRef.h"

namespace corvane::gui {

// The spread the front window shows; kInvalidUID without a window.
UID FrontViewSpread();
// Scrolls the front window so that the middle of the page item `item` shows at the window's scale; nothing
// without a window.
void ScrollFrontViewTo(const UIDRef& item);

}  // namespace corvane::gui
