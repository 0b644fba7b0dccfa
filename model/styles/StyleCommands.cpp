// The commands that add, delete, modify, copy and make current a style. Each checks what it can before it
// changes anything; the host rolls back what a failing command changed (nested commands included).
#include "model/commands/FacadeOperations.h"
#include "model/commands/StyleRules.h"
#include "model/copying/StyleCopying.h"
#include "model/interfaces/IPellixStyleCmdData.h"
#include "model/interfaces/IVessaStyle.h"
#include "model/interfaces/IVessaStyleNameTable.h"
#include "model/objects/ModelObjects.h"
#include "model/styles/StyleCommand.h"
#include "model/styles/StyleNames.h"

#include "cmd/CmdIDs.h"
#include "cmd/CommandData.h"
#include "larchmoss/Accessors.h"

#include "db/IWorkspace.h"

namespace corvane::model {
namespace {

UIDRef RefOf(const IPMUnknown* object) { return UIDRef(::GetDataBase(object), ::GetUID(object)); }

// Adds a style named by the string data to the workspace of item 0; it becomes current and item 0.
class VessaAddStyleCmd final : public StyleCommand {
public:
    explicit VessaAddStyleCmd(IPMUnknown* boss)
        : StyleCommand(boss, kVessaAddStyleCmdBoss, "0xBA400kVessaAddStyleCmdNameKey", kItemIsInWorkspace) {}

protected:
    void Do() override {
        const UIDRef workspace = fItemList.GetRef(0);
        InterfacePtr<IVessaStyleNameTable> table(workspace, UseDefaultIID());
        InterfacePtr<const IStringData> name(this, UseDefaultIID());
        if (!table || !workspace.GetDataBase() || !name) return Fail(kFailure);
        if (ErrorCode e = ValidateStyleName(name->GetString(), workspace, 1); e != kSuccess) return Fail(e);
        InterfacePtr<IVessaStyle> style = NewPersistent<IVessaStyle>(workspace.GetDataBase(), kVessaStyleBoss);
        if (!style) return Fail(kFailure);
        style->SetName(name->GetString());
        table->AddStyle(::GetUID(style));
        ItemList() = UIDList(RefOf(style));
    }
};

// Deletes the style of the UID data, with its rules, from the workspace of item 0. The default style, and a
// style that is not the workspace's, are refused before anything changes.
class VessaDeleteStyleCmd final : public StyleCommand {
public:
    explicit VessaDeleteStyleCmd(IPMUnknown* boss)
        : StyleCommand(boss, kVessaDeleteStyleCmdBoss, "0xBA400kVessaDeleteStyleCmdNameKey", kItemIsWorkspace) {}

protected:
    void Do() override {
        const UIDRef workspace = fItemList.GetRef(0);
        InterfacePtr<const IUIDData> data(this, UseDefaultIID());
        const UIDRef styleRef = data ? data->GetRef() : UIDRef();
        InterfacePtr<IVessaStyleNameTable> table(workspace, UseDefaultIID());
        InterfacePtr<IVessaStyle> style(styleRef, UseDefaultIID());
        if (!table || !style || styleRef.GetDataBase() != workspace.GetDataBase())
            return Fail(kPellixDeleteStyleFailedError);
        if (IsDefaultStyleName(style->GetName())) return Fail(kPellixDeleteDefaultStyleError);
        UIDList rules;
        if (ErrorCode e = GetRulesInStyle(styleRef, rules); e != kSuccess) return Fail(e);
        if (DeleteRules(styleRef, rules) != kSuccess) return Fail(kPellixRuleNotFoundError);
        table->RemoveStyle(styleRef.GetUID());
        InterfacePtr<ICommand> remove(CmdUtils::CreateCommand(kDeleteCmdBoss));
        if (!remove) return Fail(kPellixDeleteStyleFailedError);
        remove->SetItemList(UIDList(styleRef));
        if (CmdUtils::ProcessCommand(remove) != kSuccess) return Fail(kPellixDeleteStyleFailedError);
    }
};

// Gives the style of item 0 the contents of the command data. Renaming refuses the default style, the
// default name and a name another style has or shows.
class VessaModifyStyleCmd final : public StyleCommand {
public:
    explicit VessaModifyStyleCmd(IPMUnknown* boss)
        : StyleCommand(boss, kVessaModifyStyleCmdBoss, "0xBA400kVessaModifyStyleCmdNameKey", kItemIsInWorkspace) {}

protected:
    void Do() override {
        const UIDRef styleRef = fItemList.GetRef(0);
        InterfacePtr<IWorkspace> workspace(larchmoss::Accessors().QueryWorkspaceFromDB(styleRef.GetDataBase()));
        InterfacePtr<const IVessaStyleNameTable> table(workspace, UseDefaultIID());
        InterfacePtr<const IPellixStyleCmdData> data(this, UseDefaultIID());
        InterfacePtr<IVessaStyle> style(styleRef, UseDefaultIID());
        if (!table || !data || !style) return Fail(kFailure);
        if (ErrorCode e = CheckRename(style, data->GetName(), RefOf(workspace)); e != kSuccess) return Fail(e);
        if (CopyCmdDataToStyle(data, style) != kSuccess) return Fail(kPellixModifyStyleFailedError);
        // Observers hear of the change from inside the command as well as after it.
        DoNotify();
    }

private:
    // A style may take its own name again (as stored or as shown), never a name another style has or shows.
    static ErrorCode CheckRename(const IVessaStyle* style, const PMString& wanted, const UIDRef& workspace) {
        const PMString& current = style->GetName();
        if (wanted == current) return kSuccess;
        if (IsDefaultStyleName(current)) return kPellixRenameDefaultStyleError;
        if (IsDefaultStyleName(wanted)) return kPellixBracketedStyleNameError;
        return ValidateStyleName(wanted, workspace, 1, ::GetUID(style));
    }
};

// Makes the style of the UID data current in the workspace of item 0; the style must be in its table.
class VessaSetCurrentStyleCmd final : public StyleCommand {
public:
    explicit VessaSetCurrentStyleCmd(IPMUnknown* boss)
        : StyleCommand(boss, kVessaSetCurrentStyleCmdBoss, "0xBA400kTypeSetCurrentStyleKey", kItemIsWorkspace) {}

protected:
    void Do() override {
        const UIDRef workspace = fItemList.GetRef(0);
        InterfacePtr<IVessaStyleNameTable> table(workspace, UseDefaultIID());
        InterfacePtr<const IUIDData> data(this, UseDefaultIID());
        if (!table || !workspace.GetDataBase() || !data || !table->IsStyleInTable(data->GetUID()))
            return Fail(kFailure);
        table->SetCurrentStyle(data->GetUID());
    }
};

// Adds a new style with the contents of the command data to the workspace of item 0; it becomes current and
// item 0.
class VessaCopyStyleCmd final : public StyleCommand {
public:
    explicit VessaCopyStyleCmd(IPMUnknown* boss)
        : StyleCommand(boss, kVessaCopyStyleCmdBoss, "kVessaCopyStyleCmdNameKey0xBA400", kItemIsInWorkspace) {}

protected:
    void Do() override {
        const UIDRef workspace = fItemList.GetRef(0);
        InterfacePtr<IVessaStyleNameTable> table(workspace, UseDefaultIID());
        InterfacePtr<const IPellixStyleCmdData> data(this, UseDefaultIID());
        if (!table || !data) return Fail(kFailure);
        if (ErrorCode e = ValidateStyleName(data->GetName(), workspace, 1); e != kSuccess) return Fail(e);
        InterfacePtr<IVessaStyle> style = NewPersistent<IVessaStyle>(workspace.GetDataBase(), kVessaStyleBoss);
        if (!style || CopyCmdDataToStyle(data, style) != kSuccess) return Fail(kPellixCopyStyleFailedError);
        table->AddStyle(::GetUID(style));
        ItemList() = UIDList(RefOf(style));
    }
};

}  // namespace
}  // namespace corvane::model

CREATE_PMINTERFACE(corvane::model::VessaAddStyleCmd, kVessaAddStyleCmdImpl);
CREATE_PMINTERFACE(corvane::model::VessaDeleteStyleCmd, kVessaDeleteStyleCmdImpl);
CREATE_PMINTERFACE(corvane::model::VessaModifyStyleCmd, kVessaModifyStyleCmdImpl);
CREATE_PMINTERFACE(corvane::model::VessaSetCurrentStyleCmd, kVessaSetCurrentStyleCmdImpl);
CREATE_PMINTERFACE(corvane::model::VessaCopyStyleCmd, kVessaCopyStyleCmdImpl);
