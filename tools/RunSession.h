// The host session of one run of the host program, with the plug-ins loaded from a folder; ends when it goes.
#pragma once

#include "app/Session.h"

#include <string>

namespace corvane::tools {

class RunSession {
public:
    explicit RunSession(const std::string& pluginDir) : fStarted(host::app::Session::Start() == kSuccess) {
        if (!fStarted)
            fError = "the host session did not start";
        else
            fPlugIns = host::app::Session::LoadPlugIns(pluginDir, &fError) == kSuccess;
    }
    ~RunSession() {
        if (fStarted) host::app::Session::End();
    }
    RunSession(const RunSession&) = delete;
    RunSession& operator=(const RunSession&) = delete;

    bool Started() const { return fStarted; }
    bool PlugInsLoaded() const { return fPlugIns; }
    // Why the session did not start or the plug-ins did not load.
    const std::string& Error() const { return fError; }

private:
    bool fStarted = false;
    bool fPlugIns = false;
    std::string fError;
};

}  // namespace corvane::tools
