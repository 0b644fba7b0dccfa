// The facade on the host's utilities object: the one entry through which other parts change styles, rules,
// rule options and preferences, one model command per change, and take tracked changes out of text.
#include "model/commands/FacadeOperations.h"
#include "model/facade/TrackedChangeRemoval.h"
#include "model/interfaces/ICorvaneFacade.h"

#include "objmodel/CPMUnknown.h"

namespace corvane::model {
namespace {

// Each override passes its arguments unchanged to a free model function and returns that
// function's result. The facade adds no checks of its own, so null or invalid arguments get
// whatever handling that function gives.
class CorvaneFacade final : public CPMUnknown<ICorvaneFacade> {
public:
    // Binds the implementation to the boss object it is part of, as CPMUnknown requires.
    explicit CorvaneFacade(IPMUnknown* boss) : CPMUnknown<ICorvaneFacade>(boss) {}

    IVessaStyle* QueryStyleByName(const PMString& name, IWorkspace* workspace) const override {
        // Qualified with model:: because, inside the class, the unqualified name finds this member
        // itself and would recurse.
        return model::QueryStyleByName(name, workspace);
    }
    ErrorCode CreatePellixStyle(const PMString& name, IWorkspace* workspace, UIDRef* newStyle) const override {
        // Maps to CreateStyle, the same function that DefaultStyles uses for the default and
        // starter styles.
        return CreateStyle(name, workspace, newStyle);
    }
    ErrorCode CreatePellixDuplicate(IVessaStyle* style, IWorkspace* workspace, UIDRef* newStyle) const override {
        // The new style's reference comes back through newStyle.
        return DuplicateStyle(style, workspace, newStyle);
    }
    ErrorCode DeletePellixStyle(const UIDRef& style, IWorkspace* workspace) const override {
        return DeleteStyle(style, workspace);
    }
    ErrorCode GetStyleUIDFromWorkSpace(const PMString& name, UID& style, IWorkspace* workspace) const override {
        // Success here is what HasStyle in DefaultStyles takes to mean that the style exists.
        return GetStyleUID(name, style, workspace);
    }
    ErrorCode LoadVessaStylesFromWorkspaceToWorkspace(IWorkspace* source, IWorkspace* target,
                                                      LoadOptions option) const override {
        // The load options pass through as given; CopyStyle takes the same LoadOptions type.
        return LoadStyles(source, target, option);
    }
    ErrorCode SetCurrentStyle(const UIDRef& workspace, UID style) const override {
        // Qualified for the same reason as QueryStyleByName. The workspace arrives as a UIDRef,
        // which CreateStarterStyles builds from its name table.
        return model::SetCurrentStyle(workspace, style);
    }
    bool16 DoDuplicatesExist(IWorkspace* first, IWorkspace* second) const override {
        return DuplicateNamesExist(first, second);
    }
    // Returns the command unprocessed; the caller fills its IPellixStyleCmdData and then processes
    // it, as SetLimitSettings does.
    ICommand* CreateModifyPellixStyleCmd(const UIDRef& style) const override { return CreateModifyStyleCommand(style); }
    ErrorCode ModifyPellixRule(const UIDRef& owningStyle, const UIDRef& rule, const UIDList& paraStyles,
                               int16 allParaStyles, const AttributeVector& attributes) const override {
        // The rule is changed in place, so unlike CreatePellixRule no reference is returned.
        return ModifyRule(owningStyle, rule, paraStyles, allParaStyles, attributes);
    }
    ErrorCode SetPellixRuleData(const UIDRef& rule, const PMString& key, const ScriptData& value) override {
        return SetRuleData(rule, key, value);
    }
    ErrorCode CreatePellixRule(const UIDRef& owningStyle, UIDRef& newRule, const ClassID& ruleClass,
                               const UIDList& paraStyles, int16 allParaStyles,
                               const AttributeVector& attributes) const override {
        // Called without an option store, whereas CreateFromRecipe passes one as a seventh
        // argument; options can be set afterwards through SetPellixRuleData.
        return CreateRule(owningStyle, newRule, ruleClass, paraStyles, allParaStyles, attributes);
    }
    ErrorCode DeletePellixRules(const UIDRef& style, const UIDList& rules) const override {
        return DeleteRules(style, rules);
    }
    ErrorCode MovePellixRule(const UIDRef& style, IPellixRule::RuleCategory category, int32 from,
                             int32 to) const override {
        return MoveRule(style, category, from, to);
    }
    ErrorCode ModifyPellixPreferences(IWorkspace* workspace, int16 showChanges, int16 highlightRivers,
                                      int16 highlightKeepViolations, const UID& tightenedColor,
                                      const UID& loosenedColor, const UID& riverColor, const UID& keepViolationColor,
                                      const int32& minimumRiverLength, IPellixPreferences::CopyFit copyFit,
                                      IPellixPreferences::FindWhatOption findWhat,
                                      IPellixPreferences::SearchOptionModifier modifier,
                                      const IPellixPreferences::SearchScope& scope) const override {
        // Gathers the arguments into one change record handed to ModifyPreferences in a single
        // call; the search modifier goes into the field named include.
        PreferenceChange change;
        change.showChanges = showChanges;
        change.highlightRivers = highlightRivers;
        change.highlightKeepViolations = highlightKeepViolations;
        change.tightenedColor = tightenedColor;
        change.loosenedColor = loosenedColor;
        change.riverColor = riverColor;
        change.keepViolationColor = keepViolationColor;
        change.minimumRiverLength = minimumRiverLength;
        change.copyFit = copyFit;
        change.findWhat = findWhat;
        change.include = modifier;
        change.searchScope = scope;
        return ModifyPreferences(workspace, change);
    }
    // Passes the range and tracker type straight through to RemoveChanges.
    ErrorCode RemovePellixChanges(const Host::TextRange& range,
                                  const IPellixChangesTracker::PellixChangesType& type) const override {
        return RemoveChanges(range, type);
    }
    IPellixChangesTracker* GetPellixChangesTracker(const Host::TextRange& range) const override {
        return GetChangesTracker(range);
    }
};

}  // namespace
}  // namespace corvane::model

// Registers the class with the object model as the implementation for kCorvaneFacadeImpl.
CREATE_PMINTERFACE(corvane::model::CorvaneFacade, kCorvaneFacadeImpl);
