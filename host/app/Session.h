// Starting and ending the session.
//
// A session is global; tests make a fresh one for each case (see tests/support/HostSession.h). Start
// registers the host's classes, creates the session database with its workspace, the utilities object and
// the application, and runs the start-up services. LoadPlugIns loads the three plug-ins from a folder and
// rebuilds the session workspace and utilities so that they carry the plug-ins' add-ins, then runs the
// start-up services; call it right after Start, before any document is opened. End closes every document
// without saving, stops the start-up services, drops the undo history and unloads the plug-ins that
// LoadPlugIns loaded. Release every interface of the session's objects before End.
#pragma once

#include "base/CoreTypes.h"

#include <string>

class IDataBase;

namespace host::app::Session {
// Ends a running session first.
ErrorCode Start();
// Loads CorvaneModel, CorvaneGUI and CorvaneScriptingAddOnModel from `dir` (starting a session when none
// runs). kFailure, with `error` saying why, when a plug-in cannot be loaded or a document is open.
ErrorCode LoadPlugIns(const std::string& dir, std::string* error = nullptr);
void End();
bool IsRunning();
// The session database (root: the session workspace); nil when no session runs.
IDataBase* GetSessionDataBase();
}  // namespace host::app::Session
