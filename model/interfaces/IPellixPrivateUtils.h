// The model utility service, on the host's utilities object: the catalogue of rule kinds (classes,
// categories, script identifiers), names, strands and measuring units of the adjustable attributes, and
// the default attribute records that a style's limits give.
#pragma once

#include "base/PMString.h"
#include "model/interfaces/ICorvaneFacade.h"
#include "model/interfaces/IPellixRule.h"
#include "model/interfaces/ModelIDs.h"
#include "objmodel/IPMUnknown.h"

class IDataBase;
class IDocument;
class IPellixRuleRunner;
class IPellixStyleCmdData;
class IVessaStyle;
class IWorkspace;

class IPellixPrivateUtils : public IPMUnknown {
public:
    enum { kDefaultIID = kIPellixPrivateUtilsIIDValue };

    // Measuring units in which an attribute's steps and limits are edited.
    enum MeasuringUnit : int32 {
        kPercentUnit = 0,   // spacing, scaling, auto leading
        kDistanceUnit = 1,  // points: spaces, frame height, footnote spacing
        kTypeSizeUnit = 2,  // points: leading, font size
        kTrackingUnit = 3,  // thousandths of an em
        kKeepLinesUnit = 4,
        kKeepOptionsUnit = 5,
        kKeepRowsUnit = 6
    };

    // The name key of an attribute kind, untranslated; empty for a number that names no kind.
    virtual PMString GetAttributeName(IPellixRule::PellixAttribute kind) const = 0;
    // The category of a rule kind; -1 for a class that is no rule kind.
    virtual IPellixRule::RuleCategory GetRuleCategory(const ClassID& ruleKind) const = 0;
    // The name key of a category, untranslated; empty for anything but 0, 1 and 2.
    virtual PMString GetRuleCategoryName(IPellixRule::RuleCategory category) const = 0;
    // The strand that holds a host text attribute class: kCharAttrStrandBoss, kParaAttrStrandBoss, or
    // kInvalidClass for none.
    virtual ClassID GetAttributeStrandID(const ClassID& attribute) const = 0;
    // The rule kind of a rule object or of a rule placeholder; 0 when it cannot be told.
    virtual ClassID GetRuleClassID(const IPellixRule* rule) const = 0;
    // The scripting object type of a rule kind; 0 for none.
    virtual ScriptID GetRuleScriptID(const ClassID& ruleKind) const = 0;
    // The rule kind of a scripting object type; 0 for none.
    virtual ClassID GetRuleClassID(const ScriptID& scriptID) const = 0;
    // The default record of an attribute kind, with the limits of `style` (which must be given for the
    // kinds whose default limits are a style's adjustment element, Style(...) in AttributeKinds.def).
    virtual IPellixRule::PellixAttributeInfo getDefaultAttributeInfo(IPellixRule::PellixAttribute kind,
                                                                     IVessaStyle* style) const = 0;
    // The MeasuringUnit of an attribute kind; kPercentUnit for a number that names no kind.
    virtual int32 GetAttributeMeasuringUnit(IPellixRule::PellixAttribute kind) const = 0;

    // ---- Attributes and paragraph styles a rule kind offers ----
    // The records of the attribute kinds offered for a rule kind, with the limits of `style`.
    virtual std::vector<IPellixRule::PellixAttributeInfo> GetPossibleAttributes(const ClassID& ruleKind,
                                                                                IVessaStyle* style) const = 0;
    // Appends the paragraph styles of the active workspace a rule of the kind may apply to; 1 without an
    // active workspace or for a class that is no rule kind.
    virtual ErrorCode GetPossibleStyles(const ClassID& ruleKind, UIDList& styles) const = 0;

    // ---- Copying styles and rules ----
    // The fields (the name included) and copies of the source's rules replace the target's.
    virtual ErrorCode CopyPellixStyle(const IVessaStyle* source, IVessaStyle* target,
                                      ICorvaneFacade::LoadOptions options) const = 0;
    virtual ErrorCode CopyPellixStyleToCmdData(const IVessaStyle* source, IPellixStyleCmdData* target) const = 0;
    // Fails before changing anything when the data's rules cannot all be made.
    virtual ErrorCode CopyCmdDataToPellixStyle(const IPellixStyleCmdData* source, IVessaStyle* target) const = 0;
    // A new rule placeholder (a reference for the caller) of a kind, with settings and the options of
    // `optionsFrom` (may be nil); nil when it cannot be made.
    virtual IPellixRule* CreatePellixRuleDataHolder(const ClassID& ruleKind, const UIDRef& owningStyle,
                                                    const std::vector<IPellixRule::PellixAttributeInfo>& attributes,
                                                    const UIDList& paraStyles, int16 allParaStyles,
                                                    IPellixRule* optionsFrom) const = 0;
    virtual void CopyPellixRuleDataHolder(IPellixRule* source, IPellixRule* target) const = 0;

    // ---- Style names, rule lists and document operations ----
    // A new name from `name` and a suffix key ("NEW" for the new-style text); existing styles not consulted.
    virtual void GenerateName(PMString& name, PMString key) const = 0;
    // 0 when `name` may be given to a style of the workspace, else the reason (see the style commands).
    virtual ErrorCode ValidateStyleName(PMString name, const UIDRef& workspace, int16 checkExisting) const = 0;
    virtual int16 IsDefaultStyleName(PMString name) const = 0;
    virtual ErrorCode GetPellixRulesInStyle(const UIDRef& style, UIDList& rules) const = 0;
    virtual ErrorCode VerifyPellixStyleContainsRules(IVessaStyle* style) const = 0;
    // The rule runner of the document that holds the style (a reference for the caller); nil without a style,
    // for a style of no database and for one whose database is no document (the session's).
    virtual IPellixRuleRunner* QueryRuleRunnerFromStyle(IVessaStyle* style) const = 0;
    // Removes the rule-fix changes (not the copy-fit changes) from every story of the document, in one
    // command sequence; a failure of any story is the result.
    virtual ErrorCode RemovePellixChangesFromDoc(const IDocument* document) const = 0;

    // ---- Default and starter styles ----
    virtual void CreateDefaultPellixStyles(IWorkspace* workspace) const = 0;
    virtual ErrorCode AddDefaultRulesToStyle(UIDRef style) const = 0;
    virtual ErrorCode CreateStarterStyles(IWorkspace* workspace) const = 0;
    virtual ErrorCode SetFillColumnHolesData(UIDRef& rule, const PMReal& maxDistance, const PMReal& ignoreAbove,
                                             ICorvaneFacade* facade) const = 0;
    virtual ErrorCode RemoveStyleRulesByClaasID(UIDRef style, const ClassID& ruleKind) const = 0;
    // True for a document of the host's companion text editor (this host has none: always false).
    virtual int16 IsEditorOnlyDoc(const UIDRef& object) const = 0;

    // ---- Rule descriptions and messages (translated texts) ----
    // What a rule of the kind looks for, what it adjusts and where; empty for a nil rule, for a kind without a
    // description, and for a kind with a number whose rule has no options. The database is not used.
    virtual PMString GetRuleDescription(IDataBase* database, const ClassID& ruleKind, IPellixRule* rule) const = 0;
    virtual PMString GetAttributesDescription(
        const std::vector<IPellixRule::PellixAttributeInfo>& attributes) const = 0;
    // The rule's paragraph styles with their groups; empty for a nil rule.
    virtual PMString GetStyleListDescription(const IPellixRule* rule) const = 0;
    // The violation text of a rule kind: `first` the measured value, `second` the rule's value.
    virtual PMString GetRuleViolationDescription(const ClassID& ruleKind, IWorkspace* workspace, const PMReal& first,
                                                 const PMReal& second) const = 0;
    virtual PMString GetRecommendedFixMessage(const ClassID& ruleKind) const = 0;

    // ---- Names shown ----
    // A style's name as every list, title and message shows it: the translation of a stored key, not
    // translatable again. Styles are found by this name as well as by the stored one
    // (IVessaStyleNameTable::FindByName), so that what a list shows finds its style.
    virtual PMString GetShownStyleName(const PMString& name) const = 0;
};
