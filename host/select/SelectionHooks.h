// What the selection leaves to the layers above it: views belong to the user interface, so bringing selected text
// into a view is a hook that the user-interface layer registers when it is loaded.
#pragma once

#include "base/UIDRef.h"
#include "text/TextRange.h"

class IControlView;

namespace host::select {

// Scrolls `layoutView` so that the text `range` of `story` shows; false when it cannot (see
// ITextSelectionSuite::ScrollSelectionIntoView).
using ScrollIntoViewHook = bool (*)(IControlView* layoutView, const UIDRef& story, const RangeData& range);
// Without a hook (no user interface), nothing scrolls and ScrollSelectionIntoView answers false.
void SetScrollIntoViewHook(ScrollIntoViewHook hook);

}  // namespace host::select
