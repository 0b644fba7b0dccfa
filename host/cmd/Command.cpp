/*
 * Runs a command, notifying only when Do left no global error; GetName asks CreateName once and
 * caches the result, even when none comes.
 */
#include "cmd/ICommand.h"

#include <memory>

ErrorCode Command::DoCommand() {
    Do();
    const ErrorCode error = ErrorUtils::PMGetGlobalErrorCode();
    if (error != kSuccess) {
        fState = kDoneWithError;
        return error;
    }
    DoNotify();
    fState = kDone;
    return kSuccess;
}

PMString Command::GetName() {
    if (!fHasName) {
        std::unique_ptr<PMString> name(CreateName());
        if (name) fName = *name;
        fHasName = true;
    }
    return fName;
}
