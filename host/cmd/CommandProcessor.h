// Host-internal control of command processing (the session and the notification layer use it).
#pragma once

#include "base/CoreTypes.h"

namespace host::cmd::CommandProcessor {
// True while a command is being processed or a command sequence is open.
bool IsOpen();
// Forgets the undo and redo history (a new session, a new or opened document's set-up steps).
void ClearHistory();
// Drops open levels (without rolling them back), the history and the global error code: the session ends.
void Reset();

// Called each time the outermost command or sequence has ended, after its undo step is made. The
// notification layer, above this one, registers its delivery of lazy notifications here.
using EndHandler = void (*)();
void AddOutermostEndHandler(EndHandler handler);
}  // namespace host::cmd::CommandProcessor
