// The settings of the user interface that outlive a session (host internal): which alerts the user asked not to
// see again. They are kept in the file "ui-settings" of a folder: $CORVANE_SETTINGS_DIR when it is set, else
// $XDG_CONFIG_HOME/corvane, else $HOME/.config/corvane; without any of them, in memory only. The file is read at
// the first question of a session and written at each change; a file that cannot be read counts as empty, one
// that cannot be written keeps the change for the session.
#pragma once

#include "base/CoreTypes.h"

#include <string>

namespace host::ui::SavedSettings {
std::string Directory();
bool IsAlertSuppressed(int32 alertID);
void SuppressAlert(int32 alertID);
// The session ends: the next question reads the file again.
void Forget();
}  // namespace host::ui::SavedSettings
