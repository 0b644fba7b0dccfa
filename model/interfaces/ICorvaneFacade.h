// The model's entry for other parts (the user interface, scripting, the model's own commands, responders
// and conversions): every change of styles, the current style, rules, rule options and preferences goes
// through here, one model command per change. The facade holds no state; it lives on the host's utilities
// object.
//
// Results are ErrorCodes: 0 success, 1 a missing argument or object (nothing was changed), or the code with
// which the processed command failed (a failed command leaves nothing behind).
#pragma once

#include "base/PMString.h"
#include "base/ScriptData.h"
#include "base/UIDRef.h"
#include "model/interfaces/IPellixChangesTracker.h"
#include "model/interfaces/IPellixPreferences.h"
#include "model/interfaces/IPellixRule.h"
#include "model/interfaces/ModelIDs.h"
#include "objmodel/IPMUnknown.h"
#include "text/TextRange.h"

#include <vector>

class ICommand;
class IVessaStyle;
class IWorkspace;

class ICorvaneFacade : public IPMUnknown {
public:
    enum { kDefaultIID = kICorvaneFacadeIIDValue };

    // What loading styles does with a style whose name the target already has: 0 overwrite the existing
    // style, 1 add the incoming one under a new unique name (the name with the copy suffix).
    enum LoadOptions : int32 { kOverwriteExisting = 0, kAddWithNewName = 1 };
    using AttributeVector = std::vector<IPellixRule::PellixAttributeInfo>;

    // The style of that name in the workspace, with a reference; nil when there is none.
    virtual IVessaStyle* QueryStyleByName(const PMString& name, IWorkspace* workspace) const = 0;
    // Adds a style with the limits a new style has and no rules; it becomes the current style.
    virtual ErrorCode CreatePellixStyle(const PMString& name, IWorkspace* workspace, UIDRef* newStyle) const = 0;
    // Adds a copy of `style` (limits and rules) under the style's name to `workspace`; the name must be free
    // there.
    virtual ErrorCode CreatePellixDuplicate(IVessaStyle* style, IWorkspace* workspace, UIDRef* newStyle) const = 0;
    // Deletes a style with its rules; the default style cannot be deleted.
    virtual ErrorCode DeletePellixStyle(const UIDRef& style, IWorkspace* workspace) const = 0;
    // 0 and the style's UID when the workspace has a style of that name, else 1.
    virtual ErrorCode GetStyleUIDFromWorkSpace(const PMString& name, UID& style, IWorkspace* workspace) const = 0;
    // Copies every style of `source` into `target` (see LoadOptions). A workspace cannot load its own styles.
    virtual ErrorCode LoadVessaStylesFromWorkspaceToWorkspace(IWorkspace* source, IWorkspace* target,
                                                              LoadOptions option) const = 0;
    // Makes a style of the workspace current: kSuccess, or kFailure for every failure.
    virtual ErrorCode SetCurrentStyle(const UIDRef& workspace, UID style) const = 0;
    // True when a style of `second` has the name of a style of `first`.
    virtual bool16 DoDuplicatesExist(IWorkspace* first, IWorkspace* second) const = 0;
    // A modify-style command for `style`, filled with the style's present values and not processed, with a
    // reference for the caller; the caller changes what it wants on its IPellixStyleCmdData and processes it.
    virtual ICommand* CreateModifyPellixStyleCmd(const UIDRef& style) const = 0;

    virtual ErrorCode ModifyPellixRule(const UIDRef& owningStyle, const UIDRef& rule, const UIDList& paraStyles,
                                       int16 allParaStyles, const AttributeVector& attributes) const = 0;
    // Sets one option of the rule, as the option holds it; nothing changes, with kPellixRuleOptionNotFiniteError,
    // for a number that is not finite, and with kPellixRuleOptionOutOfRangeError or kPellixRuleOptionWrongKindError
    // for a value the option does not take (FitOptionValue in IPellixRuleData.h).
    virtual ErrorCode SetPellixRuleData(const UIDRef& rule, const PMString& key, const ScriptData& value) = 0;
    // Creates a rule of kind `ruleClass` at the end of the style's rule list; `newRule` gets its reference.
    virtual ErrorCode CreatePellixRule(const UIDRef& owningStyle, UIDRef& newRule, const ClassID& ruleClass,
                                       const UIDList& paraStyles, int16 allParaStyles,
                                       const AttributeVector& attributes) const = 0;
    // Deletes the listed rules of the style; an empty list does nothing.
    virtual ErrorCode DeletePellixRules(const UIDRef& style, const UIDList& rules) const = 0;
    // Moves a rule within the style's whole rule list: kSuccess, or kFailure for every failure.
    virtual ErrorCode MovePellixRule(const UIDRef& style, IPellixRule::RuleCategory category, int32 from,
                                     int32 to) const = 0;

    // Changes the workspace's preferences. The tightened, loosened and river colours must be given. The
    // include switches are carried but not applied (they are set directly on the preferences).
    virtual ErrorCode ModifyPellixPreferences(IWorkspace* workspace, int16 showChanges, int16 highlightRivers,
                                              int16 highlightKeepViolations, const UID& tightenedColor,
                                              const UID& loosenedColor, const UID& riverColor,
                                              const UID& keepViolationColor, const int32& minimumRiverLength,
                                              IPellixPreferences::CopyFit copyFit,
                                              IPellixPreferences::FindWhatOption findWhat,
                                              IPellixPreferences::SearchOptionModifier modifier,
                                              const IPellixPreferences::SearchScope& scope) const = 0;

    // Sets back every attribute that tracked changes of `type` record in the range (an insertion point: its
    // paragraph). Removing kRuleFixChanges removes copy-fit changes as well; removing kCopyfitChanges leaves
    // rule-fix changes. kSuccess, or kFailure when the text or a strand cannot be had or a run fails.
    virtual ErrorCode RemovePellixChanges(const Host::TextRange& range,
                                          const IPellixChangesTracker::PellixChangesType& type) const = 0;
    // The tracker describing the changes at the range (the character run's first, then the paragraph's),
    // without a reference: it belongs to the text and is valid while the text is not changed. Nil when none.
    virtual IPellixChangesTracker* GetPellixChangesTracker(const Host::TextRange& range) const = 0;
};
