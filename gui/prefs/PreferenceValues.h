// Every value the facade's modify-preferences operation takes, read from a workspace's preferences, so that a
// caller changes what it changes and hands the rest on as it stands (the menu toggles, the preferences panel).
#pragma once

#include "model/interfaces/IPellixPreferences.h"

class IWorkspace;

namespace corvane::gui {

struct PreferenceValues {
    int16 showChanges = 0;
    int16 highlightRivers = 0;
    int16 highlightKeepViolations = 0;
    UID tightenedColor, loosenedColor, riverColor, keepViolationColor;
    int32 minimumRiverLength = 0;
    IPellixPreferences::CopyFit copyFit{};
    IPellixPreferences::FindWhatOption findWhat{};
    IPellixPreferences::SearchOptionModifier modifier{};
    IPellixPreferences::SearchScope scope = 0;

    static PreferenceValues Of(const IPellixPreferences& prefs);
    bool operator==(const PreferenceValues&) const = default;
    // Changes the workspace's preferences through the facade, one undoable command: its result.
    [[nodiscard]] ErrorCode ApplyTo(IWorkspace* workspace) const;
};

// Shows the model's error string of a failed change (for a plain failure, of the global error code when one
// is set).
void ShowModelError(ErrorCode code);

}  // namespace corvane::gui
