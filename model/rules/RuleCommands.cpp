// The four commands that create, delete, move and modify rules. Each takes its target from item 0 and its
// input from data interfaces on its own object, validates everything it can before changing anything, and
// relies on the host to roll back what a failing command did. Observers of the workspace hear of each one
// with the rule protocol.
#include "larchmoss/Accessors.h"
#include "model/catalogue/RuleCatalogue.h"
#include "model/interfaces/IPellixRuleData.h"
#include "model/interfaces/IPellixRuleIntCmdData.h"
#include "model/interfaces/IVessaStyle.h"
#include "model/notification/ModelChange.h"
#include "model/objects/ModelObjects.h"

#include "cmd/CommandData.h"
#include "cmd/ICommand.h"
#include "db/IWorkspace.h"
#include "objmodel/IDataBase.h"
#include "objmodel/ObjectModel.h"

#include <vector>

namespace corvane::model {
namespace {

// The shared part: the name and the broadcast on the workspace of item 0's database.
class RuleCommand : public Command {
public:
    RuleCommand(IPMUnknown* boss, ClassID cls, const char* nameKey) : Command(boss), fClass(cls), fNameKey(nameKey) {}

protected:
    void DoNotify() override {
        InterfacePtr<IWorkspace> workspace(larchmoss::Accessors().QueryWorkspaceFromDB(fItemList.GetDataBase()));
        if (!fItemList.IsEmpty()) BroadcastModelChange(workspace, fClass, IID_IPELLIXRULE, this);
    }
    PMString* CreateName() override { return new PMString(fNameKey); }

    static void Fail(ErrorCode code) { ErrorUtils::PMSetGlobalErrorCode(code); }

private:
    ClassID fClass;
    const char* fNameKey;
};

// Creates a rule of the kind in the class-ID data, with the settings of the command's own rule and the
// command's options, at the end of the style of item 0. The new rule's owning style is that style.
class CreatePellixRuleCmd final : public RuleCommand {
public:
    explicit CreatePellixRuleCmd(IPMUnknown* boss)
        : RuleCommand(boss, kCreatePellixRuleCmdBoss, "0xBA400kCreatePellixRuleCmdNameKey") {}

protected:
    void Do() override {
        const UIDRef styleRef = fItemList.GetRef(0);
        InterfacePtr<IVessaStyle> style(styleRef, UseDefaultIID());
        InterfacePtr<const IClassIDData> kind(this, UseDefaultIID());
        InterfacePtr<const IPellixRule> settings(this, UseDefaultIID());
        InterfacePtr<const IPellixRuleData> options(this, UseDefaultIID());
        const ClassID cls = kind ? kind->GetClassID() : kInvalidClass;
        // Everything is checked before the rule object exists.
        const bool isRuleKind = corvane::model::RuleCategory(cls) != IPellixRule::kNoRuleCategory &&
                                ObjectModel::GetImplementation(cls, IID_IPELLIXRULE).IsValid();
        const bool needsOptions = ObjectModel::GetImplementation(cls, IID_IPELLIXRULEDATA).IsValid();
        if (!style || !settings || !isRuleKind || (needsOptions && !options)) return Fail(kPellixCreateRuleFailedError);

        IDataBase* db = styleRef.GetDataBase();
        InterfacePtr<IPellixRule> rule = NewPersistent<IPellixRule>(db, cls);
        if (!rule) return Fail(kPellixCreateRuleFailedError);
        if (InterfacePtr<IPellixRuleData> ruleOptions(rule, UseDefaultIID()); ruleOptions)
            ruleOptions->CopyFrom(options);
        rule->SetStyles(settings->GetStyles());
        rule->SetAllParaSelected(settings->IsAllParaSelected());
        rule->SetPellixStyle(styleRef);
        rule->SetAttributesToAdjust(settings->GetAttributesToAdjust());
        if (ErrorCode e = style->AddPellixRule(rule); e != kSuccess) return Fail(e);
        ItemList() = UIDList(db, ::GetUID(rule));
    }
};

// Deletes the rules of the UID-list data from the style of item 0. Every UID must name a rule of that style;
// otherwise nothing is deleted.
class DeletePellixRuleCmd final : public RuleCommand {
public:
    explicit DeletePellixRuleCmd(IPMUnknown* boss)
        : RuleCommand(boss, kDeletePellixRuleCmdBoss, "0xBA400kDeletePellixRuleCmdNameKey") {}

protected:
    void Do() override {
        const UIDRef styleRef = fItemList.GetRef(0);
        InterfacePtr<IVessaStyle> style(styleRef, UseDefaultIID());
        InterfacePtr<const IUIDListData> data(this, UseDefaultIID());
        if (!style || !data) return Fail(kPellixRuleNotFoundError);
        std::vector<InterfacePtr<IPellixRule>> rules;
        if (!ListedRules(style, *data->GetRef(), styleRef.GetDataBase(), rules)) return Fail(kPellixRuleNotFoundError);
        for (const InterfacePtr<IPellixRule>& rule : rules) {
            if (style->RemovePellixRule(rule) != kSuccess) return Fail(kPellixRuleNotFoundError);
            InterfacePtr<ICommand> remove(CmdUtils::CreateCommand(kDeleteCmdBoss));
            if (!remove) return Fail(kPellixRuleNotFoundError);
            remove->SetItemList(UIDList(::GetDataBase(rule), ::GetUID(rule)));
            if (CmdUtils::ProcessCommand(remove) != kSuccess) return Fail(kPellixRuleNotFoundError);
        }
    }

private:
    // The rules of `uids`, each a rule listed by the style; false when one is not.
    static bool ListedRules(const IVessaStyle* style, const UIDList& uids, IDataBase* db,
                            std::vector<InterfacePtr<IPellixRule>>& rules) {
        if (uids.GetDataBase() != db && !uids.IsEmpty()) return false;
        for (int32 i = 0; i < uids.Length(); ++i) {
            InterfacePtr<IPellixRule> rule(db, uids.At(i), UseDefaultIID());
            if (!rule || !IsListed(style, rule)) return false;
            rules.push_back(rule);
        }
        return true;
    }
    static bool IsListed(const IVessaStyle* style, const IPellixRule* rule) {
        for (int32 i = 0; i < style->GetPellixRuleCount(); ++i)
            if (InterfacePtr<IPellixRule> listed(style->QueryNthPellixRule(i)); listed.get() == rule) return true;
        return false;
    }
};

// Moves a rule of the style of item 0 from the data's first index to its second, within the whole list.
class MovePellixRuleCmd final : public RuleCommand {
public:
    explicit MovePellixRuleCmd(IPMUnknown* boss)
        : RuleCommand(boss, kMovePellixRuleCmdBoss, "0xBA400kMovePellixRuleCmdNameKey") {}

protected:
    void Do() override {
        InterfacePtr<const IPellixRuleIntCmdData> data(this, UseDefaultIID());
        InterfacePtr<IVessaStyle> style(fItemList.GetRef(0), UseDefaultIID());
        if (!data || !style) return Fail(kPellixMoveRuleTargetError);
        const int32 from = data->GetFirstInt(), to = data->GetSecondInt(), count = style->GetPellixRuleCount();
        if (from < 0 || from >= count) return Fail(kPellixMoveRuleSourceError);
        if (to < 0 || to >= count) return Fail(kPellixMoveRuleTargetError);
        if (style->MovePellixRule(from, to) != kSuccess) return Fail(kPellixMoveRuleTargetError);
    }
};

// Gives the rule of item 0 the settings of the command's own rule (not its options, not its kind).
class ModifyPellixRuleCmd final : public RuleCommand {
public:
    explicit ModifyPellixRuleCmd(IPMUnknown* boss)
        : RuleCommand(boss, kModifyPellixRuleCmdBoss, "0xBA400kModifyPellixRuleCmdNameKey") {}

protected:
    void Do() override {
        InterfacePtr<IPellixRule> rule(fItemList.GetRef(0), UseDefaultIID());
        InterfacePtr<const IPellixRule> settings(this, UseDefaultIID());
        if (!rule || !settings) return Fail(kPellixModifyRuleFailedError);
        rule->SetStyles(settings->GetStyles());
        rule->SetAllParaSelected(settings->IsAllParaSelected());
        rule->SetPellixStyle(settings->GetPellixStyle());
        rule->SetAttributesToAdjust(settings->GetAttributesToAdjust());
        // Observers hear of the change from inside the command as well as after it.
        DoNotify();
    }
};

}  // namespace
}  // namespace corvane::model

CREATE_PMINTERFACE(corvane::model::CreatePellixRuleCmd, kCreatePellixRuleCmdImpl);
CREATE_PMINTERFACE(corvane::model::DeletePellixRuleCmd, kDeletePellixRuleCmdImpl);
CREATE_PMINTERFACE(corvane::model::MovePellixRuleCmd, kMovePellixRuleCmdImpl);
CREATE_PMINTERFACE(corvane::model::ModifyPellixRuleCmd, kModifyPellixRuleCmdImpl);
