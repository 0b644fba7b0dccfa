// The host session of one run of the host program, with the plug-ins loaded from a folder.
//
// A command that ends the program leaves its session to the process: the system takes the memory back at once,
// where ending the session frees its objects one by one (after a fix of a long book, the undo history holds the
// before-image of every change) and unloads every plug-in, only for the process to end right after. The window
// ends its session in full, as a host does when its last window closes.
#pragma once

#include "app/Session.h"

#include <string>

namespace corvane::tools {

enum class SessionEnd { kWithTheProcess, kInFull };

class RunSession {
public:
    explicit RunSession(const std::string& pluginDir, SessionEnd end = SessionEnd::kWithTheProcess)
        : fStarted(host::app::Session::Start() == kSuccess), fEnd(end) {
        if (!fStarted)
            fError = "the host session did not start";
        else
            fPlugIns = host::app::Session::LoadPlugIns(pluginDir, &fError) == kSuccess;
    }
    ~RunSession() {
        if (fStarted && fEnd == SessionEnd::kInFull) host::app::Session::End();
    }
    RunSession(const RunSession&) = delete;
    RunSession& operator=(const RunSession&) = delete;

    bool Started() const { return fStarted; }
    bool PlugInsLoaded() const { return fPlugIns; }
    // Why the session did not start or the plug-ins did not load.
    const std::string& Error() const { return fError; }

private:
    bool fStarted = false;
    SessionEnd fEnd;
    bool fPlugIns = false;
    std::string fError;
};

}  // namespace corvane::tools
