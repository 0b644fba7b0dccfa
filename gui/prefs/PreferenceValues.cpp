/*
 * Reads every value the facade's modify-preferences operation takes from a workspace's preferences
 * into one struct, and hands the struct back to the facade in a single call. It also turns a
 * failed change into an error alert. The per-element copy-fit limits and the find options are
 * expanded from the two .def lists, so an entry added to a list is read here without further
 * edits.
 */
#include "gui/prefs/PreferenceValues.h"

#include "model/interfaces/ICorvaneFacade.h"

#include "cmd/ICommand.h"
#include "objmodel/Utils.h"
#include "ui/CAlert.h"

namespace corvane::gui {

PreferenceValues PreferenceValues::Of(const IPellixPreferences& prefs) {
    PreferenceValues v;
    v.showChanges = prefs.GetShouldShowPellixChanges();
    v.highlightRivers = prefs.GetShouldHilightWhitespaceRivers();
    v.highlightKeepViolations = prefs.GetShouldHilightKeepViolations();
    v.tightenedColor = prefs.GetTightenedBackgroundColor();
    v.loosenedColor = prefs.GetLoosenedBackgroundColor();
    v.riverColor = prefs.GetHighlightWSRColor();
    v.keepViolationColor = prefs.GetHighlightKeepViolationColor();
    v.minimumRiverLength = prefs.GetMinimumRiverLength();
    v.copyFit.sliderLimit = prefs.GetCopyfitSliderLimit();
// Expands once for each element the list names: an element X reads GetCopyfitMinimumX into
// minimumX and GetCopyfitMaximumX into maximumX.
#define PELLIX_COPYFIT_ELEMENT(Element, ...)                                    \
    v.copyFit.minimum##Element = prefs.GetCopyfitMinimum##Element();            \
    v.copyFit.maximum##Element = prefs.GetCopyfitMaximum##Element();
#include "model/interfaces/StyleElements.def"
#define PELLIX_FIND_WHAT_PREFERENCE(Name, Member, Type, Default) v.findWhat.Member = prefs.Get##Name();
#define PELLIX_INCLUDE_PREFERENCE(GetName, SetName, Member) v.modifier.Member = prefs.GetName();
#include "model/interfaces/PreferenceFields.def"
    v.scope = prefs.GetSearchScope();
    return v;
}

ErrorCode PreferenceValues::ApplyTo(IWorkspace* workspace) const {
    Utils<ICorvaneFacade> facade;
    // Without the facade or a workspace, nothing is changed and kFailure is returned.
    if (!facade || !workspace) return kFailure;
    return facade->ModifyPellixPreferences(workspace, showChanges, highlightRivers, highlightKeepViolations,
                                           tightenedColor, loosenedColor, riverColor, keepViolationColor,
                                           minimumRiverLength, copyFit, findWhat, modifier, scope);
}

void ShowModelError(ErrorCode code) {
    // A plain failure often comes with the model's own code telling why.
    const ErrorCode why = ErrorUtils::PMGetGlobalErrorCode();
    // kFailure with a global code set shows that code's string; any other code, or kFailure with
    // none set, shows its own string.
    PMString message = ErrorUtils::PMGetErrorString(code == kFailure && why != kSuccess ? why : code);
    message.SetTranslatable(kFalse);
    CAlert::ErrorAlert(message);
}

}  // namespace corvane::gui
