// The shared part of the style commands: the name key, failure, and the broadcast of the change on the
// workspace with the style protocol.
#pragma once

#include "cmd/ICommand.h"

namespace corvane::model {

class StyleCommand : public Command {
public:
    // Where the command finds its workspace after Do: item 0 itself, or the workspace of item 0's database
    // (for the commands whose item 0 is a style after success).
    enum WorkspaceAt { kItemIsWorkspace, kItemIsInWorkspace };

    StyleCommand(IPMUnknown* boss, ClassID cls, const char* nameKey, WorkspaceAt at)
        : Command(boss), fClass(cls), fNameKey(nameKey), fWorkspaceAt(at) {}

protected:
    void DoNotify() override;
    PMString* CreateName() override { return new PMString(fNameKey); }
    static void Fail(ErrorCode code) { ErrorUtils::PMSetGlobalErrorCode(code); }

private:
    ClassID fClass;
    const char* fNameKey;
    WorkspaceAt fWorkspaceAt;
};

}  // namespace corvane::model
