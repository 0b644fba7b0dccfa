// The state the user interface keeps between calls (host internal): dropped when the session ends.
#pragma once

namespace host::ui {
// Closes every open panel (their observers detached).
void CloseAllPanels();
// Closes every open dialog, the top one first, as cancelled.
void CloseAllDialogs();
}  // namespace host::ui
