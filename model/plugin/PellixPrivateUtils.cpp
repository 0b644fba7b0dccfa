// The model utility service on the host's utilities object: the catalogue operations.
#include "model/catalogue/AttributeCatalogue.h"
#include "model/catalogue/PossibleAttributes.h"
#include "model/catalogue/RuleCatalogue.h"
#include "model/catalogue/RuleDescriptions.h"
#include "model/catalogue/ShownNames.h"
#include "model/commands/RulePlaceholders.h"
#include "model/commands/StyleRules.h"
#include "model/copying/StyleCopying.h"
#include "model/defaults/DefaultStyles.h"
#include "model/facade/TrackedChangeRemoval.h"
#include "model/interfaces/IPellixPrivateUtils.h"
#include "model/interfaces/IPellixRuleRunner.h"
#include "model/interfaces/IVessaStyle.h"
#include "model/styles/StyleNames.h"

#include "objmodel/CPMUnknown.h"
#include "objmodel/IDataBase.h"

namespace corvane::model {
namespace {

// Implements the utility interface by forwarding each call to a free function of the model
// namespace, passing its arguments through unchanged. The object holds no state of its own, so its
// methods may be called in any order. Only QueryRuleRunnerFromStyle and IsEditorOnlyDoc do their
// own work instead of forwarding.
class PellixPrivateUtils final : public CPMUnknown<IPellixPrivateUtils> {
public:
    // The boss is handed to CPMUnknown, which ties this interface to the object it is part of.
    explicit PellixPrivateUtils(IPMUnknown* boss) : CPMUnknown<IPellixPrivateUtils>(boss) {}

    PMString GetAttributeName(IPellixRule::PellixAttribute kind) const override { return AttributeName(kind); }
    IPellixRule::RuleCategory GetRuleCategory(const ClassID& ruleKind) const override { return RuleCategory(ruleKind); }
    PMString GetRuleCategoryName(IPellixRule::RuleCategory category) const override {
        return RuleCategoryName(category);
    }
    ClassID GetAttributeStrandID(const ClassID& attribute) const override { return AttributeStrand(attribute); }
    // Two overloads share this name: this one gives the class of an existing rule, and the one
    // below gives the class a script ID stands for. GetRuleScriptID goes the other way, from a
    // class to its script ID.
    ClassID GetRuleClassID(const IPellixRule* rule) const override { return RuleClassOf(rule); }
    ScriptID GetRuleScriptID(const ClassID& ruleKind) const override { return RuleScriptID(ruleKind); }
    ClassID GetRuleClassID(const ScriptID& scriptID) const override { return RuleClassOfScriptID(scriptID); }
    IPellixRule::PellixAttributeInfo getDefaultAttributeInfo(IPellixRule::PellixAttribute kind,
                                                             IVessaStyle* style) const override {
        return DefaultAttributeInfo(kind, style);
    }
    int32 GetAttributeMeasuringUnit(IPellixRule::PellixAttribute kind) const override {
        return AttributeMeasuringUnit(kind);
    }

    std::vector<IPellixRule::PellixAttributeInfo> GetPossibleAttributes(const ClassID& ruleKind,
                                                                        IVessaStyle* style) const override {
        return model::PossibleAttributes(ruleKind, style);
    }
    ErrorCode GetPossibleStyles(const ClassID& ruleKind, UIDList& styles) const override {
        return model::PossibleStyles(ruleKind, styles);
    }
    ErrorCode CopyPellixStyle(const IVessaStyle* source, IVessaStyle* target,
                              ICorvaneFacade::LoadOptions options) const override {
        return model::CopyStyle(source, target, options);
    }
    ErrorCode CopyPellixStyleToCmdData(const IVessaStyle* source, IPellixStyleCmdData* target) const override {
        return model::CopyStyleToCmdData(source, target);
    }
    ErrorCode CopyCmdDataToPellixStyle(const IPellixStyleCmdData* source, IVessaStyle* target) const override {
        return model::CopyCmdDataToStyle(source, target);
    }
    // Builds a rule placeholder from the kind, its owning style, the chosen attributes and the
    // paragraph styles; allParaStyles and optionsFrom go through as given, with no check here.
    IPellixRule* CreatePellixRuleDataHolder(const ClassID& ruleKind, const UIDRef& owningStyle,
                                            const std::vector<IPellixRule::PellixAttributeInfo>& attributes,
                                            const UIDList& paraStyles, int16 allParaStyles,
                                            IPellixRule* optionsFrom) const override {
        return model::CreateRuleDataHolder(ruleKind, owningStyle, attributes, paraStyles, allParaStyles, optionsFrom);
    }
    void CopyPellixRuleDataHolder(IPellixRule* source, IPellixRule* target) const override {
        model::CopyRuleDataHolder(source, target);
    }
    // The model:: prefix is required in this call and the next two. An unqualified GenerateName,
    // ValidateStyleName or IsDefaultStyleName would find the member of the same name first and
    // call itself.
    void GenerateName(PMString& name, PMString key) const override { model::GenerateName(name, key); }
    ErrorCode ValidateStyleName(PMString name, const UIDRef& workspace, int16 checkExisting) const override {
        return model::ValidateStyleName(name, workspace, checkExisting);
    }
    int16 IsDefaultStyleName(PMString name) const override { return model::IsDefaultStyleName(name); }
    ErrorCode GetPellixRulesInStyle(const UIDRef& style, UIDList& rules) const override {
        return model::GetRulesInStyle(style, rules);
    }
    ErrorCode VerifyPellixStyleContainsRules(IVessaStyle* style) const override {
        return model::VerifyStyleContainsRules(style);
    }
    // Reads the runner from the root object of the database the style lives in; a null style, or
    // one outside any database, gives nil. The plug-in's add-ins put the runner on the document
    // class, so a style in a document database can find one. A root without the interface leaves
    // the returned pointer nil.
    IPellixRuleRunner* QueryRuleRunnerFromStyle(IVessaStyle* style) const override {
        IDataBase* db = style ? ::GetDataBase(style) : nullptr;
        if (!db) return nullptr;
        InterfacePtr<IPellixRuleRunner> runner(db, db->GetRootUID(), UseDefaultIID());
        // forget() hands the reference to the caller without releasing it, so the caller must
        // release the runner it gets back.
        return runner.forget();
    }
    ErrorCode RemovePellixChangesFromDoc(const IDocument* document) const override {
        return model::RemoveRuleFixChangesFromDoc(document);
    }
    void CreateDefaultPellixStyles(IWorkspace* workspace) const override { model::CreateDefaultStyles(workspace); }
    ErrorCode AddDefaultRulesToStyle(UIDRef style) const override { return model::AddDefaultRulesToStyle(style); }
    ErrorCode CreateStarterStyles(IWorkspace* workspace) const override {
        return model::CreateStarterStyles(workspace);
    }
    ErrorCode SetFillColumnHolesData(UIDRef& rule, const PMReal& maxDistance, const PMReal& ignoreAbove,
                                     ICorvaneFacade*) const override {
        return model::SetFillColumnHolesData(rule, maxDistance, ignoreAbove);
    }
    ErrorCode RemoveStyleRulesByClaasID(UIDRef style, const ClassID& ruleKind) const override {
        return model::RemoveStyleRulesByClassID(style, ruleKind);
    }
    // Every document counts as not editor-only: the reference is not looked at, and the answer is
    // always 0.
    int16 IsEditorOnlyDoc(const UIDRef&) const override { return 0; }

    // The description is built from the rule kind and the rule alone.
    PMString GetRuleDescription(IDataBase*, const ClassID& ruleKind, IPellixRule* rule) const override {
        return model::RuleDescription(ruleKind, rule);
    }
    PMString GetAttributesDescription(const std::vector<IPellixRule::PellixAttributeInfo>& attributes) const override {
        return model::AttributesDescription(attributes);
    }
    PMString GetStyleListDescription(const IPellixRule* rule) const override {
        return model::StyleListDescription(rule);
    }
    PMString GetRuleViolationDescription(const ClassID& ruleKind, IWorkspace* workspace, const PMReal& first,
                                         const PMReal& second) const override {
        return model::RuleViolationDescription(ruleKind, workspace, first, second);
    }
    PMString GetRecommendedFixMessage(const ClassID& ruleKind) const override {
        return model::RecommendedFixMessage(ruleKind);
    }
    PMString GetShownStyleName(const PMString& name) const override { return model::ShownName(name); }
};

}  // namespace

// Registers this class as kPellixPrivateUtilsImpl, the implementation the plug-in's add-ins put
// under IID_IPELLIXPRIVATEUTILS on the host's utilities class.
CREATE_PMINTERFACE(PellixPrivateUtils, kPellixPrivateUtilsImpl);

}  // namespace corvane::model
