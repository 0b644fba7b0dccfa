// The host's text commands share one implementation: the work is a function given when the command is
// built. Internal to the text model.
#pragma once

#include "cmd/ICommand.h"

#include <functional>

namespace host::text {

class TextCmd : public Command {
public:
    explicit TextCmd(IPMUnknown* boss) : Command(boss) {}
    // `work` runs in Do; a result other than kSuccess becomes the global error code (the host then rolls
    // back whatever the work changed).
    void Setup(const char* nameKey, std::function<ErrorCode()> work) {
        fNameKey = nameKey;
        fWork = std::move(work);
    }

protected:
    void Do() override;
    PMString* CreateName() override { return new PMString(fNameKey); }

private:
    const char* fNameKey = "";
    std::function<ErrorCode()> fWork;
};

// A new command of class `cls` (one of the text command classes) that runs `work`; one reference for the
// caller, nil when the class is unknown.
ICommand* NewTextCmd(ClassID cls, const char* nameKey, std::function<ErrorCode()> work);
// Builds and processes one.
ErrorCode RunTextCmd(ClassID cls, const char* nameKey, std::function<ErrorCode()> work);

}  // namespace host::text
