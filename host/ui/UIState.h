// The state the user interface keeps between calls (host internal): dropped when the session ends.
#pragma once

namespace host::ui {
// Closes every open panel (their observers detached).
void CloseAllPanels();
// Closes every open dialog, the top one first, as cancelled.
void CloseAllDialogs();
// Forgets the document windows (the session's documents close without signals).
void ResetPresentations();
// Forgets the names components gave actions and the shortcuts added while the session ran.
void ResetActions();
}  // namespace host::ui
