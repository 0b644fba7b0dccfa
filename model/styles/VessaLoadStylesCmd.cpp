// Loads every style of a source workspace (the UID data) into the target workspace of item 0, in the order
// of their names. A style whose name the target has (as the user sees it: a starter style's key and its
// translation are one name) is overwritten (load option 0) or added under a new name made with the copy suffix
// (option 1); the others are added. A workspace adds copies of its own styles (option 1); it cannot overwrite
// its styles with themselves (option 0), which would lose the rules it copies.
#include "model/catalogue/ShownNames.h"
#include "model/commands/FacadeOperations.h"
#include "model/copying/StyleCopying.h"
#include "model/interfaces/ICorvaneFacade.h"
#include "model/interfaces/IVessaStyle.h"
#include "model/interfaces/IVessaStyleNameTable.h"
#include "model/styles/StyleCommand.h"
#include "model/styles/StyleNames.h"

#include "cmd/CommandData.h"
#include "db/IWorkspace.h"

#include <map>

namespace corvane::model {
namespace {

// The styles of a table by the names they show.
using NameMap = std::map<PMString, UID>;

// Every style of the table by the name it shows (the first of two of one name); false when a style cannot be
// had.
bool StylesByName(const IVessaStyleNameTable* table, NameMap& out) {
    IDataBase* db = ::GetDataBase(table);
    for (int32 i = 0; i < table->GetNumStyles(); ++i) {
        InterfacePtr<IVessaStyle> style(db, table->GetNthStyle(i), UseDefaultIID());
        if (!style) return false;
        out.emplace(ShownName(style->GetName()), table->GetNthStyle(i));
    }
    return true;
}

class VessaLoadStylesCmd final : public StyleCommand {
public:
    explicit VessaLoadStylesCmd(IPMUnknown* boss)
        : StyleCommand(boss, kVessaLoadStylesCmdBoss, "0xBA400kVessaLoadStylesCmdNameKey", kItemIsWorkspace) {}

protected:
    void Do() override {
        const UIDRef targetRef = fItemList.GetRef(0);
        InterfacePtr<const IUIDData> from(this, UseDefaultIID());
        InterfacePtr<const IIntData> how(this, UseDefaultIID());
        const UIDRef sourceRef = from ? from->GetRef() : UIDRef();
        if (!how || !targetRef.GetDataBase() || !sourceRef.GetDataBase()) return Fail(kFailure);
        const auto option = static_cast<ICorvaneFacade::LoadOptions>(how->Get());
        if (option != ICorvaneFacade::kOverwriteExisting && option != ICorvaneFacade::kAddWithNewName)
            return Fail(kFailure);
        if (sourceRef == targetRef && option == ICorvaneFacade::kOverwriteExisting) return Fail(kFailure);
        InterfacePtr<IWorkspace> target(targetRef, UseDefaultIID());
        InterfacePtr<const IVessaStyleNameTable> sourceTable(sourceRef, UseDefaultIID());
        InterfacePtr<const IVessaStyleNameTable> targetTable(targetRef, UseDefaultIID());
        NameMap sources, targets;
        if (!target || !sourceTable || !targetTable || !StylesByName(sourceTable, sources) ||
            !StylesByName(targetTable, targets))
            return Fail(kFailure);
        for (const auto& [shown, uid] : sources) {
            InterfacePtr<const IVessaStyle> source(sourceRef.GetDataBase(), uid, UseDefaultIID());
            if (ErrorCode e = Load(source, option, target, targets); e != kSuccess) return Fail(e);
        }
    }

private:
    // Loads one style, keeping the target's name map up to date. A style added as it is keeps its stored name (a
    // starter style stays its key); one renamed takes the new name as it shows.
    static ErrorCode Load(const IVessaStyle* source, ICorvaneFacade::LoadOptions option, IWorkspace* target,
                          NameMap& targets) {
        if (!source) return kFailure;
        PMString name = source->GetName();
        if (option == ICorvaneFacade::kAddWithNewName)
            while (targets.count(ShownName(name))) GenerateName(name, kCopyStyleNameKey);
        if (auto clash = targets.find(ShownName(name)); clash != targets.end()) {
            InterfacePtr<IVessaStyle> existing(::GetDataBase(target), clash->second, UseDefaultIID());
            return existing ? CopyStyle(source, existing, option) : kFailure;
        }
        UIDRef created;
        if (ErrorCode e = CreateStyle(name, target, &created); e != kSuccess) return e;
        InterfacePtr<IVessaStyle> style(created, UseDefaultIID());
        if (!style) return kFailure;
        if (ErrorCode e = CopyStyle(source, style, option); e != kSuccess) return e;
        // The copy gave it the source's name.
        style->SetName(name);
        targets.emplace(ShownName(name), created.GetUID());
        return kSuccess;
    }
};

}  // namespace
}  // namespace corvane::model

CREATE_PMINTERFACE(corvane::model::VessaLoadStylesCmd, kVessaLoadStylesCmdImpl);
