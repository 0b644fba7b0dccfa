// Changes a workspace's preferences: item 0 is the workspace, the command's own IPellixPreferences carries
// the new values. The three include switches are not copied: they are set directly on the workspace.
#include "model/interfaces/IPellixPreferences.h"
#include "model/notification/ModelChange.h"

#include "cmd/ICommand.h"
#include "db/IWorkspace.h"

namespace {

// The host's protocol for preference changes.
constexpr PMIID IID_IPREFERENCESPROTOCOL{0x244};

class ModifyPellixPrefsCmd final : public Command {
public:
    explicit ModifyPellixPrefsCmd(IPMUnknown* boss) : Command(boss) {}

protected:
    void Do() override {
        InterfacePtr<IPellixPreferences> target(fItemList.GetRef(0), UseDefaultIID());
        InterfacePtr<const IPellixPreferences> data(this, UseDefaultIID());
        if (!target || !data) {
            ErrorUtils::PMSetGlobalErrorCode(kPellixModifyPrefsFailedError);
            return;
        }
#define PELLIX_PREFERENCE(Name, ...) target->Set##Name(data->Get##Name());
#define PELLIX_HIGHLIGHT_COLOR(Name, ...) target->Set##Name(data->Get##Name());
#define PELLIX_FIND_WHAT_PREFERENCE(Name, ...) target->Set##Name(data->Get##Name());
#include "model/interfaces/PreferenceFields.def"
        target->SetCopyfitSliderLimit(data->GetCopyfitSliderLimit());
#define PELLIX_COPYFIT_ELEMENT(Element, ...)                                \
    target->SetCopyfitMinimum##Element(data->GetCopyfitMinimum##Element()); \
    target->SetCopyfitMaximum##Element(data->GetCopyfitMaximum##Element());
#include "model/interfaces/StyleElements.def"
        // Observers hear of the change from inside the command as well as after it.
        DoNotify();
    }

    void DoNotify() override {
        InterfacePtr<IWorkspace> workspace(fItemList.GetRef(0), UseDefaultIID());
        corvane::model::BroadcastModelChange(workspace, kModifyPellixPrefsCmdBoss, IID_IPREFERENCESPROTOCOL, this);
    }

    PMString* CreateName() override { return new PMString("0xBA400kModifyPellixPrefsCmdNameKey"); }
};

}  // namespace

CREATE_PMINTERFACE(ModifyPellixPrefsCmd, kModifyPellixPrefsCmdImpl);
