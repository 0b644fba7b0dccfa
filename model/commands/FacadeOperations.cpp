/*
 * Implements the facade's style, rule and preference operations on the workspace's command
 * framework. A changing operation makes a command with NewCommand, aimed at the workspace, the
 * style or the rule, then queries the command's data interface, fills it and processes it. A
 * missing data interface returns kFailure before anything is processed. Creating and duplicating a
 * style and creating a rule read the new object from the processed command's first item.
 * Preference writes and reads are both generated from PreferenceFields.def and StyleElements.def,
 * so ModifyPreferences and CurrentPreferences cover the same fields.
 */
#include "model/commands/FacadeOperations.h"

#include "model/commands/RulePlaceholders.h"
#include "model/interfaces/IPellixPrivateUtils.h"
#include "model/interfaces/IPellixRuleData.h"
#include "model/interfaces/IPellixRuleIntCmdData.h"
#include "model/interfaces/IPellixStyleCmdData.h"
#include "model/interfaces/IVessaStyle.h"
#include "model/interfaces/IVessaStyleNameTable.h"

#include "cmd/CommandData.h"
#include "cmd/ICommand.h"
#include "db/IWorkspace.h"
#include "objmodel/Utils.h"


namespace corvane::model {
namespace {

// A new command of class `cls` aimed at `items`; nil when it cannot be made.
InterfacePtr<ICommand> NewCommand(ClassID cls, const UIDList& items) {
    // When the command cannot be made, the caller's data queries on it come back nil, so the
    // caller returns kFailure without processing anything.
    InterfacePtr<ICommand> cmd(CmdUtils::CreateCommand(cls));
    if (cmd) cmd->SetItemList(items);
    return cmd;
}

// The database and UID of an object; for a workspace this is the item a workspace-level command is
// aimed at.
UIDRef RefOf(const IPMUnknown* object) { return UIDRef(::GetDataBase(object), ::GetUID(object)); }

// The first item of a processed command (the object it created).
UIDRef FirstItem(const ICommand* cmd) {
    // Reads the item list the command holds after processing; a command without a list gives an
    // empty UIDRef.
    const UIDList* items = cmd->GetItemList();
    return items ? items->GetRef(0) : UIDRef();
}

// Nil for a nil workspace or one without a style name table, which the look-up functions turn into
// nil or kFailure.
InterfacePtr<IVessaStyleNameTable> TableOf(const IWorkspace* workspace) {
    return InterfacePtr<IVessaStyleNameTable>(workspace, UseDefaultIID());
}

// Gives a rule command's own rule the settings of a rule.
void FillRuleSettings(IPellixRule* settings, const UIDRef& owningStyle, const UIDList& paraStyles, int16 allParaStyles,
                      const ICorvaneFacade::AttributeVector& attributes) {
    // Shared by ModifyRule and CreateRule, so both commands carry the same four settings.
    settings->SetStyles(paraStyles);
    settings->SetAllParaSelected(allParaStyles);
    settings->SetPellixStyle(owningStyle);
    settings->SetAttributesToAdjust(attributes);
}

}  // namespace

// The returned interface carries a reference the caller must release; nil when the workspace has
// no name table or holds no style of that name.
IVessaStyle* QueryStyleByName(const PMString& name, IWorkspace* workspace) {
    InterfacePtr<IVessaStyleNameTable> table = TableOf(workspace);
    if (!table) return nullptr;
    const UID uid = table->FindByName(name);
    if (!uid.IsValid()) return nullptr;
    return static_cast<IVessaStyle*>(InstantiateObject(::GetDataBase(table), uid, IID_IVESSASTYLE));
}

ErrorCode CreateStyle(const PMString& name, IWorkspace* workspace, UIDRef* newStyle) {
    // A nil workspace fails before any command is made.
    if (!workspace) return kFailure;
    InterfacePtr<ICommand> cmd = NewCommand(kVessaAddStyleCmdBoss, UIDList(RefOf(workspace)));
    InterfacePtr<IStringData> data(cmd, UseDefaultIID());
    if (!data) return kFailure;
    // The new style's name travels in the command's IStringData.
    data->Set(name);
    const ErrorCode result = CmdUtils::ProcessCommand(cmd);
    // `newStyle` is optional and is written only on success.
    if (result == kSuccess && newStyle) *newStyle = FirstItem(cmd);
    return result;
}

ErrorCode DuplicateStyle(IVessaStyle* style, IWorkspace* workspace, UIDRef* newStyle) {
    if (!style || !workspace) return kFailure;
    InterfacePtr<ICommand> cmd = NewCommand(kVessaCopyStyleCmdBoss, UIDList(RefOf(workspace)));
    InterfacePtr<IPellixStyleCmdData> data(cmd, UseDefaultIID());
    if (!data) return kFailure;
    // Puts the source's fields and one rule data holder per rule into the command data before the
    // name is settled.
    if (ErrorCode e = CopyStyleToCmdData(style, data); e != kSuccess) return e;
    // The copy command refuses a name the workspace holds. A copy into the source's own workspace would always
    // meet the source's name: it is made under the first free name the copy-name key gives, and a caller that
    // wants another name renames it. Into another workspace the name stays, and a taken one is refused.
    if (::GetDataBase(style) == ::GetDataBase(workspace)) {
        InterfacePtr<IVessaStyleNameTable> table = TableOf(workspace);
        Utils<IPellixPrivateUtils> utils;
        PMString name = data->GetName();
        // Each try asks GenerateName for a new candidate; the loop stops at the first name the
        // table does not hold, or after 100000 tries. Without a table or utils the name is left as
        // copied.
        for (int32 tries = 0; table && utils && table->FindByName(name).IsValid() && tries < 100000; ++tries)
            utils->GenerateName(name, PMString("0xBA400kVessaCopyStyleNameKey"));
        // Written back even when unchanged, so the command always gets the name chosen here.
        data->SetName(name);
    }
    const ErrorCode result = CmdUtils::ProcessCommand(cmd);
    if (result == kSuccess && newStyle) *newStyle = FirstItem(cmd);
    return result;
}

ErrorCode DeleteStyle(const UIDRef& style, IWorkspace* workspace) {
    // The sequence context lives until return, so the delete is processed inside one command
    // sequence.
    CmdUtils::SequenceContext sequence;
    if (!workspace) return kFailure;
    InterfacePtr<ICommand> cmd = NewCommand(kVessaDeleteStyleCmdBoss, UIDList(RefOf(workspace)));
    InterfacePtr<IUIDData> data(cmd, UseDefaultIID());
    if (!data) return kFailure;
    // The command is aimed at the workspace and carries the style to delete as its data.
    data->Set(style);
    return CmdUtils::ProcessCommand(cmd);
}

// `style` is overwritten by the look-up even on failure, when it holds an invalid UID.
ErrorCode GetStyleUID(const PMString& name, UID& style, IWorkspace* workspace) {
    InterfacePtr<IVessaStyleNameTable> table = TableOf(workspace);
    if (!table) return kFailure;
    style = table->FindByName(name);
    return style.IsValid() ? kSuccess : kFailure;
}

ErrorCode LoadStyles(IWorkspace* source, IWorkspace* target, ICorvaneFacade::LoadOptions option) {
    // As in DeleteStyle, the load runs inside a command sequence that ends at return.
    CmdUtils::SequenceContext sequence;
    if (!source || !target) return kFailure;
    // A workspace's own styles, loaded into it (the user chose the front document's own file): replacing each by
    // itself leaves them as they are (and the command would lose the rules it copies); keeping both adds copies.
    if (RefOf(source) == RefOf(target) && option == ICorvaneFacade::kOverwriteExisting) return kSuccess;
    InterfacePtr<ICommand> cmd = NewCommand(kVessaLoadStylesCmdBoss, UIDList(RefOf(target)));
    InterfacePtr<IUIDData> from(cmd, UseDefaultIID());
    InterfacePtr<IIntData> how(cmd, UseDefaultIID());
    if (!from || !how) return kFailure;
    from->Set(RefOf(source));
    // The load option travels as a plain integer in the command's IIntData.
    how->Set(option);
    return CmdUtils::ProcessCommand(cmd);
}

// The style UID is taken in the workspace's own database; any failure of the command is reported
// as kFailure alone.
ErrorCode SetCurrentStyle(const UIDRef& workspace, UID style) {
    InterfacePtr<ICommand> cmd = NewCommand(kVessaSetCurrentStyleCmdBoss, UIDList(workspace));
    InterfacePtr<IUIDData> data(cmd, UseDefaultIID());
    if (!data) return kFailure;
    data->Set(UIDRef(workspace.GetDataBase(), style));
    return CmdUtils::ProcessCommand(cmd) == kSuccess ? kSuccess : kFailure;
}

// Either workspace without a table or without any style gives kFalse.
bool16 DuplicateNamesExist(IWorkspace* first, IWorkspace* second) {
    InterfacePtr<IVessaStyleNameTable> a = TableOf(first), b = TableOf(second);
    if (!a || !b || a->GetNumStyles() < 1 || b->GetNumStyles() < 1) return kFalse;
    // By the first table's look-up: a name stored or shown in both (a starter style's key and its text) is one.
    for (int32 i = 0; i < b->GetNumStyles(); ++i) {
        InterfacePtr<IVessaStyle> style(::GetDataBase(b), b->GetNthStyle(i), UseDefaultIID());
        // A style that cannot be instantiated ends the search with kFalse, even if a later style
        // would match.
        if (!style) return kFalse;
        // For example, with the first table holding "Body" and the second "Head" and "Body", i = 1
        // finds a match and the result is kTrue.
        if (a->FindByName(style->GetName()).IsValid()) return kTrue;
    }
    return kFalse;
}

// Returns an unprocessed command already filled with the style's present fields and rules; the
// caller changes its data, processes it and owns the returned reference. Nil when the item is no
// style or the copy fails.
ICommand* CreateModifyStyleCommand(const UIDRef& style) {
    InterfacePtr<IVessaStyle> target(style, UseDefaultIID());
    if (!target) return nullptr;
    InterfacePtr<ICommand> cmd = NewCommand(kVessaModifyStyleCmdBoss, UIDList(style));
    InterfacePtr<IPellixStyleCmdData> data(cmd, UseDefaultIID());
    if (!data || CopyStyleToCmdData(target, data) != kSuccess) return nullptr;
    return cmd.forget();
}

ErrorCode ModifyRule(const UIDRef& owningStyle, const UIDRef& rule, const UIDList& paraStyles, int16 allParaStyles,
                     const ICorvaneFacade::AttributeVector& attributes) {
    // The command is aimed at the rule itself, and its own IPellixRule carries the new settings.
    InterfacePtr<ICommand> cmd = NewCommand(kModifyPellixRuleCmdBoss, UIDList(rule));
    InterfacePtr<IPellixRule> settings(cmd, UseDefaultIID());
    if (!settings) return kFailure;
    FillRuleSettings(settings, owningStyle, paraStyles, allParaStyles, attributes);
    return CmdUtils::ProcessCommand(cmd);
}

ErrorCode SetRuleData(const UIDRef& rule, const PMString& key, const ScriptData& value) {
    // A reference without a database or a valid UID fails before any check of the value.
    if (!rule.GetDataBase() || !rule.GetUID().IsValid()) return kFailure;
    if (!IsStorableOptionValue(value)) {
        // Each refusal is both set as the global error code and returned, so scripting callers see
        // the same reason.
        ErrorUtils::PMSetGlobalErrorCode(kPellixRuleOptionNotFiniteError);
        return kPellixRuleOptionNotFiniteError;
    }
    // What a description refuses for the option (a line count of 0 or 2.5, text for a distance) is refused here too.
    ScriptData stored;
    if (const OptionFit fit = FitOptionValue(key, value, &stored); fit != OptionFit::kFits) {
        const ErrorCode refused =
            fit == OptionFit::kWrongKind ? kPellixRuleOptionWrongKindError : kPellixRuleOptionOutOfRangeError;
        ErrorUtils::PMSetGlobalErrorCode(refused);
        return refused;
    }
    InterfacePtr<ICommand> cmd = NewCommand(kModifyPellixRuleDataCmdBoss, UIDList(rule));
    InterfacePtr<IPellixRuleData> data(cmd, UseDefaultIID());
    if (!data) return kFailure;
    // The command stores `stored`, the value FitOptionValue wrote, not `value` as given.
    data->SetData(key, stored);
    return CmdUtils::ProcessCommand(cmd);
}

ErrorCode CreateRule(const UIDRef& owningStyle, UIDRef& newRule, const ClassID& ruleClass, const UIDList& paraStyles,
                     int16 allParaStyles, const ICorvaneFacade::AttributeVector& attributes,
                     const IPellixRuleData* options) {
    InterfacePtr<ICommand> cmd = NewCommand(kCreatePellixRuleCmdBoss, UIDList(owningStyle));
    // The rule's kind travels as a class ID; the command makes the rule object of that class.
    InterfacePtr<IClassIDData> kind(cmd, UseDefaultIID());
    InterfacePtr<IPellixRule> settings(cmd, UseDefaultIID());
    InterfacePtr<IPellixRuleData> ruleOptions(cmd, UseDefaultIID());
    // The options interface is needed only when options are given.
    if (!kind || !settings || (options && !ruleOptions)) return kFailure;
    kind->Set(ruleClass);
    if (options) ruleOptions->CopyFrom(options);
    FillRuleSettings(settings, owningStyle, paraStyles, allParaStyles, attributes);
    const ErrorCode result = CmdUtils::ProcessCommand(cmd);
    // `newRule` is left untouched when the command fails.
    if (result == kSuccess) newRule = FirstItem(cmd);
    return result;
}

ErrorCode DeleteRules(const UIDRef& style, const UIDList& rules) {
    InterfacePtr<IPMUnknown> target(style, IID_IUNKNOWN);
    // The style must exist in a database before anything else is checked.
    if (!style.GetDataBase() || !target) return kFailure;
    // An empty list succeeds at once, without making a command.
    if (rules.IsEmpty()) return kSuccess;
    InterfacePtr<ICommand> cmd = NewCommand(kDeletePellixRuleCmdBoss, UIDList(style));
    InterfacePtr<IUIDListData> data(cmd, UseDefaultIID());
    if (!data) return kFailure;
    data->Set(new UIDList(rules));
    return CmdUtils::ProcessCommand(cmd);
}

ErrorCode MoveRule(const UIDRef& style, IPellixRule::RuleCategory category, int32 from, int32 to) {
    InterfacePtr<ICommand> cmd = NewCommand(kMovePellixRuleCmdBoss, UIDList(style));
    InterfacePtr<IPellixRuleIntCmdData> data(cmd, UseDefaultIID());
    if (!data) return kFailure;
    // `from` and `to` are positions within `category`; any failure of the command is reported as
    // kFailure alone.
    data->SetFirstInt(from);
    data->SetSecondInt(to);
    data->SetCategory(category);
    return CmdUtils::ProcessCommand(cmd) == kSuccess ? kSuccess : kFailure;
}

ErrorCode ModifyPreferences(IWorkspace* workspace, const PreferenceChange& c) {
    // All three highlight colours must be valid; otherwise nothing is changed and no command is
    // made.
    if (!workspace || !c.tightenedColor.IsValid() || !c.loosenedColor.IsValid() || !c.riverColor.IsValid())
        return kFailure;
    InterfacePtr<ICommand> cmd = NewCommand(kModifyPellixPrefsCmdBoss, UIDList(RefOf(workspace)));
    InterfacePtr<IPellixPreferences> p(cmd, UseDefaultIID());
    if (!p) return kFailure;
// Each field listed in PreferenceFields.def becomes one setter call on the command's preferences,
// taking the field from its place in the change record.
#define PELLIX_PREFERENCE(Name, Member, ...) p->Set##Name(c.Member);
#define PELLIX_HIGHLIGHT_COLOR(Name, Member, UIColor) p->Set##Name(c.Member);
#define PELLIX_FIND_WHAT_PREFERENCE(Name, Member, ...) p->Set##Name(c.findWhat.Member);
#define PELLIX_INCLUDE_PREFERENCE(GetName, SetName, Member) p->SetName(c.include.Member);
#include "model/interfaces/PreferenceFields.def"
    p->SetCopyfitSliderLimit(c.copyFit.sliderLimit);
// Each style element gets both its minimum and its maximum copy-fit limit.
#define PELLIX_COPYFIT_ELEMENT(Element, ...)                   \
    p->SetCopyfitMinimum##Element(c.copyFit.minimum##Element); \
    p->SetCopyfitMaximum##Element(c.copyFit.maximum##Element);
#include "model/interfaces/StyleElements.def"
    return CmdUtils::ProcessCommand(cmd);
}

PreferenceChange CurrentPreferences(const IPellixPreferences* p) {
    PreferenceChange c;
    // Nil preferences give a change holding only its default values.
    if (!p) return c;
// The same field lists as in ModifyPreferences, read with the getters, so passing the result on
// unchanged rewrites the present values.
#define PELLIX_PREFERENCE(Name, Member, ...) c.Member = p->Get##Name();
#define PELLIX_HIGHLIGHT_COLOR(Name, Member, UIColor) c.Member = p->Get##Name();
#define PELLIX_FIND_WHAT_PREFERENCE(Name, Member, ...) c.findWhat.Member = p->Get##Name();
#define PELLIX_INCLUDE_PREFERENCE(GetName, SetName, Member) c.include.Member = p->GetName();
#include "model/interfaces/PreferenceFields.def"
    c.copyFit.sliderLimit = p->GetCopyfitSliderLimit();
#define PELLIX_COPYFIT_ELEMENT(Element, ...)                      \
    c.copyFit.minimum##Element = p->GetCopyfitMinimum##Element(); \
    c.copyFit.maximum##Element = p->GetCopyfitMaximum##Element();
#include "model/interfaces/StyleElements.def"
    return c;
}

}  // namespace corvane::model
