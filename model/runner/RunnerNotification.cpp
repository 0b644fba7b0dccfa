// The runner's change notification: a small command whose item is the document; processing it broadcasts
// on the document's subject with the runner's interface as protocol, so that observers (the panel) read
// the runner's results again. It changes nothing and leaves no undo step.
#include "model/runner/PellixRuleRunner.h"

#include "cmd/ICommand.h"
#include "db/IDocument.h"
#include "notify/ISubject.h"

namespace {

class NotifyRuleRunnerChangeCmd final : public Command {
public:
    explicit NotifyRuleRunnerChangeCmd(IPMUnknown* boss) : Command(boss) { SetUndoability(kNoUndo); }

protected:
    // The broadcast is all the command does; it comes once, after Do.
    void Do() override {}
    void DoNotify() override {
        const UIDList* items = GetItemList();
        if (!items || items->IsEmpty()) return;
        InterfacePtr<IDocument> document(items->GetRef(0), UseDefaultIID());
        InterfacePtr<ISubject> subject(document, UseDefaultIID());
        if (subject) subject->ModelChange(kNotifyRuleRunnerChangeCmdBoss, IID_IPELLIXRULERUNNER, this);
    }
    bool16 IsNameRequired() const override { return kFalse; }
};

}  // namespace

CREATE_PMINTERFACE(NotifyRuleRunnerChangeCmd, kNotifyRuleRunnerChangeCmdImpl);

ErrorCode PellixRuleRunner::notifyRuleRunnerChange() {
    InterfacePtr<ICommand> command(CmdUtils::CreateCommand(kNotifyRuleRunnerChangeCmdBoss));
    if (!command) return kFailure;
    command->SetItemList(UIDList(DataBase(), ::GetUID(this)));
    return CmdUtils::ProcessCommand(command);
}
