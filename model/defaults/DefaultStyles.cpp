/*
 * Builds the default style and three starter styles from rule recipes, and updates workspaces
 * whose column-hole profile has the old name or whose widows runt rules lack options.
 * CreateDefaultStyles is the entry point. When the default style is absent it makes it, adds its
 * rules through AddDefaultRulesToStyle, then calls CreateStarterStyles; otherwise it renames the
 * old column-hole profile. In both cases it then fills in missing runt options. Each recipe
 * becomes one all-paragraphs rule through CreateFromRecipe, and SetLimitSettings resets a style's
 * adjustment limits with a modify-style command. The option writers share RuntOptions and
 * ColumnHoleOptions with the recipes, so new and repaired rules get the same keys.
 */
#include "model/defaults/DefaultStyles.h"

#include "model/catalogue/AttributeCatalogue.h"
#include "model/catalogue/RuleCatalogue.h"
#include "model/catalogue/RuleOptions.h"
#include "model/commands/FacadeOperations.h"
#include "model/commands/RulePlaceholders.h"
#include "model/commands/StyleRules.h"
#include "model/interfaces/IPellixRuleData.h"
#include "model/interfaces/IPellixStyleCmdData.h"
#include "model/interfaces/IVessaStyle.h"
#include "model/interfaces/IVessaStyleNameTable.h"
#include "model/limits/VessaStyleDefaults.h"
#include "model/styles/StyleNames.h"

#include "cmd/ICommand.h"
#include "db/IWorkspace.h"
#include "objmodel/IDataBase.h"
#include "objmodel/ObjectModel.h"

#include <utility>
#include <vector>

namespace corvane::model {
namespace {

using Kind = IPellixRule::PellixAttribute;

// A rule of a default or starter style: its kind, the attribute kinds it adjusts and its options.
struct RuleRecipe {
    // The rule's class, passed to CreateRule as the kind of rule to make.
    ClassID kind;
    // One attribute entry per kind, in this order, each filled by DefaultAttributeInfo for the
    // style that receives the rule.
    std::vector<Kind> attributes;
    // Key and value pairs written into the rule's option store; when this is empty, the rule is
    // created with no option store at all.
    std::vector<std::pair<const char*, ScriptData>> options;
};

// A style by this name is renamed to kFillColumnHoleProfileName by RenameOldColumnHoleProfile.
const char* const kOldColumnHoleProfileName = "0xBA400kFixColumnHolesCoarseStringKey";
// A style by this name counts, in CreateStarterStyles, as the column-hole profile being present,
// so no new profile is made.
const char* const kOldColumnHoleRuleDescriptionName = "0xBA400kFillColumnHoleRuleDescriptionStringKey";

// The runt options (runts measured in characters) of the default and starter styles' runt rules.
std::vector<std::pair<const char*, ScriptData>> RuntOptions(double characters = kRuntCharactersOption.fallback,
                                                            double lineLength = kRuntLineLengthOption.fallback) {
    // The first entry sets the rule to count in characters, and the two reals follow it.
    // SetShortLastLineOptData writes these entries in this order and stops at the first failure.
    return {{kRuntsBasedOnCharactersOption.key, ScriptData::FromBoolean(kTrue)},
            {kRuntCharactersOption.key, ScriptData::FromReal(characters)},
            {kRuntLineLengthOption.key, ScriptData::FromReal(lineLength)}};
}

// The starter recipes (with the fallbacks) and SetFillColumnHolesData (with caller values) both
// build their options here, so the keys match in both.
std::vector<std::pair<const char*, ScriptData>> ColumnHoleOptions(
    double maxDistance = kMaxDistanceToBottomOption.fallback,
    double ignoreAbove = kIgnoreHolesGreaterThanOption.fallback) {
    return {{kMaxDistanceToBottomOption.key, ScriptData::FromReal(maxDistance)},
            {kIgnoreHolesGreaterThanOption.key, ScriptData::FromReal(ignoreAbove)}};
}

// Creates a rule for all paragraphs from a recipe, its options in the same command.
ErrorCode CreateFromRecipe(const UIDRef& styleRef, const RuleRecipe& recipe) {
    // Fails before any command runs when the reference names no style.
    InterfacePtr<IVessaStyle> style(styleRef, UseDefaultIID());
    if (!style) return kFailure;
    ICorvaneFacade::AttributeVector attributes;
    // Attributes keep the recipe's order; for example, the default runt recipe gives three
    // entries: word spacing, letter spacing and glyph scaling.
    for (Kind kind : recipe.attributes) attributes.push_back(corvane::model::DefaultAttributeInfo(kind, style));
    // The options travel in a placeholder's option store.
    InterfacePtr<IPellixRuleData> options(CreateObject2<IPellixRuleData>(kPellixRuleDataHolderBoss));
    // If the holder cannot be made, the options are skipped, and the pointer passed below is null
    // just as for a recipe without options.
    for (const auto& [key, value] : recipe.options)
        if (options) options->SetData(key, value);
    // Receives the new rule's reference, which this helper does not pass on.
    UIDRef created;
    // An empty list in the style's database, with all-paragraphs set to 1, makes the rule cover
    // every paragraph. The option store goes along only when the recipe has options.
    return CreateRule(styleRef, created, recipe.kind, UIDList(styleRef.GetDataBase()), 1, attributes,
                      recipe.options.empty() ? nullptr : options.get());
}

// A new style with the default limits and the rules of the recipes; the result of the last step.
ErrorCode CreateStarterStyle(IWorkspace* workspace, const char* name, const std::vector<RuleRecipe>& recipes) {
    UIDRef style;
    // If the style cannot be made, nothing else is tried and that error is returned.
    if (ErrorCode e = CreateStyle(name, workspace, &style); e != kSuccess) return e;
    // Limits are set before the rules, and each later step overwrites this code. For example, a
    // failed limits step followed by two created rules returns kSuccess.
    ErrorCode result = SetLimitSettings(style);
    for (const RuleRecipe& recipe : recipes) result = CreateFromRecipe(style, recipe);
    return result;
}

bool HasStyle(IWorkspace* workspace, const char* name) {
    UID uid;
    // Any error from GetStyleUID, not only an unknown name, counts as the style being absent.
    return GetStyleUID(name, uid, workspace) == kSuccess;
}

// Sets the three limits of every element on style command data to the defaults.
void SetDefaultLimits(IPellixStyleCmdData& d) {
// Expands once per element listed in StyleElements.def, so adding an element there adds its three
// default setters here with no other change.
#define PELLIX_ADJUSTMENT_ELEMENT(Element, ...)                                        \
    d.SetMinimum##Element##Adjustment(kVessaStyleMinimum##Element##AdjustmentDefault); \
    d.SetMaximum##Element##Adjustment(kVessaStyleMaximum##Element##AdjustmentDefault); \
    d.SetSteps##Element##Adjustment(kVessaStyleSteps##Element##AdjustmentDefault);
#include "model/interfaces/StyleElements.def"
}

// Workspaces of older versions named the column-hole profile otherwise.
void RenameOldColumnHoleProfile(IWorkspace* workspace) {
    // Renames in place rather than through a command; the style keeps its rules and options.
    if (InterfacePtr<IVessaStyle> old(QueryStyleByName(kOldColumnHoleProfileName, workspace)); old)
        old->SetName(kFillColumnHoleProfileName);
}

// Workspaces of older versions have runt rules without options in the widows profile. Only runt rules are
// completed: a rule of another kind that the profile was given reads no runt options, and its own stay as made.
void CompleteWidowsRuntOptions(IWorkspace* workspace) {
    // Without a widows profile, the loop below runs zero times.
    InterfacePtr<IVessaStyle> widows(QueryStyleByName(kFixWidowsStyleName, workspace));
    // The count is read again on each pass; this loop adds or removes no rules, it only writes
    // their options.
    for (int32 i = 0; widows && i < widows->GetPellixRuleCount(); ++i) {
        InterfacePtr<IPellixRule> rule(widows->QueryNthPellixRule(i));
        // A rule that cannot be fetched ends the scan, and the rules after it stay as they are.
        if (!rule) break;
        // Compares the rule object's class, so only runt rules are touched.
        if (::GetClass(rule) != kPellixRuleFixParagraphWidowsBoss) continue;
        InterfacePtr<const IPellixRuleData> options(rule, UseDefaultIID());
        // A rule that could not be completed keeps working with the kind's own fallbacks.
        if (!options || options->GetKey().IsEmpty())
            (void)SetShortLastLineOptData(UIDRef(::GetDataBase(rule), ::GetUID(rule)), kRuntCharactersOption.fallback,
                                          kRuntLineLengthOption.fallback);
    }
}

}  // namespace

void CreateDefaultStyles(IWorkspace* workspace) {
    // A null workspace changes nothing.
    if (!workspace) return;
    if (!HasStyle(workspace, kDefaultStyleName)) {
        UIDRef style;
        // If the default style cannot be made, the starter styles are not made either.
        if (CreateStyle(kDefaultStyleName, workspace, &style) != kSuccess) return;
        // Each part stands on its own: a failure leaves the rest to be made.
        (void)AddDefaultRulesToStyle(style);
        (void)CreateStarterStyles(workspace);
    } else {
        // Runs only when the default style was already there.
        RenameOldColumnHoleProfile(workspace);
    }
    // Runs on both paths, so a freshly made widows profile and an existing one are checked alike.
    CompleteWidowsRuntOptions(workspace);
}

ErrorCode AddDefaultRulesToStyle(const UIDRef& style) {
    // Both rules cover all paragraphs; only the runt rule carries options, and those use the
    // fallback values.
    const std::vector<RuleRecipe> recipes{
        {kPellixRuleFixParagraphWidowsBoss,
         {IPellixRule::WordSpacing, IPellixRule::LetterSpacing, IPellixRule::GlyphScaling},
         RuntOptions()},
        {kPellixRuleFixStoryOversetsBoss,
         {IPellixRule::WordSpacing, IPellixRule::LetterSpacing, IPellixRule::GlyphScaling},
         {}},
    };
    for (const RuleRecipe& recipe : recipes) {
        const ErrorCode e = CreateFromRecipe(style, recipe);
        // A duplicate counts as success: clearing the global error code keeps it from failing the
        // enclosing command, and the next recipe is still tried. For example, a second call on one
        // style meets two duplicates and still resets the limits. Any other error returns kFailure
        // at once, so the later recipes and the limits are skipped.
        if (e == kPellixDuplicateRuleError)
            ErrorUtils::PMSetGlobalErrorCode(kSuccess);  // the rule is there already
        else if (e != kSuccess)
            return kFailure;
    }
    return SetLimitSettings(style);
}

ErrorCode CreateStarterStyles(IWorkspace* workspace) {
    // The name table supplies both the current style and, through its own object, the workspace
    // reference that SetCurrentStyle needs below.
    InterfacePtr<IVessaStyleNameTable> table(workspace, UseDefaultIID());
    if (!table) return kFailure;
    // Saved so the current style can be put back after the new styles are made.
    const UID current = table->GetCurrentStyle();
    // Each style made overwrites this, so the code returned is that of the last starter style
    // made.
    ErrorCode result = kFailure;
    // Two column-hole rules, both with the fallback options: word and letter spacing in one, glyph
    // scaling and tracking in the other.
    if (!HasStyle(workspace, kOldColumnHoleRuleDescriptionName) && !HasStyle(workspace, kFillColumnHoleProfileName))
        result = CreateStarterStyle(workspace, kFillColumnHoleProfileName,
                                    {{kPellixRuleFillColumnHolesBoss,
                                      {IPellixRule::WordSpacing, IPellixRule::LetterSpacing},
                                      ColumnHoleOptions()},
                                     {kPellixRuleFillColumnHolesBoss,
                                      {IPellixRule::GlyphScaling, IPellixRule::Tracking},
                                      ColumnHoleOptions()}});
    // Two runt rules split four attributes into two pairs, each rule with the fallback runt
    // options.
    if (!HasStyle(workspace, kFixWidowsStyleName))
        result = CreateStarterStyle(
            workspace, kFixWidowsStyleName,
            {{kPellixRuleFixParagraphWidowsBoss, {IPellixRule::WordSpacing, IPellixRule::LetterSpacing}, RuntOptions()},
             {kPellixRuleFixParagraphWidowsBoss, {IPellixRule::Tracking, IPellixRule::GlyphScaling}, RuntOptions()}});
    // Three overset rules without options: one for spacing and glyph scaling, one for paragraph
    // space, and one for leading.
    if (!HasStyle(workspace, kFixOversetsStyleName))
        result = CreateStarterStyle(workspace, kFixOversetsStyleName,
                                    {{kPellixRuleFixStoryOversetsBoss,
                                      {IPellixRule::WordSpacing, IPellixRule::LetterSpacing, IPellixRule::GlyphScaling},
                                      {}},
                                     {kPellixRuleFixStoryOversetsBoss,
                                      {IPellixRule::SpaceBefore, IPellixRule::SpaceAfter, IPellixRule::SpaceBetween},
                                      {}},
                                     {kPellixRuleFixStoryOversetsBoss, {IPellixRule::Leading}, {}}});
    // Restores the saved style only when the current style changed and the saved one was valid;
    // its error is ignored so it cannot alter the result.
    if (table->GetCurrentStyle() != current && current.IsValid())
        (void)SetCurrentStyle(UIDRef(::GetDataBase(table), ::GetUID(table)), current);  // a nicety only
    return result;
}

ErrorCode SetLimitSettings(const UIDRef& style) {
    // The command is only built here; its data interface holds the new field values until it is
    // processed.
    InterfacePtr<ICommand> cmd(CreateModifyStyleCommand(style));
    InterfacePtr<IPellixStyleCmdData> data(cmd, UseDefaultIID());
    // Without the data interface, the command is dropped unprocessed.
    if (!data) return kFailure;
    SetDefaultLimits(*data);
    return CmdUtils::ProcessCommand(cmd);
}

ErrorCode SetFillColumnHolesData(const UIDRef& rule, const PMReal& maxDistance, const PMReal& ignoreAbove) {
    // Checked before anything is written. For example, 12 and 6 return the error with the rule
    // unchanged, while 6 and 6 pass.
    if (maxDistance > ignoreAbove) return kPellixHoleSizeRangeError;
    // Each option is its own SetRuleData call; if the second call fails, the first value stays
    // written.
    for (const auto& [key, value] : ColumnHoleOptions(maxDistance.Get(), ignoreAbove.Get()))
        if (ErrorCode e = SetRuleData(rule, key, value); e != kSuccess) return e;
    return kSuccess;
}

ErrorCode SetShortLastLineOptData(const UIDRef& rule, const PMReal& characters, const PMReal& lineLengthPercent) {
    // Also writes the characters flag, so the rule ends up measured in characters whatever it was
    // set to before.
    for (const auto& [key, value] : RuntOptions(characters.Get(), lineLengthPercent.Get()))
        if (ErrorCode e = SetRuleData(rule, key, value); e != kSuccess) return e;
    return kSuccess;
}

ErrorCode RemoveStyleRulesByClassID(const UIDRef& styleRef, ClassID ruleKind) {
    InterfacePtr<IVessaStyle> style(styleRef, UseDefaultIID());
    // Both a database and the style interface are needed before either branch runs.
    if (!styleRef.GetDataBase() || !style) return kFailure;
    // A style that is not persistent is edited directly, without commands.
    if (!IsStylePersistent(style)) {
        // Walks from the end so that removing rule i does not shift the rules still to be visited.
        // For example, with kinds A, B, A and kind A removed, index 2 goes first, then index 0.
        for (int32 i = style->GetPellixRuleCount() - 1; i >= 0; --i) {
            InterfacePtr<IPellixRule> rule(style->QueryNthPellixRule(i));
            if (RuleKindOf(rule, false) != ruleKind) continue;
            if (ErrorCode e = style->RemovePellixRule(rule); e != kSuccess) return e;
        }
        return kSuccess;
    }
    // For a persistent style, the rules of the kind are gathered first and then deleted in one
    // DeleteRules call.
    UIDList rules;
    if (ErrorCode e = GetRulesInStyle(styleRef, rules); e != kSuccess) return e;
    UIDList ofKind(styleRef.GetDataBase());
    for (int32 i = 0; i < rules.Length(); ++i)
        if (rules.GetDataBase()->GetClass(rules.At(i)) == ruleKind) ofKind.Append(rules.At(i));
    return DeleteRules(styleRef, ofKind);
}

}  // namespace corvane::model
