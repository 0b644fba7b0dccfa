// Helpers of the widget implementations (host internal).
#pragma once

#include "base/CoreTypes.h"
#include "ui/UIListener.h"

class IPMUnknown;

namespace host::ui {

// Broadcasts `message` with `protocol` on the subject of the widget that `widget` belongs to, when `notify` is
// set; `changedBy` is passed on to the observers.
void Broadcast(const IPMUnknown* widget, ClassID message, PMIID protocol, bool16 notify, void* changedBy);
// Tells the listeners of a change of the widget that `widget` belongs to.
void Changed(const IPMUnknown* widget, WidgetChange what, bool16 invalidate);

}  // namespace host::ui
