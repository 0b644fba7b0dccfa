// The queue of lazy notifications (host internal): observers attached lazily hear of a change after the
// outermost command or sequence that made it has ended.
#pragma once

namespace host::notify {
// Delivers the lazy notifications collected while commands ran (called when the outermost command or
// sequence ends).
void DeliverLazyNotifications();
// Drops pending lazy notifications (the session ends).
void DropLazyNotifications();
}  // namespace host::notify
