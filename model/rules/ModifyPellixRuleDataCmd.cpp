// Sets options of a rule: item 0 is the rule, the command's own IPellixRuleData holds the keys and values
// to set. Keys of the rule that the command does not carry stay as they are.
#include "larchmoss/Accessors.h"
#include "model/interfaces/IPellixRuleData.h"
#include "model/notification/ModelChange.h"

#include "cmd/ICommand.h"
#include "db/IWorkspace.h"

#include <vector>

namespace {

class ModifyPellixRuleDataCmd final : public Command {
public:
    explicit ModifyPellixRuleDataCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    void Do() override {
        InterfacePtr<IPellixRuleData> target(fItemList.GetRef(0), UseDefaultIID());
        InterfacePtr<const IPellixRuleData> data(this, UseDefaultIID());
        if (!target || !data) {
            ErrorUtils::PMSetGlobalErrorCode(kPellixModifyRuleDataFailedError);
            return;
        }
        std::vector<PMString> keys;
        data->GetAllKeys(keys);
        for (const PMString& key : keys) {
            ScriptData value;
            data->GetData(key, ScriptData(), value, nullptr);
            target->SetData(key, value);
        }
    }

    void DoNotify() override {
        InterfacePtr<IWorkspace> workspace(larchmoss::Accessors().QueryWorkspaceFromDB(fItemList.GetDataBase()));
        corvane::model::BroadcastModelChange(workspace, kModifyPellixRuleDataCmdBoss, IID_IPELLIXRULE, this);
    }

    PMString* CreateName() override { return new PMString("0xBA400kModifyPellixRuleDataCmdNameKey"); }
};

}  // namespace

CREATE_PMINTERFACE(ModifyPellixRuleDataCmd, kModifyPellixRuleDataCmdImpl);
