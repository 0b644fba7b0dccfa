// The host's delete command: deletes the objects of its item list, with the objects they own.
#include "cmd/CmdIDs.h"
#include "cmd/ICommand.h"
#include "objmodel/HostClasses.h"
#include "objmodel/IDataBase.h"
#include "objmodel/ObjectModel.h"

namespace {

class DeleteCmd final : public Command {
public:
    explicit DeleteCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    void Do() override {
        IDataBase* db = fItemList.GetDataBase();
        if (!db) {
            ErrorUtils::PMSetGlobalErrorCode(kInvalidParameterError);
            return;
        }
        for (UID uid : fItemList.GetUIDs())
            if (!db->IsValidUID(uid)) {
                ErrorUtils::PMSetGlobalErrorCode(kInvalidParameterError);
                return;
            }
        for (UID uid : fItemList.GetUIDs()) {
            // An item deleted already, as owned by an earlier one, is not an error.
            if (!db->IsValidUID(uid)) continue;
            if (ErrorCode e = db->DeleteUID(uid); e != kSuccess) {
                ErrorUtils::PMSetGlobalErrorCode(e);
                return;
            }
        }
    }
    PMString* CreateName() override { return new PMString("kDeleteCmdNameKey"); }
};

}  // namespace

CREATE_PMINTERFACE(DeleteCmd, kDeleteCmdImpl);
HOST_CLASS({kDeleteCmdBoss, kInvalidClass, {{IID_ICOMMAND, kDeleteCmdImpl}}, "kDeleteCmdBoss"});
