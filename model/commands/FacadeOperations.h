// The operations behind the facade (ICorvaneFacade), for the model's own code: each changing operation
// makes one model command, fills it, processes it and returns its result.
#pragma once

#include "model/interfaces/ICorvaneFacade.h"
#include "model/preferences/PreferenceRecords.h"

class IPellixRuleData;

namespace corvane::model {

IVessaStyle* QueryStyleByName(const PMString& name, IWorkspace* workspace);
ErrorCode CreateStyle(const PMString& name, IWorkspace* workspace, UIDRef* newStyle);
ErrorCode DuplicateStyle(IVessaStyle* style, IWorkspace* workspace, UIDRef* newStyle);
ErrorCode DeleteStyle(const UIDRef& style, IWorkspace* workspace);
ErrorCode GetStyleUID(const PMString& name, UID& style, IWorkspace* workspace);
ErrorCode LoadStyles(IWorkspace* source, IWorkspace* target, ICorvaneFacade::LoadOptions option);
ErrorCode SetCurrentStyle(const UIDRef& workspace, UID style);
bool16 DuplicateNamesExist(IWorkspace* first, IWorkspace* second);
ICommand* CreateModifyStyleCommand(const UIDRef& style);

ErrorCode ModifyRule(const UIDRef& owningStyle, const UIDRef& rule, const UIDList& paraStyles, int16 allParaStyles,
                     const ICorvaneFacade::AttributeVector& attributes);
ErrorCode SetRuleData(const UIDRef& rule, const PMString& key, const ScriptData& value);
// `options` (may be nil) become the new rule's options within the same command.
ErrorCode CreateRule(const UIDRef& owningStyle, UIDRef& newRule, const ClassID& ruleClass, const UIDList& paraStyles,
                     int16 allParaStyles, const ICorvaneFacade::AttributeVector& attributes,
                     const IPellixRuleData* options = nullptr);
ErrorCode DeleteRules(const UIDRef& style, const UIDList& rules);
ErrorCode MoveRule(const UIDRef& style, IPellixRule::RuleCategory category, int32 from, int32 to);

// The values of the modify-preferences command: the preferences' fields, and the copy-fit limits in the
// record the facade takes them in.
struct PreferenceChange : PreferenceFields {
    IPellixPreferences::CopyFit copyFit;
};
ErrorCode ModifyPreferences(IWorkspace* workspace, const PreferenceChange& change);
// The present values of a set of preferences, as a change that keeps them.
PreferenceChange CurrentPreferences(const IPellixPreferences* prefs);

}  // namespace corvane::model
